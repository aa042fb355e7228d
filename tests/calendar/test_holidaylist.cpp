/*
 * Exercises HolidayList, which loads a holiday file, keeps its lines as entries and saves them
 * back. The tests pin down the format: Windows-1250 bytes with CRLF on save and lines split at LF
 * or CRLF on load. Untouched lines are kept byte for byte, and names are forced onto one line or
 * refused when Windows-1250 cannot hold them. They also cover a failed save, which leaves the old
 * file in place, and a file over the read bound, which is read only in part and then refuses every
 * change.
 */
#include "FileSizeLimit.h"
#include "TempDataFolder.h"
#include "calendar/HolidayList.h"
#include "core/UserError.h"

#include <QTest>
#include <cerrno>

namespace {

// Runs the action and returns the text of the UserError it throws, or an empty string when it
// throws none; any other exception passes through.
QString errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const UserError& error) {
        return error.text();
    }
    return {};
}

} // namespace

class TestHolidayList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadReadsWindows1250Lines() {
        TempDataFolder folder;
        // The literal is split after a hex escape whenever the next letter is itself a hex digit,
        // as d is, since it would otherwise join the escape. The line ends mix CRLF and a bare LF.
        folder.write("svatky.txt", "24.12 \x8At\xEC"
                                   "dr\xFD den\r\n01.01 Nov\xFD rok\r\n\r\n05.03\n06.03 Jaro\r\n");
        HolidayList list(folder.file("svatky.txt"));
        list.load();
        // Nothing checks the lines: the empty one stays, a final line end adds none.
        const QStringList expected = {"24.12 Štědrý den", "01.01 Nový rok", "", "05.03",
                                      "06.03 Jaro"};
        QCOMPARE(list.entries(), expected);
    }

    void missingFileCannotBeOpened() {
        TempDataFolder folder;
        HolidayList list(folder.file("svatky.txt"));
        const QString error = errorOf([&] { list.load(); });
        QVERIFY2(error.startsWith("Cannot open file \"" + folder.file("svatky.txt") + "\". "),
                 qPrintable(error));
    }

    void saveWritesWindows1250WithCrLf() {
        TempDataFolder folder;
        HolidayList list(folder.file("svatky.txt"));
        QVERIFY(list.add("24.12", "Štědrý den"));
        // The name is stored as given, spaces included, after the key and one space, which is why
        // two spaces follow 01.01 in the file.
        QVERIFY(list.add("01.01", " Nový rok "));
        // An empty name still writes the key and its separating space.
        QVERIFY(list.add("05.03", ""));
        list.save();
        QCOMPARE(folder.read("svatky.txt"),
                 QByteArray("24.12 \x8At\xEC"
                            "dr\xFD den\r\n01.01  Nov\xFD rok \r\n05.03 \r\n"));

        // A fresh list reading the saved file gets back the same entries.
        HolidayList reread(folder.file("svatky.txt"));
        reread.load();
        QCOMPARE(reread.entries(), list.entries());
    }

    void untouchedLinesKeepEveryByte() {
        // 0x81, 0x83, 0x88, 0x90 and 0x98 carry no letter in Windows-1250, yet
        // a file edited elsewhere may hold them; adding a holiday must not
        // change those lines.
        TempDataFolder folder;
        const QByteArray old = "01.01 Nov\xFD rok\x81\r\n24.12 \x83\x88\x90\x98 \x8At\xEC"
                               "dr\xFD den\r\n";
        folder.write("svatky.txt", old);
        HolidayList list(folder.file("svatky.txt"));
        list.load();
        QVERIFY(list.add("05.03", "Jaro"));
        list.save();
        // The new entry goes to the end, and the older lines come back unchanged.
        QCOMPARE(folder.read("svatky.txt"), old + "05.03 Jaro\r\n");
    }

    void emptyListWritesEmptyFile() {
        TempDataFolder folder;
        folder.write("svatky.txt", "24.12 Štědrý den\r\n");
        HolidayList list(folder.file("svatky.txt"));
        list.load();
        list.remove(0);
        list.save();
        // No entries means no bytes at all, not a lone line end.
        QCOMPARE(folder.read("svatky.txt"), QByteArray());
    }

    void nameStaysOnOneLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("added");
        QTest::addColumn<QByteArray>("renamed");
        // Add replaces each line break and each other control character with one space, a CRLF
        // pair counting as one. Rename also trims, so " Jaro\r\n" is stored as " Jaro " by add but
        // as "Jaro" by rename.
        QTest::newRow("pasted CR LF")
            << QStringLiteral("Den\r\nmatek") << QByteArray("Den matek") << QByteArray("Den matek");
        QTest::newRow("lone LF and CR")
            << QStringLiteral("a\nb\rc") << QByteArray("a b c") << QByteArray("a b c");
        QTest::newRow("line break at the end")
            << QStringLiteral(" Jaro\r\n") << QByteArray(" Jaro ") << QByteArray("Jaro");
        QTest::newRow("tab and other controls")
            << QStringLiteral("a\tb\u0001c\u007F") << QByteArray("a b c ") << QByteArray("a b c");
        QTest::newRow("Unicode line separators") << QStringLiteral("a\u2028b\u2029c\u0085d")
                                                 << QByteArray("a b c d") << QByteArray("a b c d");
        // U+0081 is written as byte 0x81; the 'b' is appended on its own because in "\x81b" the b
        // would join the escape.
        QTest::newRow("unassigned byte's character kept")
            << QStringLiteral("a\u0081b") << QByteArray("a\x81") + 'b' << QByteArray("a\x81") + 'b';
    }

    void nameStaysOnOneLine() {
        QFETCH(QString, name);
        QFETCH(QByteArray, added);
        QFETCH(QByteArray, renamed);
        TempDataFolder folder;
        HolidayList list(folder.file("svatky.txt"));
        QVERIFY(list.add("24.12", name));
        list.save();
        QCOMPARE(folder.read("svatky.txt"), "24.12 " + added + "\r\n");

        // Renames the entry just added, row 0, with the same raw name.
        list.rename(0, name);
        list.save();
        QCOMPARE(folder.read("svatky.txt"), "24.12 " + renamed + "\r\n");
    }

    void namesWindows1250CannotHoldAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("listed");
        // The message lists each character that cannot be stored, once and in order, separated by
        // spaces, so both trees in "Vánoce 🎄🎄" give one 🎄.
        QTest::newRow("Cyrillic") << QStringLiteral("Ёлка") << QStringLiteral("Ё л к а");
        QTest::newRow("emoji outside the basic plane")
            << QStringLiteral("Vánoce 🎄🎄") << QStringLiteral("🎄");
        QTest::newRow("Czech with one stray sign")
            << QStringLiteral("Svátek → Jaro") << QStringLiteral("→");
        // Half of a UTF-16 surrogate pair, as a paste can bring, would be
        // stored as '?'; it has no glyph, so the message gives its code.
        QTest::newRow("unpaired surrogate")
            << (QStringLiteral("Den ") + QChar(0xD800) + QStringLiteral("x"))
            << QStringLiteral("U+D800");
        QTest::newRow("pair split by a letter")
            << (QString(QChar(0xD83C)) + QStringLiteral("a") + QChar(0xDF84))
            << QStringLiteral("U+D83C U+DF84");
        // A whole pair is shown as its character and a lone surrogate by its code, and the second
        // tree is not repeated.
        QTest::newRow("whole pair and a lone low surrogate")
            << (QStringLiteral("🎄") + QChar(0xDC00) + QStringLiteral("🎄"))
            << QStringLiteral("🎄 U+DC00");
    }

    void namesWindows1250CannotHoldAreRefused() {
        QFETCH(QString, name);
        QFETCH(QString, listed);
        TempDataFolder folder;
        HolidayList list(folder.file("svatky.txt"));
        // Gives rename a row 0 to act on.
        list.add("01.01", "Nový rok");

        const QString addError = errorOf([&] { list.add("24.12", name); });
        QCOMPARE(addError,
                 "Název svátku obsahuje znaky, které nelze uložit do souboru svatky.txt: " +
                     listed);
        const QString renameError = errorOf([&] { list.rename(0, name); });
        QCOMPARE(renameError, addError);
        // Neither refused call changed the list.
        QCOMPARE(list.entries(), QStringList{"01.01 Nový rok"});
    }

    void failedWriteKeepsTheOldFile() {
        TempDataFolder folder;
        const QByteArray old = "01.01 Nov\xFD rok\r\n";
        folder.write("svatky.txt", old);
        HolidayList list(folder.file("svatky.txt"));
        list.load();
        list.add("24.12", "Štědrý den a ještě dlouhý název");

        QString error;
        {
            // The braces end the limit before the retry below; the expected message carries the
            // EFBIG text.
            const FileSizeLimit limit(8);
            error = errorOf([&] { list.save(); });
        }

        QCOMPARE(error, "Cannot create file \"" + folder.file("svatky.txt") + "\". " +
                            qt_error_string(EFBIG));
        QCOMPARE(folder.read("svatky.txt"), old);
        // The failed save leaves no other file behind in the folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"svatky.txt"});
        // The change stays in memory; the next good write brings the file up to date.
        QCOMPARE(list.entries().size(), 2);
        list.save();
        QVERIFY(folder.read("svatky.txt")
                    .endsWith("Nov\xFD rok\r\n24.12 \x8At\xEC"
                              "dr\xFD den a "
                              "je\x9At\xEC dlouh\xFD n\xE1zev\r\n"));
    }

    void oversizedFileIsReadInPartAndNeverOverwritten_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("entries");

        QByteArray manyLines;
        // 10,001 lines, one more than the 10,000 entries the list reads.
        for (int i = 0; i < 10'001; ++i)
            manyLines += "01.01 x\r\n";
        QTest::newRow("one line past the bound") << manyLines << 10'000;
        // 2 MiB of lines of 1,000 bytes: 1,048 whole lines lie within 1 MiB.
        const QByteArray line = "02.02 " + QByteArray(992, 'y') + "\r\n";
        // 2 * 1024 * 1024 / 1000 gives 2,097 lines of 1,000 bytes.
        QTest::newRow("twice the bytes") << line.repeated(2 * 1024 * 1024 / line.size()) << 1'048;
        // One 50 MB line with no line end yields no whole line, so no entries.
        QTest::newRow("one line of 50 MB") << QByteArray(50'000'000, 'z') << 0;
    }

    void oversizedFileIsReadInPartAndNeverOverwritten() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, entries);
        TempDataFolder folder;
        folder.write("svatky.txt", bytes);
        HolidayList list(folder.file("svatky.txt"));
        list.load();

        // Every row ends up cut this way. Save, add, remove and rename then all give the same
        // refusal, and the file keeps its bytes.
        QVERIFY(list.isCut());
        QCOMPARE(list.entries().size(), entries);
        const QString refused = errorOf([&] { list.save(); });
        QVERIFY2(refused.startsWith("Seznam svátků nelze změnit"), qPrintable(refused));
        QCOMPARE(errorOf([&] { list.add("24.12", "Vánoce"); }), refused);
        QCOMPARE(errorOf([&] { list.remove(0); }), refused);
        QCOMPARE(errorOf([&] { list.rename(0, "Jiný"); }), refused);
        QCOMPARE(list.entries().size(), entries);
        QVERIFY(folder.read("svatky.txt") == bytes);

        // Cut short by hand, it is whole again.
        folder.write("svatky.txt", "01.01 x\r\n");
        // Loading again clears the cut state, so changes and saves work once more.
        list.load();
        QVERIFY(!list.isCut());
        QVERIFY(list.add("24.12", "Vánoce"));
        list.save();
        QCOMPARE(folder.read("svatky.txt"), QByteArray("01.01 x\r\n24.12 V\xE1noce\r\n"));
    }

    void unwritableFolderIsReported() {
        TempDataFolder folder;
        // A plain file stands where the folder should be, so svatky.txt cannot be created beneath
        // it.
        folder.write("not-a-folder", "x");
        HolidayList list(folder.file("not-a-folder") + "/svatky.txt");
        list.add("24.12", "Štědrý den");
        const QString error = errorOf([&] { list.save(); });
        QVERIFY2(error.startsWith("Cannot create file \"" + folder.file("not-a-folder") +
                                  "/svatky.txt\". "),
                 qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestHolidayList)
#include "test_holidaylist.moc"
