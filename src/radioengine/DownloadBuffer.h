#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace radio {

// The bytes between the download thread and the decoder: a fixed-size ring
// that makes the writer wait while it is full and the reader wait while it is
// empty. Either side can be released at once by abort(), which is how a stream
// is torn down while its threads are blocked in here.
class DownloadBuffer {
public:
    explicit DownloadBuffer(std::size_t capacity);

    // Blocks while the ring is full. False once aborted: the writer should stop.
    bool write(const char* data, std::size_t length);
    // No more data will come; the reader drains what is left and then sees the end.
    void finish();
    // Releases every waiting reader and writer for good.
    void abort();

    static constexpr std::ptrdiff_t endOfData = 0;
    static constexpr std::ptrdiff_t aborted = -1;
    // Blocks until at least one byte is there; returns the bytes copied,
    // endOfData after finish() once drained, or aborted.
    std::ptrdiff_t read(char* destination, std::size_t maximum);
    // The first `length` bytes without consuming them (fewer if the data ends
    // first); waits for them. Used to look at a reply before deciding what it is.
    std::vector<char> peek(std::size_t length);
    // Waits up to `timeout` for the total written to exceed `written`.
    void waitForMoreThan(std::uint64_t written, std::chrono::milliseconds timeout);

    std::size_t capacity() const { return ring.size(); }
    std::uint64_t totalWritten() const;
    std::uint64_t totalRead() const;
    bool isFinished() const;
    bool isAborted() const;

private:
    std::size_t fill() const { return static_cast<std::size_t>(written - readCount); }

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> ring;
    std::uint64_t written = 0;
    std::uint64_t readCount = 0;
    bool finished = false;
    bool wasAborted = false;
};

} // namespace radio
