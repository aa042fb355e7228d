#include "timers/ui/TimersPanel.h"

#include "art/Glyphs.h"

#include <QFrame>
#include <QLabel>

namespace {

QLabel* makeColon(QWidget* parent, const char* name, int left, bool lit) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(left, 28, 5, 15);
    label->setPixmap(glyphs::stopkySeparator(lit));
    label->setVisible(lit);
    return label;
}

} // namespace

TimersPanel::TimersPanel(QWidget* sPanel_3)
    : QObject(sPanel_3), sPanelStopky(new QFrame(sPanel_3)) {
    sPanelStopky->setObjectName(QStringLiteral("sPanelStopky"));
    sPanelStopky->setGeometry(28, 60, 273, 73);
    separators.addPair(makeColon(sPanelStopky, "StopkySeparator", 92, true),
                       makeColon(sPanelStopky, "StopkySeparatorD", 92, false));
    separators.addPair(makeColon(sPanelStopky, "StopkySeparator1", 181, true),
                       makeColon(sPanelStopky, "StopkySeparator1D", 181, false));
}
