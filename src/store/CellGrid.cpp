/*
 * Keeps only non-empty cells, in a map keyed by line then column; resize trims the entries outside
 * the new sizes, and setCell never stores an empty value.
 */
#include "store/CellGrid.h"

void CellGrid::resize(quint32 columns, quint32 lines) {
    m_columns = columns;
    m_lines = lines;
    std::erase_if(m_cells, [columns, lines](const auto& entry) {
        const auto& [line, column] = entry.first;
        return column >= columns || line >= lines;
    });
}

QByteArray CellGrid::cell(quint32 column, quint32 line) const {
    const auto found = m_cells.find({line, column});
    return found == m_cells.end() ? QByteArray() : found->second;
}

void CellGrid::setCell(quint32 column, quint32 line, const QByteArray& value) {
    if (column >= m_columns || line >= m_lines) {
        return;
    }
    // Clearing a cell erases its entry, so an emptied cell costs no memory.
    if (value.isEmpty()) {
        m_cells.erase({line, column});
    } else {
        m_cells.insert_or_assign({line, column}, value);
    }
}
