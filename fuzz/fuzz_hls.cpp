// An HLS playlist as a station's server sends it, master or media: the radio
// parses it on the connection thread, where an exception ends the program,
// and goes on to fetch what it lists.
#include "FuzzSupport.h"
#include "radioengine/HlsPlaylist.h"
#include "radioengine/HlsStream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    radio::isHlsPlaylist(text);
    const radio::HlsPlaylist playlist = radio::parseHlsPlaylist(text);

    // The lists stay within their bounds, whatever the input.
    fuzzing::require(playlist.variants.size() <= radio::HlsPlaylist::mostVariants);
    fuzzing::require(playlist.segments.size() <= radio::HlsPlaylist::mostSegments);
    // Segments are numbered one after the other, so that a refreshed list
    // can be followed from where the last one stopped.
    for (std::size_t i = 1; i < playlist.segments.size(); ++i)
        fuzzing::require(playlist.segments[i].sequence >= playlist.segments[i - 1].sequence);
    const std::string base = "http://127.0.0.1:8000/hls/live.m3u8";
    for (const auto& segment : playlist.segments) {
        fuzzing::require(segment.address.size() <= radio::HlsPlaylist::longestAddress);
        // Whatever is written, only http and https addresses are fetched.
        if (const auto address = radio::resolveAddress(base, segment.address))
            fuzzing::require(address->starts_with("http://") || address->starts_with("https://"));
    }
    for (const auto& variant : playlist.variants)
        fuzzing::require(variant.address.size() <= radio::HlsPlaylist::longestAddress);
    return 0;
}
