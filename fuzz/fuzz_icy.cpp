// A station's byte stream with ICY metadata, as the download thread takes it
// apart: the first two bytes give the metadata interval, the third how the
// rest is cut into network chunks. However the chunks fall, the audio and the
// metadata must come out the same; each metadata block's title is then read
// and decoded as the now-playing text.
#include "FuzzSupport.h"
#include "radio/NowPlaying.h"
#include "radioengine/IcyDeframer.h"
#include "radioengine/StationText.h"

#include <string>
#include <string_view>
#include <vector>

using fuzzing::require;

namespace {

radio::IcyDeframer::Output deframe(std::size_t metaint, std::string_view stream,
                                   std::size_t chunkSeed) {
    radio::IcyDeframer deframer(metaint);
    radio::IcyDeframer::Output all;
    std::size_t chunk = chunkSeed % 17 + 1;
    while (!stream.empty()) {
        const std::size_t take = std::min(chunk, stream.size());
        auto out = deframer.feed(stream.substr(0, take));
        all.audio += out.audio;
        for (auto& block : out.metadata)
            all.metadata.push_back(std::move(block));
        stream.remove_prefix(take);
        chunk = (chunk * 7 + chunkSeed) % 23 + 1;
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    const std::size_t metaint = std::size_t{data[0]} << 8 | data[1];
    const std::size_t chunkSeed = data[2];
    const std::string_view stream(reinterpret_cast<const char*>(data + 3), size - 3);

    const auto whole = deframe(metaint, stream, 1'000'000);
    const auto chunked = deframe(metaint, stream, chunkSeed);
    require(chunked.audio == whole.audio);
    require(chunked.metadata == whole.metadata);
    require(whole.audio.size() <= stream.size());
    if (metaint == 0)
        require(whole.audio == stream);

    for (const std::string& block : whole.metadata) {
        require(!block.empty() && block.back() != '\0');
        if (const auto title = radio::extractStreamTitle(block)) {
            require(block.find(*title) != std::string::npos);
            radio::decodeStationText(*title);
        }
    }
    // Station names and titles arrive in headers too, not only in blocks.
    const QString text = radio::decodeStationText(stream);
    const QByteArray utf8(stream.data(), static_cast<qsizetype>(stream.size()));
    if (QString::fromUtf8(utf8).toUtf8() == utf8 && !utf8.contains("&#"))
        require(text == QString::fromUtf8(utf8));

    // What the window shows of it: one bounded line, never half a character.
    const QString line = OneLineStationText(text, NowPlaying::longestTitle);
    require(line.size() <= NowPlaying::longestTitle);
    require(line.trimmed() == line);
    for (const QChar c : line)
        require(c != u'\n' && c != u'\r' && c.category() != QChar::Other_Control);
    require(line.isEmpty() || !line.back().isHighSurrogate());
    return 0;
}
