"""The holidays panel of the real program, with holidays stored beforehand."""

import os
import time
import unittest

from desktop import Desktop, region_pixels, stop

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
SCREENSHOTS = os.environ.get("VELOTAMIX_SCREENSHOTS", "/tmp")
HOLIDAYS_BUTTON = (4 + 4 + 96 + 16, 22 + 4 + 16)
TODAY_LINE = (4 + 12, 22 + 132, 181, 16)  # the name-day / own-holiday label


class HolidaysTest(unittest.TestCase):
    def test_stored_holidays_show_on_the_main_panel_and_in_the_calendar(self):
        with Desktop() as desktop:
            binary = desktop.install_program(BINARY)
            entries = ["11.12 Výročí svatby", "24.12 Štědrý den u babičky",
                       "31.12 Silvestr na chatě", "05.12 Mikulášská besídka"]
            with open(os.path.join(os.path.dirname(binary), "svatky.txt"), "wb") as f:
                f.write("".join(e + "\r\n" for e in entries).encode("cp1250"))

            program = desktop.start_program(binary, fake_time="2026-12-11 10:00:00")
            window = desktop.wait_for_window()
            # The two today labels take turns every three seconds: the own
            # holiday's label must show a different text from the name day's.
            first = region_pixels(desktop, window, *TODAY_LINE)
            desktop.wait_for(lambda: region_pixels(desktop, window, *TODAY_LINE) != first,
                             "the own holiday's label", timeout=8)
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "main-own-holiday.png"))

            desktop.click(window, *HOLIDAYS_BUTTON)
            time.sleep(0.5)
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "holidays-panel.png"))
            self.assertIsNone(program.poll())
            stop(program)


if __name__ == "__main__":
    unittest.main()
