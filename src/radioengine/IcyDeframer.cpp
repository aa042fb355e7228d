/*
 * Splits a station's bytes into audio and metadata blocks with a three-state machine whose state
 * and remaining counts persist between feed() calls, so a frame may span chunks.
 */
#include "radioengine/IcyDeframer.h"

#include <algorithm>

namespace radio {

IcyDeframer::IcyDeframer(std::size_t metaint_) : metaint(metaint_), audioLeft(metaint_) {}

IcyDeframer::Output IcyDeframer::feed(std::string_view chunk) {
    Output out;
    // With no interval every byte is audio, passed through unchanged.
    if (metaint == 0) {
        out.audio = chunk;
        return out;
    }
    while (!chunk.empty()) {
        switch (state) {
        case State::Audio: {
            const std::size_t count = std::min(audioLeft, chunk.size());
            out.audio.append(chunk.substr(0, count));
            chunk.remove_prefix(count);
            audioLeft -= count;
            if (audioLeft == 0)
                state = State::Length;
            break;
        }
        case State::Length:
            // The length byte counts 16-byte units: 2 means 32 metadata bytes; 0 means none, so
            // audio resumes at once.
            metadataLeft = static_cast<unsigned char>(chunk.front()) * std::size_t{16};
            chunk.remove_prefix(1);
            metadata.clear();
            state = metadataLeft > 0 ? State::Metadata : State::Audio;
            // Reset here so the next audio run counts a full interval whether or not metadata
            // follows.
            audioLeft = metaint;
            break;
        case State::Metadata: {
            const std::size_t count = std::min(metadataLeft, chunk.size());
            metadata.append(chunk.substr(0, count));
            chunk.remove_prefix(count);
            metadataLeft -= count;
            if (metadataLeft == 0) {
                // An all-NUL block gives npos, and npos + 1 wraps to 0, emptying it, so no block
                // is emitted.
                metadata.erase(metadata.find_last_not_of('\0') + 1);
                if (!metadata.empty())
                    out.metadata.push_back(std::move(metadata));
                metadata.clear();
                state = State::Audio;
            }
            break;
        }
        }
    }
    return out;
}

} // namespace radio
