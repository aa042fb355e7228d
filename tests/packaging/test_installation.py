"""What `cmake --install` puts where, and what the desktop's own checkers
say about the launcher entry, the metainfo and the icons."""

import os
import shutil
import struct
import subprocess
import unittest
import xml.etree.ElementTree as ElementTree

from installed_tree import APP_ID, InstalledTree

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def run(argv):
    tool = shutil.which(argv[0])
    if tool is None:
        raise AssertionError("%s is not installed (tools/dev.sh test installs it)" % argv[0])
    return subprocess.run([tool] + argv[1:], capture_output=True, text=True, timeout=120)


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(path + " is no PNG picture")
    return struct.unpack(">II", header[16:24])


class InstallationTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tree = InstalledTree()

    @classmethod
    def tearDownClass(cls):
        cls.tree.remove()

    def test_files_go_to_the_usual_places(self):
        files = self.tree.files()
        expected = ["bin/velotamix",
                    "share/applications/%s.desktop" % APP_ID,
                    "share/metainfo/%s.metainfo.xml" % APP_ID,
                    "share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
                    "share/velotamix/jmeniny.txt",
                    "share/velotamix/radiostations.txt",
                    "share/velotamix/sound.wav",
                    "share/velotamix/Skins/TV-b.qss",
                    "share/velotamix/SkinPlus/dark/num-0.bmp",
                    "share/velotamix/help/index.html"]
        self.assertEqual([f for f in expected if f not in files], [])
        # The user's own files are made in the user's folder, never shipped.
        for users_own in ("svatky.txt", "events.arr", "settings.ini"):
            self.assertNotIn("share/velotamix/" + users_own, files)
        # Without the shipped files beside it, the executable takes the
        # installed layout.
        self.assertEqual([f for f in files if f.startswith("bin/")], ["bin/velotamix"])

    def test_launcher_entry_is_valid(self):
        entry = self.tree.path("share", "applications", APP_ID + ".desktop")
        result = run(["desktop-file-validate", entry])
        # Hints are advice; the one about two main categories is intended.
        complaints = [line for line in result.stdout.splitlines() + result.stderr.splitlines()
                      if ": hint: " not in line]
        self.assertEqual((result.returncode, complaints), (0, []))

    def test_metainfo_is_valid_and_matches_the_tree(self):
        metainfo = self.tree.path("share", "metainfo", APP_ID + ".metainfo.xml")
        for argv in (["appstreamcli", "validate", "--no-net", metainfo],
                     ["appstreamcli", "validate-tree", "--no-net", self.tree.prefix]):
            result = run(argv)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        component = ElementTree.parse(metainfo).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable"), APP_ID + ".desktop")
        languages = {p.get("{http://www.w3.org/XML/1998/namespace}lang")
                     for p in component.iter("p")}
        self.assertEqual(languages, {None, "cs"})

    def test_icons_at_every_size(self):
        hicolor = self.tree.path("share", "icons", "hicolor")
        for size in ICON_SIZES:
            with self.subTest(size=size):
                path = os.path.join(hicolor, "%dx%d" % (size, size), "apps", APP_ID + ".png")
                self.assertEqual(png_size(path), (size, size))
        # What the pictures show is tools/skingen's test_appicons' business.
        svg = ElementTree.parse(os.path.join(hicolor, "scalable", "apps", APP_ID + ".svg"))
        self.assertEqual(svg.getroot().tag, "{http://www.w3.org/2000/svg}svg")


if __name__ == "__main__":
    unittest.main()
