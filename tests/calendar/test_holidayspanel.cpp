/*
 * Drives HolidaysPanel as a window holds it, through the Window fixture. Window writes jmeniny.txt
 * and svatky.txt into a temporary folder, builds the panel on sPanel_4, and records each message
 * and each today-line renewal. Tests find controls by object name, set the calendar, name box and
 * list, and press the add, rename and delete buttons. They then compare the file bytes, shown
 * entries, bold dates, recorded errors and renewal count. They also pin where each control sits
 * and what happens with an unreadable line, an unstorable name, a failed write or an oversized
 * file.
 */
#include "TempDataFolder.h"
#include "calendar/TodayLine.h"
#include "calendar/ui/HolidayListBox.h"
#include "calendar/ui/HolidaysPanel.h"
#include "calendar/ui/TodayLineRenewal.h"
#include "core/Clock.h"
#include "core/MessagePresenter.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <memory>

namespace {

// The name box's text after a reset; a click on the calendar resets it in lower case instead.
const QString unnamed = QStringLiteral("Nepojmenovaný svátek");
// The today line's holiday text when no entry falls on today.
const QString noHoliday = QStringLiteral("dnes žádný vlastní záznam");

// The holidays panel as the window holds it: built on sPanel_4, its errors
// shown (here kept) through the message presenter, today's line recomputed on
// every change.
class Window final : public TodayLineRenewal, public messages::Presenter {
public:
    // Today defaults to 24 December 2026, the day of Štědrý den in threeHolidays.
    explicit Window(const QByteArray& svatky, QDate today = {2026, 12, 24})
        : Window(svatky, today, std::make_unique<TempDataFolder>()) {}

    // An empty panelFolder gives the panel the data folder and loads the list. Any other folder is
    // handed to the panel without loading, so the list starts with no entries.
    Window(const QByteArray& svatky, QDate today, std::unique_ptr<TempDataFolder> dataFolder,
           const QString& panelFolder = {})
        : folder(std::move(dataFolder)), clock(QDateTime(today, QTime(12, 0))) {
        // Removing this file makes the today-line renewal report "File not found".
        folder->write("jmeniny.txt", "24.12  Adam, Eva\r\n");
        folder->write("svatky.txt", svatky);
        sPanel_4.setObjectName("sPanel_4");
        // 337 by 205 pixels holds every control place checked below; the list frame reaches x 333
        // and y 201.
        sPanel_4.resize(337, 205);
        panel = new HolidaysPanel(&sPanel_4, panelFolder.isEmpty() ? folder->path() : panelFolder,
                                  clock, *this);
        panel->showToday();
        if (panelFolder.isEmpty())
            panel->loadHolidays();
    }

    // Counts the call before computing, so a renewal that throws still counts once; the line comes
    // from the clock's date, the data folder and the panel's list.
    void UpdateTodayLine() override {
        ++changes;
        line = TodayLineFor(clock.now().date(), folder->path(), panel->holidays());
    }

    // Keeps each message instead of showing it, so tests can compare the texts.
    void present(const messages::Message& message) override { errors.append(message.text); }

    // Throws when no control has that name, so a renamed control fails the test at once rather
    // than giving a null pointer.
    template <class Control> Control* control(const char* name) {
        auto* found = sPanel_4.findChild<Control*>(QString::fromLatin1(name));
        if (found == nullptr)
            throw std::runtime_error(std::string("no control ") + name);
        return found;
    }
    QCalendarWidget* calendar() { return control<QCalendarWidget>("MonthCalendar"); }
    QLineEdit* nameBox() { return control<QLineEdit>("sEditSvatky"); }
    HolidayListBox* listBox() { return control<HolidayListBox>("dsListBoxSvatky"); }
    void press(const char* button) { control<QPushButton>(button)->click(); }

    QStringList shownEntries() {
        QStringList entries;
        for (int row = 0; row < listBox()->count(); ++row)
            entries.append(listBox()->item(row)->text());
        return entries;
    }

    // The dates the calendar prints in bold, in order.
    QList<QDate> boldDates() {
        QList<QDate> bold;
        const auto formats = calendar()->dateTextFormat();
        for (auto it = formats.cbegin(); it != formats.cend(); ++it) {
            // dateTextFormat returns a map ordered by date, so the list comes out in date order.
            if (it.value().fontWeight() == QFont::Bold)
                bold.append(it.key());
        }
        return bold;
    }

