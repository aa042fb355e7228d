"""End-to-end runs of the real program on a throw-away X desktop."""

import os
import signal
import subprocess
import time
import unittest

from desktop import Desktop, stop
from x11events import send_configure_notify

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
SCREENSHOTS = os.environ.get("VELOTAMIX_SCREENSHOTS", "/tmp")

# The top bar's exit button, in the window's client coordinates: the panels'
# corner lies at (4, 22) inside the frame, the bar at (4, 4) on the panels and
# the sixth button at x 160 of the bar.
EXIT_BUTTON = (4 + 4 + 160 + 16, 22 + 4 + 16)


def write_placement(desktop, norm_pos):
    with open(os.path.join(desktop.config, "Velotamix.INI"), "wb") as f:
        f.write(b"[TForm1]\r\nFormVersion=0\r\nPixelsPerInch=96\r\nNormPos=%s\r\n"
                % norm_pos.encode())


def ini_keys(path):
    with open(path, "rb") as f:
        lines = f.read().split(b"\r\n")
    return [line.split(b"=")[0].decode("ascii") for line in lines if b"=" in line]


class WindowTest(unittest.TestCase):
    def test_window_is_found_by_caption_at_its_size(self):
        with Desktop() as desktop:
            program = desktop.start_program(BINARY)
            window = desktop.wait_for_window()
            x, y, width, height = desktop.geometry(window)
            self.assertEqual((width, height), (344, 230))
            # Without a placement file the window opens at its design position.
            self.assertEqual((x, y), (351, 41))
            time.sleep(1.2)  # let the separator blink once
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "main-window.png"))
            stop(program)

    def test_leaving_through_the_top_bar_keeps_the_position(self):
        with Desktop() as desktop:
            program = desktop.start_program(BINARY)
            window = desktop.wait_for_window()
            desktop.x(["xdotool", "windowmove", str(window), "200", "150"], check=True)
            desktop.wait_for(lambda: desktop.geometry(window)[:2] == (200, 150), "the move")
            desktop.click(window, *EXIT_BUTTON)
            self.assertEqual(program.wait(timeout=10), 0)

            ini = os.path.join(desktop.config, "Velotamix.INI")
            keys = ini_keys(ini)
            self.assertEqual(keys, [
                "FormVersion", "Flags", "ShowCmd", "PixelsPerInch",
                "MinMaxPos(1280x800)", "MinMaxPos", "NormPos(1280x800)", "NormPos", "Visible"]
                + ["sButton%d_Tag" % i for i in range(1, 9)]
                + ["sButton%d_Hint" % i for i in range(1, 9)]
                + ["sEditSettingsBeep_Text", "sCheckBoxSettingsBorder_Checked",
                   "sCheckBoxTray_Checked", "sCheckBoxWinStart_Checked",
                   "sCheckBoxOnTop_Checked"])
            with open(ini, "rb") as f:
                text = f.read()
            self.assertIn(b"\r\nNormPos=200,150,544,380\r\n", text)
            self.assertIn(b"\r\nVisible=0\r\n", text)

            again = desktop.start_program(BINARY)
            window = desktop.wait_for_window()
            desktop.wait_for(lambda: desktop.geometry(window)[:2] == (200, 150),
                             "the stored position")
            stop(again)

    def test_leaving_stores_where_the_window_really_is(self):
        # After a start that restored the stored place, Qt's idea of the
        # window's position was sometimes left at 0,0 under openbox (the
        # window manager's last word on it had not reached Qt as such), and
        # leaving stored that: from then on the window opened top-left. The
        # same condition, made certain: the window is told it stands at 0,0
        # while it stands at its stored place.
        with Desktop() as desktop:
            write_placement(desktop, "200,150,544,380")
            program = desktop.start_program(BINARY)
            window = desktop.wait_for_window()
            desktop.wait_for(lambda: desktop.geometry(window)[:2] == (200, 150),
                             "the stored position")
            send_configure_notify(desktop.display, window, 0, 0, 344, 230)
            self.assertEqual(desktop.geometry(window)[:2], (200, 150))
            desktop.click(window, *EXIT_BUTTON)
            self.assertEqual(program.wait(timeout=10), 0)
            with open(os.path.join(desktop.config, "Velotamix.INI"), "rb") as f:
                self.assertIn(b"\r\nNormPos=200,150,544,380\r\n", f.read())

    def test_a_stored_position_with_the_caption_off_screen_is_pulled_in(self):
        with Desktop() as desktop:
            # Above the top edge and past the right one of the 1280x800 screen.
            write_placement(desktop, "1100,-100,1444,130")
            program = desktop.start_program(BINARY)
            window = desktop.wait_for_window()
            desktop.wait_for(lambda: desktop.geometry(window)[:2] == (936, 0),
                             "the window at the screen's top right corner")
            stop(program)

    def test_second_start_brings_the_first_window_to_the_front(self):
        with Desktop() as desktop:
            first = desktop.start_program(BINARY)
            window = desktop.wait_for_window()
            # Another window takes the focus first.
            other = desktop._start(["xmessage", "-geometry", "+100+100", "another window"])
            desktop.wait_for(lambda: desktop.active_window() not in (None, window),
                             "the other window to be active")

            second = desktop.start_program(BINARY)
            self.assertEqual(second.wait(timeout=10), 0)
            desktop.wait_for(lambda: desktop.active_window() == window, "the first window in front")
            self.assertEqual(desktop.windows(), [window])
            self.assertIsNone(first.poll())
            stop(other)
            stop(first)

    def test_second_start_restores_the_window_from_the_notification_area(self):
        with Desktop(tray=True) as desktop:
            first = desktop.start_program(BINARY)
            window = desktop.wait_for_window()
            desktop.wait_for(lambda: desktop.tray_icons() == 1, "the notification-area icon")
            # Minimising hides the window and its taskbar button into the tray.
            desktop.x(["xdotool", "windowminimize", str(window)], check=True)
            desktop.wait_for(lambda: not desktop.windows(), "the window to hide")

            second = desktop.start_program(BINARY)
            self.assertEqual(second.wait(timeout=10), 0)
            desktop.wait_for(lambda: desktop.windows() == [window], "the window to return")
            desktop.wait_for(lambda: desktop.active_window() == window, "the window in front")
            self.assertEqual(desktop.tray_icons(), 1)  # no second icon
            stop(first)

    def test_notification_area_icon_restores_and_its_menu_ends_the_program(self):
        with Desktop(tray=True) as desktop:
            program = desktop.start_program(BINARY)
            window = desktop.wait_for_window()
            desktop.wait_for(lambda: desktop.tray_icon(), "the notification-area icon")
            desktop.x(["xdotool", "windowminimize", str(window)], check=True)
            desktop.wait_for(lambda: not desktop.windows(), "the window to hide")

            desktop.click_tray_icon(1)
            desktop.wait_for(lambda: desktop.windows() == [window], "the window to return")

            # "Ukončit" is the menu's last item; Up from the top reaches it.
            desktop.choose_from_tray_menu(["Up", "Return"])
            self.assertEqual(program.wait(timeout=10), 0)
            # Leaving writes the placement file.
            self.assertIn("NormPos", ini_keys(os.path.join(desktop.config, "Velotamix.INI")))

    def test_stay_on_top_setting_is_applied_at_start(self):
        with Desktop() as desktop:
            binary = desktop.install_program(BINARY)
            with open(os.path.join(os.path.dirname(binary), "settings.ini"), "wb") as f:
                f.write(b"TMWDA0000200002\x1e\x1e\x1e\x1e-1\x1e")
            program = desktop.start_program(binary)
            window = desktop.wait_for_window()
            desktop.wait_for(lambda: "_NET_WM_STATE_ABOVE" in desktop.x(
                ["xprop", "-id", str(window), "_NET_WM_STATE"]), "the window to stay on top")
            stop(program)

    def test_a_crashed_instance_does_not_block_the_next_start(self):
        with Desktop() as desktop:
            crashed = desktop.start_program(BINARY)
            desktop.wait_for_window()
            crashed.send_signal(signal.SIGKILL)
            crashed.wait()
            self.assertTrue(os.path.exists(os.path.join(desktop.runtime, "Velotamix.lock")))

            program = desktop.start_program(BINARY)
            window = desktop.wait_for_window()
            time.sleep(0.5)
            self.assertIsNone(program.poll(), "the new start must take over the stale lock")
            # And it is now the one a further start reaches.
            third = desktop.start_program(BINARY)
            self.assertEqual(third.wait(timeout=10), 0)
            self.assertEqual(desktop.windows(), [window])
            stop(program)


if __name__ == "__main__":
    unittest.main()
