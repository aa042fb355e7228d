"""The real program and a sound server that is not there yet, never answers,
is stopped or crashes: the window goes on, and the radio with it once the
server is back."""

import os
import signal
import unittest

from desktop import Desktop, SilentSoundServer, region_pixels
from radio_panel import KNOB_AREA, KNOB_TOP, PLAY, Listening, write_tone_stations

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
EXIT_BUTTON = (4 + 4 + 160 + 16, 22 + 4 + 16)
BOX_CAPTION = "^Velotamix$"
BOX_SHOWN = "velotamix-e2e: message box shown"
NO_DEVICE = "Can't initialize device"


def program_output(program):
    with open(program.log_path, encoding="utf-8", errors="replace") as f:
        return f.read()


class SoundServerTest(Listening, unittest.TestCase):
    def close_device_box(self, program, after):
        """Waits for the device box, shown once the program's output has
        grown past `after`, and closes it as the user would."""
        desktop = self.desktop
        desktop.wait_for(lambda: NO_DEVICE in program_output(program)[after:],
                         "the device box in the program's output", timeout=30)
        self.assertIn("(error code: 1)", program_output(program)[after:])
        box = desktop.wait_for(
            lambda: (desktop.x(["xdotool", "search", "--onlyvisible", "--name",
                                BOX_CAPTION]).split() or [None])[0], "the message box")
        desktop.x(["xdotool", "windowactivate", "--sync", box, "key", "Return"], check=True)
        desktop.wait_for(lambda: not desktop.x(["xdotool", "search", "--onlyvisible", "--name",
                                                 BOX_CAPTION]).split(), "the box to close")

    def test_a_silent_sound_server_holds_up_neither_the_window_nor_the_end(self):
        with Desktop() as desktop, SilentSoundServer(desktop.home) as silent:
            self.desktop = desktop
            program = desktop.start_program(
                BINARY, extra_env={"PULSE_SERVER": "unix:" + silent.path})
            window = desktop.wait_for_window()
            self.assertEqual(program_output(program).count(BOX_SHOWN), 0)

            # A play request waits for the attempt under way, up to its
            # deadline, and then says there is no device.
            before = len(program_output(program))
            desktop.click(window, *PLAY)
            self.close_device_box(program, before)

            desktop.click(window, *EXIT_BUTTON)
            self.assertEqual(program.wait(timeout=30), 0)

    def test_started_before_the_sound_server_it_runs_and_plays_once_the_server_comes(self):
        with Desktop(icecast=True) as desktop:
            self.desktop = desktop
            binary = desktop.install_program(BINARY)
            write_tone_stations(desktop, binary)
            desktop.server_command("kill-pulse")
            program = desktop.start_program(binary)
            window = desktop.wait_for_window()

            # Nothing is said until a sound is asked for; then the box, and
            # the program goes on once it is closed.
            before = len(program_output(program))
            self.assertNotIn(BOX_SHOWN, program_output(program))
            desktop.click(window, *PLAY)
            self.close_device_box(program, before)
            self.assertIsNone(program.poll())

            # The server is found without asking, and takes the knob's level.
            desktop.server_command("start-pulse")
            desktop.wait_for(lambda: self.sink_volume() == 25,
                             "the knob's level on the server that came", timeout=30)
            # The radio stayed on after the failed attempt: off, and on again.
            desktop.click(window, *PLAY)
            desktop.click(window, *PLAY)
            self.wait_to_hear(440)
            self.assertEqual(program_output(program).count(BOX_SHOWN), 1)

    def test_the_radio_goes_on_after_the_sound_server_restarts(self):
        with Desktop(icecast=True) as desktop:
            self.desktop = desktop
            binary = desktop.install_program(BINARY)
            write_tone_stations(desktop, binary)
            program = desktop.start_program(binary)
            window = desktop.wait_for_window()
            desktop.wait_for(lambda: self.sink_volume() == 25, "the knob's start level")
            desktop.click(window, *PLAY)
            self.wait_to_hear(440)

            desktop.server_command("kill-pulse")
            desktop.server_command("start-pulse")
            self.wait_to_hear(440, timeout=30)
            self.assertIsNone(program.poll())
            self.assertEqual(program_output(program).count(BOX_SHOWN), 0)

    def test_knob_steps_while_the_sound_server_is_stopped_never_hold_up_the_window(self):
        with Desktop() as desktop:
            self.desktop = desktop
            program = desktop.start_program(BINARY)
            window = desktop.wait_for_window()
            desktop.wait_for(lambda: self.sink_volume() == 25, "the knob's start level")
            knob = region_pixels(desktop, window, *KNOB_AREA)

            pulse = desktop.servers["pulse_pid"]
            os.kill(pulse, signal.SIGSTOP)
            try:
                # A press inside the knob takes the focus and turns it; then
                # to the end and three page steps down: position 97.
                desktop.x(["xdotool", "mousemove", "--window", str(window),
                           *map(str, KNOB_TOP), "click", "1", "key", "End", "Page_Down",
                           "Page_Down", "Page_Down"], check=True)
                desktop.wait_for(lambda: region_pixels(desktop, window, *KNOB_AREA) != knob,
                                 "the knob to turn while the sound server is stopped")
            finally:
                os.kill(pulse, signal.SIGCONT)
            # 97/120 of full, as the server shows it.
            desktop.wait_for(lambda: self.sink_volume() == 81, "the knob's last level",
                             timeout=30)
            self.assertIsNone(program.poll())


if __name__ == "__main__":
    unittest.main()
