#pragma once

#include <QString>

// What the reminders panel needs of the window and the desktop.
class RemindersPanelHost {
public:
    virtual ~RemindersPanelHost() = default;
    // While the editor is open no other panel can be chosen.
    virtual void hideTopBar() = 0;
    virtual void showTopBar() = 0;
    // "Najít": the file the user picks for an action (3 a program, 4 an audio
    // file), or an empty text when the user cancels.
    virtual QString chooseEventFile(int action) = 0;
};
