#!/usr/bin/env python3
"""How late a reminder fires: from the start of its minute to its message box
and to its signal sound, on the real program under Xvfb.

Usage: bench/reminder_bench.py BUILD_DIR [--runs N]

Each run starts the program with libfaketime three seconds before 18:00 with a
message reminder at 18:00 that rings first. The minute begins three seconds
after the process is started (faketime's clock starts with the process; the
few milliseconds the start itself takes count against the program). The box
is seen in the line the box probe writes on the program's standard error,
looked for every 2 ms; the sound as the moment its playback stream appears on
the sound server (`pactl subscribe`, read as it comes). A recording of the
sink's monitor cannot time it: an idle null sink sends its monitor nothing,
so a recording begins with the sound itself.
"""

import argparse
import os
import statistics
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    probe = os.path.join(build, "tests", "e2e", "libvelotamix_e2e_boxes.so")
    os.environ.setdefault("VELOTAMIX_BOX_PROBE", probe)

    from desktop import Desktop, stop  # noqa: E402
    from test_reminders import events_file, slot  # noqa: E402

    box_delays, sound_delays = [], []
    with Desktop() as desktop:
        binary = desktop.install_program(os.path.join(build, "app", "velotamix"))
        events = events_file(slot(action=0, message="Porada", beep="-1"))
        for _ in range(args.runs):
            with open(os.path.join(os.path.dirname(binary), "events.arr"), "wb") as f:
                f.write(events)
            started = time.monotonic()
            program = desktop.start_program(
                binary, fake_time="2026-12-24 17:59:57")
            minute = started + 3.0
            time.sleep(max(0.0, minute - 0.6 - time.monotonic()))
            events_seen = []
            watcher = subprocess.Popen(["pactl", "subscribe"], env=desktop.env(),
                                       stdout=subprocess.PIPE, text=True)
            reader = threading.Thread(target=lambda: events_seen.extend(
                (time.monotonic(), line) for line in watcher.stdout), daemon=True)
            reader.start()
            box_at = None
            while time.monotonic() < minute + 5:
                with open(program.log_path, "rb") as log:
                    if b"message box shown" in log.read():
                        box_at = time.monotonic()
                        break
                time.sleep(0.002)
            time.sleep(0.3)
            watcher.terminate()
            reader.join(timeout=5)
            stop(program)
            if box_at is None:
                raise RuntimeError("no box within five seconds of the minute")
            box_delays.append((box_at - minute) * 1000)
            sound = [at for at, line in events_seen if "'new' on sink-input" in line]
            if sound:
                sound_delays.append((sound[0] - minute) * 1000)

    def describe(values):
        return "median %.0f ms (%.0f–%.0f ms), %d runs" % (
            statistics.median(values), min(values), max(values), len(values))

    print("minute start to message box:", describe(box_delays))
    print("minute start to signal sound:", describe(sound_delays))


if __name__ == "__main__":
    main()
