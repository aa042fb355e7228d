#include "app/FormFixture.h"
#include "app/TForm1.h"
#include "core/MonotonicClock.h"
#include "core/ui/DigitDisplay.h"
#include "timers/ui/TimersPanel.h"

#include <QPushButton>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

QString display(const TForm1& form) {
    const auto* digits = form.findChild<DigitDisplay*>(QStringLiteral("StopkyDigits"));
    QString text;
    for (int position = 1; position <= 6; ++position) {
        if (position == 3 || position == 5)
            text += QLatin1Char(':');
        const std::optional<int> digit = digits->visibleDigit(position);
        text += digit ? QString::number(*digit) : QStringLiteral("-");
    }
    return text;
}

void click(const TForm1& form, const char* button) {
    form.findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

} // namespace

class TestTimersWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The top bar's button opens the panel; readings follow the monotonic
    // clock alone, so the system clock set forward or back (a daylight-saving
    // change, a time sync) moves neither timer, and a start and a pause
    // within one second of the wall clock read exactly what ran.
    void wallClockChangesMoveNoReading() {
        FormFixture fixture;
        ManualClock wall(QDateTime(QDate(2026, 3, 29), QTime(1, 59, 59, 900)));
        ManualMonotonicClock monotonic;
        TForm1 form(wall, monotonic, fixture.dataFolder());
        showWindow(form);
        auto* timers = form.findChild<TimersPanel*>();

        form.sBitBtn3Click();
        QCOMPARE(form.CurrentPanel(), 3);
        QCOMPARE(display(form), QStringLiteral("00:00:00"));
        click(form, "sBitBtnStart");
        monotonic.advance(250ms);
        wall.set(QDateTime(QDate(2026, 3, 29), QTime(3, 0, 0, 150))); // clocks go forward
        form.Timer1Timer();
        timers->TimerStopkyTimer();
        QCOMPARE(display(form), QStringLiteral("00:00:25"));
        click(form, "sBitBtnStart");
        QCOMPARE(display(form), QStringLiteral("00:00:25"));

        click(form, "sBitBtnOdpocet");
        click(form, "sBitBtnUp2");
        click(form, "sBitBtnStart");
        monotonic.advance(10s);
        wall.set(QDateTime(QDate(2026, 3, 29), QTime(2, 0, 10, 150))); // set back an hour
        form.Timer1Timer();
        timers->TimerOdpocetTimer();
        QCOMPARE(display(form), QStringLiteral("00:00:50"));
    }
};

QTEST_MAIN(TestTimersWindow)
#include "test_timers_window.moc"
