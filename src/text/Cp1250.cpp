#include "text/Cp1250.h"

#include "text/IconvConverter.h"

namespace {

constexpr const char* codePage = "CP1250";

// Length of the UTF-8 sequence that starts the view: its lead byte and the
// continuation bytes that follow.
qsizetype utf8SequenceLength(QByteArrayView bytes) {
    qsizetype length = 1;
    while (length < bytes.size() && (static_cast<unsigned char>(bytes[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

qsizetype singleByte(QByteArrayView) {
    return 1;
}

IconvConverter::Result encodeCounting(const QString& text) {
    IconvConverter toCodePage(codePage, "UTF-8");
    return toCodePage.convert(text.toUtf8(), "?", utf8SequenceLength);
}

} // namespace

namespace cp1250 {

QByteArray encode(const QString& text) {
    return encodeCounting(text).bytes;
}

QString decode(const QByteArray& bytes) {
    IconvConverter fromCodePage("UTF-8", codePage);
    return QString::fromUtf8(fromCodePage.convert(bytes, "\xEF\xBF\xBD", singleByte).bytes);
}

bool canEncode(const QString& text) {
    return encodeCounting(text).replacedUnits == 0;
}

} // namespace cp1250
