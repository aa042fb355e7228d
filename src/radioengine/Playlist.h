#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace radio {

enum class PlaylistKind { None, Pls, M3u, Asx, Xspf };

// Whether a reply is a playlist rather than audio: by its content type, then by
// its first bytes, then by the address's extension, since servers often send
// playlists with a wrong type. An HLS index (#EXT-X-) is not a playlist of
// stations but a stream, and is never taken for one.
PlaylistKind detectPlaylist(std::string_view contentType, std::string_view address,
                            std::string_view head);

// The http and https addresses of a playlist's entries, in their order.
std::vector<std::string> playlistEntries(PlaylistKind kind, std::string_view text);

} // namespace radio
