#include "backup/ZipArchive.h"

#include "backup/BackupFiles.h"
#include "core/UserError.h"

#include <zip.h>

#include <sys/stat.h>

#include <memory>

namespace backup {

namespace {

struct DiscardArchive {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, DiscardArchive>;

struct CloseEntry {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using OpenEntry = std::unique_ptr<zip_file_t, CloseEntry>;

struct FreeSource {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, FreeSource>;

// zip_error_t holds a string once asked for it; this frees it.
class Error {
public:
    Error() { zip_error_init(&error); }
    ~Error() { zip_error_fini(&error); }
    Error(const Error&) = delete;
    Error& operator=(const Error&) = delete;
    zip_error_t* get() { return &error; }
    int code() const { return error.zip_err; }
    QString text() { return QString::fromLocal8Bit(zip_error_strerror(&error)); }

private:
    zip_error_t error{};
};

[[noreturn]] void cannotPack(const QString& reason) {
    throw UserError(QStringLiteral("Archiv ZIP nelze vytvořit: %1").arg(reason));
}

QString lastError(zip_t* archive) {
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// Everything zip_close wrote into the in-memory source.
QByteArray bytesOf(zip_source_t* source) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_open(source) < 0)
        cannotPack(QString::fromLocal8Bit(zip_error_strerror(zip_source_error(source))));
    QByteArray bytes;
    if (zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0)
        bytes.reserve(static_cast<qsizetype>(stat.size));
    char chunk[64 * 1024];
    zip_int64_t read = 0;
    while ((read = zip_source_read(source, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<qsizetype>(read));
    const bool failed = read < 0;
    zip_source_close(source);
    if (failed)
        cannotPack(QString::fromLocal8Bit(zip_error_strerror(zip_source_error(source))));
    return bytes;
}

// An entry that a Unix archiver marked as a symbolic link, a folder or any
// other thing than a regular file. Archives from other systems carry no such
// mark, and their entries are files.
bool isSpecialFile(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) < 0)
        return true;
    if (system != ZIP_OPSYS_UNIX)
        return false;
    const mode_t type = (attributes >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG;
}

// Set always, since libzip would otherwise read the system clock itself.
time_t entryTime(const QDateTime& modified) {
    constexpr time_t earliest = 315'532'800; // 1 January 1980, where ZIP times begin
    return modified.isValid() ? static_cast<time_t>(modified.toSecsSinceEpoch()) : earliest;
}

struct EntryReading {
    std::optional<ArchiveEntry> entry;
    std::optional<Refusal> refusal;
};

EntryReading refused(Refusal refusal) {
    return {std::nullopt, refusal};
}

Unpacked refusedArchive(Refusal refusal, const QString& entry = {}) {
    return {{}, refusal, entry};
}

Refusal refusalOfOpening(int code) {
    switch (code) {
    case ZIP_ER_COMPNOTSUPP:
        return Refusal::UnknownMethod;
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return Refusal::Encrypted;
    default:
        return Refusal::Damaged;
    }
}

// Reads one backed-up file whole: never more than the limit, however large
// the entry claims or turns out to be, and checked by libzip against its
// checksum once its end is reached.
EntryReading readEntry(zip_t* archive, const QString& name) {
    const QByteArray storedName = name.toLatin1();
    const zip_int64_t index = zip_name_locate(archive, storedName.constData(), ZIP_FL_ENC_RAW);
    if (index < 0 || isSpecialFile(archive, static_cast<zip_uint64_t>(index)))
        return {};
    const auto at = static_cast<zip_uint64_t>(index);

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, at, 0, &stat) < 0)
        return refused(Refusal::Damaged);
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE)
        return refused(Refusal::Encrypted);
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && stat.size > static_cast<zip_uint64_t>(entryLimit))
        return refused(Refusal::TooLarge);
    if ((stat.valid & ZIP_STAT_COMP_METHOD) != 0 &&
        zip_compression_method_supported(stat.comp_method, 0) == 0)
        return refused(Refusal::UnknownMethod);

    const OpenEntry file(zip_fopen_index(archive, at, 0));
    if (!file)
        return refused(refusalOfOpening(zip_error_code_zip(zip_get_error(archive))));
    QByteArray bytes;
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), chunk, sizeof chunk);
        if (read < 0)
            return refused(Refusal::Damaged);
        if (read == 0)
            break;
        if (bytes.size() + read > entryLimit)
            return refused(Refusal::TooLarge);
        bytes.append(chunk, static_cast<qsizetype>(read));
    }
    if ((stat.valid & ZIP_STAT_SIZE) != 0 && static_cast<zip_uint64_t>(bytes.size()) != stat.size)
        return refused(Refusal::Damaged);
    QDateTime modified;
    if ((stat.valid & ZIP_STAT_MTIME) != 0)
        modified = QDateTime::fromSecsSinceEpoch(stat.mtime);
    return {ArchiveEntry{name, std::move(bytes), modified}, std::nullopt};
}

} // namespace

QByteArray packArchive(const std::vector<ArchiveEntry>& entries) {
    Error error;
    const Source memory(zip_source_buffer_create(nullptr, 0, 0, error.get()));
    if (!memory)
        cannotPack(error.text());
    // The archive frees its source when it closes; the bytes are wanted after.
    zip_source_keep(memory.get());
    zip_t* archive = zip_open_from_source(memory.get(), ZIP_TRUNCATE, error.get());
    if (!archive) {
        zip_source_free(memory.get());
        cannotPack(error.text());
    }
    Archive open(archive);
    for (const ArchiveEntry& entry : entries) {
        // The entry's bytes stay alive in `entries` until the archive closes.
        zip_source_t* content = zip_source_buffer(archive, entry.bytes.constData(),
                                                  static_cast<zip_uint64_t>(entry.bytes.size()), 0);
        if (!content)
            cannotPack(lastError(archive));
        const QByteArray name = entry.name.toUtf8();
        const zip_int64_t index =
            zip_file_add(archive, name.constData(), content, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(content);
            cannotPack(lastError(archive));
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9) < 0 ||
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t{S_IFREG | 0644} << 16) < 0 ||
            zip_file_set_mtime(archive, at, entryTime(entry.modified), 0) < 0)
            cannotPack(lastError(archive));
    }
    if (zip_close(archive) < 0)
        cannotPack(lastError(archive));
    (void)open.release();
    return bytesOf(memory.get());
}

Unpacked unpackArchive(const QByteArray& bytes) {
    // libzip takes an empty file for an empty archive; the user chose no ZIP.
    if (bytes.isEmpty())
        return refusedArchive(Refusal::NotZip);
    Error error;
    zip_source_t* source = zip_source_buffer_create(
        bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, error.get());
    if (!source)
        return refusedArchive(Refusal::Damaged);
    // The local headers must agree with the directory, so an entry cannot
    // hide other data behind a name that passed.
    const Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, error.get()));
    if (!archive) {
        zip_source_free(source);
        return refusedArchive(error.code() == ZIP_ER_NOZIP ? Refusal::NotZip : Refusal::Damaged);
    }
    Unpacked unpacked;
    for (const QLatin1StringView name : backedUpFiles) {
        EntryReading reading = readEntry(archive.get(), name);
        if (reading.refusal)
            return refusedArchive(*reading.refusal, name);
        if (reading.entry)
            unpacked.entries.push_back(std::move(*reading.entry));
    }
    if (unpacked.entries.empty())
        unpacked.refusal = Refusal::NoBackedUpFile;
    return unpacked;
}

} // namespace backup
