// What the station says about itself reaching the selector's tooltip and the
// today line: which reports count, when they are forgotten, and how a
// station's hostile text is made fit for one line.
#include "radio/NowPlaying.h"

#include <QTest>

namespace {

// Runs steps written as "on", "off", "connecting", "name:…", "bitrate:…" and
// "title:…" (the report's text after the first colon).
void run(NowPlaying& now, const QStringList& steps) {
    // Each step names one report or switch; unknown kinds stop the whole test run, so a misspelt
    // step cannot pass unnoticed.
    for (const QString& step : steps) {
        // Everything before the first colon; a step with no colon, such as "on", is its own kind.
        const QString kind = step.section(u':', 0, 0);
        // Everything after the first colon, further colons included: "bitrate:bitrate: 128" passes
        // "bitrate: 128" on. A step without a colon yields an empty text, which those kinds
        // ignore.
        const QString text = step.section(u':', 1);
        if (kind == u"on")
            now.setRadioOn(true);
        else if (kind == u"off")
            now.setRadioOn(false);
        else if (kind == u"connecting")
            now.connecting();
        else if (kind == u"name")
            now.stationNameSent(text);
        else if (kind == u"bitrate")
            now.bitrateSent(text);
        else if (kind == u"title")
            now.titleSent(text);
        else
            qFatal("unknown step %s", qPrintable(step));
    }
}

} // namespace

class TestNowPlaying : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row's steps run on a fresh NowPlaying, so no row sees what another reported.
    void reportsReachTooltipAndTitle_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("toolTip"); // for the listed name "Seznam"
        QTest::addColumn<QString>("title");

        // With no steps the radio was never switched on, so the tooltip is the listed name and
        // there is no title.
        QTest::newRow("radio off: the listed name alone") << QStringList{} << "Seznam" << QString();
        // The tooltip takes its lines in the order name, bit rate, title. A bit rate sent as
        // "bitrate: 128" loses its prefix and gains the unit.
        QTest::newRow("all three reported")
            << QStringList{"on", "name:Český rozhlas", "bitrate:bitrate: 128",
                           "title:Příliš žluťoučký kůň"}
            << "Český rozhlas\nDatový tok: 128 kb/s\nHraje: Příliš žluťoučký kůň"
            << "Příliš žluťoučký kůň";
        // An empty station name falls back to the name passed to selectorToolTip.
        QTest::newRow("empty server name: the listed one")
            << QStringList{"on", "name:", "title:A;B"} << "Seznam\nHraje: A;B"
            << "A;B";
        // "128,64" is no number, so it is shown after the prefix is dropped, without the unit.
        QTest::newRow("bit rate that is no number is shown as sent")
            << QStringList{"on", "bitrate:bitrate: 128,64"} << "Seznam\nDatový tok: 128,64"
            << QString();
        QTest::newRow("a later title replaces the earlier")
            << QStringList{"on", "title:První", "title:Druhá"} << "Seznam\nHraje: Druhá"
            << "Druhá";
        // An empty title clears the one before rather than being ignored.
        QTest::newRow("empty title: none known")
            << QStringList{"on", "title:První", "title:"} << "Seznam" << QString();
        QTest::newRow("a new connection forgets the last station")
            << QStringList{"on", "name:Stará", "bitrate:bitrate: 64", "title:Stará píseň",
                           "connecting"}
            << "Seznam" << QString();
        // The reports after "off" are dropped even though nothing turned the radio on again.
        QTest::newRow("switching off forgets, and what comes after is ignored")
            << QStringList{"on",  "name:Stará",  "title:Stará píseň",
                           "off", "title:Pozdě", "name:Pozdě"}
            << "Seznam" << QString();
        // Reports before "on" are not held back for later; switching on starts from nothing.
        QTest::newRow("nothing counts before the radio is on")
            << QStringList{"title:Dřív", "name:Dřív", "on"} << "Seznam" << QString();
        QTest::newRow("line breaks and controls become single blanks")
            << QStringList{"on", "name:Jméno\r\nstanice", "title:  A\t-\x01 B\u2028C  "}
            << "Jméno stanice\nHraje: A - B C"
            << "A - B C";
    }
    void reportsReachTooltipAndTitle() {
        QFETCH(QStringList, steps);
        NowPlaying now;
        run(now, steps);
        // QTEST compares with the row's "toolTip" column by name.
        QTEST(now.selectorToolTip(QStringLiteral("Seznam")), "toolTip");
        QTEST(now.title(), "title");
    }

    void overlongTitleIsCut() {
        NowPlaying now;
        now.setRadioOn(true);
        // 5000 code units, far above the limit.
        now.titleSent(QString(5000, u'x'));
        // The cut title is exactly the limit long, the ellipsis included.
        QCOMPARE(now.title().size(), NowPlaying::longestTitle);
        QVERIFY(now.title().endsWith(u'…'));
        // A title just at the limit stays whole.
        now.titleSent(QString(NowPlaying::longestTitle, u'y'));
        // No ellipsis is added when nothing had to be cut.
        QCOMPARE(now.title(), QString(NowPlaying::longestTitle, u'y'));
    }

    // Twenty such characters are 40 code units. A cut to 10 units, one of them the ellipsis,
    // leaves 9, an odd count. A naive cut would therefore end on the first half of a pair.
    void cutNeverSplitsACharacter() {
        // Characters outside the basic plane take two code units each.
        QString title;
        for (int i = 0; i < 20; ++i)
            title += QString::fromUcs4(U"\U0001F3B5");
        const QString line = OneLineStationText(title, 10);
        // Dropping a whole character may leave the line shorter than the limit, so only an upper
        // bound is checked.
        QVERIFY(line.size() <= 10);
        QVERIFY(line.endsWith(u'…'));
        // The unit before the ellipsis must not be the first half of a split pair.
        QVERIFY(!line.chopped(1).back().isHighSurrogate());
        // At least one whole character survives next to the ellipsis, so the cut did not simply
        // drop everything.
        QVERIFY(line.toUcs4().size() > 1);
    }
};

// QTEST_MAIN creates an application object for these tests.
QTEST_MAIN(TestNowPlaying)
#include "test_nowplaying.moc"
