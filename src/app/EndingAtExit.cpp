#include "app/EndingAtExit.h"

#include <cstdlib>
#include <utility>

namespace {
// The living object whose ending is due at exit, if any.
EndingAtExit* armed = nullptr;
} // namespace

EndingAtExit::EndingAtExit(std::function<void()> ending_)
    : ending(std::move(ending_)), thread(std::this_thread::get_id()) {
    // Exit handlers run in the reverse order of their registration, among
    // the destructors of static objects: registered now, this one runs before
    // the objects that already exist are torn down.
    static const bool registered = std::atexit(&EndingAtExit::runAtExit) == 0;
    if (registered)
        armed = this;
}

EndingAtExit::~EndingAtExit() {
    if (armed == this)
        armed = nullptr;
}

void EndingAtExit::runAtExit() {
    EndingAtExit* const due = std::exchange(armed, nullptr);
    // An exit from another thread cannot touch the window; the ending is
    // the window thread's to run.
    if (!due || due->thread != std::this_thread::get_id())
        return;
    try {
        due->ending();
    } catch (...) {
        // Exit handlers must not throw; the ending reports its own failures.
    }
}
