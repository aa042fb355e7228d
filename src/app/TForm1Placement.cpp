// Keeping the window's position and the stored control properties in the
// placement file.
#include "app/TForm1.h"

#include "radio/Presets.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace {

QString trueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

int pixelsPerInch(const QScreen* screen) {
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}

QSize screenSize(const QScreen* screen) {
    return screen ? screen->size() : QSize();
}

PlacementRect rectOf(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

PlacementProperties TForm1::placementProperties() const {
    PlacementProperties properties;
    for (int k = 1; k <= Presets::count; ++k)
        properties.emplace_back(QStringLiteral("sButton%1_Tag").arg(k),
                                QString::number(radioPanel->presetButton(k).Tag));
    for (int k = 1; k <= Presets::count; ++k)
        properties.emplace_back(QStringLiteral("sButton%1_Hint").arg(k),
                                radioPanel->presetButton(k).Hint);
    const SettingsPanel& s = *settings;
    properties.emplace_back(QStringLiteral("sEditSettingsBeep_Text"), s.sEditSettingsBeep->text());
    properties.emplace_back(QStringLiteral("sCheckBoxSettingsBorder_Checked"),
                            trueFalse(s.sCheckBoxSettingsBorder->isChecked()));
    properties.emplace_back(QStringLiteral("sCheckBoxTray_Checked"),
                            trueFalse(s.sCheckBoxTray->isChecked()));
    properties.emplace_back(QStringLiteral("sCheckBoxWinStart_Checked"),
                            trueFalse(s.sCheckBoxWinStart->isChecked()));
    properties.emplace_back(QStringLiteral("sCheckBoxOnTop_Checked"),
                            trueFalse(s.sCheckBoxOnTop->isChecked()));
    return properties;
}

PlacementSnapshot TForm1::placementSnapshot(bool beingDestroyed) const {
    PlacementSnapshot snapshot;
    snapshot.window.showCmd = isMinimized() ? 2 : 1;
    snapshot.window.normal = rectOf(normalGeometry().isValid() ? normalGeometry() : geometry());
    snapshot.applicationMinimized = isMinimized();
    snapshot.pixelsPerInch = pixelsPerInch(screen());
    snapshot.screen = screenSize(screen());
    snapshot.beingDestroyed = beingDestroyed;
    snapshot.properties = placementProperties();
    return snapshot;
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
        } catch (const std::exception&) {
        }
    }
}

void TForm1::placeOnScreen(const WindowPlacementData& stored) {
    QPoint topLeft(stored.normal.left, stored.normal.top);
    // A position on a screen that is gone would lose the window: keep it
    // where the user can reach it, as the desktop does for any window.
    const QRect wanted(topLeft, size());
    bool reachable = false;
    for (const QScreen* s : QGuiApplication::screens())
        reachable = reachable || s->availableGeometry().intersects(wanted);
    if (!reachable && QGuiApplication::primaryScreen()) {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        topLeft = QPoint(qBound(area.left(), topLeft.x(), area.right() - width()),
                         qBound(area.top(), topLeft.y(), area.bottom() - height()));
    }
    move(topLeft);
}

void TForm1::applyPlacementProperty(const QString& key, const QString& value) {
    const SettingsPanel& s = *settings;
    for (int k = 1; k <= Presets::count; ++k) {
        PresetButton button = radioPanel->presetButton(k);
        if (key == QStringLiteral("sButton%1_Tag").arg(k))
            button.Tag = tagFromText(value);
        else if (key == QStringLiteral("sButton%1_Hint").arg(k))
            button.Hint = value;
        else
            continue;
        radioPanel->restorePresetButton(k, button);
    }
    if (key == QLatin1String("sEditSettingsBeep_Text")) {
        s.sEditSettingsBeep->setText(value);
        return;
    }
    const std::pair<const char*, QCheckBox*> boxes[] = {
        {"sCheckBoxSettingsBorder_Checked", s.sCheckBoxSettingsBorder},
        {"sCheckBoxTray_Checked", s.sCheckBoxTray},
        {"sCheckBoxWinStart_Checked", s.sCheckBoxWinStart},
        {"sCheckBoxOnTop_Checked", s.sCheckBoxOnTop},
    };
    for (const auto& [name, box] : boxes) {
        if (key != QLatin1String(name))
            continue;
        if (const std::optional<bool> checked = checkedFromText(value))
            setCheckedByProgram(box, *checked);
    }
}
