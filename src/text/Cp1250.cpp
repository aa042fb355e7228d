#include "text/Cp1250.h"

#include "text/IconvConverter.h"

namespace {

constexpr const char* codePage = "CP1250";

using Substitute = IconvConverter::Substitute;

// The five byte values the code page leaves without a character. iconv
// refuses them both ways; Windows reads each as the C1 control character of
// the same value and writes that back as the same byte, so a line holding one
// comes through a read and a save unchanged. Everything else is iconv's table.
bool isUnassigned(unsigned char byte) {
    switch (byte) {
    case 0x81:
    case 0x83:
    case 0x88:
    case 0x90:
    case 0x98:
        return true;
    default:
        return false;
    }
}

// Length of the UTF-8 sequence that starts the view: its lead byte and the
// continuation bytes that follow.
qsizetype utf8SequenceLength(QByteArrayView bytes) {
    qsizetype length = 1;
    while (length < bytes.size() && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

Substitute toCodePage(QByteArrayView unit) {
    const qsizetype length = utf8SequenceLength(unit);
    // U+0080 to U+00BF are 0xC2 and the code point's own value in UTF-8.
    if (length == 2 && static_cast<unsigned char>(unit[0]) == 0xC2 &&
        isUnassigned(static_cast<unsigned char>(unit[1])))
        return {.unitLength = 2, .bytes = QByteArray(1, unit[1]), .lost = false};
    return {.unitLength = length, .bytes = QByteArray("?"), .lost = true};
}

Substitute fromCodePage(QByteArrayView unit) {
    const auto byte = static_cast<unsigned char>(unit[0]);
    if (isUnassigned(byte))
        return {.unitLength = 1, .bytes = QString(QChar(byte)).toUtf8(), .lost = false};
    return {.unitLength = 1, .bytes = QByteArray("\xEF\xBF\xBD"), .lost = true};
}

// A UTF-16 surrogate without its partner stands for no character at all;
// the conversion to UTF-8 would silently make it a '?'.
bool hasUnpairedSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

IconvConverter::Result encodeCounting(const QString& text) {
    IconvConverter converter(codePage, "UTF-8");
    return converter.convert(text.toUtf8(), toCodePage);
}

} // namespace

namespace cp1250 {

QByteArray encode(const QString& text) {
    return encodeCounting(text).bytes;
}

QString decode(const QByteArray& bytes) {
    IconvConverter converter("UTF-8", codePage);
    return QString::fromUtf8(converter.convert(bytes, fromCodePage).bytes);
}

bool canEncode(const QString& text) {
    return !hasUnpairedSurrogate(text) && encodeCounting(text).lostUnits == 0;
}

} // namespace cp1250
