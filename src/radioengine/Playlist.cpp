/*
 * Recognises station playlists among server replies and pulls out their http and https entry
 * addresses. detectPlaylist picks the kind from the content type, then from the first 512 bytes,
 * then from the address's extension. playlistEntries hands the text to one reader per kind. The
 * PLS, M3U and older ASX readers work line by line through lines() and trim(). The ASX and XSPF
 * markup readers share a plain search over a lowercased copy, and every reader keeps only entries
 * that isStreamAddress accepts.
 */
#include "radioengine/Playlist.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>

namespace radio {
namespace {

// Lowercases byte by byte, so the result has the input's length and its offsets stay valid in the
// original text, which xmlValues relies on.
std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

std::string_view trim(std::string_view text) {
    // Leading bytes of a UTF-8 byte-order mark are skipped along with whitespace, so a file that
    // begins with one still matches "[playlist]" or "#extm3u".
    const auto first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool isStreamAddress(std::string_view entry) {
    const std::string start = lower(entry.substr(0, 8));
    return start.starts_with("http://") || start.starts_with("https://");
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        // Splits at each CR or LF, so "a\r\nb" gives "a", "" and "b"; every reader skips the empty
        // pieces, and a last line with no line end is kept.
        const auto end = text.find_first_of("\r\n");
        result.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return result;
}

std::string decodeXmlEntities(std::string text) {
    static const std::pair<const char*, const char*> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (const auto& [entity, replacement] : entities) {
        for (auto at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string_view(entity).size(), replacement);
    }
    return text;
}

// Only the ASCII digits: the C library's test depends on the locale and is
// undefined for the bytes 0x80 and up, which a server may send.
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number after "File", or none when it is not a plain decimal number that
// fits: a number too large for any real playlist marks no entry.
std::optional<long> entryNumber(std::string_view digits) {
    // Signs, spaces and any other byte are rejected before from_chars, which would accept a
    // leading minus: "file-1" and "file1x" mark no entry.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isAsciiDigit))
        return std::nullopt;
    long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

std::vector<std::string> plsEntries(std::string_view text) {
    // Entries are numbered; list them by number, not by the order of the lines.
    std::map<long, std::string> byNumber;
    for (const auto line : lines(text)) {
        const auto equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        // Trimmed and lowercased, " FILE12 " becomes "file12", and the bytes after the first four,
        // "12", are the entry's number.
        const std::string key = lower(trim(line.substr(0, equals)));
        if (!key.starts_with("file"))
            continue;
        const auto number = entryNumber(std::string_view(key).substr(4));
        if (!number)
            continue;
        const auto value = trim(line.substr(equals + 1));
        if (isStreamAddress(value))
            byNumber.emplace(*number, std::string(value));
    }
    std::vector<std::string> result;
    // The map runs in ascending number, which gives the result its order.
    for (auto& [number, address] : byNumber)
        result.push_back(std::move(address));
    return result;
}

std::vector<std::string> m3uEntries(std::string_view text) {
    std::vector<std::string> result;
    for (const auto line : lines(text)) {
        const auto entry = trim(line);
        // Lines starting with '#', such as "#EXTINF" lines, are skipped, and so are bare relative
        // paths, which fail isStreamAddress.
        if (!entry.empty() && entry.front() != '#' && isStreamAddress(entry))
            result.emplace_back(entry);
    }
    return result;
}

// The values of an element's attribute or text, found by plain search: a
// playlist is small and its markup simple, so no XML parser is needed.
std::vector<std::string> xmlValues(std::string_view text, std::string_view openTag,
                                   std::string_view attribute) {
    std::vector<std::string> result;
    // Tags are found in the lowercased copy, so "<REF HREF=" matches, while values are cut from
    // the original text at the same offsets and keep their case.
    const std::string lowered = lower(text);
    for (auto at = lowered.find(openTag); at != std::string::npos;
         at = lowered.find(openTag, at + 1)) {
        const auto tagEnd = lowered.find('>', at);
        if (tagEnd == std::string::npos)
            break;
        std::string_view value;
        if (attribute.empty()) {
            const auto close = lowered.find('<', tagEnd);
            // Text form: the value runs from after '>' to the next '<', or to the end of the text
            // when no '<' follows.
            value =
                text.substr(tagEnd + 1, close == std::string::npos ? close : close - tagEnd - 1);
        } else {
            // Attribute form: the name, then '=' and an opening quote must all come before this
            // tag's '>', or the tag is skipped.
            const auto name = lowered.find(attribute, at);
            const auto equals = name < tagEnd ? lowered.find('=', name) : std::string::npos;
            const auto quote =
                equals < tagEnd ? lowered.find_first_of("\"'", equals) : std::string::npos;
            if (quote == std::string::npos || quote > tagEnd)
                continue;
            // The value ends at the next quote of the same kind, so href='a"b' keeps the double
            // quote inside it.
            const auto closing = lowered.find(lowered[quote], quote + 1);
            if (closing == std::string::npos)
                continue;
            value = text.substr(quote + 1, closing - quote - 1);
        }
        const std::string address = decodeXmlEntities(std::string(trim(value)));
        if (isStreamAddress(address))
            result.push_back(address);
    }
    return result;
}

std::vector<std::string> asxEntries(std::string_view text) {
    auto result = xmlValues(text, "<ref", "href");
    // The line form is tried only when no <ref href= yields an address, so a file with both gives
    // just the markup entries.
    if (result.empty()) {
        // The older INI-like form: [Reference] Ref1=http://...
        for (const auto line : lines(text)) {
            const auto equals = line.find('=');
            if (equals != std::string_view::npos &&
                lower(trim(line.substr(0, equals))).starts_with("ref") &&
                isStreamAddress(trim(line.substr(equals + 1))))
                result.emplace_back(trim(line.substr(equals + 1)));
        }
    }
    return result;
}

std::vector<std::string> xspfEntries(std::string_view text) {
    return xmlValues(text, "<location", "");
}

} // namespace

PlaylistKind detectPlaylist(std::string_view contentType, std::string_view address,
                            std::string_view head) {
    const std::string start = lower(trim(head.substr(0, 512)));
    // This check runs before the content type, so none of the mpegurl types below can turn an HLS
    // index into a playlist.
    if (start.find("#ext-x-") != std::string::npos)
        return PlaylistKind::None;

    // Parameters are cut at ';', so "audio/x-scpls; charset=utf-8" compares as "audio/x-scpls".
    const std::string type = lower(contentType.substr(0, contentType.find(';')));
    if (type == "audio/x-scpls" || type == "application/pls+xml")
        return PlaylistKind::Pls;
    if (type == "audio/mpegurl" || type == "audio/x-mpegurl" || type == "application/x-mpegurl" ||
        type == "application/vnd.apple.mpegurl")
        return PlaylistKind::M3u;
    // For these types the body must also start like an ASX file; if it does not, the reply is
    // taken as media and nothing further is checked.
    if (type == "video/x-ms-asf" || type == "audio/x-ms-asx" || type == "video/x-ms-asx")
        return start.starts_with("<asx") || start.starts_with("[reference]") ? PlaylistKind::Asx
                                                                             : PlaylistKind::None;
    if (type == "application/xspf+xml")
        return PlaylistKind::Xspf;

    if (start.starts_with("[playlist]"))
        return PlaylistKind::Pls;
    if (start.starts_with("#extm3u"))
        return PlaylistKind::M3u;
    if (start.starts_with("<asx") || start.starts_with("[reference]"))
        return PlaylistKind::Asx;
    if (start.starts_with("<?xml") && start.find("<playlist") != std::string::npos)
        return PlaylistKind::Xspf;

    // A known audio type wins over the extension: a server that says audio/mpeg
    // for a ".m3u" address is sending audio.
    if (type.starts_with("audio/") || type.starts_with("application/ogg"))
        return PlaylistKind::None;
    // Query and fragment are cut first, so "/list.pls?id=7" still ends in ".pls".
    std::string path = lower(address.substr(0, address.find_first_of("?#")));
    if (path.ends_with(".pls"))
        return PlaylistKind::Pls;
    if (path.ends_with(".m3u") || path.ends_with(".m3u8"))
        return PlaylistKind::M3u;
    if (path.ends_with(".asx"))
        return PlaylistKind::Asx;
    if (path.ends_with(".xspf"))
        return PlaylistKind::Xspf;
    return PlaylistKind::None;
}

std::vector<std::string> playlistEntries(PlaylistKind kind, std::string_view text) {
    switch (kind) {
    case PlaylistKind::Pls:
        return plsEntries(text);
    case PlaylistKind::M3u:
        return m3uEntries(text);
    case PlaylistKind::Asx:
        return asxEntries(text);
    case PlaylistKind::Xspf:
        return xspfEntries(text);
    case PlaylistKind::None:
        break;
    }
    return {};
}

} // namespace radio
