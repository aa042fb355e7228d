"""The program installed under a prefix whose files nobody may change: it
keeps the user's files in ~/.local/share/velotamix and reads what it ships
with from the prefix's share folder."""

import hashlib
import os
import subprocess
import sys
import unittest
import zipfile

from desktop import Desktop, stop

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging"))
from installed_tree import InstalledTree  # noqa: E402

SCREENSHOTS = os.environ.get("VELOTAMIX_SCREENSHOTS", "/tmp")

# Client-area points of the top bar's "Nastavení" and the settings panel's controls.
NASTAVENI = (4 + 32 * 4 + 16, 22 + 4 + 16)
OK = (4 + 112 + 30, 22 + 160 + 12)
ZALOHOVAT = (4 + 164 + 30, 22 + 124 + 12)
SPUSTIT_PRI_STARTU = (4 + 8 + 7, 22 + 96 + 8)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def fingerprint(folder):
    """Every file under FOLDER with its bytes' digest and its times."""
    prints = {}
    for place, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(place, name)
            status = os.lstat(path)
            prints[os.path.relpath(path, folder)] = (
                hashlib.sha256(read(path)).hexdigest(), status.st_mtime_ns, status.st_mode)
    return prints


class InstalledTest(unittest.TestCase):
    def output(self):
        return read(self.program.log_path).decode("utf-8", "replace")

    def keys(self, title, *commands):
        window = self.desktop.wait_for(lambda: self.desktop.x(
            ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title]).split(),
            "the window " + repr(title))[0]
        self.desktop.x(["xdotool", "windowactivate", "--sync", window, *commands], check=True)

    def test_user_files_live_in_the_users_data_folder(self):
        tree = InstalledTree()
        self.addCleanup(tree.remove)
        tree.make_read_only()
        before = fingerprint(tree.prefix)
        shipped = tree.path("share", "velotamix")
        with Desktop(tray=True) as desktop:
            self.desktop = desktop
            user = os.path.join(desktop.home, ".local", "share", "velotamix")
            # An empty XDG_DATA_HOME counts as unset: the default folder is used.
            env = {"XDG_DATA_HOME": ""}
            self.program = desktop.start_program(tree.path("bin", "velotamix"), extra_env=env)
            window = desktop.wait_for_window()
            icon = desktop.wait_for(desktop.tray_icon, "the notification-area icon")
            screenshot_around(desktop, icon, os.path.join(SCREENSHOTS, "installed-tray-icon.png"))
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "installed-main-window.png"))

            # The first start gave the user the shipped stations and an empty
            # holiday list.
            self.assertEqual(read(os.path.join(user, "radiostations.txt")),
                             read(os.path.join(shipped, "radiostations.txt")))
            self.assertEqual(read(os.path.join(user, "svatky.txt")), b"")

            # "Ok" stores the settings in the user's folder, without a word.
            desktop.click(window, *NASTAVENI)
            desktop.click(window, *OK)
            desktop.wait_for(lambda: os.path.exists(os.path.join(user, "settings.ini")),
                             "settings.ini in the user's folder")

            # Starting with the session starts the installed executable.
            desktop.click(window, *NASTAVENI)
            desktop.click(window, *SPUSTIT_PRI_STARTU)
            entry = os.path.join(desktop.config, "autostart", "Velotamix.desktop")
            desktop.wait_for(lambda: os.path.exists(entry), "the autostart entry")
            self.assertIn(b"\nExec=%s\n" % tree.path("bin", "velotamix").encode(), read(entry))
            validation = subprocess.run(["desktop-file-validate", entry], capture_output=True,
                                        text=True)
            self.assertEqual((validation.returncode, validation.stdout), (0, ""))

            # A backup packs the user's files (no reminder was edited, so
            # there is no events.arr yet).
            kept = ["radiostations.txt", "svatky.txt", "settings.ini"]
            self.assertEqual(sorted(os.listdir(user)), sorted(kept))
            desktop.click(window, *ZALOHOVAT)
            self.keys("Uložit jako", "sleep", "0.5", "key", "Return")
            told = "Zálohováno souborů: %d" % len(kept)
            desktop.wait_for(lambda: told in self.output(), "the box " + repr(told))
            self.keys("Velotamix", "key", "Return")
            archives = [n for n in os.listdir(desktop.home) if n.startswith("velotam-zaloha-")]
            self.assertEqual(len(archives), 1, os.listdir(desktop.home))
            with zipfile.ZipFile(os.path.join(desktop.home, archives[0])) as archive:
                self.assertEqual({n: archive.read(n) for n in archive.namelist()},
                                 {n: read(os.path.join(user, n)) for n in kept})
            self.assertEqual(program_boxes(self.output()), [told])
            stop(self.program)

            # The placement file names the shipped signal sound.
            placement = read(os.path.join(desktop.config, "Velotamix.INI"))
            self.assertIn(b"\r\nsEditSettingsBeep_Text=%s/sound.wav\r\n" % shipped.encode(),
                          placement)

            # A later start keeps what the user changed.
            mine = "http://127.0.0.1:9/\r\nMoje stanice\r\n\r\n".encode("cp1250")
            with open(os.path.join(user, "radiostations.txt"), "wb") as f:
                f.write(mine)
            self.program = desktop.start_program(tree.path("bin", "velotamix"), extra_env=env)
            desktop.wait_for_window()
            stop(self.program)
            self.assertEqual(read(os.path.join(user, "radiostations.txt")), mine)

        self.assertEqual(fingerprint(tree.prefix), before)


def screenshot_around(desktop, window, path, margin=40):
    """Saves the screen around WINDOW, which may be too small to make out alone."""
    info = dict(line.strip().partition(": ")[::2]
                for line in desktop.x(["xwininfo", "-id", str(window)]).splitlines())
    x = max(0, int(info["Absolute upper-left X"]) - margin)
    y = max(0, int(info["Absolute upper-left Y"]) - margin)
    size = "%dx%d" % (int(info["Width"]) + 2 * margin, int(info["Height"]) + 2 * margin)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run(["import", "-window", "root", "-crop", "%s+%d+%d" % (size, x, y), "+repage",
                    path], env=desktop.env(), check=True, capture_output=True)


def program_boxes(output):
    return [line.partition('"Velotamix": ')[2].strip() for line in output.splitlines()
            if line.startswith("velotamix-e2e: message box shown:")]


if __name__ == "__main__":
    unittest.main()
