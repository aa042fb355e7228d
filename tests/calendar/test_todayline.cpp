/*
 * Tests the pieces behind the today line. TodayLineFor builds the date text, name-day text,
 * own-holiday text and holiday colour from a date, a data folder and "dd.MM name" entries.
 * NextTodayTurn and TurnStillShown pick which of the three turns shows, and ElideToWidth cuts text
 * to a pixel width with an ellipsis. turnLetter maps each turn to one letter, so a whole sequence
 * of turns can be compared as a short string.
 */
#include "TempDataFolder.h"
#include "calendar/Elide.h"
#include "calendar/TodayLine.h"
#include "calendar/TodayRotation.h"
#include "core/UserError.h"

#include <QFontMetrics>
#include <QTest>

// Lets TodayTurn be a QTest data column, as addColumn<TodayTurn> and QFETCH need.
Q_DECLARE_METATYPE(TodayTurn)

namespace {

char turnLetter(TodayTurn turn) {
    switch (turn) {
    case TodayTurn::NameDays:
        return 'N';
    case TodayTurn::OwnHoliday:
        return 'H';
    case TodayTurn::Title:
        return 'T';
    }
    // Reached only for a value outside the three cases; '?' then shows up in the compared string.
    return '?';
}

} // namespace

class TestTodayLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void todayLine_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("holidays");
        QTest::addColumn<QString>("dnes");
        QTest::addColumn<QString>("jmeniny");
        QTest::addColumn<QString>("svatek");
        QTest::addColumn<QColor>("svatekColour");

        // This text, in labelColour, stands for having no own entry today; a matching entry gets
        // ownHolidayColour.
        const QString none = QStringLiteral("dnes žádný vlastní záznam");
        QTest::newRow("Christmas Eve, no own holidays")
            << QDate(2026, 12, 24) << QStringList() << "Čtvrtek 24.12.2026 "
            << "svátek má Adam, Eva" << none << labelColour;
        // The date text is weekday, dd.MM.yyyy and a trailing blank.
        QTest::newRow("leap day") << QDate(2028, 2, 29) << QStringList{"29.02 Přestupný den"}
                                  << "Úterý 29.02.2028 "
                                  << "svátek má Horymír"
                                  << "Přestupný den" << ownHolidayColour;
        // 28.02 is absent from the table at 284: the text stops after "svátek má " and no error is
        // raised.
        QTest::newRow("day missing from the table, leap-day holiday not today")
            << QDate(2026, 2, 28) << QStringList{"29.02 Přestupný den"} << "Sobota 28.02.2026 "
            << "svátek má " << none << labelColour;
        // Among own entries the first match wins, unlike the name-day file, where the later line
        // wins.
        QTest::newRow("earlier entry for today wins")
            << QDate(2026, 12, 24)
            << QStringList{"01.01 Nový rok", "24.12 Štědrý den", "24.12 Dárky"}
            << "Čtvrtek 24.12.2026 "
            << "svátek má Adam, Eva"
            << "Štědrý den" << ownHolidayColour;
        // An entry with nothing after the key still matches, giving an empty name but the holiday
        // colour.
        QTest::newRow("empty name still counts")
            << QDate(2026, 12, 24) << QStringList{"24.12 "} << "Čtvrtek 24.12.2026 "
            << "svátek má Adam, Eva"
            << "" << ownHolidayColour;
        // Only one character after the key is dropped, so "24.12  Dárky " gives " Dárky ".
        QTest::newRow("name keeps its own blanks")
            << QDate(2026, 12, 24) << QStringList{"24.12  Dárky "} << "Čtvrtek 24.12.2026 "
            << "svátek má Adam, Eva"
            << " Dárky " << ownHolidayColour;
        // Entries shorter than five characters, "" among them, are skipped without error.
        QTest::newRow("entry shorter than a key never matches")
            << QDate(2026, 12, 24) << QStringList{"24.1", ""} << "Čtvrtek 24.12.2026 "
            << "svátek má Adam, Eva" << none << labelColour;
        // Only day and month are compared, so an entry recurs every year.
        QTest::newRow("same day of another year recurs")
            << QDate(2031, 12, 24) << QStringList{"24.12 Štědrý den"} << "Středa 24.12.2031 "
            << "svátek má Adam, Eva"
            << "Štědrý den" << ownHolidayColour;
    }

    void todayLine() {
        QFETCH(QDate, today);
        QFETCH(QStringList, holidays);
        TempDataFolder folder;
        // Each row sees only 29.02 and 24.12 in the table.
        folder.write("jmeniny.txt", "29.02  Horym\xEDr\r\n24.12  Adam, Eva\r\n");

        // Each QTEST below compares one field with the row's column of that name.
        const TodayLine line = TodayLineFor(today, folder.path(), holidays);
        QTEST(line.dnes, "dnes");
        QTEST(line.jmeniny, "jmeniny");
        QTEST(line.svatek, "svatek");
        QTEST(line.svatekColour, "svatekColour");
    }

    void missingTableGivesNoLine() {
        TempDataFolder folder;
        try {
            // The missing table makes the whole call throw, so no part of a line is returned even
            // with a matching own entry.
            TodayLineFor(QDate(2026, 12, 24), folder.path(), {"24.12 Štědrý den"});
            QFAIL("a missing name-day table must fail");
        } catch (const UserError& error) {
            QCOMPARE(error.text(), "File not found");
        }
    }

    // The turns shown from the start, one letter per turn (N name days, H own
    // holiday, T title), for whether a title is known at each swap ("1"/"0").
    void rotation_data() {
        QTest::addColumn<QString>("titleKnown");
        QTest::addColumn<QString>("turns");
        // The start turn is recorded before any swap, so each expected string is one letter longer
        // than titleKnown.
        QTest::newRow("radio off: two turns") << "00000"
                                              << "NHNHNH";
        QTest::newRow("title all along: three turns") << "111111"
                                                      << "NHTNHTN";
        // N to H with no title, then T once the title is known at the next swap, then on around.
        QTest::newRow("title comes while the own holiday shows") << "0111"
                                                                 << "NHTNH";
        // The title is known at the first swap but gone at the second, so N follows H and T is
        // skipped.
        QTest::newRow("title gone before its turn: skipped") << "10000"
                                                             << "NHNHNH";
    }
    void rotation() {
        QFETCH(QString, titleKnown);
        TodayTurn turn = TodayTurn::NameDays;
        QString turns(1, QLatin1Char(turnLetter(turn)));
        for (const QChar known : titleKnown) {
            turn = NextTodayTurn(turn, known == u'1');
            turns += QLatin1Char(turnLetter(turn));
        }
        QTEST(turns, "turns");
    }

    void titleTurnEndsWhenTheTitleGoes_data() {
        QTest::addColumn<TodayTurn>("shown");
        QTest::addColumn<bool>("titleKnown");
        QTest::addColumn<TodayTurn>("stays");
        // TurnStillShown returns the turn to keep showing: only Title with no title falls back to
        // NameDays.
        QTest::newRow("title gone while shown") << TodayTurn::Title << false << TodayTurn::NameDays;
        QTest::newRow("title still there") << TodayTurn::Title << true << TodayTurn::Title;
        QTest::newRow("name days keep their time")
            << TodayTurn::NameDays << false << TodayTurn::NameDays;
        QTest::newRow("own holiday keeps its time")
            << TodayTurn::OwnHoliday << false << TodayTurn::OwnHoliday;
    }
    void titleTurnEndsWhenTheTitleGoes() {
        QFETCH(TodayTurn, shown);
        QFETCH(bool, titleKnown);
        QTEST(TurnStillShown(shown, titleKnown), "stays");
    }

    void longTextIsElidedToTheLabel() {
        // Default font metrics; 181 is the width the view gives its turn labels.
        const QFontMetrics metrics(QFont{});
        constexpr int labelWidth = 181;
        const QString longText =
            QStringLiteral("svátek má Den vzniku samostatného československého státu");
        // Without this the elision checks below could pass with nothing cut.
        QVERIFY(metrics.horizontalAdvance(longText) > labelWidth);

        const QString shown = ElideToWidth(longText, metrics, labelWidth);
        // The result must end in U+2026, keep a prefix of the text and fit the width.
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(longText.startsWith(shown.chopped(1)));
        QVERIFY(metrics.horizontalAdvance(shown) <= labelWidth);

        const QString shortText = QStringLiteral("svátek má Adam, Eva");
        QCOMPARE(ElideToWidth(shortText, metrics, labelWidth), shortText);
    }
};

// QTEST_MAIN rather than the GUI-less main, because QFontMetrics needs a GUI application.
QTEST_MAIN(TestTodayLine)
#include "test_todayline.moc"
