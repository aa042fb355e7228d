/*
 * Bytes pass from write to read through a fixed ring guarded by one mutex and one condition
 * variable. written and readCount are running totals that only grow. Their difference is the fill,
 * and each total modulo the ring size gives a position, so no separate head or tail is kept. Every
 * change notifies all waiters, and each of them rechecks its own condition.
 */
#include "radioengine/DownloadBuffer.h"

#include <algorithm>

namespace radio {

// A zero capacity is raised to one, so the modulo and the fullness checks always have a nonzero
// size.
DownloadBuffer::DownloadBuffer(std::size_t capacity) : ring(std::max<std::size_t>(capacity, 1)) {}

bool DownloadBuffer::write(const char* data, std::size_t length) {
    std::unique_lock lock(mutex);
    while (length > 0) {
        changed.wait(lock, [&] { return wasAborted || fill() < ring.size(); });
        if (wasAborted)
            return false;
        const std::size_t start = static_cast<std::size_t>(written % ring.size());
        // The copy stops at the free room or at the ring's end, whichever comes first, and wraps
        // on the next pass. With size 8, written 6 and read 2, room is min(4, 2) = 2.
        const std::size_t room = std::min(ring.size() - fill(), ring.size() - start);
        const std::size_t count = std::min(room, length);
        std::copy_n(data, count, ring.begin() + static_cast<std::ptrdiff_t>(start));
        written += count;
        data += count;
        length -= count;
        changed.notify_all();
    }
    return !wasAborted;
}

void DownloadBuffer::finish() {
    std::lock_guard lock(mutex);
    finished = true;
    changed.notify_all();
}

void DownloadBuffer::abort() {
    std::lock_guard lock(mutex);
    wasAborted = true;
    changed.notify_all();
}

std::ptrdiff_t DownloadBuffer::read(char* destination, std::size_t maximum) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return wasAborted || finished || fill() > 0; });
    if (wasAborted)
        return aborted;
    // Reaching this point with nothing stored means the buffer finished and has been drained.
    if (fill() == 0)
        return endOfData;
    const std::size_t start = static_cast<std::size_t>(readCount % ring.size());
    // A read goes no further than the ring's end, so it may return fewer bytes than are stored;
    // the caller reads again for the rest.
    const std::size_t count = std::min({maximum, fill(), ring.size() - start});
    std::copy_n(ring.begin() + static_cast<std::ptrdiff_t>(start), count, destination);
    readCount += count;
    changed.notify_all();
    return static_cast<std::ptrdiff_t>(count);
}

std::vector<char> DownloadBuffer::peek(std::size_t length) {
    std::unique_lock lock(mutex);
    // Capped at the capacity, because more could never be stored while it is unread.
    length = std::min(length, ring.size());
    changed.wait(lock, [&] { return wasAborted || finished || fill() >= length; });
    // Fewer than `length` bytes come back only when the wait ended through finish or abort.
    std::vector<char> bytes(std::min(length, fill()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = ring[static_cast<std::size_t>((readCount + i) % ring.size())];
    return bytes;
}

void DownloadBuffer::waitForMoreThan(std::uint64_t total, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, timeout, [&] { return wasAborted || finished || written > total; });
}

std::uint64_t DownloadBuffer::totalWritten() const {
    std::lock_guard lock(mutex);
    return written;
}

std::uint64_t DownloadBuffer::totalRead() const {
    std::lock_guard lock(mutex);
    return readCount;
}

bool DownloadBuffer::isFinished() const {
    std::lock_guard lock(mutex);
    return finished;
}

bool DownloadBuffer::isAborted() const {
    std::lock_guard lock(mutex);
    return wasAborted;
}

} // namespace radio
