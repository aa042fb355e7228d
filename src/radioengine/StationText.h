#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace radio {

// The title inside a stream's ICY metadata, as raw bytes, or nothing when the
// metadata holds no "StreamTitle=". Servers do not escape "'" or ";" inside a
// title, so the value runs from the quote after "StreamTitle=" to the "';"
// that precedes "StreamUrl=" when there is one, else to the last "';". A title
// whose closing quote never comes is taken as far as it goes.
std::optional<std::string> extractStreamTitle(std::string_view metadata);

// Text that a station sends (titles, its name) in whatever 8-bit encoding it
// uses: valid UTF-8 as it is; else Windows-1250 when bytes occur that only
// Czech text in Windows-1250 has; else Latin-1. Numeric character references
// ("P&#345;íli&#353;"), which Icecast sends for letters outside Latin-1, are
// then expanded.
QString decodeStationText(std::string_view bytes);

} // namespace radio
