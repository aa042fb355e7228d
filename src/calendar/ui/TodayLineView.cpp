#include "calendar/ui/TodayLineView.h"

#include "calendar/Elide.h"
#include "calendar/TodayLine.h"
#include "core/ui/DesignLabel.h"

#include <QLabel>

TodayLineView::TodayLineView(QWidget* sPanel_1, const Clock& clock_, QString dataFolder)
    : QObject(sPanel_1), clock(clock_), DataFolder(std::move(dataFolder)),
      sLabelDnes(makeDesignLabel(sPanel_1, "sLabelDnes", {12, 116}, true)),
      sLabelJmeniny(makeDesignLabel(sPanel_1, "sLabelJmeniny", {12, 132}, false)),
      sLabelSvatek(makeDesignLabel(sPanel_1, "sLabelSvatek", {12, 132}, false)) {
    sLabelJmeniny->resize(181, sLabelJmeniny->sizeHint().height());
    sLabelSvatek->resize(181, sLabelSvatek->sizeHint().height());
    sLabelSvatek->hide();
    showTodayLabel(sLabelJmeniny, QString(), labelColour);
    showTodayLabel(sLabelSvatek, todaySvatek, labelColour);
}

void TodayLineView::UpdateTodayLine(const QStringList& ownHolidays) {
    // Computed whole before any label changes: an unreadable name-day table
    // leaves all three labels as they were.
    const TodayLine line = TodayLineFor(clock.now().date(), DataFolder, ownHolidays);
    sLabelDnes->setText(line.dnes);
    sLabelDnes->adjustSize();
    showTodayLabel(sLabelJmeniny, line.jmeniny, labelColour);
    todaySvatek = line.svatek;
    showTodayLabel(sLabelSvatek, line.svatek, line.svatekColour);
}

void TodayLineView::SwapTodayLabels() {
    const bool svatekShown = !sLabelSvatek->isHidden();
    sLabelSvatek->setVisible(!svatekShown);
    sLabelJmeniny->setVisible(svatekShown);
}

void TodayLineView::ShowDateAndNameDays() {
    const QDate today = clock.now().date();
    sLabelDnes->setText(WeekdayAndDate(today));
    sLabelDnes->adjustSize();
    sLabelSvatek->hide();
    sLabelJmeniny->show();
}

QString TodayLineView::DateText() const {
    return sLabelDnes->text();
}

void TodayLineView::showTodayLabel(QLabel* label, const QString& text, const QColor& colour) {
    // Long name days (some days carry a holiday's name) are shortened to the
    // label's 181 pixels; the whole text stays in the tooltip.
    label->setText(ElideToWidth(text, label->fontMetrics(), label->width()));
    label->setToolTip(label->text() == text ? QString() : text);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}
