"""Reminders firing in the real program, its clock set by faketime a few
seconds before their minute.

What each action does is seen where it lands: the station and the sounds on
the sound server's null sink, the address in the log of a stand-in for
xdg-open, the program by the mark it leaves, the power-off and the desktop
notifications in the logs of mock services (python3-dbusmock) on the
desktop's own buses, the message in the box the program shows, and the
switched-off one-time slots in events.arr.
"""

import os
import stat
import subprocess
import time
import unittest

from desktop import Desktop, stop
from sink import Recording, bursts, loudest, record, save_wav

BINARY = os.environ.get("VELOTAMIX_BINARY", "")
SCREENSHOTS = os.environ.get("VELOTAMIX_SCREENSHOTS", "/tmp")

# The program starts ten seconds before the reminders' minute: time enough
# for its window to come up before then.
START = "2026-12-24 17:59:50"
SECONDS_TO_MINUTE = 10.0
TODAY = "24.12.2026"
CHIME = 1318.5  # the first note of the shipped sound.wav

SEP = b"\x1e"


def slot(on=True, date=TODAY, time_="18:00", action=0, message="", station="0", url="",
         program="", audio="", beep="0", every_day="0"):
    cells = ["", "-1" if on else "0", date, time_, str(action), message, station, url, program,
             audio, beep, every_day]
    return b"".join(cell.encode("cp1250") + SEP for cell in cells)


def events_file(*slots):
    """events.arr with the given slots first and the rest at their reset values."""
    lines = list(slots) + [slot(on=False, date="01.01.2010", time_="00:00")] * (8 - len(slots))
    return b"TMWDA" + b"00012" + b"00009" + SEP + SEP * 12 + b"".join(lines)


def on_boxes(events):
    """The on-box cell of each of the eight slots, read back from the file."""
    body = events[16 + 12:]
    cells = body.split(SEP)
    return [cells[12 * n + 1].decode() for n in range(8)]


def executable(path, text):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


