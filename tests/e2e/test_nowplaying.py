"""What the radio plays, in view: the today line's third turn and the station
selector's tooltip; and the lock against idle suspend that the program holds
on logind (a python3-dbusmock stand-in on the desktop's own system bus) while
the radio plays.

Icecast's tone mounts carry the title ezstream takes from the tone's tags,
"Velotamix - Tone 440".
"""

import os
import time
import unittest

from desktop import Desktop, region_pixels, stop
from radio_panel import PLAY, Listening, write_tone_stations

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
SCREENSHOTS = os.environ.get("VELOTAMIX_SCREENSHOTS", "/tmp")

# The shared spot of the today line's turns, in client-area points.
TURN_SPOT = (4 + 12, 22 + 132, 181, 16)
# A point inside the station selector.
SELECTOR = (4 + 4 + 200 + 60, 22 + 148 + 4 + 11)
IDLE_LOCK = "('idle', 'Velotamix', 'Hraje rádio', 'block'"


class NowPlayingTest(Listening, unittest.TestCase):
    def inhibitors(self):
        return self.desktop.x(
            ["gdbus", "call", "--address", self.desktop.bus_addresses["system"],
             "--dest", "org.freedesktop.login1", "--object-path", "/org/freedesktop/login1",
             "--method", "org.freedesktop.login1.Manager.ListInhibitors"], check=True)

    def turns_seen(self, window, seconds):
        """The distinct pictures of the turns' spot over SECONDS, each with the
        moment it was first seen, in the order seen."""
        seen = {}
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            pixels = region_pixels(self.desktop, window, *TURN_SPOT)
            seen.setdefault(pixels, time.monotonic())
            time.sleep(0.25)
        return seen

    def test_title_takes_a_turn_and_the_idle_lock_is_held_while_playing(self):
        with Desktop(icecast=True, buses=True) as desktop:
            self.desktop = desktop
            desktop.start_mock("logind", "system", "org.freedesktop.login1")
            binary = desktop.install_program(BINARY)
            write_tone_stations(desktop, binary)
            program = desktop.start_program(binary)
            window = desktop.wait_for_window()

            # Radio off: the name days and the own holiday alone, no lock.
            quiet = self.turns_seen(window, 7.5)
            self.assertEqual(len(quiet), 2, "the two turns with the radio off")
            self.assertNotIn("Velotamix", self.inhibitors())

            desktop.click(window, *PLAY)
            self.wait_to_hear(440)
            desktop.wait_for(lambda: IDLE_LOCK in self.inhibitors(), "the idle lock")

            # Playing with a title: a third picture takes its turn on the spot.
            path = os.path.join(SCREENSHOTS, "nowplaying-title-turn.png")
            deadline = time.monotonic() + 12
            while time.monotonic() < deadline:
                pixels = region_pixels(desktop, window, *TURN_SPOT)
                if pixels not in quiet:
                    desktop.screenshot(window, path)
                    break
                time.sleep(0.25)
            else:
                self.fail("no third turn within 12 s of playing")

            # The selector's tooltip: the pointer rests on it.
            desktop.x(["xdotool", "mousemove", "--window", str(window), *map(str, SELECTOR)],
                      check=True)
            time.sleep(2)
            x, y, w, h = desktop.geometry(window)
            tooltip = os.path.join(SCREENSHOTS, "nowplaying-tooltip.png")
            desktop.x(["import", "-window", "root", "-crop",
                       "%dx%d+%d+%d" % (w + 300, h + 120, x, y), "+repage", tooltip], check=True)
            desktop.x(["xdotool", "mousemove", "0", "0"], check=True)

            # Off: the lock goes, and the line turns as before.
            desktop.click(window, *PLAY)
            self.wait_to_hear(None)
            desktop.wait_for(lambda: "Velotamix" not in self.inhibitors(),
                             "the idle lock to go")
            after = self.turns_seen(window, 7.5)
            self.assertEqual(set(after), set(quiet), "the two old turns after switching off")

            # On again, then the program ends: its lock ends with it.
            desktop.click(window, *PLAY)
            desktop.wait_for(lambda: IDLE_LOCK in self.inhibitors(), "the idle lock again")
            stop(program)
            desktop.wait_for(lambda: "Velotamix" not in self.inhibitors(),
                             "the idle lock to go with the program")


if __name__ == "__main__":
    unittest.main()
