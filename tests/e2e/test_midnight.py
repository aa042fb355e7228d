"""The real program crossing midnight under faketime."""

import os
import time
import unittest

from desktop import Desktop, region_pixels, stop

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
SCREENSHOTS = os.environ.get("VELOTAMIX_SCREENSHOTS", "/tmp")

# Client-area rectangles: the panels' corner lies at (4, 22).
CLOCK = (4 + 7, 22 + 40, 188, 73)
TODAY_LINE = (4 + 12, 22 + 116, 181, 32)  # weekday and date, name day


class MidnightTest(unittest.TestCase):
    def test_first_tick_after_midnight_renews_the_day(self):
        with Desktop() as desktop:
            start = time.monotonic()
            program = desktop.start_program(
                BINARY, prefix=["faketime", "-f", "@2026-12-31 23:59:57"])
            window = desktop.wait_for_window()
            time.sleep(0.5)
            before_line = region_pixels(desktop, window, *TODAY_LINE)
            before_clock = region_pixels(desktop, window, *CLOCK)
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "midnight-before.png"))

            # Wait until the fake clock is safely past 00:00:00 and the
            # first tick of the new day has run.
            time.sleep(max(0.0, 4.5 - (time.monotonic() - start)))
            after_line = region_pixels(desktop, window, *TODAY_LINE)
            after_clock = region_pixels(desktop, window, *CLOCK)
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "midnight-after.png"))

            self.assertNotEqual(before_line, after_line, "today's line must change at midnight")
            self.assertNotEqual(before_clock, after_clock, "the clock must show 00:00")
            self.assertIsNone(program.poll())
            stop(program)


if __name__ == "__main__":
    unittest.main()
