#include "TempDataFolder.h"
#include "calendar/Elide.h"
#include "calendar/TodayLine.h"
#include "core/UserError.h"

#include <QFontMetrics>
#include <QTest>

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

        const QString none = QStringLiteral("dnes žádný vlastní záznam");
        QTest::newRow("Christmas Eve, no own holidays")
            << QDate(2026, 12, 24) << QStringList() << "Čtvrtek 24.12.2026 "
            << "svátek má Adam, Eva" << none << labelColour;
        QTest::newRow("leap day") << QDate(2028, 2, 29) << QStringList{"29.02 Přestupný den"}
                                  << "Úterý 29.02.2028 "
                                  << "svátek má Horymír"
                                  << "Přestupný den" << ownHolidayColour;
        QTest::newRow("day missing from the table, leap-day holiday not today")
            << QDate(2026, 2, 28) << QStringList{"29.02 Přestupný den"} << "Sobota 28.02.2026 "
            << "svátek má " << none << labelColour;
        QTest::newRow("earlier entry for today wins")
            << QDate(2026, 12, 24)
            << QStringList{"01.01 Nový rok", "24.12 Štědrý den", "24.12 Dárky"}
            << "Čtvrtek 24.12.2026 "
            << "svátek má Adam, Eva"
            << "Štědrý den" << ownHolidayColour;
        QTest::newRow("empty name still counts")
            << QDate(2026, 12, 24) << QStringList{"24.12 "} << "Čtvrtek 24.12.2026 "
            << "svátek má Adam, Eva"
            << "" << ownHolidayColour;
        QTest::newRow("name keeps its own blanks")
            << QDate(2026, 12, 24) << QStringList{"24.12  Dárky "} << "Čtvrtek 24.12.2026 "
            << "svátek má Adam, Eva"
            << " Dárky " << ownHolidayColour;
        QTest::newRow("entry shorter than a key never matches")
            << QDate(2026, 12, 24) << QStringList{"24.1", ""} << "Čtvrtek 24.12.2026 "
            << "svátek má Adam, Eva" << none << labelColour;
        QTest::newRow("same day of another year recurs")
            << QDate(2031, 12, 24) << QStringList{"24.12 Štědrý den"} << "Středa 24.12.2031 "
            << "svátek má Adam, Eva"
            << "Štědrý den" << ownHolidayColour;
    }

    void todayLine() {
        QFETCH(QDate, today);
        QFETCH(QStringList, holidays);
        TempDataFolder folder;
        folder.write("jmeniny.txt", "29.02  Horym\xEDr\r\n24.12  Adam, Eva\r\n");

        const TodayLine line = TodayLineFor(today, folder.path(), holidays);
        QTEST(line.dnes, "dnes");
        QTEST(line.jmeniny, "jmeniny");
        QTEST(line.svatek, "svatek");
        QTEST(line.svatekColour, "svatekColour");
    }

    void missingTableGivesNoLine() {
        TempDataFolder folder;
        try {
            TodayLineFor(QDate(2026, 12, 24), folder.path(), {"24.12 Štědrý den"});
            QFAIL("a missing name-day table must fail");
        } catch (const UserError& error) {
            QCOMPARE(error.text(), "File not found");
        }
    }

    void longTextIsElidedToTheLabel() {
        const QFontMetrics metrics(QFont{});
        constexpr int labelWidth = 181;
        const QString longText =
            QStringLiteral("svátek má Den vzniku samostatného československého státu");
        QVERIFY(metrics.horizontalAdvance(longText) > labelWidth);

        const QString shown = ElideToWidth(longText, metrics, labelWidth);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(longText.startsWith(shown.chopped(1)));
        QVERIFY(metrics.horizontalAdvance(shown) <= labelWidth);

        const QString shortText = QStringLiteral("svátek má Adam, Eva");
        QCOMPARE(ElideToWidth(shortText, metrics, labelWidth), shortText);
    }
};

QTEST_MAIN(TestTodayLine)
#include "test_todayline.moc"
