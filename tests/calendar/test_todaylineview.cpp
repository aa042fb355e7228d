/*
 * Drives TodayLineView on a real widget tree. MainPanel writes a two-day name-day table and sizes
 * sPanel_1. It builds the view with a ManualClock set to 24.12.2026 09:30. Labels are found by
 * object name under sPanel_1. Texts appear only after UpdateTodayLine, and moving the clock shows
 * only on the next renewal or ShowDateAndNameDays. SwapTodayLabels moves through the turns;
 * ShowNowPlaying adds or drops the title turn, and ShowDateAndNameDays brings back the name days.
 */
#include "TempDataFolder.h"
#include "calendar/TodayLine.h"
#include "calendar/ui/TodayLineView.h"
#include "core/Clock.h"
#include "core/UserError.h"

#include <QLabel>
#include <QTest>

#include <stdexcept>

namespace {

// Today's line as the main panel holds it: the labels built on sPanel_1, the
// name days read from a folder of the test's own, the date from a clock the
// test sets.
class MainPanel {
public:
    // The long 28.10 entry is there to overflow the 181-pixel labels.
    MainPanel() {
        folder.write("jmeniny.txt", "24.12  Adam, Eva\r\n"
                                    "28.10  Den vzniku samostatn\xE9ho \xE8"
                                    "eskoslovensk\xE9ho st\xE1tu\r\n");
        sPanel_1.resize(337, 205);
        // The view gets the panel, the clock and the folder path; the tests later move the clock
        // and remove the file under it.
        view = new TodayLineView(&sPanel_1, clock, folder.path());
    }

    QLabel* label(const char* name) const {
        // findChild searches all descendants by object name; throwing turns a missing label into a
        // clear failure instead of a null dereference.
        auto* found = sPanel_1.findChild<QLabel*>(QString::fromLatin1(name));
        if (found == nullptr)
            throw std::runtime_error(std::string("no label ") + name);
        return found;
    }
    QLabel* dnes() const { return label("sLabelDnes"); }
    QLabel* jmeniny() const { return label("sLabelJmeniny"); }
    QLabel* svatek() const { return label("sLabelSvatek"); }
    QLabel* hraje() const { return label("sLabelHraje"); }
    // Which of the three labels on the shared spot are visible: "J", "S", "H".
    QString visible() const {
        QString shown;
        // isHidden, not isVisible: the panel is never shown, so isVisible would be false for every
        // label.
        if (!jmeniny()->isHidden())
            shown += u'J';
        if (!svatek()->isHidden())
            shown += u'S';
        if (!hraje()->isHidden())
            shown += u'H';
        return shown;
    }

    // What each label shows, with its tooltip.
    QStringList shown() const {
        // A snapshot of every shown text and tooltip plus OwnHoliday, for comparing the line
        // before and after.
        return {dnes()->text(),   jmeniny()->text(),   jmeniny()->toolTip(),
                svatek()->text(), svatek()->toolTip(), view->OwnHoliday()};
    }

    TempDataFolder folder;
    // 24.12.2026 is a Thursday.
    ManualClock clock{QDateTime(QDate(2026, 12, 24), QTime(9, 30))};
    QWidget sPanel_1;
    TodayLineView* view = nullptr;
};

QColor textColour(QLabel* label) {
    // Polishing first applies the style's palette, so the colour read is the one the label would
    // paint with.
    label->ensurePolished();
    return label->palette().color(label->foregroundRole());
}

} // namespace

