#!/usr/bin/env python3
"""Start-up time and proportional memory of the real program against a bare
Qt 6 window of the same size (the floor), interleaved in one run under Xvfb.

Usage: bench/startup_bench.py BUILD_DIR [--runs N]

Each round starts the program, then the bare window (bench/bare_window.cpp,
built as BUILD_DIR/tests/app/bare_window), on the same Xvfb display with
openbox and a PulseAudio server, as the end-to-end tests do. For each start:
the time from starting the process to its window being mapped (xdotool asked
in a tight loop), and two seconds later its proportional set size (Pss from
/proc/PID/smaps_rollup), which shares the pages of common libraries fairly
between the processes that use them. The radio is never played. Reports the
medians and the program's ratio to the floor.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from desktop import CAPTION, Desktop, stop  # noqa: E402

BARE_CAPTION = "Velotamix bare window"


def pss_mib(pid):
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            if line.startswith("Pss:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def start_and_measure(desktop, binary, caption):
    argv = ["xdotool", "search", "--onlyvisible", "--name", "^" + caption + "$"]
    started = time.monotonic()
    program = desktop.start_program(binary)
    while not subprocess.run(argv, env=desktop.env(), capture_output=True).stdout.strip():
        if time.monotonic() - started > 30:
            raise RuntimeError(caption + ": no window within 30 s")
    mapped = (time.monotonic() - started) * 1000
    time.sleep(2)
    memory = pss_mib(program.pid)
    stop(program)
    return mapped, memory


def describe(values, unit):
    return "median %.1f %s (%.1f–%.1f)" % (statistics.median(values), unit, min(values),
                                           max(values))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=8)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    program = os.path.join(build, "app", "velotamix")
    bare = os.path.join(build, "tests", "app", "bare_window")

    figures = {"program": ([], []), "bare": ([], [])}
    with Desktop() as desktop:
        installed = desktop.install_program(program)
        for _ in range(args.runs):
            for name, binary, caption in (("program", installed, CAPTION),
                                          ("bare", bare, BARE_CAPTION)):
                mapped, memory = start_and_measure(desktop, binary, caption)
                figures[name][0].append(mapped)
                figures[name][1].append(memory)

    for name in ("program", "bare"):
        starts, memories = figures[name]
        print("%-8s start to window mapped: %s; Pss after 2 s: %s"
              % (name, describe(starts, "ms"), describe(memories, "MiB")))
    ratio_start = statistics.median(figures["program"][0]) / statistics.median(figures["bare"][0])
    ratio_memory = statistics.median(figures["program"][1]) / statistics.median(figures["bare"][1])
    print("program / bare window: start %.2f ×, Pss %.2f ×" % (ratio_start, ratio_memory))


if __name__ == "__main__":
    main()