class RemindersTest(unittest.TestCase):
    def start(self, desktop, events, extra_env=None):
        """Installs the program with EVENTS and starts it at START; returns the
        process and the moment (monotonic) its clock reaches 18:00."""
        folder = os.path.dirname(self.binary)
        with open(os.path.join(folder, "events.arr"), "wb") as f:
            f.write(events)
        began = time.monotonic()
        program = desktop.start_program(self.binary, fake_time=START,
                                        extra_env=extra_env)
        window = desktop.wait_for_window()
        self.assertLess(time.monotonic(), began + SECONDS_TO_MINUTE - 2,
                        "the window came up too late to see the reminders' minute come")
        return program, window, began + SECONDS_TO_MINUTE

    def events(self):
        return read(os.path.join(os.path.dirname(self.binary), "events.arr"))

    def test_radio_address_program_and_shutdown_out_of_sight(self):
        with Desktop(tray=True, icecast=True, buses=True) as desktop:
            self.binary = desktop.install_program(BINARY)
            folder = os.path.dirname(self.binary)
            base = "http://127.0.0.1:%d" % desktop.servers["icecast_port"]
            with open(os.path.join(folder, "radiostations.txt"), "wb") as f:
                f.write(("%s%s\r\nTón A\r\nzkušební stanice\r\n"
                         % (base, desktop.servers["mounts"]["440"])).encode("cp1250"))
            logind = desktop.start_mock("logind", "system", "org.freedesktop.login1")
            notifications = desktop.start_mock("notification_daemon", "session",
                                               "org.freedesktop.Notifications")
            # The desktop's opener, as the program finds it on the PATH.
            tools = os.path.join(desktop.home, "tools")
            os.makedirs(tools)
            opened = os.path.join(desktop.home, "opened")
            executable(os.path.join(tools, "xdg-open"),
                       '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % opened)
            mark = os.path.join(desktop.home, "program-ran")
            program_path = os.path.join(desktop.home, "připomínka.sh")
            # It notes where it runs and whether it inherited the setting the
            # program makes for its own connection to the X server.
            executable(program_path, '#!/bin/sh\necho "$PWD ${QT_XCB_NO_MITSHM-unset}" > "%s"\n'
                       % mark)

            events = events_file(
                slot(action=1, station="0"),
                slot(action=2, url="seznam.cz"),
                slot(action=3, program=program_path),
                slot(action=5))
            program, window, minute = self.start(
                desktop, events, {"PATH": tools + ":" + os.environ["PATH"]})
            # Out of sight in the notification area.
            desktop.x(["xdotool", "windowminimize", str(window)], check=True)
            desktop.wait_for(lambda: not desktop.windows(), "the window to go into the tray")
            self.assertIsNone(loudest(record(desktop), (440,)), "sound before the minute")

            desktop.wait_for(lambda: read(logind).count(b"PowerOff") == 1,
                             "the power-off request", timeout=SECONDS_TO_MINUTE + 10)
            self.assertIn(b"PowerOff True", read(logind))
            self.assertGreater(time.monotonic(), minute - 1.5, "fired before its minute")
            self.assertEqual(read(opened), b"http://seznam.cz\n")
            # Started detached, the program may still be on its way.
            desktop.wait_for(lambda: read(mark).endswith(b"\n"), "the started program's mark")
            self.assertEqual(read(mark).decode().strip(), desktop.home + " unset")
            desktop.wait_for(lambda: loudest(record(desktop), (440, 880)) == 440,
                             "the station on the sound server")

            calls = read(notifications).decode()
            announced = [line for line in calls.splitlines() if " Notify " in line]
            self.assertEqual(len(announced), 4, calls)
            self.assertIn("Připomínka v 18:00", announced[0])
            self.assertIn("Spustí rádio", announced[0])
            self.assertIn("Otevře URL: seznam.cz", announced[1])
            self.assertIn("Spustí program: " + program_path, announced[2])
            self.assertIn("Vypne počítač", announced[3])

            desktop.wait_for(lambda: on_boxes(self.events()) == ["0"] * 8,
                             "the fired one-time slots switched off in events.arr")
            self.assertIsNone(program.poll())
            stop(program)

    def test_audio_files_and_a_message_with_its_signal_sound(self):
        with Desktop() as desktop:
            self.binary = desktop.install_program(BINARY)
            sounds = os.path.join(desktop.home, "zvuky")
            os.makedirs(sounds)
            wav, mp3 = os.path.join(sounds, "tón.wav"), os.path.join(sounds, "tón.mp3")
            for path, frequency in ((wav, 660), (mp3, 550)):
                subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                "sine=frequency=%d:sample_rate=44100:duration=4" % frequency,
                                path], check=True)

            for path, frequency in ((wav, 660), (mp3, 550)):
                program, window, minute = self.start(
                    desktop, events_file(slot(action=4, audio=path)))
                desktop.wait_for(lambda: loudest(record(desktop, 0.5), (550, 660)) == frequency,
                                 "the audio file " + os.path.basename(path),
                                 timeout=SECONDS_TO_MINUTE + 10)
                self.assertGreater(time.monotonic(), minute - 1.5, "played before its minute")
                self.assertEqual(on_boxes(self.events()), ["0"] * 8)
                stop(program)

            # A message with its signal sound: two rings, then the box.
            program, window, minute = self.start(
                desktop, events_file(slot(action=0, message="Rozbalit dárky", beep="-1")))
            time.sleep(max(0.0, minute - 1.0 - time.monotonic()))
            recording = Recording(desktop)
            desktop.wait_for(lambda: b'"Information": Rozbalit d\xc3\xa1rky' in read(
                program.log_path), "the message box", timeout=10)
            box = desktop.wait_for(lambda: desktop.x(
                ["xdotool", "search", "--onlyvisible", "--name", "^Information$"]).split(),
                "the box's window")[0]
            desktop.screenshot(int(box), os.path.join(SCREENSHOTS, "reminder-message.png"))
            time.sleep(2.5)  # both rings, 0.9 s each, one after the other
            heard = recording.stop()
            rings = bursts(heard, CHIME)
            if len(rings) != 2:
                kept = os.path.join(SCREENSHOTS, "reminder-rings.wav")
                save_wav(heard, kept)
                self.fail("rings heard at %s s; the recording is %s" % (rings, kept))
            self.assertGreater(rings[1] - rings[0], 0.8, "the second ring cut the first short")
            # The slot is saved switched off once the box is closed.
            self.assertEqual(on_boxes(self.events())[0], "-1")
            desktop.x(["xdotool", "windowactivate", "--sync", box, "key", "Return"], check=True)
            desktop.wait_for(lambda: on_boxes(self.events())[0] == "0",
                             "the slot switched off after the box")
            self.assertIsNone(program.poll())
            stop(program)

    def test_panel_and_editor_look(self):
        """The reminders panel and the editor for each action, saved as
        screenshots; the editor opens on the user's pick and shows the
        action's name."""
        with Desktop() as desktop:
            self.binary = desktop.install_program(BINARY)
            events = events_file(
                slot(action=0, message="Porada", time_="09:30"),
                slot(on=False, action=1, every_day="-1", time_="07:00"),
                slot(action=2, url="www.seznam.cz", date="31.12.2026", time_="23:59"))
            with open(os.path.join(os.path.dirname(self.binary), "events.arr"), "wb") as f:
                f.write(events)
            program = desktop.start_program(self.binary)
            window = desktop.wait_for_window()
            time.sleep(0.5)
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "main-nearest-reminder.png"))
            desktop.click(window, 4 + 32 + 16, 22 + 4 + 16)  # the top bar's "Připomenutí"
            time.sleep(0.5)
            desktop.screenshot(window, os.path.join(SCREENSHOTS, "reminders-panel.png"))
            names = ["message", "radio", "url", "program", "audio", "shutdown"]
            for action, name in enumerate(names):
                # Row 8's selector, picked from its list by the keyboard.
                desktop.click(window, 4 + 178 + 70, 22 + 180 + 10)
                time.sleep(0.4)
                desktop.x(["xdotool", "key", "Home"] + ["Down"] * action + ["Return"], check=True)
                time.sleep(0.4)
                desktop.screenshot(window, os.path.join(SCREENSHOTS,
                                                        "reminder-editor-%s.png" % name))
                desktop.click(window, 4 + 176 + 32, 22 + 160 + 12)  # "Zrušit"
                time.sleep(0.3)
            # Zrušit stores nothing, but the row keeps the action picked last,
            # which the next save of the table writes.
            self.assertEqual(self.events(), events)
            self.assertIsNone(program.poll())
            stop(program)


if __name__ == "__main__":
    unittest.main()
