#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <zip.h>

#include <vector>

// ZIP archives for the tests: well-formed ones made with libzip, and the
// broken and hostile ones an attacker or a failing disk makes.
namespace testarchives {

inline constexpr const char* password = "heslo";

struct Entry {
    QByteArray name;
    QByteArray bytes;
    // Stored as a symbolic link whose target is `bytes`, as Unix archivers do.
    bool symlink = false;
    // An encryption method (ZIP_EM_*), with `password`.
    zip_uint16_t encryption = ZIP_EM_NONE;
};

// The entries, in their order, deflated.
QByteArray zipOf(const std::vector<Entry>& entries);

// One deflated entry `name` of `realSize` zeros (a multiple of 1 MiB) whose
// headers claim `declaredSize`, with the checksum of the real content: a
// "zip bomb", honest or lying about its size. Made by hand, quickly, since
// no archiver writes a lie and deflating a gibibyte takes seconds.
QByteArray zerosArchive(const QByteArray& name, quint64 declaredSize, quint64 realSize);

// The archive with the compression method of entry `name` set to `method` in
// both its headers.
QByteArray withMethod(QByteArray archive, const QByteArray& name, quint16 method);

// The archive with a byte in the middle of entry `name`'s stored data changed.
QByteArray withDamagedData(QByteArray archive, const QByteArray& name);

} // namespace testarchives
