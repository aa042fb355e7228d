"""What the radio plays, in view: the today line's third turn and the station
selector's tooltip; and the lock against idle suspend that the program holds
on logind (a python3-dbusmock stand-in on the desktop's own system bus) while
the radio plays.

Icecast's tone mounts carry the title ezstream takes from the tone's tags,
"Velotamix - Tone 440"; the second station, on our own test server, sends a
Czech title in Windows-1250.
"""

import os
import time
import unittest

from desktop import Desktop, region_pixels, stop
from radio_panel import FORWARD, PLAY, Listening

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

    def write_stations(self, binary):
        """The 440 Hz tone on Icecast, then a Windows-1250 title on our own server."""
        desktop = self.desktop
        icecast = "http://127.0.0.1:%d%s" % (desktop.servers["icecast_port"],
                                             desktop.servers["mounts"]["440"])
        own = "http://127.0.0.1:%d/cp1250.mp3" % desktop.servers["fake_port"]
        with open(os.path.join(os.path.dirname(binary), "radiostations.txt"), "wb") as f:
            for address, name in ((icecast, "Tón A"), (own, "Česká stanice")):
                f.write(("%s\r\n%s\r\nzkušební stanice\r\n" % (address, name)).encode("cp1250"))

    def third_turn(self, window, known, path):
        """Waits for a picture of the turns' spot that is none of KNOWN and
        saves the window then; returns that picture."""
        deadline = time.monotonic() + 12
        while time.monotonic() < deadline:
            pixels = region_pixels(self.desktop, window, *TURN_SPOT)
            if pixels not in known:
                self.desktop.screenshot(window, path)
                return pixels
            time.sleep(0.25)
        self.fail("no new turn within 12 s")

    def tooltip_screenshot(self, window, path):
        """Rests the pointer on the station selector and saves what shows."""
        desktop = self.desktop
        desktop.x(["xdotool", "mousemove", "--window", str(window), *map(str, SELECTOR)],
                  check=True)
        time.sleep(2)
        x, y, w, h = desktop.geometry(window)
        desktop.x(["import", "-window", "root", "-crop",
                   "%dx%d+%d+%d" % (w + 300, h + 120, x, y), "+repage", path], check=True)
        desktop.x(["xdotool", "mousemove", "0", "0"], check=True)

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
        with Desktop(icecast=True, buses=True, fake=True) as desktop:
            self.desktop = desktop
            desktop.start_mock("logind", "system", "org.freedesktop.login1")
            binary = desktop.install_program(BINARY)
            self.write_stations(binary)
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
            title = self.third_turn(window, quiet,
                                    os.path.join(SCREENSHOTS, "nowplaying-title-turn.png"))
            self.tooltip_screenshot(window, os.path.join(SCREENSHOTS, "nowplaying-tooltip.png"))

            # The next station's Czech title, sent in Windows-1250, takes the turn.
            desktop.click(window, *FORWARD)
            self.third_turn(window, set(quiet) | {title},
                            os.path.join(SCREENSHOTS, "nowplaying-czech-title-turn.png"))
            self.tooltip_screenshot(window,
                                    os.path.join(SCREENSHOTS, "nowplaying-czech-tooltip.png"))
            self.assertIn(IDLE_LOCK, self.inhibitors())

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
