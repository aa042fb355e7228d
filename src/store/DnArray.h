#pragma once

#include "store/CellGrid.h"

#include <QByteArray>
#include <QString>

// A grid of byte-string cells, addressed [column][line] from 0, kept in a
// table file: "events.arr" for the reminders and "settings.ini" for the
// settings. Cells are stored byte for byte, without any code-page conversion.
//
// Problems with the file's content (no file name, no file, a damaged file)
// end Load or Save quietly, or with a message when ErrorMessages is on. A
// refusal of the system itself (access denied, disk full) is thrown as
// TableFileError.
class DnArray {
public:
    enum TableError { NoFileName = 0, FileNotFound = 1, BadContent = 2 };

    // The highest value the Columns and Lines writers accept.
    static constexpr quint32 MaxSize = 99998;
    // A loaded header may announce up to 99999 × 99999 cells, far more than any
    // real table (12 × 9 and 2 × 2). Headers beyond this many cells are taken
    // as damaged, so a broken or hostile file cannot make a load swallow memory.
    static constexpr quint64 MaxLoadedCells = 1'000'000;

    quint32 Columns() const { return m_grid.columns(); }
    // Values above MaxSize are refused with a message, shown even with
    // ErrorMessages off, and change nothing.
    void setColumns(quint32 columns);
    quint32 Lines() const { return m_grid.lines(); }
    void setLines(quint32 lines);

    QString FileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    bool ErrorMessages() const { return m_errorMessages; }
    void setErrorMessages(bool on) { m_errorMessages = on; }
    // When not empty, the file body is keyed with it.
    QByteArray UserCode() const { return m_userCode; }
    void setUserCode(const QByteArray& userCode) { m_userCode = userCode; }

    // Callers keep column < Columns and line < Lines; a read outside the grid
    // gives an empty cell rather than undefined behaviour.
    QByteArray GetCell(quint32 column, quint32 line) const;
    // Grows the grid through the Columns and Lines writers when the cell lies
    // beyond it; when a writer refuses, the value is not stored.
    void SetCell(quint32 column, quint32 line, const QByteArray& value);

    // Replaces the sizes and the cells from FileName. A body that ends early
    // leaves its unread cells as they were. Nothing changes when the load
    // fails, a TableFileError included.
    void Load();
    // Writes the whole grid to FileName. The old file is replaced only once
    // the new one is complete, so a failed save leaves it untouched.
    void Save();

    // Shows the message of the kind when ErrorMessages is on.
    void ReportError(TableError kind);

private:
    bool writeColumns(quint64 columns);
    bool writeLines(quint64 lines);
    void showMessage(const QString& text) const;

    QString m_fileName;
    bool m_errorMessages = false;
    CellGrid m_grid;
    QByteArray m_userCode;
};
