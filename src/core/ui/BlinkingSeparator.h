#pragma once

#include <QWidget>

#include <utility>
#include <vector>

// Separators that swap between a lit and a dimmed look on every blink. Each
// pair is two pictures lying on the same spot; one flag steers all pairs so
// they always show the same look.
class BlinkingSeparator {
public:
    void addPair(QWidget* lit, QWidget* dimmed) { pairs.emplace_back(lit, dimmed); }

    void blink() {
        dimmedShown = !dimmedShown;
        for (auto& [lit, dimmed] : pairs) {
            lit->setVisible(!dimmedShown);
            dimmed->setVisible(dimmedShown);
        }
    }

    bool dimmedIsShown() const { return dimmedShown; }

private:
    std::vector<std::pair<QWidget*, QWidget*>> pairs;
    bool dimmedShown = false;
};
