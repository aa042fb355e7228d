#pragma once

#include "calendar/TodayLine.h"
#include "calendar/TodayRotation.h"
#include "core/Clock.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;

// Today's line on the main panel: the date (sLabelDnes) above the day's name
// days (sLabelJmeniny) and the own holiday (sLabelSvatek), which take turns on
// the same spot; while the radio plays a known title, the title (sLabelHraje)
// takes a third turn there.
class TodayLineView : public QObject {
    Q_OBJECT
public:
    // The labels are built on sPanel_1, which owns them and this object. The
    // name-day table is read from `dataFolder` for the date `clock` gives.
    TodayLineView(QWidget* sPanel_1, const Clock& clock, QString dataFolder);

    // Renews all three labels for today. Throws UserError when the name-day
    // table cannot be read; the labels then keep what they show.
    void UpdateTodayLine(const QStringList& ownHolidays);

    // The rotation: the label shown gives way to the next one.
    void SwapTodayLabels();

    // The title the radio plays now; empty when none (the radio is off or
    // the station sends none). Without a title the title's turn ends at once.
    void ShowNowPlaying(const QString& title);

    // The show sequence: today's date, and the name days shown first.
    void ShowDateAndNameDays();

    // What the notification area's hint takes from the line.
    QString DateText() const;
    // The own holiday's full text, however short the label shows it.
    const QString& OwnHoliday() const { return todaySvatek; }

private:
    void showTodayLabel(QLabel* label, const QString& text, const QColor& colour);
    void showTurn(TodayTurn turn);

    const Clock& clock;
    QString DataFolder;
    QLabel* sLabelDnes;
    QLabel* sLabelJmeniny;
    QLabel* sLabelSvatek;
    QLabel* sLabelHraje;
    QString todaySvatek = noOwnHolidayText;
    QString nowPlaying;
    TodayTurn shownTurn = TodayTurn::NameDays;
};
