"""The user's files as the real program finds them at start."""

import os
import unittest

from desktop import Desktop, stop

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
SCREENSHOTS = os.environ.get("VELOTAMIX_SCREENSHOTS", "/tmp")


def program_output(program):
    with open(program.log_path, encoding="utf-8", errors="replace") as f:
        return f.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class FilesTest(unittest.TestCase):
    def test_copies_left_by_interrupted_saves_are_removed_and_nothing_else(self):
        with Desktop() as desktop:
            binary = desktop.install_program(BINARY)
            data = os.path.dirname(binary)
            autostart = os.path.join(desktop.config, "autostart")
            leftovers = [os.path.join(data, "svatky.txt.velotamix-Ab12Cd"),
                         os.path.join(data, "events.arr.velotamix-000000"),
                         os.path.join(desktop.config, "Velotamix.INI.velotamix-x3Fq9Z"),
                         os.path.join(autostart, "Velotamix.desktop.velotamix-zzzzzz")]
            users_own = [os.path.join(data, "svatky.txt.backup"),
                         os.path.join(data, "svatky.txt.Ab12Cd"),
                         os.path.join(desktop.config, "Velotamix.INI.old")]
            for path in leftovers + users_own:
                write(path, b"copy\r\n")

            program = desktop.start_program(binary)
            desktop.wait_for_window()

            self.assertEqual([p for p in leftovers if os.path.exists(p)], [])
            self.assertEqual([p for p in users_own if not os.path.exists(p)], [])
            self.assertIsNone(program.poll())
            stop(program)

    def test_a_huge_holiday_list_is_read_in_part_with_a_word_and_kept(self):
        with Desktop() as desktop:
            binary = desktop.install_program(BINARY)
            huge = ("24.12 Štědrý den\r\n".encode("cp1250") + b"x" * 50_000_000 + b"\r\n")
            path = os.path.join(os.path.dirname(binary), "svatky.txt")
            write(path, huge)

            program = desktop.start_program(binary)
            window = desktop.wait_for_window()
            desktop.wait_for(lambda: 'Soubor "svatky.txt" je příliš velký' in
                             program_output(program), "the box about the oversized list")
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "startup-huge-holidays.png"))
            self.assertIsNone(program.poll())
            stop(program)
            with open(path, "rb") as f:
                self.assertTrue(f.read() == huge, "svatky.txt changed")


if __name__ == "__main__":
    unittest.main()
