// Keeping the window's position and the stored control properties in the
// placement file.
#include "app/TForm1.h"

#include "app/FramePosition.h"
#include "placement/ReachablePosition.h"

#include "radio/Presets.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include <array>
#include <stdexcept>

namespace {

int pixelsPerInch(const QScreen* screen) {
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

QSize screenSize(const QScreen* screen) {
    return screen ? screen->size() : QSize();
}

PlacementRect rectOf(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The settings panel's boxes the placement file keeps, each under its object
// name with "_Checked", in the file's order.
constexpr std::array<const char*, 4> storedBoxes{"sCheckBoxSettingsBorder", "sCheckBoxTray",
                                                 "sCheckBoxWinStart", "sCheckBoxOnTop"};
const QString storedBeep = QStringLiteral("sEditSettingsBeep");

// The placement file reaches the settings panel's controls by their object
// names, as it stores them.
template <class Control> Control* settingsControl(const QObject& window, const QString& name) {
    auto* control = window.findChild<Control*>(name);
    if (!control)
        throw std::logic_error("no control named " + name.toStdString());
    return control;
}

} // namespace

PlacementProperties TForm1::placementProperties() const {
    PlacementProperties properties;
    for (int k = 1; k <= Presets::count; ++k)
        properties.emplace_back(property_keys::presetTag(k),
                                QString::number(radioPanel->presetButton(k).Tag));
    for (int k = 1; k <= Presets::count; ++k)
        properties.emplace_back(property_keys::presetHint(k), radioPanel->presetButton(k).Hint);
    properties.emplace_back(storedBeep + QStringLiteral("_Text"),
                            settingsControl<QLineEdit>(*this, storedBeep)->text());
    for (const char* box : storedBoxes)
        properties.emplace_back(
            QLatin1String(box) + QStringLiteral("_Checked"),
            textFromChecked(settingsControl<QCheckBox>(*this, QLatin1String(box))->isChecked()));
    return properties;
}

PlacementSnapshot TForm1::placementSnapshot(bool beingDestroyed) const {
    PlacementSnapshot snapshot;
    snapshot.window.showCmd = isMinimized() ? 2 : 1;
    QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    normal.moveTopLeft(realPosition());
    snapshot.window.normal = rectOf(normal);
    snapshot.applicationMinimized = isMinimized();
    snapshot.pixelsPerInch = pixelsPerInch(screen());
    snapshot.screen = screenSize(screen());
    snapshot.beingDestroyed = beingDestroyed;
    snapshot.properties = placementProperties();
    return snapshot;
}

QPoint TForm1::realPosition() const {
    if (const std::optional<QPoint> frame = framePositionOnServer(*this))
        return *frame;
    return lastFramePosition.value_or(pos());
}

void TForm1::SavePlacement() {
    FormStorage1.SavePlacement(placementSnapshot(false));
}

void TForm1::SavePlacementOnDestroy() {
    if (FormStorage1.written())
        return;
    FormStorage1.SavePlacement(placementSnapshot(true));
}

void TForm1::RestorePlacement() {
    PresentWindow present;
    present.placement.showCmd = isVisible() ? 1 : 0;
    present.placement.normal = rectOf(geometry());
    present.geometry = geometry();
    present.visible = isVisible();
    present.pixelsPerInch = pixelsPerInch(screen());
    present.screen = screenSize(screen());
    present.properties = placementProperties();

    const RestoredPlacement restored = FormStorage1.RestorePlacement(present);
    if (restored.window)
        placeOnScreen(*restored.window);
    for (const auto& [key, value] : restored.properties) {
        // A property that cannot be set is skipped without a message.
        try {
            applyPlacementProperty(key, value);
        } catch (...) {
        }
    }
}

void TForm1::placeOnScreen(const WindowPlacementData& stored) {
    // A position on a screen that is gone, or with the caption off the
    // screen, would leave nothing to take hold of: the caption is brought
    // back where the user can reach it.
    QList<QRect> screens;
    for (const QScreen* s : QGuiApplication::screens()) {
        if (s == QGuiApplication::primaryScreen())
            screens.prepend(s->availableGeometry());
        else
            screens.append(s->availableGeometry());
    }
    const QRect captionStrip(QPoint(0, 0), QSize(kOuterSize.width(), kClientOrigin.y()));
    move(reachablePosition(QPoint(stored.normal.left, stored.normal.top), size(), captionStrip,
                           screens));
}

void TForm1::applyPlacementProperty(const QString& key, const QString& value) {
    for (int k = 1; k <= Presets::count; ++k) {
        PresetButton button = radioPanel->presetButton(k);
        if (key == property_keys::presetTag(k))
            button.Tag = tagFromText(value);
        else if (key == property_keys::presetHint(k))
            button.Hint = value;
        else
            continue;
        radioPanel->restorePresetButton(k, button);
    }
    if (key == storedBeep + QStringLiteral("_Text")) {
        settingsControl<QLineEdit>(*this, storedBeep)->setText(value);
        return;
    }
    for (const char* name : storedBoxes) {
        if (key != QLatin1String(name) + QStringLiteral("_Checked"))
            continue;
        // The box's click action runs as for a change made by the program.
        if (const std::optional<bool> checked = checkedFromText(value))
            settings->setCheckedByProgram(settingsControl<QCheckBox>(*this, QLatin1String(name)),
                                          *checked);
    }
}
