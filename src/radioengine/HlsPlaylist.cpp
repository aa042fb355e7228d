/*
 * Parses an HLS playlist line by line from a string view, copying only the addresses it keeps.
 * Tags set state for later lines: STREAM-INF makes the next address line a variant, and
 * MEDIA-SEQUENCE numbers the segments that follow. The header's limits cap the number of variants
 * and segments and the length of an address.
 */
#include "radioengine/HlsPlaylist.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace radio {
namespace {

std::string_view trimmed(std::string_view text) {
    // A UTF-8 byte order mark is stripped from the start along with whitespace; the end loses only
    // whitespace.
    const auto first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A whole unsigned decimal number; nothing for anything else or an overflow.
template <typename Number> bool readNumber(std::string_view text, Number& number) {
    text = trimmed(text);
    Number value{};
    // from_chars rejects a sign, reports an overflow as an error, and leaves end at the first
    // character that is not a digit.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{})
        return false;
    // "10.000" as a target duration: the whole part counts.
    if (end != text.data() + text.size() && *end != '.')
        return false;
    // On any failure number keeps its old value, so callers keep their default.
    number = value;
    return true;
}

// The value of attribute `name` in a tag's attribute list
// (BANDWIDTH=128000,CODECS="mp4a.40.2"), without quotes.
std::string_view attribute(std::string_view list, std::string_view name) {
    // Walks the key=value pairs. A quoted value may hold commas, so it ends at its closing quote,
    // and the next pair starts after the comma that follows.
    std::size_t at = 0;
    while (at < list.size()) {
        const auto equals = list.find('=', at);
        if (equals == std::string_view::npos)
            return {};
        const std::string_view key = trimmed(list.substr(at, equals - at));
        std::size_t valueStart = equals + 1;
        std::size_t valueEnd = 0;
        if (valueStart < list.size() && list[valueStart] == '"') {
            const auto closing = list.find('"', valueStart + 1);
            if (closing == std::string_view::npos)
                return {};
            ++valueStart;
            valueEnd = closing;
            // Any text between the closing quote and the next comma is skipped.
            at = list.find(',', closing);
        } else {
            valueEnd = std::min(list.find(',', valueStart), list.size());
            at = valueEnd;
        }
        if (key == name)
            return list.substr(valueStart, valueEnd - valueStart);
        // The last pair had no comma after it.
        if (at == std::string_view::npos)
            return {};
        ++at;
    }
    return {};
}

bool startsWith(std::string_view line, std::string_view tag, std::string_view& rest) {
    if (!line.starts_with(tag))
        return false;
    rest = line.substr(tag.size());
    return true;
}

} // namespace

bool isHlsPlaylist(std::string_view head) {
    head = trimmed(head);
    // Both checks look only at the given head: "#EXTM3U" followed by #EXTINF lines and no #EXT-X-
    // tag counts as a plain list.
    return head.starts_with("#EXTM3U") && head.find("#EXT-X-") != std::string_view::npos;
}

HlsPlaylist parseHlsPlaylist(std::string_view text) {
    HlsPlaylist playlist;
    std::uint64_t nextSequence = 0;
    bool variantPending = false;
    std::uint64_t pendingBandwidth = 0;
    while (!text.empty()) {
        // A "\r\n" ending splits into two, leaving an empty line that is then skipped.
        const auto end = text.find_first_of("\r\n");
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty())
            continue;
        std::string_view rest;
        if (line.front() == '#') {
            if (startsWith(line, "#EXT-X-STREAM-INF:", rest)) {
                variantPending = true;
                pendingBandwidth = 0;
                // A missing or malformed BANDWIDTH leaves 0.
                readNumber(attribute(rest, "BANDWIDTH"), pendingBandwidth);
            } else if (startsWith(line, "#EXT-X-MEDIA-SEQUENCE:", rest)) {
                // Only before the first segment, where it belongs.
                if (playlist.segments.empty())
                    readNumber(rest, nextSequence);
            } else if (startsWith(line, "#EXT-X-TARGETDURATION:", rest)) {
                readNumber(rest, playlist.targetSeconds);
            } else if (line == "#EXT-X-ENDLIST") {
                playlist.ended = true;
            } else if (startsWith(line, "#EXT-X-KEY:", rest)) {
                // Any method other than NONE marks the playlist unplayable, including the empty
                // value a missing METHOD gives.
                if (attribute(rest, "METHOD") != "NONE")
                    playlist.unplayable = true;
            } else if (line.starts_with("#EXT-X-MAP:")) {
                playlist.unplayable = true;
            }
            continue;
        }
        // An overlong line is dropped along with any pending variant, so the STREAM-INF cannot
        // attach to a later line.
        if (line.size() > HlsPlaylist::longestAddress) {
            variantPending = false;
            continue;
        }
        if (variantPending) {
            // Variants past the limit are read and dropped.
            if (playlist.variants.size() < HlsPlaylist::mostVariants)
                playlist.variants.push_back({std::string(line), pendingBandwidth});
            variantPending = false;
            continue;
        }
        playlist.segments.push_back({nextSequence, std::string(line)});
        // The number stays at the maximum instead of wrapping to 0.
        if (nextSequence < std::numeric_limits<std::uint64_t>::max())
            ++nextSequence;
        // A live stream plays its latest segments: the oldest go.
        if (playlist.segments.size() > 2 * HlsPlaylist::mostSegments)
            playlist.segments.erase(playlist.segments.begin(),
                                    playlist.segments.end() - HlsPlaylist::mostSegments);
    }
    // Inside the loop the list is cut only at twice the limit, so erases are rare; this last cut
    // keeps exactly the latest mostSegments. With 3000 segments numbered from 0, the list drops to
    // 1024 at the 2049th, grows to 1975, and ends here as sequences 1976 to 2999.
    if (playlist.segments.size() > HlsPlaylist::mostSegments)
        playlist.segments.erase(playlist.segments.begin(),
                                playlist.segments.end() - HlsPlaylist::mostSegments);
    return playlist;
}

} // namespace radio
