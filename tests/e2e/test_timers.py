"""The stopwatch and the countdown of the real program: the digits on
screen, and the countdown's end heard on the sound server's null sink and,
while the window is out of sight, announced by a desktop notification (to a
python3-dbusmock notification daemon on the desktop's own session bus)."""

import os
import time
import unittest

from desktop import Desktop, region_pixels, stop
from sink import Recording, bursts, save_wav

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
SCREENSHOTS = os.environ.get("VELOTAMIX_SCREENSHOTS", "/tmp")
CHIME = 1318.5  # the first note of the shipped sound.wav

# Places in the window's client area: the panel lies at (4, 22).
TIMERS_BUTTON = (4 + 4 + 64 + 16, 22 + 4 + 16)
ODPOCET = (4 + 264 + 32, 22 + 8 + 12)
START = (4 + 100 + 32, 22 + 160 + 12)
SECONDS_UP = (4 + 216 + 40, 22 + 44 + 8)
# The two rightmost digits of the display: hundredths or seconds.
LAST_PAIR = (4 + 28 + 188, 22 + 60 + 9, 82, 55)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode()
    except FileNotFoundError:
        return ""


def announced(log):
    return [line for line in read(log).splitlines() if " Notify " in line]


class TimersTest(unittest.TestCase):
    def countdown(self, desktop, window, seconds):
        """Sets the countdown's seconds field and starts it; returns when."""
        for _ in range(seconds):
            desktop.click(window, *SECONDS_UP)
            time.sleep(0.1)
        desktop.click(window, *START)
        return time.monotonic()

    def hear_one_ring(self, desktop, until, name):
        """Records the sink until UNTIL() holds and a ring has had time to
        sound; fails unless exactly one ring was heard."""
        recording = Recording(desktop)
        try:
            desktop.wait_for(until, "the countdown's end", timeout=15)
            time.sleep(1.5)  # the ring lasts 0.9 s
        finally:
            heard = recording.stop()
        rings = bursts(heard, CHIME)
        if len(rings) != 1:
            kept = os.path.join(SCREENSHOTS, "countdown-%s.wav" % name)
            save_wav(heard, kept)
            self.fail("rings heard at %s s; the recording is %s" % (rings, kept))

    def test_countdown_rings_in_sight_and_out_of_sight(self):
        with Desktop(tray=True, buses=True) as desktop:
            binary = desktop.install_program(BINARY)
            notifications = desktop.start_mock("notification_daemon", "session",
                                               "org.freedesktop.Notifications")
            program = desktop.start_program(binary)
            window = desktop.wait_for_window()
            desktop.click(window, *TIMERS_BUTTON)
            time.sleep(0.3)
            desktop.click(window, *ODPOCET)
            time.sleep(0.3)

            # In sight: the ring, and no notification.
            started = self.countdown(desktop, window, 3)
            time.sleep(1.5)
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "countdown-running.png"))
            last_pair = region_pixels(desktop, window, *LAST_PAIR)
            self.hear_one_ring(desktop, lambda: region_pixels(
                desktop, window, *LAST_PAIR) != last_pair and time.monotonic() > started + 3,
                "in-sight")
            self.assertEqual(announced(notifications), [])

            # Hidden in the notification area: the ring and the notification.
            started = self.countdown(desktop, window, 3)
            desktop.x(["xdotool", "windowminimize", str(window)], check=True)
            desktop.wait_for(lambda: not desktop.windows(), "the window to go into the tray")
            self.hear_one_ring(desktop, lambda: announced(notifications), "out-of-sight")
            self.assertGreater(time.monotonic(), started + 2.5, "the countdown ended early")
            calls = announced(notifications)
            self.assertEqual(len(calls), 1, calls)
            self.assertIn('"Odpočet skončil"', calls[0])
            self.assertIsNone(program.poll())
            stop(program)

    def test_stopwatch_digits_run_on_screen_and_stand_when_paused(self):
        with Desktop() as desktop:
            binary = desktop.install_program(BINARY)
            program = desktop.start_program(binary)
            window = desktop.wait_for_window()
            desktop.click(window, *TIMERS_BUTTON)
            time.sleep(0.3)
            zeros = region_pixels(desktop, window, *LAST_PAIR)
            desktop.click(window, *START)
            desktop.wait_for(lambda: region_pixels(desktop, window, *LAST_PAIR) != zeros,
                             "the stopwatch's digits to change")
            time.sleep(1.2)
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "stopwatch-running.png"))
            # Running, the hundredths change between any two looks.
            first = region_pixels(desktop, window, *LAST_PAIR)
            desktop.wait_for(lambda: region_pixels(desktop, window, *LAST_PAIR) != first,
                             "the hundredths to move on")

            desktop.click(window, *START)
            time.sleep(0.3)
            paused = region_pixels(desktop, window, *LAST_PAIR)
            time.sleep(0.5)
            self.assertEqual(region_pixels(desktop, window, *LAST_PAIR), paused,
                             "the digits moved while paused")
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "stopwatch-paused.png"))
            self.assertIsNone(program.poll())
            stop(program)


if __name__ == "__main__":
    unittest.main()
