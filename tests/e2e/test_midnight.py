"""The real program crossing midnight under faketime.

A run started directly on the new day shows what the date label, the two
today labels and the clock's hours must look like after midnight. A second run
is started a few seconds before midnight and its window is grabbed again and
again: the first grab that shows the new date must already show the new day's
name day or own holiday (which the old day does not have) and the clock's 00,
and no earlier grab may show the clock at 00, so neither a late renewal nor
the labels' rotation can pass for it.
"""

import os
import time
import unittest

from desktop import Desktop, region_pixels, stop

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
SCREENSHOTS = os.environ.get("VELOTAMIX_SCREENSHOTS", "/tmp")

# Client-area rectangles (x, y, width, height): the panels' corner lies at (4, 22).
CLIENT = (0, 0, 344, 230)
HOURS = (4 + 7, 22 + 40, 88, 73)  # the clock's two hour digits, not its separator
DATE = (4 + 12, 22 + 116, 181, 16)  # sLabelDnes: weekday and date
LABEL = (4 + 12, 22 + 132, 181, 16)  # sLabelJmeniny and sLabelSvatek, taking turns

# Only the new day has an own holiday; the name days differ too (Silvestr,
# Nový rok).
SVATKY = "01.01 Novoroční výlet\r\n".encode("cp1250")

NEW_DAY = "2027-01-01 00:00:30"
BEFORE_MIDNIGHT = "2026-12-31 23:59:48"
SECONDS_TO_MIDNIGHT = 12.0


def crop(client, x, y, width, height):
    """A rectangle of a grab of the whole client area."""
    pixel = len(client) // (CLIENT[2] * CLIENT[3])  # RGB at 8 or 16 bits a channel
    row = CLIENT[2] * pixel
    return b"".join(client[(y + line) * row + x * pixel:(y + line) * row + (x + width) * pixel]
                    for line in range(height))


def grab(desktop, window):
    """Date, hours and today label taken from one grab, so they belong together."""
    client = region_pixels(desktop, window, *CLIENT)
    return {"date": crop(client, *DATE), "hours": crop(client, *HOURS),
            "label": crop(client, *LABEL)}


def start(desktop, fake_time):
    binary = desktop.install_program(BINARY)
    with open(os.path.join(os.path.dirname(binary), "svatky.txt"), "wb") as f:
        f.write(SVATKY)
    began = time.monotonic()
    program = desktop.start_program(binary, fake_time=fake_time)
    return program, began


class MidnightTest(unittest.TestCase):
    def new_day_reference(self):
        """Date, hours and both today labels of a run that starts on the new day."""
        with Desktop() as desktop:
            program, _ = start(desktop, NEW_DAY)
            window = desktop.wait_for_window()
            time.sleep(0.5)
            first = grab(desktop, window)
            # The other label comes up at the first rotation (every third tick).
            deadline = time.monotonic() + 8
            second = first
            while second["label"] == first["label"]:
                self.assertLess(time.monotonic(), deadline, "the labels never took turns")
                time.sleep(0.1)
                second = grab(desktop, window)
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "midnight-reference.png"))
            self.assertIsNone(program.poll())
            stop(program)
        return {"date": first["date"], "hours": first["hours"],
                "labels": {first["label"], second["label"]}}

    def test_first_tick_after_midnight_renews_the_day(self):
        new = self.new_day_reference()

        with Desktop() as desktop:
            program, began = start(desktop, BEFORE_MIDNIGHT)
            midnight = began + SECONDS_TO_MIDNIGHT
            window = desktop.wait_for_window()
            time.sleep(0.5)
            self.assertLess(time.monotonic(), midnight - 1.0,
                            "the window came up too late to watch midnight")
            old = grab(desktop, window)
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "midnight-before.png"))
            # Pixel rows are long; the checks say in words what went wrong.
            self.assertTrue(old["date"] != new["date"], "the old day shows the new date")
            self.assertTrue(old["hours"] != new["hours"], "the clock shows 00 before midnight")
            self.assertTrue(old["label"] not in new["labels"],
                            "the old day shows the new day's name day or holiday")

            frames = []
            while time.monotonic() < midnight + 3.0:
                frames.append((time.monotonic(), grab(desktop, window)))
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "midnight-after.png"))
            self.assertIsNone(program.poll())
            stop(program)

        renewed = [i for i, (_, frame) in enumerate(frames) if frame["date"] == new["date"]]
        self.assertTrue(renewed, "the new date never appeared")
        frame = frames[renewed[0]][1]
        # The clock turns to 00 at the first tick after midnight; the day's
        # line, renewed by the same tick, must never lag behind it, which the
        # grabs (several a second) would catch.
        self.assertTrue(frame["label"] in new["labels"],
                        "the name day or own holiday was not renewed with the date")
        self.assertTrue(frame["hours"] == new["hours"], "the clock does not show 00")
        for _, earlier in frames[:renewed[0]]:
            self.assertTrue(earlier["date"] == old["date"],
                            "the date label changed to something else first")
            self.assertTrue(earlier["hours"] == old["hours"],
                            "the clock showed 00 before the day's line was renewed")
            self.assertTrue(earlier["label"] not in new["labels"],
                            "the new day's name day or holiday came before its date")


if __name__ == "__main__":
    unittest.main()
