#include "calendar/ui/TodayLineView.h"

#include "calendar/Elide.h"
#include "calendar/TodayLine.h"
#include "core/ui/DesignLabel.h"

#include <QLabel>
#include <QTextDocument>

TodayLineView::TodayLineView(QWidget* sPanel_1, const Clock& clock_, QString dataFolder)
    : QObject(sPanel_1), clock(clock_), DataFolder(std::move(dataFolder)),
      sLabelDnes(makeDesignLabel(sPanel_1, "sLabelDnes", {12, 116}, true)),
      sLabelJmeniny(makeDesignLabel(sPanel_1, "sLabelJmeniny", {12, 132}, false)),
      sLabelSvatek(makeDesignLabel(sPanel_1, "sLabelSvatek", {12, 132}, false)),
      sLabelHraje(makeDesignLabel(sPanel_1, "sLabelHraje", {12, 132}, false)) {
    sLabelJmeniny->resize(181, sLabelJmeniny->sizeHint().height());
    sLabelSvatek->resize(181, sLabelSvatek->sizeHint().height());
    sLabelHraje->resize(181, sLabelHraje->sizeHint().height());
    // A station's title is shown as it stands: never taken for markup.
    sLabelHraje->setTextFormat(Qt::PlainText);
    sLabelSvatek->hide();
    sLabelHraje->hide();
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
    showTurn(NextTodayTurn(shownTurn, !nowPlaying.isEmpty()));
}

void TodayLineView::ShowNowPlaying(const QString& title) {
    nowPlaying = title;
    if (!title.isEmpty()) {
        const QString text = QStringLiteral("hraje: ") + title;
        sLabelHraje->setText(ElideToWidth(text, sLabelHraje->fontMetrics(), sLabelHraje->width()));
        // Rich text in a tooltip would be the station's markup: escaped.
        sLabelHraje->setToolTip(sLabelHraje->text() == text
                                    ? QString()
                                    : Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap));
        sLabelHraje->setStyleSheet(QStringLiteral("color: %1;").arg(labelColour.name()));
    }
    showTurn(TurnStillShown(shownTurn, !title.isEmpty()));
}

void TodayLineView::showTurn(TodayTurn turn) {
    shownTurn = turn;
    sLabelJmeniny->setVisible(turn == TodayTurn::NameDays);
    sLabelSvatek->setVisible(turn == TodayTurn::OwnHoliday);
    sLabelHraje->setVisible(turn == TodayTurn::Title);
}

void TodayLineView::ShowDateAndNameDays() {
    const QDate today = clock.now().date();
    sLabelDnes->setText(WeekdayAndDate(today));
    sLabelDnes->adjustSize();
    showTurn(TodayTurn::NameDays);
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
