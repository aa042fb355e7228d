#include "app/PanelSwitcher.h"

void PanelSwitcher::ShowPanel(int panel) {
    if (panel == current || panel < kMain || panel > kSettings)
        return;
    hooks.setPanelVisible(current, false);
    const int left = current;
    current = panel;
    if (left == kReminders && hooks.leftReminders)
        hooks.leftReminders();
    hooks.setPanelVisible(panel, true);
    hooks.raiseTopBar();
}
