"""The radio as the desktop's media player: MPRIS 2 calls on the desktop's own
session bus (a real dbus-daemon), made with gdbus as media keys and the
desktop's media controls make them, and the result heard on the null sink.

Icecast's two tone mounts carry the titles ezstream takes from the tones' tags.
"""

import os
import subprocess
import unittest

from desktop import Desktop
from radio_panel import Listening, write_tone_stations

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
NAME = "org.mpris.MediaPlayer2.velotamix"
PATH = "/org/mpris/MediaPlayer2"
PLAYER = "org.mpris.MediaPlayer2.Player"


class MediaControlsTest(Listening, unittest.TestCase):
    def gdbus(self, method, *args):
        return self.desktop.x(
            ["gdbus", "call", "--address", self.desktop.bus_addresses["session"],
             "--dest", NAME, "--object-path", PATH, "--method", method, *args], check=True)

    def call(self, method):
        self.gdbus(PLAYER + "." + method)

    def get(self, interface, name):
        return self.gdbus("org.freedesktop.DBus.Properties.Get", interface, name)

    def status(self):
        return self.get(PLAYER, "PlaybackStatus")

    def test_play_next_previous_volume_stop_raise_and_quit(self):
        with Desktop(icecast=True, buses=True) as desktop:
            self.desktop = desktop
            binary = desktop.install_program(BINARY)
            write_tone_stations(desktop, binary)
            signals = open(os.path.join(desktop.logs, "properties-changed"), "w")
            monitor = subprocess.Popen(
                ["dbus-monitor", "--address", desktop.bus_addresses["session"],
                 "type='signal',interface='org.freedesktop.DBus.Properties',"
                 "member='PropertiesChanged'"], stdout=signals, stderr=subprocess.DEVNULL)
            try:
                self.run_player(desktop, binary)
            finally:
                monitor.terminate()
                monitor.wait()
                signals.close()
            with open(signals.name) as f:
                told = f.read()
            # Players' watchers learn of the changes without asking.
            self.assertIn('string "PlaybackStatus"', told)
            self.assertIn('string "Playing"', told)
            self.assertIn('string "Velotamix - Tone 880"', told)

    def run_player(self, desktop, binary):
        program = desktop.start_program(binary)
        window = desktop.wait_for_window()
        desktop.wait_for(lambda: "true" in desktop.x(
            ["gdbus", "call", "--address", desktop.bus_addresses["session"],
             "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
             "--method", "org.freedesktop.DBus.NameHasOwner", NAME]), "the player's name")
        self.assertIn("'Velotamix'", self.get("org.mpris.MediaPlayer2", "Identity"))
        # The launcher entry the build installs, for the controls' icon.
        self.assertIn("'example.velotamix.Velotamix'",
                      self.get("org.mpris.MediaPlayer2", "DesktopEntry"))
        self.assertIn("'Stopped'", self.status())
        self.assertIn("0.25", self.get(PLAYER, "Volume"))

        self.call("Play")
        self.wait_to_hear(440)
        self.assertIn("'Playing'", self.status())
        desktop.wait_for(lambda: "Velotamix - Tone 440" in self.get(PLAYER, "Metadata"),
                         "the title in the metadata")
        metadata = self.get(PLAYER, "Metadata")
        self.assertIn("'xesam:album': <'Velotamix Test 440'>", metadata)
        self.assertIn("'mpris:trackid': <objectpath '/org/velotamix/station/1'>", metadata)

        self.call("Next")
        self.wait_to_hear(880)
        desktop.wait_for(lambda: "Velotamix - Tone 880" in self.get(PLAYER, "Metadata"),
                         "the next station's title")
        self.call("Previous")
        self.wait_to_hear(440)

        # The volume is the knob: half is knob position 60, half the sink's level.
        self.gdbus("org.freedesktop.DBus.Properties.Set", PLAYER, "Volume", "<0.5>")
        desktop.wait_for(lambda: self.sink_volume() == 50, "the sink at half")
        self.assertIn("0.5", self.get(PLAYER, "Volume"))

        self.call("Stop")
        self.wait_to_hear(None)
        self.assertIn("'Stopped'", self.status())
        self.call("PlayPause")
        self.wait_to_hear(440)
        self.call("Pause")
        self.wait_to_hear(None)
        self.assertIn("'Stopped'", self.status())

        # "Obnovit" brings the minimised window back.
        desktop.x(["xdotool", "windowminimize", str(window)], check=True)
        desktop.wait_for(lambda: not desktop.windows(), "the window to be minimised")
        self.gdbus("org.mpris.MediaPlayer2.Raise")
        desktop.wait_for(lambda: desktop.windows(), "the window to come back")

        # "Ukončit" ends the program, which puts the desktop's volume back.
        self.gdbus("org.mpris.MediaPlayer2.Quit")
        desktop.wait_for(lambda: program.poll() is not None, "the program to end")
        self.assertEqual(program.returncode, 0)


if __name__ == "__main__":
    unittest.main()
