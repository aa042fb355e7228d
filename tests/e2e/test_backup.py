"""Backup and restore through the real dialogs of the real program.

The first run backs the four files up under the proposed name; the files
then change and a second run, while the new first station plays, restores
them: the files come back byte for byte, the station keeps playing, and an
every-day reminder of the current minute, which only the restored table
holds, fires right after the restore.
"""

import os
import unittest
import zipfile

from desktop import Desktop, stop
from radio_panel import PLAY, Listening
from test_reminders import events_file, slot

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
SCREENSHOTS = os.environ.get("VELOTAMIX_SCREENSHOTS", "/tmp")

# Client-area points of the top bar's "Nastavení" and the settings panel's buttons.
NASTAVENI = (4 + 32 * 4 + 16, 22 + 4 + 16)
ZALOHOVAT = (4 + 164 + 30, 22 + 124 + 12)
OBNOVIT = (4 + 228 + 30, 22 + 124 + 12)

NAMES = ["radiostations.txt", "svatky.txt", "events.arr", "settings.ini"]
# settings.ini as the program writes it: stay-on-top off.
SETTINGS = b"TMWDA0000200002\x1e\x1e\x1e\x1e0\x1e"


def stations(desktop, frequencies):
    base = "http://127.0.0.1:%d" % desktop.servers["icecast_port"]
    return b"".join(("%s%s\r\nTón %s\r\nzkušební stanice\r\n"
                     % (base, desktop.servers["mounts"][f], f)).encode("cp1250")
                    for f in frequencies)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class BackupTest(unittest.TestCase, Listening):
    def output(self):
        with open(self.program.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def wait_for_box(self, text, caption="Velotamix"):
        """Waits for the message box with TEXT and closes it with Return."""
        shown = 'message box shown: "%s": %s' % (caption, text)
        self.desktop.wait_for(lambda: shown in self.output(), "the box " + repr(text))
        self.keys(caption, "key", "Return")

    def keys(self, title, *commands):
        """Activates the program's window titled TITLE, a dialog or a box, and
        runs xdotool's COMMANDS in it (key ..., type ...)."""
        window = self.desktop.wait_for(lambda: self.desktop.x(
            ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title]).split(),
            "the window " + repr(title))[0]
        self.desktop.x(["xdotool", "windowactivate", "--sync", window, *commands], check=True)
        return int(window)

    def dialogs(self):
        return [title for title in ("Uložit jako", "Otevřít") if self.desktop.x(
            ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title]).split()]

    def start(self, at):
        self.program = self.desktop.start_program(self.binary, fake_time=at)
        self.window = self.desktop.wait_for_window()

    def test_backup_and_restore_through_the_dialogs(self):
        with Desktop(icecast=True) as desktop:
            self.desktop = desktop
            self.binary = desktop.install_program(BINARY)
            data = os.path.dirname(self.binary)
            backed_up = {
                "radiostations.txt": stations(desktop, ["440", "880"]),
                "svatky.txt": "24.12 Štědrý den\r\n".encode("cp1250"),
                "events.arr": events_file(slot(action=0, message="Rozbalit dárky",
                                               time_="18:00", every_day="-1")),
                "settings.ini": SETTINGS,
            }
            for name, content in backed_up.items():
                with open(os.path.join(data, name), "wb") as f:
                    f.write(content)

            # The backup, under the name the save dialog proposes.
            self.start("2026-12-24 17:30:00")
            desktop.click(self.window, *NASTAVENI)
            # Cancelling the save dialog writes nothing and says nothing.
            desktop.click(self.window, *ZALOHOVAT)
            self.keys("Uložit jako", "key", "Escape")
            desktop.wait_for(lambda: not self.dialogs(), "the dialog to close")
            self.assertEqual(os.listdir(desktop.home).count("velotam-zaloha-261224"), 0)
            self.assertNotIn("message box shown", self.output())

            desktop.click(self.window, *ZALOHOVAT)
            dialog = self.keys("Uložit jako", "sleep", "0.5")  # the dialog reads its folder
            desktop.screenshot(dialog, os.path.join(SCREENSHOTS, "backup-save-dialog.png"))
            self.keys("Uložit jako", "key", "Return")
            self.wait_for_box("Zálohováno souborů: 4")
            archive = os.path.join(desktop.home, "velotam-zaloha-261224")
            self.assertTrue(os.path.isfile(archive), os.listdir(desktop.home))
            with zipfile.ZipFile(archive) as z:
                self.assertEqual(z.namelist(), NAMES)
                self.assertTrue(all(i.compress_type == zipfile.ZIP_DEFLATED
                                    for i in z.infolist()))
                self.assertEqual({n: z.read(n) for n in NAMES}, backed_up)
            stop(self.program)

            # Every file changes; the reminders hold nothing for 18:00.
            changed = {
                "radiostations.txt": stations(desktop, ["880", "440"]),
                "svatky.txt": "01.05 Svátek práce\r\n".encode("cp1250"),
                "events.arr": events_file(),
                "settings.ini": SETTINGS.replace(b"\x1e0\x1e", b"\x1e-1\x1e"),
            }
            for name, content in changed.items():
                with open(os.path.join(data, name), "wb") as f:
                    f.write(content)

            # The restore, in the reminder's minute, while the first station plays.
            self.start("2026-12-24 18:00:02")
            desktop.click(self.window, *PLAY)
            self.wait_to_hear(880)
            desktop.click(self.window, *NASTAVENI)
            # Cancelling the open dialog changes nothing and says nothing.
            desktop.click(self.window, *OBNOVIT)
            self.keys("Otevřít", "key", "Escape")
            desktop.wait_for(lambda: not self.dialogs(), "the dialog to close")
            self.assertNotIn("message box shown", self.output())

            desktop.click(self.window, *OBNOVIT)
            self.keys("Otevřít", "sleep", "0.5", "key", "ctrl+a", "type", "--delay", "20", archive)
            self.keys("Otevřít", "key", "Return")
            self.wait_for_box("Obnoveno souborů: 4")
            # The restored reminder fires at once, after the count.
            reminder = 'message box shown: "Information": Rozbalit dárky'
            desktop.wait_for(lambda: reminder in self.output(), "the restored reminder to fire")
            output = self.output()
            self.assertLess(output.index("Obnoveno souborů: 4"), output.index(reminder))
            self.keys("Information", "key", "Return")

            for name in NAMES:
                self.assertEqual(read(os.path.join(data, name)), backed_up[name], name)
            # The station that played plays on; only the list changed.
            self.assertEqual(self.heard(), 880)
            self.assertIsNone(self.program.poll())
            stop(self.program)


if __name__ == "__main__":
    unittest.main()
