/*
 * Pulls the title out of ICY metadata and turns station bytes into text. decodeStationText tries a
 * stateless UTF-8 decode first. Only when that reports an error does it choose between
 * Windows-1250 and Latin-1, by looking for bytes that only the first treats as letters. In every
 * case, numeric character references are expanded afterwards.
 */
#include "radioengine/StationText.h"

#include "text/Cp1250.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace radio {
namespace {

bool looksLikeWindows1250(std::string_view bytes) {
    // Š Ť Ž š ť ž: in Latin-1 these positions hold control codes, never text.
    for (const char c : bytes) {
        switch (static_cast<unsigned char>(c)) {
        case 0x8A:
        case 0x8D:
        case 0x8E:
        case 0x9A:
        case 0x9D:
        case 0x9E:
            return true;
        default:
            break;
        }
    }
    return false;
}

QString expandNumericReferences(QString text) {
    // At most 6 hex or 7 decimal digits, so toUInt cannot overflow before the range check below.
    static const QRegularExpression reference(QStringLiteral("&#(x[0-9A-Fa-f]{1,6}|[0-9]{1,7});"));
    QString result;
    qsizetype copied = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const QString digits = match.captured(1);
        bool ok = false;
        const uint code =
            digits.startsWith(u'x') ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok, 10);
        // A reference to 0, a surrogate or a code beyond Unicode stays as written, because copied
        // is not advanced past it.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            continue;
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        const char32_t character = code;
        // fromUcs4 gives two UTF-16 units for a code above 0xFFFF.
        result += QString::fromUcs4(&character, 1);
        copied = match.capturedEnd();
    }
    // When nothing was expanded, the input is returned without building a copy.
    if (copied == 0)
        return text;
    result += QStringView(text).mid(copied);
    return result;
}

} // namespace

std::optional<std::string> extractStreamTitle(std::string_view metadata) {
    constexpr std::string_view key = "StreamTitle=";
    const auto keyAt = metadata.find(key);
    if (keyAt == std::string_view::npos)
        return std::nullopt;
    std::string_view value = metadata.substr(keyAt + key.size());
    if (!value.empty() && (value.front() == '\'' || value.front() == '"'))
        value.remove_prefix(1);

    // Example: with no StreamUrl, "A';B';" ends at the last "';" and yields "A';B"; if no end is
    // found at all, substr takes the rest.
    auto end = value.find("';StreamUrl=");
    if (end == std::string_view::npos)
        end = value.rfind("';");
    if (end == std::string_view::npos && value.ends_with('\''))
        end = value.size() - 1;
    return std::string(value.substr(0, end));
}

QString decodeStationText(std::string_view bytes) {
    const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(raw);
    if (utf8.hasError())
        text = looksLikeWindows1250(bytes) ? cp1250::decode(raw) : QString::fromLatin1(raw);
    return expandNumericReferences(std::move(text));
}

} // namespace radio
