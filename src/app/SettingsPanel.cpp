#include "app/SettingsPanel.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

template <class W> W* place(W* widget, const char* name, QPoint at) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->move(at);
    return widget;
}

QPushButton* button(QFrame* panel, const char* name, const QString& caption, QRect geometry) {
    auto* b = new QPushButton(caption, panel);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

QCheckBox* checkBox(QFrame* panel, const char* name, const QString& caption, QPoint at) {
    auto* box = place(new QCheckBox(caption, panel), name, at);
    box->adjustSize();
    return box;
}

QLabel* label(QFrame* panel, const char* name, const QString& caption, QPoint at) {
    auto* l = place(new QLabel(caption, panel), name, at);
    l->adjustSize();
    return l;
}

} // namespace

SettingsPanel::SettingsPanel(QFrame* panel)
    : sLabelSettingsBeep(
          label(panel, "sLabelSettingsBeep", QStringLiteral("Zvuk pro signalizaci"), {12, 24})),
      sEditSettingsBeep(place(new QLineEdit(panel), "sEditSettingsBeep", {8, 44})),
      sBitBtnSettingsLoad(
          button(panel, "sBitBtnSettingsLoad", QStringLiteral("Najít"), {264, 16, 65, 25})),
      sCheckBoxSettingsBorder(checkBox(panel, "sCheckBoxSettingsBorder",
                                       QStringLiteral("Vypnout zvýrazněný okraj"), {8, 72})),
      sCheckBoxOnTop(
          checkBox(panel, "sCheckBoxOnTop", QStringLiteral("Zůstat na vrcholu"), {172, 72})),
      sCheckBoxWinStart(
          checkBox(panel, "sCheckBoxWinStart", QStringLiteral("Spustit při startu"), {8, 96})),
      sCheckBoxTray(checkBox(panel, "sCheckBoxTray",
                             QStringLiteral("Při ukončení minimalizovat (Tray)"), {124, 96})),
      sLabelZalohovaniDat(label(panel, "sLabelZalohovaniDat",
                                QStringLiteral("Zálohování uživatelských dat"), {12, 130})),
      sBitBtnZalohovat(
          button(panel, "sBitBtnZalohovat", QStringLiteral("Zálohovat"), {164, 124, 61, 25})),
      sBitBtnObnovit(
          button(panel, "sBitBtnObnovit", QStringLiteral("Obnovit"), {228, 124, 61, 25})),
      sBitBtnSetttingsUpdate(
          button(panel, "sBitBtnSetttingsUpdate", QStringLiteral("Update"), {8, 160, 61, 25})),
      sBitBtnSettingsOk(
          button(panel, "sBitBtnSettingsOk", QStringLiteral("Ok"), {112, 160, 61, 25})),
      sBitBtnSettingsCancel(
          button(panel, "sBitBtnSettingsCancel", QStringLiteral("Zrušit"), {176, 160, 61, 25})) {
    sEditSettingsBeep->resize(321, 21);
    sCheckBoxOnTop->hide();
    // Backup and restore get their work with the backup feature.
    sBitBtnZalohovat->setEnabled(false);
    sBitBtnObnovit->setEnabled(false);
}
