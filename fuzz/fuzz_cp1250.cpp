// Windows-1250 conversion both ways. The input is read twice: as bytes of a
// file, which must survive decode and encode unchanged; and, after a first
// byte that picks the byte order, as UTF-16 text such as a user types or
// pastes, where canEncode must be right about what encode keeps.
#include "FuzzSupport.h"
#include "text/Cp1250.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using fuzzing::require;

namespace {

QString utf16Text(const std::uint8_t* data, std::size_t size, bool bigEndian) {
    QString text;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const auto high = bigEndian ? data[i] : data[i + 1];
        const auto low = bigEndian ? data[i + 1] : data[i];
        text.append(QChar(static_cast<char16_t>(high << 8 | low)));
    }
    return text;
}

// The text's characters: a surrogate pair is one, a lone surrogate one too.
QStringList characters(const QString& text) {
    QStringList result;
    for (qsizetype at = 0; at < text.size();) {
        const bool pair =
            text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        result.append(text.mid(at, pair ? 2 : 1));
        at += pair ? 2 : 1;
    }
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    require(cp1250::encode(cp1250::decode(bytes)) == bytes);

    if (size == 0)
        return 0;
    const QString text = utf16Text(data + 1, size - 1, (data[0] & 1) != 0);
    const QByteArray encoded = cp1250::encode(text);
    const QStringList parts = characters(text);
    // One byte per character: its own, or '?' for one the code page lacks.
    require(encoded.size() == parts.size());

    bool all = true;
    for (const QString& character : parts) {
        const bool kept = cp1250::canEncode(character);
        require(!kept || cp1250::decode(cp1250::encode(character)) == character);
        all = all && kept;
    }
    require(cp1250::canEncode(text) == all);
    if (all)
        require(cp1250::decode(encoded) == text);
    return 0;
}
