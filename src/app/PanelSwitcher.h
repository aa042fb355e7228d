#pragma once

#include <functional>

// Which of the window's five panels shows. The widgets are reached through
// callbacks so the rules can be tested without a window.
class PanelSwitcher {
public:
    struct Hooks {
        std::function<void(int panel, bool visible)> setPanelVisible;
        std::function<void()> raiseTopBar;
        std::function<void()> leftReminders; // renews the nearest-reminder line
    };

    static constexpr int kMain = 1;
    static constexpr int kReminders = 2;
    static constexpr int kStopky = 3;
    static constexpr int kSvatky = 4;
    static constexpr int kSettings = 5;

    explicit PanelSwitcher(Hooks widgetHooks) : hooks(std::move(widgetHooks)) {}

    void ShowPanel(int panel);
    int CurrentPanel() const { return current; }

private:
    Hooks hooks;
    int current = kMain;
};
