/*
 * Tracks the shown panel and returns the one to hide.
 */
#include "app/PanelSwitcher.h"

std::optional<int> PanelSwitcher::ShowPanel(int panel) {
    if (panel == current || panel < kMain || panel > kSettings)
        return std::nullopt;
    const int left = current;
    current = panel;
    return left;
}
