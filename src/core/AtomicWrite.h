#pragma once

#include <QSaveFile>

// Completes an atomic save: the new file replaces the old one only if every
// byte reached the disk. QSaveFile::commit() alone does not notice a failure
// of its own final flush (a full disk, a file-size limit) and would put the
// truncated file in place, so the flush is checked first.
inline bool flushAndCommit(QSaveFile& file) {
    return file.flush() && file.commit();
}
