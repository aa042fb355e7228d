#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace radio {

// An HLS playlist (.m3u8) as a station's server sends it: either a master
// playlist that lists the stream in several qualities, or a media playlist
// that lists the stream's latest segments. Addresses are kept as written,
// often relative to the playlist's own.
struct HlsPlaylist {
    struct Variant {
        std::string address;
        std::uint64_t bandwidth = 0; // bits a second; 0 when not given
    };
    struct Segment {
        std::uint64_t sequence = 0;
        std::string address;
    };

    // The reply is hostile: a list longer than these is cut, keeping the
    // first variants and the latest segments (those a live stream plays).
    static constexpr std::size_t mostVariants = 64;
    static constexpr std::size_t mostSegments = 1024;
    static constexpr std::size_t longestAddress = 4096;

    std::vector<Variant> variants; // a master playlist's
    std::vector<Segment> segments; // a media playlist's, in playing order
    // How often a live playlist is to be fetched again; 0 when not given.
    std::uint32_t targetSeconds = 0;
    // No segment will be added: the stream ends with the last one.
    bool ended = false;
    // Segments that need something the engine does not do: decryption, or
    // an initialisation section of their own (fragmented MP4).
    bool unplayable = false;
};

// Whether a reply's first bytes are an HLS playlist rather than a plain list
// of stations: "#EXTM3U" first, and an HLS tag ("#EXT-X-") within them.
bool isHlsPlaylist(std::string_view head);

HlsPlaylist parseHlsPlaylist(std::string_view text);

} // namespace radio
