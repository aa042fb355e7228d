#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace radio {

// Takes the ICY metadata out of a station's byte stream. With "icy-metaint: N"
// the server puts, after every N bytes of audio, one length byte L and L × 16
// bytes of metadata padded with NULs. Left in, those bytes would reach the
// decoder as garbage. Chunks may split the framing anywhere.
class IcyDeframer {
public:
    // A metaint of 0 means the stream carries no metadata.
    explicit IcyDeframer(std::size_t metaint);

    struct Output {
        std::string audio;
        std::vector<std::string> metadata; // each non-empty block, trailing NULs removed
    };
    Output feed(std::string_view chunk);

private:
    enum class State { Audio, Length, Metadata };
    std::size_t metaint;
    State state = State::Audio;
    std::size_t audioLeft;
    std::size_t metadataLeft = 0;
    std::string metadata;
};

} // namespace radio
