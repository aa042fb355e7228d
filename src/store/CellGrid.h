#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <map>

// The cells of a table, addressed by column and line. Only cells that hold
// something are kept: a table's sizes may go up to 99998 × 99998, and growing
// it to such sizes must not allocate billions of empty cells.
class CellGrid {
public:
    quint32 columns() const { return m_columns; }
    quint32 lines() const { return m_lines; }

    // Cells inside both the old and the new size keep their values; the others
    // are dropped, so growing again later brings them back empty.
    void resize(quint32 columns, quint32 lines);

    // Empty for a cell outside the grid.
    QByteArray cell(quint32 column, quint32 line) const;
    // Ignored for a cell outside the grid.
    void setCell(quint32 column, quint32 line, const QByteArray& value);

private:
    // Ordered by line, then column: the order in which the file holds them.
    using Position = std::pair<quint32, quint32>;

    quint32 m_columns = 0;
    quint32 m_lines = 0;
    std::map<Position, QByteArray> m_cells;
};
