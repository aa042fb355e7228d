"""The radio panel of the real program, checked by ear.

A real Icecast server plays a 440 Hz and an 880 Hz tone; the program plays
into a PulseAudio null sink whose monitor the test records and analyses.
"""

import os
import re
import time
import unittest

from desktop import Desktop, stop
from sink import loudest, record

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
SCREENSHOTS = os.environ.get("VELOTAMIX_SCREENSHOTS", "/tmp")

# Client-area points: the panels' corner lies at (4, 22).
PLAY = (4 + 244 + 22, 22 + 120 + 12)
BACK = (4 + 204 + 20, 22 + 120 + 12)
FORWARD = (4 + 288 + 20, 22 + 120 + 12)
MUTE = (4 + 312 + 10, 22 + 88 + 10)


def preset(k):
    return (4 + 4 + 24 * (k - 1) + 12, 22 + 148 + 4 + 10)


class RadioTest(unittest.TestCase):
    def heard(self):
        """440, 880 or None (silence) for what the sink plays now."""
        return loudest(record(self.desktop), (440, 880))

    def wait_to_hear(self, expected, timeout=12.0):
        deadline = time.monotonic() + timeout
        last = "nothing yet"
        while time.monotonic() < deadline:
            last = self.heard()
            if last == expected:
                return
        self.fail("expected to hear %s, heard %s" % (expected, last))

    def sink_volume(self):
        text = self.desktop.x(["pactl", "get-sink-volume", self.desktop.servers["sink"]])
        return int(re.search(r"(\d+)%", text).group(1))

    def test_playing_stepping_presets_tray_knob_and_mute(self):
        with Desktop(tray=True, icecast=True) as desktop:
            self.desktop = desktop
            binary = desktop.install_program(BINARY)
            base = "http://127.0.0.1:%d" % desktop.servers["icecast_port"]
            mounts = desktop.servers["mounts"]
            with open(os.path.join(os.path.dirname(binary), "radiostations.txt"), "wb") as f:
                for frequency, name in (("440", "Tón A"), ("880", "Tón A o oktávu výš")):
                    f.write(("%s%s\r\n%s\r\nzkušební stanice\r\n"
                             % (base, mounts[frequency], name)).encode("cp1250"))
            program = desktop.start_program(binary)
            window = desktop.wait_for_window()

            # Start-up sets the knob to 30: a level of 30/120 on the default sink.
            desktop.wait_for(lambda: self.sink_volume() == 25, "the knob's start level")
            self.assertIsNone(self.heard())

            desktop.click(window, *PLAY)
            self.wait_to_hear(440)
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "radio-playing.png"))
            desktop.click(window, *FORWARD)
            self.wait_to_hear(880)

            # Store the station in preset 3 with the right button, step back,
            # then recall it with the left button.
            desktop.x(["xdotool", "mousemove", "--window", str(window), *map(str, preset(3)),
                       "click", "3"], check=True)
            desktop.click(window, *BACK)
            self.wait_to_hear(440)
            desktop.click(window, *preset(3))
            self.wait_to_hear(880)

            # The tray menu's radio item switches it off.
            desktop.choose_from_tray_menu(["Down", "Down", "Return"])
            self.wait_to_hear(None)

            # Mute drops the level to nothing and brings the knob's level back.
            desktop.click(window, *MUTE)
            desktop.wait_for(lambda: self.sink_volume() == 0, "muting")
            desktop.click(window, *MUTE)
            desktop.wait_for(lambda: self.sink_volume() == 25, "unmuting")

            # The knob follows the keyboard once it has the focus: End is 127,
            # held at full level.
            desktop.x(["xdotool", "mousemove", "--window", str(window), "263", "84",
                       "click", "1", "key", "End"], check=True)
            desktop.wait_for(lambda: self.sink_volume() == 100, "the knob at its end")
            self.assertIsNone(program.poll())
            stop(program)


if __name__ == "__main__":
    unittest.main()
