#pragma once

#include <optional>

// Which of the window's five panels shows. The window hides and shows the
// panels' frames as told.
class PanelSwitcher {
public:
    static constexpr int kMain = 1;
    static constexpr int kReminders = 2;
    static constexpr int kStopky = 3;
    static constexpr int kSvatky = 4;
    static constexpr int kSettings = 5;

    // Makes `panel` the current one and returns the panel it replaces, which
    // the window hides before showing the new one. Nothing changes, and
    // nothing is returned, for the panel already shown or a panel that does
    // not exist.
    std::optional<int> ShowPanel(int panel);
    int CurrentPanel() const { return current; }

private:
    int current = kMain;
};