class TestTodayLineView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void labelsStandWhereTheWindowExpects() {
        MainPanel panel;
        // The date sits at (12,116) in bold; the three turn labels below share one spot at
        // (12,132), 181 pixels wide, in normal weight.
        QCOMPARE(panel.dnes()->pos(), QPoint(12, 116));
        QVERIFY(panel.dnes()->font().bold());
        for (QLabel* turn : {panel.jmeniny(), panel.svatek(), panel.hraje()}) {
            QCOMPARE(turn->pos(), QPoint(12, 132));
            QCOMPARE(turn->width(), 181);
            QVERIFY(!turn->font().bold());
        }
        // Before the first renewal the name days are blank and the own
        // holiday says there is none; the name days show first.
        QCOMPARE(panel.jmeniny()->text(), QString());
        QCOMPARE(panel.svatek()->text(), QStringLiteral("dnes žádný vlastní záznam"));
        QCOMPARE(textColour(panel.svatek()), labelColour);
        QCOMPARE(panel.visible(), QStringLiteral("J"));
    }

    void renewalShowsTheDayInItsColours_data() {
        QTest::addColumn<QStringList>("holidays");
        QTest::addColumn<QString>("svatek");
        QTest::addColumn<QColor>("svatekColour");
        // The own holiday is picked from the list passed to the renewal, with no file involved.
        QTest::newRow("own holiday today") << QStringList{"01.01 Nový rok", "24.12 Štědrý den"}
                                           << "Štědrý den" << ownHolidayColour;
        QTest::newRow("none today")
            << QStringList{"01.01 Nový rok"} << "dnes žádný vlastní záznam" << labelColour;
    }

    void renewalShowsTheDayInItsColours() {
        QFETCH(QStringList, holidays);
        QFETCH(QString, svatek);
        MainPanel panel;
        panel.view->UpdateTodayLine(holidays);
        QCOMPARE(panel.dnes()->text(), QStringLiteral("Čtvrtek 24.12.2026 "));
        // DateText carries the same text as the date label.
        QCOMPARE(panel.view->DateText(), QStringLiteral("Čtvrtek 24.12.2026 "));
        QCOMPARE(panel.jmeniny()->text(), QStringLiteral("svátek má Adam, Eva"));
        QCOMPARE(textColour(panel.jmeniny()), labelColour);
        QCOMPARE(panel.svatek()->text(), svatek);
        QCOMPARE(panel.view->OwnHoliday(), svatek);
        QTEST(textColour(panel.svatek()), "svatekColour");
    }

    void longTextsAreShortenedWithTheWholeTextAsTooltip() {
        MainPanel panel;
        // The clock moves before the renewal, so the renewal uses 28.10 and both texts overflow.
        panel.clock.set(QDateTime(QDate(2026, 10, 28), QTime(9, 30)));
        const QString holiday =
            QStringLiteral("Výročí založení místního spolku dobrovolných hasičů");
        panel.view->UpdateTodayLine({QStringLiteral("28.10 ") + holiday});

        const QString nameDays =
            QStringLiteral("svátek má Den vzniku samostatného československého státu");
        QCOMPARE(panel.jmeniny()->toolTip(), nameDays);
        // The label shows a shortened prefix ending in U+2026, and the tooltip holds the whole
        // text.
        QVERIFY(panel.jmeniny()->text().endsWith(QChar(0x2026)));
        QVERIFY(nameDays.startsWith(panel.jmeniny()->text().chopped(1)));
        QCOMPARE(panel.svatek()->toolTip(), holiday);
        QVERIFY(panel.svatek()->text().endsWith(QChar(0x2026)));
        // The notification area's hint takes the whole own holiday.
        QCOMPARE(panel.view->OwnHoliday(), holiday);

        // A day that fits drops the tooltips again.
        panel.clock.set(QDateTime(QDate(2026, 12, 24), QTime(9, 30)));
        // An empty list: the own holiday falls back to the none text, which fits.
        panel.view->UpdateTodayLine({});
        QCOMPARE(panel.jmeniny()->text(), QStringLiteral("svátek má Adam, Eva"));
        QCOMPARE(panel.jmeniny()->toolTip(), QString());
        QCOMPARE(panel.svatek()->toolTip(), QString());
    }

    void unreadableTableLeavesTheWholeLineAsItWas() {
        MainPanel panel;
        panel.view->UpdateTodayLine({QStringLiteral("24.12 Štědrý den")});
        const QStringList before = panel.shown();

        // The file is removed and the date moved on, so the renewal would change every label if it
        // went ahead.
        QVERIFY(QFile::remove(panel.folder.file("jmeniny.txt")));
        panel.clock.set(QDateTime(QDate(2026, 12, 25), QTime(0, 0)));
        try {
            panel.view->UpdateTodayLine({QStringLiteral("25.12 Boží hod")});
            QFAIL("a missing name-day table must fail");
        } catch (const UserError& error) {
            QCOMPARE(error.text(), QStringLiteral("File not found"));
        }
        // Nothing changed, not even the date, when the renewal threw.
        QCOMPARE(panel.shown(), before);
    }

    void labelsTakeTurnsAndEachShowStartsWithTheNameDays() {
        MainPanel panel;
        panel.view->UpdateTodayLine({});
        // With no title known, the swaps alternate between the name days and the own holiday.
        panel.view->SwapTodayLabels();
        QVERIFY(panel.jmeniny()->isHidden() && !panel.svatek()->isHidden());
        panel.view->SwapTodayLabels();
        QVERIFY(!panel.jmeniny()->isHidden() && panel.svatek()->isHidden());
        // This third swap leaves the own holiday showing, which ShowDateAndNameDays has to undo.
        panel.view->SwapTodayLabels();

        // Back from the notification area on a later day, before the tick
        // has renewed the line: the date follows the clock at once.
        panel.clock.set(QDateTime(QDate(2026, 12, 25), QTime(8, 0)));
        // The date is read from the clock here, without a renewal.
        panel.view->ShowDateAndNameDays();
        QVERIFY(!panel.jmeniny()->isHidden() && panel.svatek()->isHidden());
        QCOMPARE(panel.dnes()->text(), QStringLiteral("Pátek 25.12.2026 "));
    }

    void aPlayingTitleTakesAThirdTurn() {
        MainPanel panel;
        panel.view->UpdateTodayLine({});
        // A new title does not switch the label at once; the name days stay until the next swap.
        panel.view->ShowNowPlaying(QStringLiteral("Příliš žluťoučký kůň"));
        QCOMPARE(panel.visible(), QStringLiteral("J"));
        QString turns;
        for (int swap = 0; swap < 6; ++swap) {
            panel.view->SwapTodayLabels();
            turns += panel.visible();
        }
        // With a title known, each swap moves name days, own holiday, title, and back.
        QCOMPARE(turns, QStringLiteral("SHJSHJ"));
        QCOMPARE(panel.hraje()->text(), QStringLiteral("hraje: Příliš žluťoučký kůň"));
        // A title that fits gets no tooltip and the usual label colour.
        QCOMPARE(panel.hraje()->toolTip(), QString());
        QCOMPARE(textColour(panel.hraje()), labelColour);

        // The radio goes off while the title shows: the name days at once,
        // and the two old turns from then on.
        panel.view->SwapTodayLabels();
        // From the name days two swaps reach the title.
        panel.view->SwapTodayLabels();
        QCOMPARE(panel.visible(), QStringLiteral("H"));
        // An empty title ends the title turn at once and takes the title out of later swaps.
        panel.view->ShowNowPlaying(QString());
        QCOMPARE(panel.visible(), QStringLiteral("J"));
        turns.clear();
        for (int swap = 0; swap < 4; ++swap) {
            panel.view->SwapTodayLabels();
            turns += panel.visible();
        }
        QCOMPARE(turns, QStringLiteral("SJSJ"));

        // Back from the notification area: the name days first.
        panel.view->ShowNowPlaying(QStringLiteral("Píseň"));
        // A new title, then two swaps, brings the title turn back before ShowDateAndNameDays is
        // tested.
        panel.view->SwapTodayLabels();
        panel.view->SwapTodayLabels();
        QCOMPARE(panel.visible(), QStringLiteral("H"));
        panel.view->ShowDateAndNameDays();
        QCOMPARE(panel.visible(), QStringLiteral("J"));
    }

    void longTitleIsShortenedAndNeverTakenForMarkup() {
        MainPanel panel;
        const QString title = QStringLiteral("<b>Orchestr</b> & sbor - Symfonie č. 9 e moll "
                                             "„Z Nového světa“, 4. věta");
        panel.view->ShowNowPlaying(title);
        QLabel* hraje = panel.hraje();
        // Plain text keeps "<b>" as literal characters in the label.
        QCOMPARE(hraje->textFormat(), Qt::PlainText);
        QVERIFY(hraje->text().endsWith(QChar(0x2026)));
        QVERIFY(QStringLiteral("hraje: ").append(title).startsWith(hraje->text().chopped(1)));
        // The shortened text with its ellipsis fits the label's own width.
        QVERIFY(hraje->fontMetrics().horizontalAdvance(hraje->text()) <= hraje->width());
        // The tooltip holds the whole title, escaped so that it shows as sent.
        QVERIFY(
            hraje->toolTip().contains(QStringLiteral("&lt;b&gt;Orchestr&lt;/b&gt; &amp; sbor")));
        QVERIFY(hraje->toolTip().contains(QStringLiteral("4. věta")));
    }
};

// QTEST_MAIN, since the tests build widgets.
QTEST_MAIN(TestTodayLineView)
#include "test_todaylineview.moc"
