#pragma once

#include "core/ProgramName.h"

#include <QString>

// Every message box the program shows goes through the one presenter.
//
// A box runs a nested event loop: ticks, radio reports and tray clicks go on
// while it is open, so code after present() must expect the world to have
// moved (a panel switched, a station changed, the window hidden). Boxes opened
// inside the tick run the later ticks nested inside that step.
//
// No box is ever shown from a constructor: while the main window is being
// built the presenter holds what it is given, and shows it over the window
// right after the window has first shown.
namespace messages {

enum class Icon { Information, Warning, Error };

// Whom a box belongs to: the main window, or nobody (a box of its own on the
// taskbar, as when the program cannot start at all).
enum class Owner { MainWindow, None };

struct Message {
    QString text;
    // Desktop window managers always show a title; where a box has no caption
    // of its own it carries the program's name.
    QString caption = programName;
    Icon icon = Icon::Error;
    Owner owner = Owner::MainWindow;
};

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void present(const Message& message) = 0;
};

// Shows `message` through the installed presenter. With none installed (a
// tool or a test that did not ask for boxes) the text goes to the standard
// error output.
void present(const Message& message);

// Installs `presenter` for the whole program and returns the one it replaces;
// nullptr uninstalls. The presenter must outlive its installation.
Presenter* install(Presenter* presenter);

// While a hold lives, messages wait instead of being shown; release() shows
// them in order through the installed presenter (so does the destructor, if
// release() was not called), and from then on messages go straight through.
// The main window holds messages while it is being built.
class Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    void release();

private:
    bool holding = true;
};

// Installs a presenter for as long as it lives, then puts back the previous.
class ScopedPresenter {
public:
    explicit ScopedPresenter(Presenter& presenter) : previous(install(&presenter)) {}
    ~ScopedPresenter() { install(previous); }
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

private:
    Presenter* previous;
};

} // namespace messages
