#pragma once

#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The controls of the settings panel, created at their design places.
struct SettingsPanel {
    explicit SettingsPanel(QFrame* panel);

    QLabel* sLabelSettingsBeep;
    QLineEdit* sEditSettingsBeep;
    QPushButton* sBitBtnSettingsLoad;
    QCheckBox* sCheckBoxSettingsBorder;
    QCheckBox* sCheckBoxOnTop; // never shown; kept in the placement file
    QCheckBox* sCheckBoxWinStart;
    QCheckBox* sCheckBoxTray;
    QLabel* sLabelZalohovaniDat;
    QPushButton* sBitBtnZalohovat;
    QPushButton* sBitBtnObnovit;
    QPushButton* sBitBtnSetttingsUpdate;
    QPushButton* sBitBtnSettingsOk;
    QPushButton* sBitBtnSettingsCancel;
};

// What the panel showed when it was opened, so "Zrušit" can put it back.
struct SettingsSnapshot {
    QString beep;
    bool border = false;
    bool winStart = false;
    bool tray = false;
    bool onTop = false;
};
