#pragma once

#include <functional>
#include <thread>

// Qt ends the process with exit() from inside the event loop when it loses
// the X display's connection; main() never returns, so the window's close and
// destroy steps never run, and the desktop's volume and the window's place
// would be left as they were. While an EndingAtExit lives, an exit() called on
// the thread that made it runs its ending first, once, before the program's
// static objects are torn down. Made just before the event loop starts and
// gone when it returns, so a normal end does not run it.
class EndingAtExit {
public:
    explicit EndingAtExit(std::function<void()> ending);
    ~EndingAtExit();
    EndingAtExit(const EndingAtExit&) = delete;
    EndingAtExit& operator=(const EndingAtExit&) = delete;

private:
    static void runAtExit();

    std::function<void()> ending;
    std::thread::id thread;
};
