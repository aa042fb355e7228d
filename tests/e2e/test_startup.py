"""Start-up failures on the real desktop: the window comes first, the box over it."""

import os
import unittest

from desktop import Desktop, stop

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
BOX_CAPTION = "^Velotamix$"


def program_output(program):
    with open(program.log_path, encoding="utf-8", errors="replace") as f:
        return f.read()


class StartUpTest(unittest.TestCase):
    def wait_for_box_over(self, desktop, window):
        """The message box, once it is on screen and belongs to the window."""
        box = desktop.wait_for(
            lambda: (desktop.x(["xdotool", "search", "--onlyvisible", "--name",
                                BOX_CAPTION]).split() or [None])[0], "the message box")
        transient = desktop.x(["xprop", "-id", box, "WM_TRANSIENT_FOR"])
        self.assertEqual(int(transient.split("#")[-1], 16), window, transient)
        # The window was on screen before its box and still is.
        self.assertEqual(desktop.windows(), [window])
        return int(box)

    def test_a_missing_station_list_is_shown_and_the_tray_acts_on_the_whole_window(self):
        with Desktop(tray=True) as desktop:
            binary = desktop.install_program(BINARY)
            os.remove(os.path.join(os.path.dirname(binary), "radiostations.txt"))
            program = desktop.start_program(binary)
            window = desktop.wait_for_window()
            self.wait_for_box_over(desktop, window)
            self.assertIn('"Velotamix": File not found', program_output(program))
            desktop.wait_for(lambda: desktop.tray_icon(), "the notification-area icon")

            # The box waits, the tray does not: "Ukončit" (the menu's last item)
            # ends the program as usual, writing the whole window's placement.
            desktop.choose_from_tray_menu(["Up", "Return"])
            self.assertEqual(program.wait(timeout=10), 0)
            with open(os.path.join(desktop.config, "Velotamix.INI"), "rb") as f:
                ini = f.read()
            for key in (b"NormPos=", b"sButton8_Hint=", b"sCheckBoxOnTop_Checked="):
                self.assertIn(key, ini)


if __name__ == "__main__":
    unittest.main()
