"""The layer check itself: it must report each kind of wrong include."""

import os
import tempfile
import unittest

import check_layers


def tree(files):
    root = tempfile.mkdtemp(prefix="layers-")
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    return root


BASE = {
    "core/UserError.h": "#pragma once\n",
    "store/DnArray.h": '#include "core/UserError.h"\n',
    "calendar/TodayLine.h": '#include "store/DnArray.h"\n',
    "calendar/ui/HolidaysPanel.h": '#include "calendar/TodayLine.h"\n#include "core/ui/Box.h"\n',
    "core/ui/Box.h": '#include "core/UserError.h"\n',
    "app/TForm1.cpp": '#include "calendar/ui/HolidaysPanel.h"\n#include "TForm1.moc"\n',
}


class CheckLayers(unittest.TestCase):
    def test_downward_includes_pass(self):
        self.assertEqual(check_layers.violations(tree(BASE)), [])

    def test_each_wrong_include_is_reported(self):
        cases = [
            ("upward", "store/Cell.cpp", '#include "calendar/TodayLine.h"\n', "higher layer"),
            ("sideways", "calendar/Day.cpp", '#include "radio/Presets.h"\n', "same or a higher"),
            ("logic to widgets", "calendar/Day.cpp", '#include "calendar/ui/HolidaysPanel.h"\n',
             "logic includes widgets"),
            ("logic to shared widgets", "store/Cell.cpp", '#include "core/ui/Box.h"\n',
             "logic includes widgets"),
            ("bare name", "store/Cell.cpp", '#include "DnArray.h"\n', "names no library"),
            ("relative path", "store/Cell.cpp", '#include "../app/TForm1.h"\n',
             "names no library"),
            ("unknown folder", "gadgets/Thing.cpp", "\n", "no known library"),
        ]
        for what, path, text, reason in cases:
            with self.subTest(what):
                found = check_layers.violations(tree({**BASE, path: text}))
                self.assertEqual(len(found), 1, found)
                self.assertIn(path, found[0])
                self.assertIn(reason, found[0])


if __name__ == "__main__":
    unittest.main()
