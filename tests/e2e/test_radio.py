"""The radio panel of the real program, checked by ear.

A real Icecast server plays a 440 Hz and an 880 Hz tone; the program plays
into a PulseAudio null sink whose monitor the test records and analyses.
"""

import os
import time
import unittest

from desktop import Desktop, stop
from radio_panel import BACK, FORWARD, MUTE, PLAY, Listening, preset, write_tone_stations

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
SCREENSHOTS = os.environ.get("VELOTAMIX_SCREENSHOTS", "/tmp")
BOX_SHOWN = "velotamix-e2e: message box shown"


def program_output(program):
    with open(program.log_path, encoding="utf-8", errors="replace") as f:
        return f.read()


def requests_for(desktop, mount):
    """The requests Icecast has logged for MOUNT, each as it ended."""
    with open(desktop.servers["icecast_access_log"], errors="replace") as log:
        return sum(1 for line in log if '"GET %s ' % mount in line)


class RadioTest(Listening, unittest.TestCase):
    def test_playing_stepping_presets_tray_knob_and_mute(self):
        with Desktop(tray=True, icecast=True) as desktop:
            self.desktop = desktop
            binary = desktop.install_program(BINARY)
            write_tone_stations(desktop, binary)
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


    def test_a_station_gone_for_twenty_seconds_plays_again_without_a_box(self):
        with Desktop(icecast=True) as desktop:
            self.desktop = desktop
            binary = desktop.install_program(BINARY)
            write_tone_stations(desktop, binary)
            mount = desktop.servers["mounts"]["440"]
            program = desktop.start_program(binary)
            window = desktop.wait_for_window()
            desktop.click(window, *PLAY)
            self.wait_to_hear(440)

            # The station's source goes: Icecast drops the program and
            # refuses it while the source is away.
            away = time.monotonic()
            desktop.server_command("stop-source 440")
            self.wait_to_hear(None)
            tries = requests_for(desktop, mount)
            time.sleep(max(0.0, 20 - (time.monotonic() - away)))
            self.assertGreaterEqual(requests_for(desktop, mount) - tries, 2,
                                    "the program did not try the station again")
            desktop.server_command("start-source 440")
            back = time.monotonic()
            self.wait_to_hear(440, timeout=40)
            print("heard again %.1f s after the source came back" % (time.monotonic() - back))
            # The radio stayed on throughout, its button showing "II".
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "radio-reconnected.png"))
            self.assertEqual(program_output(program).count(BOX_SHOWN), 0)

            # Gone again, and switched off while the program tries: no more tries.
            desktop.server_command("stop-source 440")
            self.wait_to_hear(None)
            dropped = requests_for(desktop, mount)
            desktop.wait_for(lambda: requests_for(desktop, mount) > dropped,
                             "a try after the second stop", timeout=20)
            desktop.click(window, *PLAY)
            time.sleep(1)
            seen = requests_for(desktop, mount)
            time.sleep(12)
            self.assertEqual(requests_for(desktop, mount), seen)
            self.assertEqual(program_output(program).count(BOX_SHOWN), 0)
            self.assertIsNone(program.poll())
            stop(program)


if __name__ == "__main__":
    unittest.main()
