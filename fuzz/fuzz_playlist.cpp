// A station's reply as the radio reads it: first whether it is a playlist,
// then its entries in every playlist form. A station's server can send any
// bytes, and the parse runs on the connection thread, where an exception ends
// the program.
#include "FuzzSupport.h"
#include "radioengine/Playlist.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool isStreamAddress(std::string_view entry) {
    const auto startsWith = [entry](std::string_view prefix) {
        if (entry.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = entry[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // By the first bytes alone, and as a server with a playlist type says.
    radio::detectPlaylist("", "http://127.0.0.1/listen", text);
    radio::detectPlaylist("audio/x-scpls; charset=UTF-8", "http://127.0.0.1/x.pls", text);

    for (const auto kind : {radio::PlaylistKind::Pls, radio::PlaylistKind::M3u,
                            radio::PlaylistKind::Asx, radio::PlaylistKind::Xspf}) {
        // The radio connects to each entry: only http and https addresses may come out.
        for (const auto& entry : radio::playlistEntries(kind, text)) {
            fuzzing::require(isStreamAddress(entry));
        }
    }
    return 0;
}
