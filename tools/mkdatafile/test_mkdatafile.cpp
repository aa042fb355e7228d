/*
 * Tests mkdatafile's two layouts end to end through BuildDataFile. Data-driven rows feed whole
 * UTF-8 sources and compare either the exact Windows-1250 bytes or the exact error text. Name-day
 * sources are generated for every day of 2000, and one line is swapped in for each bad case, so
 * the line number in the expected error is the swapped line. errorOf turns a failure into text, so
 * a wrong message shows up as a plain string difference.
 */
#include "DataFileLayout.h"

#include <QDate>
#include <QTest>
#include <stdexcept>

namespace {

// A complete name-day source: "dd.mm<TAB>names" for every day of a leap year,
// with line `lineNumber` (counted from 1) replaced when `replacement` is given.
QByteArray nameDaySource(qsizetype lineNumber = 0, const QString& replacement = {}) {
    QStringList lines;
    // 2000 is a leap year, so the loop yields 366 keys from 01.01 to 31.12, including 29.02. Only
    // 01.01 gets a name with a non-ASCII letter.
    for (QDate day(2000, 1, 1); day.year() == 2000; day = day.addDays(1)) {
        const QString key = day.toString(QStringLiteral("dd.MM"));
        lines.append(key + (key == u"01.01" ? QStringLiteral("\tNový rok") : "\tDen " + key));
    }
    if (lineNumber > 0)
        lines[lineNumber - 1] = replacement;
    return (lines.join(u'\n') + u'\n').toUtf8();
}

QByteArray withoutLastLine(QByteArray source) {
    // Searching from size() - 2 skips the final newline and finds the one before the last line;
    // truncating just after it leaves 365 days, each still ending in a line end.
    source.truncate(source.lastIndexOf('\n', source.size() - 2) + 1);
    return source;
}

QByteArray stationSource(const QByteArray& rows) {
    return "url\tname\tinfo\tsources\n" + rows;
}

// Returns the sentinel "<no layout>" or "<no error>" instead of throwing, so every row of
// rejectsTheSource compares a single string.
QString errorOf(const QString& fileName, const QByteArray& source) {
    const auto layout = FindDataFileLayout(fileName);
    if (!layout)
        return QStringLiteral("<no layout>");
    try {
        BuildDataFile(*layout, source);
    } catch (const std::runtime_error& e) {
        return QString::fromStdString(e.what());
    }
    return QStringLiteral("<no error>");
}

} // namespace

class TestMkDataFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nameDayTable_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("LF") << nameDaySource();
        QTest::newRow("CR LF") << nameDaySource().replace("\n", "\r\n");
        QTest::newRow("no line end after the last day") << nameDaySource().chopped(1);
    }

    // One CR LF line per day, the key, two blanks, the names in Windows-1250.
    void nameDayTable() {
        QFETCH(QByteArray, source);
        const QByteArray file = BuildDataFile(NameDayLayout(), source);
        // The run of keys around 29.02 shows the leap day written in its place. The first line
        // shows a non-ASCII name encoded as a single byte.
        QVERIFY(file.startsWith("01.01  Nov\xFD rok\r\n02.01  Den 02.01\r\n"));
        QVERIFY(file.contains("\r\n28.02  Den 28.02\r\n29.02  Den 29.02\r\n01.03  Den 01.03\r\n"));
        QVERIFY(file.endsWith("\r\n31.12  Den 31.12\r\n"));
        // All three counts being 366 means each line ends in exactly one CR LF, even for a CR LF
        // source, so no CR from the source leaks into the names.
        QCOMPARE(file.count("\r\n"), 366);
        QCOMPARE(file.count('\n'), 366);
        QCOMPARE(file.count('\r'), 366);
    }

    // Three CR LF lines per station in Windows-1250; the sources column is
    // neither written nor held to Windows-1250.
    void stationFile() {
        // The second row's sources field is empty but present, giving the four columns the header
        // requires.
        const QByteArray source =
            stationSource("http://a/1\tČRo Radiožurnál\tzprávy\tfound → here\r\n"
                          "https://b\tB\ti\t\n");
        QCOMPARE(BuildDataFile(StationLayout(), source),
                 QByteArray("http://a/1\r\n\xC8Ro Radio\x9Eurn\xE1l\r\nzpr\xE1vy\r\n"
                            "https://b\r\nB\r\ni\r\n"));
    }

    void rejectsTheSource_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("error");

        const QString days = QStringLiteral("jmeniny.txt");
        QTest::newRow("a day missing")
            << days << withoutLastLine(nameDaySource())
            << "365 days instead of 366, one line per day of a leap year";
        QTest::newRow("empty name-day source")
            << days << QByteArray() << "0 days instead of 366, one line per day of a leap year";
        QTest::newRow("no tab") << days << nameDaySource(5, "05.01 Dalimil")
                                << "line 5: 1 column instead of 2 in \"dd.mm<TAB>names\": "
                                   "05.01 Dalimil";
        QTest::newRow("tab in the names") << days << nameDaySource(7, "07.01\tVilma\tVil")
                                          << "line 7: 3 columns instead of 2 in "
                                             "\"dd.mm<TAB>names\": 07.01\tVilma\tVil";
        // The error text shows the line without its CR, because line ends are stripped before the
        // fields are split.
        QTest::newRow("line number counts CR LF lines")
            << days << nameDaySource(4, "04.01").replace("\n", "\r\n")
            << "line 4: 1 column instead of 2 in \"dd.mm<TAB>names\": 04.01";
        QTest::newRow("day not dd.mm")
            << days << nameDaySource(3, "3.01\tRadmila") << "line 3: not a day \"dd.mm\": 3.01";
        QTest::newRow("no such day")
            << days << nameDaySource(60, "30.02\tHorymír") << "line 60: no such day: 30.02";
        QTest::newRow("a day twice")
            << days << nameDaySource(3, "02.01\tRadmila") << "line 3: second line for 02.01";
        QTest::newRow("no names") << days << nameDaySource(9, "09.01\t")
                                  << "line 9: no names for 09.01";
        QTest::newRow("names outside Windows-1250")
            << days << nameDaySource(7, "07.01\tVilma ☃")
            << "line 7: names outside Windows-1250: Vilma ☃";

        const QString stations = QStringLiteral("radiostations.txt");
        const QString header = "\"url<TAB>name<TAB>info<TAB>sources\"";
        QTest::newRow("wrong header") << stations << QByteArray("url\tname\tinfo\nhttp://a\tA\ti\n")
                                      << "line 1: header is not " + header;
        // Without any header line, the station layout fails on the header rather than on the
        // missing stations.
        QTest::newRow("empty station source")
            << stations << QByteArray() << "line 1: header is not " + header;
        QTest::newRow("header only")
            << stations << stationSource("") << "line 1: no stations below the header";
        QTest::newRow("column missing")
            << stations << stationSource("http://a\tA\ti\t\nhttp://b\tB\ti\n")
            << "line 3: 3 columns instead of 4 in " + header + ": http://b\tB\ti";
        QTest::newRow("not http") << stations << stationSource("ftp://a\tA\ti\t\n")
                                  << "line 2: not an http(s) address: ftp://a";
        // A name that is only a blank is reported as empty, because emptiness is tested on the
        // trimmed value before the blanks check.
        QTest::newRow("empty name")
            << stations << stationSource("http://a\t \ti\t\n") << "line 2: empty name";
        QTest::newRow("blanks around the address")
            << stations << stationSource("http://a \tA\ti\t\n")
            << "line 2: blanks around the address: \"http://a \"";
        QTest::newRow("control character") << stations << stationSource("http://a\tA\x01\ti\t\n")
                                           << "line 2: control character in the name";
        QTest::newRow("info outside Windows-1250")
            << stations << stationSource("http://a\tA\tРадио\t\n")
            << "line 2: info outside Windows-1250: Радио";
        // No layout is named svatky.txt, so errorOf returns its sentinel without reading the
        // source.
        QTest::newRow("no layout for the file")
            << QStringLiteral("svatky.txt") << QByteArray() << "<no layout>";
    }

    void rejectsTheSource() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, source);
        QFETCH(QString, error);
        QCOMPARE(errorOf(fileName, source), error);
    }
};

// Runs the tests without a GUI. The moc include is needed because a Q_OBJECT class is defined in
// this .cpp file.
QTEST_GUILESS_MAIN(TestMkDataFile)
#include "test_mkdatafile.moc"
