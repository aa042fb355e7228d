"""How the real program ends when it is ended from outside: a termination
signal, the end of the session, the loss of the display. Each ending goes the
way leaving through the window goes: the placement file is written and the
desktop's volume, which the knob changed, is put back as it was found."""

import os
import signal
import unittest

from desktop import Desktop

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
# The desktop's volume before the program starts; the knob's start position
# sets 25 %.
DESKTOP_VOLUME = 62
KNOB_VOLUME = 25


class EndingsTest(unittest.TestCase):
    def start_and_move(self, desktop, position, extra_env=None):
        """Starts the program on a desktop at DESKTOP_VOLUME and moves its window."""
        desktop.set_sink_volume(DESKTOP_VOLUME)
        program = desktop.start_program(BINARY, extra_env=extra_env)
        window = desktop.wait_for_window()
        desktop.wait_for(lambda: desktop.sink_volume() == KNOB_VOLUME, "the knob's volume")
        desktop.x(["xdotool", "windowmove", str(window)] + [str(v) for v in position], check=True)
        desktop.wait_for(lambda: desktop.geometry(window)[:2] == position, "the move")
        return program

    def assert_ended_tidily(self, desktop, program, position, code):
        self.assertEqual(program.wait(timeout=10), code)
        self.assertEqual(desktop.sink_volume(), DESKTOP_VOLUME, "the volume was not put back")
        with open(os.path.join(desktop.config, "Velotamix.INI"), "rb") as f:
            ini = f.read()
        x, y = position
        self.assertIn(b"\r\nNormPos=%d,%d,%d,%d\r\n" % (x, y, x + 344, y + 230), ini)

    def test_termination_signals_end_through_the_normal_close(self):
        with Desktop() as desktop:
            for signal_number, position in ((signal.SIGTERM, (200, 150)),
                                            (signal.SIGHUP, (300, 250)),
                                            (signal.SIGINT, (120, 90))):
                with self.subTest(signal=signal_number.name):
                    program = self.start_and_move(desktop, position)
                    program.send_signal(signal_number)
                    self.assert_ended_tidily(desktop, program, position, 0)

    def test_the_session_manager_ends_it_at_logout(self):
        with Desktop() as desktop:
            session = desktop.start_session_manager()
            program = self.start_and_move(desktop, (200, 150), extra_env=session.env)
            session.wait_for_report("registered")
            placement = os.path.join(desktop.config, "Velotamix.INI")
            self.assertFalse(os.path.exists(placement))

            # The logout's first step: the program keeps what it would lose.
            session.tell("save")
            session.wait_for_report("saved")
            with open(placement, "rb") as f:
                self.assertIn(b"\r\nNormPos=200,150,544,380\r\n", f.read())
            self.assertIsNone(program.poll())

            # Then the session ends, and the program with it.
            window = desktop.windows()[0]
            desktop.x(["xdotool", "windowmove", str(window), "300", "250"], check=True)
            desktop.wait_for(lambda: desktop.geometry(window)[:2] == (300, 250), "the move")
            session.tell("die")
            self.assert_ended_tidily(desktop, program, (300, 250), 0)
            session.wait_for_report("closed")

    def test_losing_the_display_ends_through_the_normal_close(self):
        with Desktop() as desktop:
            program = self.start_and_move(desktop, (200, 150))
            desktop.lose_display()
            # Qt ends the program with code 1 when its display goes away.
            self.assert_ended_tidily(desktop, program, (200, 150), 1)


if __name__ == "__main__":
    unittest.main()