    QByteArray file() const { return folder->read("svatky.txt"); }
    // Makes the file differ from the list, to see whether a handler rewrites it.
    void spoilFile() const { folder->write("svatky.txt", "stale\r\n"); }

    std::unique_ptr<TempDataFolder> folder;
    ManualClock clock;
    QStringList errors;
    // How often today's line was renewed, and what it came to.
    int changes = 0;
    TodayLine line;
    // Constructed before the constructor body builds the panel and destroyed only after sPanel_4,
    // so messages raised while the panel is built are recorded.
    messages::ScopedPresenter recording{*this};
    QWidget sPanel_4;
    HolidaysPanel* panel = nullptr;
};

// Row 1 is 24.12, today's holiday in the default window.
const QByteArray threeHolidays = "01.01 Nov\xFD rok\r\n24.12 \x8At\xEC"
                                 "dr\xFD den\r\n05.03 Jaro\r\n";

} // namespace

class TestHolidaysPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsStandWhereTheWindowExpects_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");

        // Places are in pixels within the parent; an empty hint means no tooltip.
        QTest::newRow("calendar frame") << "sPanelCalendar"
                                        << "sPanel_4" << QRect(4, 40, 164, 160) << ""
                                        << "";
        QTest::newRow("calendar") << "MonthCalendar"
                                  << "sPanelCalendar" << QRect(4, 4, 155, 153) << ""
                                  << "";
        QTest::newRow("list frame") << "sPanelSvatky"
                                    << "sPanel_4" << QRect(172, 40, 161, 161) << ""
                                    << "";
        QTest::newRow("name box") << "sEditSvatky"
                                  << "sPanelSvatky" << QRect(4, 4, 153, 21) << unnamed << "";
        QTest::newRow("list") << "dsListBoxSvatky"
                              << "sPanelSvatky" << QRect(4, 28, 153, 129) << ""
                              << "";
        QTest::newRow("add") << "sBitBtnPridatSvatek"
                             << "sPanel_4" << QRect(204, 8, 41, 25) << "+"
                             << "Přidat svátek";
        QTest::newRow("rename") << "sBitBtnEditovat"
                                << "sPanel_4" << QRect(244, 8, 45, 25) << "Upravit"
                                << "Upravit svátek";
        QTest::newRow("delete") << "sBitBtnSmazatSvatek"
                                << "sPanel_4" << QRect(288, 8, 41, 25) << "-"
                                << "Smazat svátek";
    }

    void controlsStandWhereTheWindowExpects() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        // An empty file is enough, since only the controls are checked.
        Window window("");
        auto* control = window.control<QWidget>(qPrintable(name));
        QTEST(control->parentWidget()->objectName(), "parentName");
        QTEST(control->geometry(), "place");
        QTEST(control->toolTip(), "hint");
        // Captions are checked only on buttons and on the name box, a QLineEdit.
        if (auto* button = qobject_cast<QPushButton*>(control))
            QCOMPARE(button->text(), caption);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            QCOMPARE(edit->text(), caption);
    }

    void calendarIsCzechMondayFirst() {
        // A US English default shows that the calendar sets Czech itself; the last line puts the C
        // locale back for later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Window window("");
        QCOMPARE(window.calendar()->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(window.calendar()->locale().language(), QLocale::Czech);
        QCOMPARE(window.calendar()->selectedDate(), QDate(2026, 12, 24));
        QLocale::setDefault(QLocale::c());
    }

    void addStoresTheNameAsTyped() {
        Window window(threeHolidays);
        window.calendar()->setSelectedDate(QDate(2026, 6, 10));
        // The key, one space and the untrimmed name give three spaces after 10.06 and one at the
        // end.
        window.nameBox()->setText("  Letní slunovrat ");
        window.press("sBitBtnPridatSvatek");

        QCOMPARE(window.file(), threeHolidays + "10.06   Letn\xED slunovrat \r\n");
        QCOMPARE(window.shownEntries().last(), "10.06   Letní slunovrat ");
        QCOMPARE(window.nameBox()->text(), unnamed);
        QCOMPARE(window.calendar()->selectedDate(), QDate(2026, 6, 10));
        QCOMPARE(window.changes, 1);
        QCOMPARE(window.errors, QStringList());
    }

    void addWithEmptyNameStoresTheKeyAndABlank() {
        Window window("");
        window.calendar()->setSelectedDate(QDate(2026, 3, 5));
        window.nameBox()->clear();
        window.press("sBitBtnPridatSvatek");
        // An empty name box stores just the key and a space.
        QCOMPARE(window.file(), QByteArray("05.03 \r\n"));
    }

    void addOnATakenDayChangesNoEntryButDoesTheRest() {
        Window window(threeHolidays);
        // Spoiling the file first shows that the handler rewrites it even though no entry is
        // added.
        window.spoilFile();
        // 24.12 is already in the list, so choosing it in 2031 adds nothing.
        window.calendar()->setSelectedDate(QDate(2031, 12, 24));
        window.nameBox()->setText("Dárky");
        window.press("sBitBtnPridatSvatek");

        QCOMPARE(window.file(), threeHolidays);
        QCOMPARE(window.shownEntries().size(), 3);
        // The calendar comes back to that day of the current year.
        QCOMPARE(window.calendar()->selectedDate(), QDate(2026, 12, 24));
        QCOMPARE(window.calendar()->monthShown(), 12);
        QCOMPARE(window.calendar()->yearShown(), 2026);
        QCOMPARE(window.nameBox()->text(), unnamed);
        QCOMPARE(window.changes, 1);
    }

    void addLeapDayOutsideALeapYear() {
        Window window("");
        window.calendar()->setSelectedDate(QDate(2028, 2, 29));
        window.nameBox()->setText("Přestupný den");
        window.press("sBitBtnPridatSvatek");

        QCOMPARE(window.errors, QStringList());
        QCOMPARE(window.file(), QByteArray("29.02 P\xF8"
                                           "estupn\xFD den\r\n"));
        // 2026 has no 29 February, so the calendar goes to 28 February 2026, and that page shows
        // no bold day.
        QCOMPARE(window.calendar()->selectedDate(), QDate(2026, 2, 28));
        QCOMPARE(window.boldDates(), QList<QDate>());
        window.calendar()->setCurrentPage(2028, 2);
        // On the February 2028 page the stored 29.02 is bold.
        QCOMPARE(window.boldDates(), QList<QDate>{QDate(2028, 2, 29)});
    }

    void addingTodaysHolidayShowsOnTheTodayLine() {
        Window window("");
        window.calendar()->setSelectedDate(QDate(2026, 12, 24));
        window.nameBox()->clear();
        window.press("sBitBtnPridatSvatek");
        QCOMPARE(window.changes, 1);
        // An empty name on today's date gives an empty holiday text, not noHoliday.
        QCOMPARE(window.line.svatek, "");
    }

    void deleteRemovesTheSelectedEntry() {
        Window window(threeHolidays);
        // Row 1 is Štědrý den, today's only holiday, so deleting it leaves the today line with
        // noHoliday and that colour.
        window.listBox()->setCurrentRow(1);
        // The delete resets both the chosen date and the typed name.
        window.calendar()->setSelectedDate(QDate(2030, 6, 1));
        window.nameBox()->setText("Něco");
        window.press("sBitBtnSmazatSvatek");

        QCOMPARE(window.file(), QByteArray("01.01 Nov\xFD rok\r\n05.03 Jaro\r\n"));
        QCOMPARE(window.shownEntries(), (QStringList{"01.01 Nový rok", "05.03 Jaro"}));
        QCOMPARE(window.listBox()->selectedItems().size(), 0);
        QCOMPARE(window.calendar()->selectedDate(), QDate(2026, 12, 24));
        QCOMPARE(window.nameBox()->text(), unnamed);
        QCOMPARE(window.changes, 1);
        QCOMPARE(window.line.svatek, noHoliday);
        QCOMPARE(window.line.svatekColour, QColor(55, 148, 229));
    }

    void deleteWithNothingSelectedStillRewritesAndMoves() {
        Window window(threeHolidays);
        // With no row selected nothing is removed. The file is still rewritten from the list, the
        // calendar goes to today and the line is renewed.
        window.spoilFile();
        window.calendar()->setSelectedDate(QDate(2030, 6, 1));
        window.press("sBitBtnSmazatSvatek");

        QCOMPARE(window.file(), threeHolidays);
        QCOMPARE(window.calendar()->selectedDate(), QDate(2026, 12, 24));
        QCOMPARE(window.changes, 1);
        QCOMPARE(window.line.svatek, QStringLiteral("Štědrý den"));
    }

    void renameTrimsTheNameAndKeepsTheDay() {
        Window window(threeHolidays);
        window.listBox()->setCurrentRow(1);
        window.calendar()->setSelectedDate(QDate(2030, 6, 1));
        // Rename trims the name and keeps the entry's own key, whatever date the calendar shows;
        // the calendar and the row stay where they were.
        window.nameBox()->setText("  Vánoce  ");
        window.press("sBitBtnEditovat");

        QCOMPARE(window.file(),
                 QByteArray("01.01 Nov\xFD rok\r\n24.12 V\xE1noce\r\n05.03 Jaro\r\n"));
        QCOMPARE(window.listBox()->currentRow(), 1);
        QCOMPARE(window.nameBox()->text(), unnamed);
        QCOMPARE(window.calendar()->selectedDate(), QDate(2030, 6, 1));
        QCOMPARE(window.changes, 1);
        QCOMPARE(window.line.svatek, "Vánoce");
    }

    void renameWithNothingSelectedOnlyRewrites() {
        Window window(threeHolidays);
        window.spoilFile();
        // With no row selected, rename only rewrites the file and renews the line; the typed name
        // stays.
        window.nameBox()->setText("Vánoce");
        window.press("sBitBtnEditovat");

        QCOMPARE(window.file(), threeHolidays);
        QCOMPARE(window.nameBox()->text(), "Vánoce");
        QCOMPARE(window.changes, 1);
    }

    void clickOnAnEntryLoadsItsName() {
        // The entry has extra spaces before and after its name; clicking it puts the trimmed name
        // in the box.
        Window window("01.01 Nov\xFD rok\r\n24.12    D\xE1rky  \r\n");
        window.sPanel_4.show();
        // Real mouse clicks need the panel shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&window.sPanel_4));
        QListWidget* list = window.listBox();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QCOMPARE(window.nameBox()->text(), "Dárky");
        QCOMPARE(window.calendar()->selectedDate(), QDate(2026, 12, 24));
        // Picking an entry renews nothing.
        QCOMPARE(window.changes, 0);
    }

    void clickOnTheCalendarResetsTheNameInLowerCase() {
        Window window(threeHolidays);
        window.sPanel_4.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.sPanel_4));
        window.nameBox()->setText("Dárky");
        // QCalendarWidget's day table, found by its internal object name; row 3, column 3 lies
        // within the month shown.
        auto* days = window.calendar()->findChild<QTableView*>("qt_calendar_calendarview");
        QVERIFY(days);
        // A cell in the middle of the month.
        const QPoint cell = days->visualRect(days->model()->index(3, 3)).center();
        QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, cell);
        // A calendar click resets the box to the unnamed text with a lower-case first letter.
        QCOMPARE(window.nameBox()->text(), "nepojmenovaný svátek");
    }

    void boldDaysFollowThePageAndTheList() {
        Window window("24.12 \x8At\xEC"
                      "dr\xFD den\r\n31.12 Silvestr\r\n01.01 Nov\xFD rok\r\n");
        // December's page ends with the first days of January.
        QCOMPARE(window.boldDates(), (QList<QDate>{{2026, 12, 24}, {2026, 12, 31}, {2027, 1, 1}}));

        // Each page marks the entries of its own year, and the December page also shows 1 January
        // of the next year in bold.
        window.calendar()->setCurrentPage(2030, 12);
        QCOMPARE(window.boldDates(), (QList<QDate>{{2030, 12, 24}, {2030, 12, 31}, {2031, 1, 1}}));

        window.calendar()->setCurrentPage(2030, 7);
        // July has no entry, so nothing is bold.
        QCOMPARE(window.boldDates(), QList<QDate>());

        window.calendar()->setSelectedDate(QDate(2026, 12, 5));
        // Adds 5 December with whatever the name box holds, and the new day turns bold with the
        // rest.
        window.press("sBitBtnPridatSvatek");
        QCOMPARE(window.boldDates(),
                 (QList<QDate>{{2026, 12, 5}, {2026, 12, 24}, {2026, 12, 31}, {2027, 1, 1}}));
        QCOMPARE(window.errors, QStringList());
    }

    void unreadableLineMarksNothingAndAddStillWorks() {
        Window window("24.12 \x8At\xEC"
                      "dr\xFD den\r\nxx.yy oprava\r\n");
        // The unreadable line is reported at load, and because it stops the whole bold-day
        // computation no day is marked, not even 24 December.
        QCOMPARE(window.errors, QStringList{"'xx.yy' is not a valid date"});
        QCOMPARE(window.boldDates(), QList<QDate>());

        window.calendar()->setSelectedDate(QDate(2026, 12, 5));
        window.nameBox()->setText("Mikuláš");
        window.press("sBitBtnPridatSvatek");
        // The add reports the unreadable line a second time. The new entry still reaches the file
        // after it, and the line is renewed once.
        QCOMPARE(window.errors.size(), 2);
        QCOMPARE(window.errors.last(), "'xx.yy' is not a valid date");
        QCOMPARE(window.boldDates(), QList<QDate>());
        QVERIFY(window.file().endsWith("xx.yy oprava\r\n05.12 Mikul\xE1\x9A\r\n"));
        QCOMPARE(window.changes, 1);
    }

    void failedWriteEndsTheHandlerThere() {
        // The folder is moved into the window, so notAFolder is taken from it first.
        auto folder = std::make_unique<TempDataFolder>();
        const QString notAFolder = folder->file("not-a-folder");
        // A plain file named not-a-folder makes svatky.txt beneath it impossible to create.
        folder->write("not-a-folder", "x");
        // Given this panel folder, the list starts empty and each save targets
        // not-a-folder/svatky.txt.
        Window window("", {2026, 12, 24}, std::move(folder), notAFolder);
        window.calendar()->setSelectedDate(QDate(2026, 3, 5));
        window.nameBox()->setText("Jaro");
        window.press("sBitBtnPridatSvatek");

        QCOMPARE(window.errors.size(), 1);
        QVERIFY2(
            window.errors[0].startsWith("Cannot create file \"" + notAFolder + "/svatky.txt\". "),
            qPrintable(window.errors[0]));
        // The steps before the write happened, the today line after it did not.
        QCOMPARE(window.shownEntries(), QStringList{"05.03 Jaro"});
        QCOMPARE(window.nameBox()->text(), unnamed);
        QCOMPARE(window.changes, 0);
    }

    void todayLineErrorEndsTheHandlerThere_data() {
        // Each row gives the state after a press whose renewal fails; add appends 10.06 and moves
        // the calendar to that day of 2026.
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QDate>("calendarDate");
        QTest::addColumn<QString>("nameBox");

        // The steps before the today line stand; only delete has one after it,
        // resetting the name box, which must not run.
        QTest::newRow("add") << QByteArray("sBitBtnPridatSvatek")
                             << threeHolidays + "10.06 V\xE1noce\r\n"
                             << QDate(2026, 6, 10) << unnamed;
        // Delete removes row 1 and moves the calendar to today before the failing renewal, so the
        // typed name stays.
        QTest::newRow("delete") << QByteArray("sBitBtnSmazatSvatek")
                                << QByteArray("01.01 Nov\xFD rok\r\n05.03 Jaro\r\n")
                                << QDate(2026, 12, 24) << QStringLiteral("Vánoce");
        // Rename keeps the calendar on 10 June 2030 and resets the name box before the renewal.
        QTest::newRow("rename") << QByteArray("sBitBtnEditovat")
                                << QByteArray("01.01 Nov\xFD rok\r\n24.12 V\xE1noce\r\n"
                                              "05.03 Jaro\r\n")
                                << QDate(2030, 6, 10) << unnamed;
    }

    void todayLineErrorEndsTheHandlerThere() {
        QFETCH(QByteArray, button);
        Window window(threeHolidays);
        // Without jmeniny.txt the today line cannot be built, and the recorded error is "File not
        // found".
        QVERIFY(QFile::remove(window.folder->file("jmeniny.txt")));
        window.listBox()->setCurrentRow(1);
        window.calendar()->setSelectedDate(QDate(2030, 6, 10));
        window.nameBox()->setText("Vánoce");
        window.press(button.constData());

        QCOMPARE(window.errors, QStringList{"File not found"});
        // UpdateTodayLine counts before it computes, so the failing renewal still counts once.
        QCOMPARE(window.changes, 1);
        QTEST(window.file(), "file");
        QTEST(window.calendar()->selectedDate(), "calendarDate");
        QTEST(window.nameBox()->text(), "nameBox");
    }

    void unstorableNameIsRefusedBeforeAnyChange() {
        Window window(threeHolidays);
        window.calendar()->setSelectedDate(QDate(2026, 6, 10));
        // Windows-1250 cannot hold Cyrillic, so the add is refused.
        window.nameBox()->setText("Ёлка");
        window.press("sBitBtnPridatSvatek");

        QCOMPARE(window.errors.size(), 1);
        QVERIFY(window.errors[0].startsWith("Název svátku obsahuje znaky"));
        QCOMPARE(window.file(), threeHolidays);
        QCOMPARE(window.shownEntries().size(), 3);
        // The refusal comes before any step: the typed name stays and no renewal runs.
        QCOMPARE(window.nameBox()->text(), "Ёлка");
        QCOMPARE(window.changes, 0);
    }

    void oversizedListIsShownInPartAndNeverSaved() {
        // 20,000 lines: twice what the program reads, and far more than anybody keeps.
        QByteArray huge;
        for (int i = 0; i < 20'000; ++i)
            huge += "01.01 Nov\xFD rok\r\n";
        Window window(huge);

        // Loading reports the file as too big and shows only the first 10,000 lines.
        QCOMPARE(window.errors.size(), 1);
        QVERIFY2(window.errors[0].startsWith("Soubor \"svatky.txt\" je příliš velký."),
                 qPrintable(window.errors[0]));
        QCOMPARE(window.shownEntries().size(), 10'000);

        window.calendar()->setSelectedDate(QDate(2026, 6, 10));
        window.nameBox()->setText("Nový");
        window.press("sBitBtnPridatSvatek");
        // Any change is refused, the file keeps every byte and no renewal runs.
        QCOMPARE(window.errors.size(), 2);
        QVERIFY2(window.errors[1].startsWith("Seznam svátků nelze změnit"),
                 qPrintable(window.errors[1]));
        QCOMPARE(window.file(), huge);
        QCOMPARE(window.shownEntries().size(), 10'000);
        QCOMPARE(window.changes, 0);
    }

    void longEntriesGetTheirWholeTextAsHint() {
        // Too long for the list's width, unlike the short entry in row 0.
        const QByteArray longEntry = "28.10 Den vzniku samostatn\xE9ho \xE8"
                                     "eskoslovensk\xE9ho st\xE1tu";
        Window window("24.12 D\xE1rky\r\n" + longEntry + "\r\n");
        window.sPanel_4.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.sPanel_4));
        HolidayListBox* list = window.listBox();
        // isCut tells whether a row's text is cut off in the list.
        QVERIFY(!list->isCut(0));
        QVERIFY(list->isCut(1));

        const QRect place = list->visualItemRect(list->item(1));
        // Sends the tooltip event that a hover over row 1 would bring, without moving the mouse.
        QHelpEvent hover(QEvent::ToolTip, place.center(),
                         list->viewport()->mapToGlobal(place.center()));
        QCoreApplication::sendEvent(list->viewport(), &hover);
        // Keeps checking until the tooltip is up or the wait runs out.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(),
                 QStringLiteral("28.10 Den vzniku samostatného československého státu"));
        // Hides the tooltip so it does not carry into later tests.
        QToolTip::hideText();
    }
};

// A full application object rather than a GUI-less one, since these tests show widgets, click on
// them and raise tooltips.
QTEST_MAIN(TestHolidaysPanel)
#include "test_holidayspanel.moc"
