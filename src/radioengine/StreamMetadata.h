#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace radio {

// A stream's latest metadata text (an ICY block, or a title from inside the
// audio in the same form) and the callback told when it changes. Every
// source of station bytes keeps one; safe to use from any thread.
class StreamMetadata {
public:
    using Callback = std::function<void()>;

    void setCallback(Callback callback);
    std::optional<std::string> latest() const;
    // Keeps `text` and tells the callback, unless it is what is kept already.
    // The callback runs without the lock held; a title that cannot be passed
    // on is no reason to end the stream, so whatever it throws stops here.
    void publish(std::string text);
    // A title the stream carries inside its audio (the comments of an Ogg
    // stream), kept in the form an ICY block has. The closing "';" is the
    // last in the text, so the title is read back whole whatever quotes and
    // semicolons it holds.
    void publishTitle(const std::string& title) { publish("StreamTitle='" + title + "';"); }

private:
    mutable std::mutex mutex;
    std::optional<std::string> text;
    Callback callback;
};

} // namespace radio
