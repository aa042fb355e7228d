/*
 * Checks the real name-day table in the folder named by the VELOTAMIX_DATA_DIR environment
 * variable. QtTest runs initTestCase first, so it reads the whole file once into bytes. The next
 * two tests look only at those raw bytes. The last one reads the same folder through
 * LookupNameDay.
 */
#include "calendar/NameDays.h"

#include <QFile>
#include <QTest>

// The name-day table as the build writes it into the data folder.
class TestJmeninyFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        dataFolder = qEnvironmentVariable("VELOTAMIX_DATA_DIR");
        QVERIFY2(!dataFolder.isEmpty(), "VELOTAMIX_DATA_DIR is not set");
        QFile file(dataFolder + "/jmeniny.txt");
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        bytes = file.readAll();
    }

    void oneCrLfLinePerDayOfALeapYear() {
        QVERIFY(bytes.endsWith("\r\n"));
        // The file ends in CRLF, so 366 pairs mean exactly 366 lines, one for each day of a leap
        // year.
        QCOMPARE(bytes.count("\r\n"), 366);
        // No bare CR or LF anywhere else.
        QCOMPARE(bytes.count('\r'), 366);
        // With 366 pairs, equal counts of 366 for CR and for LF leave no CR or LF outside a pair.
        QCOMPARE(bytes.count('\n'), 366);
    }

    void knownLinesAreWindows1250_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("two names") << QByteArray("24.12  Adam, Eva\r\n");
        // The leading CRLF ties the match to the start of a line. This is why the first-line row
        // below has to go without one.
        QTest::newRow("leap day") << QByteArray("\r\n29.02  Horym\xEDr\r\n");
        QTest::newRow("holiday name") << QByteArray("\r\n06.01  T\xF8i kr\xE1lov\xE9\r\n");
        QTest::newRow("first line") << QByteArray("01.01  Nov\xFD rok\r\n");
    }

    void knownLinesAreWindows1250() {
        QFETCH(QByteArray, line);
        QVERIFY2(bytes.contains(line), line.constData());
    }

    void everyDayHasNames() {
        // 2028 is a leap year, so the loop covers 366 keys, 29.02 among them; "dd.MM" pads with
        // zeros, as in "01.01".
        for (QDate day(2028, 1, 1); day.year() == 2028; day = day.addDays(1)) {
            const QString key = day.toString("dd.MM");
            QVERIFY2(!LookupNameDay(dataFolder, key).isEmpty(), qPrintable(key));
        }
        // The bytes checked above must come back from the lookup as this exact QString, so the
        // lookup has to decode them rather than return the raw bytes.
        QCOMPARE(LookupNameDay(dataFolder, "29.02"), QStringLiteral("Horymír"));
        QCOMPARE(LookupNameDay(dataFolder, "28.10"),
                 QStringLiteral("Den vzniku samostatného československého státu"));
    }

private:
    QString dataFolder;
    QByteArray bytes;
};

QTEST_GUILESS_MAIN(TestJmeninyFile)
#include "test_jmeninyfile.moc"
