/*
 * Builds ZIP archives in memory for the backup tests. zipOf packs entries through libzip into a
 * growable memory source and reads the finished bytes back. zerosArchive writes the headers and a
 * repeated deflate block by hand. withMethod and withDamagedData patch bytes of a finished
 * archive, after headersOf has found the entry's local header and directory record by scanning for
 * their signatures and comparing the name that follows. Any failing library call throws
 * std::runtime_error through check, so a broken fixture shows as an exception rather than as a
 * wrong archive.
 */
#include "TestArchives.h"

#include <QtEndian>

#include <sys/stat.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>

namespace testarchives {

namespace {

// Turns a failed step into std::runtime_error carrying `what`, the name of the call or rule that
// failed.
void check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(what);
}

// Appends `value` as sizeof(T) little-endian bytes, the byte order of every ZIP header field:
// put<quint16>(out, 20) appends 0x14 0x00.
template <class T> void put(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

// Reads a little-endian field at byte offset `at` with no bounds check, so the caller keeps the
// whole field inside the array.
quint16 u16At(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32At(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The offsets of the local header and the directory record of entry `name`.
struct Headers {
    // -1 means not yet found; headersOf throws unless both offsets are set.
    qsizetype local = -1;
    qsizetype central = -1;
};

// If the name appears in several headers of one kind, the last one wins, since the scan goes on to
// the end.
Headers headersOf(const QByteArray& archive, const QByteArray& name) {
    Headers found;
    // Every byte position is tried as a header start. A local header (0x04034b50) keeps its name
    // length at +26 and its name at +30; a directory record (0x02014b50) keeps them at +28 and
    // +46. The bound at + 46 keeps those fixed fields in range.
    for (qsizetype at = 0; at + 46 <= archive.size(); ++at) {
        const quint32 signature = u32At(archive, at);
        if (signature == 0x04034b50 && archive.mid(at + 30, u16At(archive, at + 26)) == name)
            found.local = at;
        if (signature == 0x02014b50 && archive.mid(at + 46, u16At(archive, at + 28)) == name)
            found.central = at;
    }
    // Both headers are required; withMethod and withDamagedData would otherwise write at offset
    // -1.
    check(found.local >= 0 && found.central >= 0, "no such entry in the test archive");
    return found;
}

} // namespace

QByteArray zipOf(const std::vector<Entry>& entries) {
    // libzip writes no archive without entries; an empty one is its end record.
    if (entries.empty())
        return QByteArray("PK\x05\x06") + QByteArray(18, '\0');
    zip_error_t error;
    zip_error_init(&error);
    // A buffer source made with no data grows as libzip writes into it. zip_source_keep adds a
    // reference, so the source survives zip_close and its bytes can be read back afterwards.
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    check(memory != nullptr, "zip_source_buffer_create");
    zip_source_keep(memory);
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    check(archive != nullptr, "zip_open_from_source");
    for (const Entry& entry : entries) {
        // With freep 0 the buffer stays owned by entry.bytes, which lives until zip_close because
        // `entries` is held for the whole call.
        zip_source_t* content = zip_source_buffer(archive, entry.bytes.constData(),
                                                  static_cast<zip_uint64_t>(entry.bytes.size()), 0);
        check(content != nullptr, "zip_source_buffer");
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), content, 0);
        check(index >= 0, "zip_file_add");
        const auto at = static_cast<zip_uint64_t>(index);
        // A fixed modification time keeps the timestamp independent of when the test runs.
        check(zip_file_set_mtime(archive, at, 1'735'000'000, 0) == 0, "zip_file_set_mtime");
        // Unix external attributes hold st_mode in their upper 16 bits: a regular 0644 file gives
        // 0x81A4, stored as 0x81A40000. S_IFLNK instead makes Unix unzippers treat the bytes as a
        // link target.
        const mode_t mode = entry.symlink ? S_IFLNK | 0777 : S_IFREG | 0644;
        check(zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                               zip_uint32_t{mode} << 16) == 0,
              "zip_file_set_external_attributes");
        // Entries with ZIP_EM_NONE skip the call; all others use the shared `password`.
        if (entry.encryption != ZIP_EM_NONE)
            check(zip_file_set_encryption(archive, at, entry.encryption, password) == 0,
                  "zip_file_set_encryption");
    }
    // zip_close writes the whole archive into `memory`; only then can the source be opened for
    // reading.
    check(zip_close(archive) == 0, "zip_close");
    check(zip_source_open(memory) == 0, "zip_source_open");
    QByteArray bytes;
    char chunk[4096];
    zip_int64_t read = 0;
    // A return of 0 ends the data; a negative return also ends the loop, keeping the bytes read so
    // far.
    while ((read = zip_source_read(memory, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<qsizetype>(read));
    zip_source_close(memory);
    // Drops the reference taken by zip_source_keep and frees the buffer.
    zip_source_free(memory);
    return bytes;
}

QByteArray zerosArchive(const QByteArray& name, quint64 declaredSize, quint64 realSize) {
    constexpr quint64 chunkSize = 1024 * 1024;
    // Each chunk must be a whole copy of the one deflated block.
    check(realSize % chunkSize == 0, "realSize must be a multiple of 1 MiB");
    // A fully flushed block refers to nothing before it, so the deflated
    // stream of many zero chunks is that block again and again, then an
    // empty final block.
    const QByteArray zeros(static_cast<qsizetype>(chunkSize), '\0');
    z_stream stream{};
    // windowBits -15 selects raw deflate, with no zlib header or trailer, which is how ZIP stores
    // deflated data.
    check(deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) == Z_OK, "deflateInit2");
    // deflateBound gives the worst case for one MiB; the 64 spare bytes cover the flush output.
    QByteArray block(static_cast<qsizetype>(deflateBound(&stream, chunkSize)) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    stream.avail_in = static_cast<uInt>(chunkSize);
    stream.next_out = reinterpret_cast<Bytef*>(block.data());
    stream.avail_out = static_cast<uInt>(block.size());
    // avail_in must end at zero, so the whole MiB went into this single block.
    check(deflate(&stream, Z_FULL_FLUSH) == Z_OK && stream.avail_in == 0, "deflate");
    block.truncate(block.size() - stream.avail_out);
    deflateEnd(&stream);
    // realSize of 1 GiB gives 1024 chunks, so `data` is 1024 copies of `block` plus two bytes.
    const quint64 chunks = realSize / chunkSize;
    QByteArray data;
    data.reserve(static_cast<qsizetype>(chunks) * block.size() + 2);
    for (quint64 n = 0; n < chunks; ++n)
        data += block;
    data += QByteArray::fromHex("0300"); // the final, empty, fixed-code block

    // The CRC of a gibibyte of zeros is found by folding one chunk's CRC in 1024 times with
    // crc32_combine instead of hashing every byte.
    const uLong chunkCrc =
        crc32(0, reinterpret_cast<const Bytef*>(zeros.constData()), static_cast<uInt>(chunkSize));
    uLong crc = 0;
    for (quint64 n = 0; n < chunks; ++n)
        crc = crc32_combine(crc, chunkCrc, static_cast<z_off_t>(chunkSize));

    // These fields are shared by the local header and the directory record. The compressed size is
    // the real data.size(), while the uncompressed size is declaredSize, the one value that may
    // lie.
    const auto common = [&](QByteArray& out) {
        put<quint16>(out, 20);   // version needed: deflate
        put<quint16>(out, 0);    // flags
        put<quint16>(out, 8);    // deflate
        put<quint16>(out, 0);    // time 00:00
        put<quint16>(out, 0x21); // date 1 January 1980
        put<quint32>(out, static_cast<quint32>(crc));
        put<quint32>(out, static_cast<quint32>(data.size()));
        put<quint32>(out, static_cast<quint32>(declaredSize));
        put<quint16>(out, static_cast<quint16>(name.size()));
        put<quint16>(out, 0); // extra field
    };
    QByteArray archive;
    put<quint32>(archive, 0x04034b50);
    common(archive);
    archive += name;
    archive += data;
    // The single directory record starts right after the entry's data; the end record stores this
    // offset.
    const auto directoryAt = static_cast<quint32>(archive.size());
    put<quint32>(archive, 0x02014b50);
    put<quint16>(archive, (3 << 8) | 20); // made on Unix
    common(archive);
    put<quint16>(archive, 0); // comment
    put<quint16>(archive, 0); // disk
    put<quint16>(archive, 0); // internal attributes
    put<quint32>(archive, quint32{S_IFREG | 0644} << 16);
    put<quint32>(archive, 0); // the local header's offset
    archive += name;
    const auto directorySize = static_cast<quint32>(archive.size()) - directoryAt;
    // End-of-directory record: disk numbers 0 and 0, one entry on this disk and one in total, the
    // directory's size and offset, and an empty comment.
    put<quint32>(archive, 0x06054b50);
    put<quint16>(archive, 0);
    put<quint16>(archive, 0);
    put<quint16>(archive, 1);
    put<quint16>(archive, 1);
    put<quint32>(archive, directorySize);
    put<quint32>(archive, directoryAt);
    put<quint16>(archive, 0);
    return archive;
}

// The method field sits at +8 in the local header and at +10 in the directory record. Both are
// patched so that a reader trusting either header sees the same method.
QByteArray withMethod(QByteArray archive, const QByteArray& name, quint16 method) {
    const Headers at = headersOf(archive, name);
    qToLittleEndian(method, archive.data() + at.local + 8);
    qToLittleEndian(method, archive.data() + at.central + 10);
    return archive;
}

QByteArray withDamagedData(QByteArray archive, const QByteArray& name) {
    const Headers at = headersOf(archive, name);
    // The data starts after the 30 fixed bytes, the name (length at +26) and the extra field
    // (length at +28).
    const qsizetype data =
        at.local + 30 + u16At(archive, at.local + 26) + u16At(archive, at.local + 28);
    // The compressed size from the local header; XOR with 0x55 alters the byte in the middle of
    // the stored data.
    const qsizetype size = u32At(archive, at.local + 18);
    archive[data + size / 2] = static_cast<char>(archive[data + size / 2] ^ 0x55);
    return archive;
}

} // namespace testarchives
