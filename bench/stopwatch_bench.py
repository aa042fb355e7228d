#!/usr/bin/env python3
"""CPU of the real program while its stopwatch runs, against the idle window
in the same run, under Xvfb.

Usage: bench/stopwatch_bench.py BUILD_DIR [--seconds S]

One program, three stretches of S seconds each (default 60): the idle window
on its main panel; the stopwatch running on its panel, the hundredths drawn
100 times a second; the stopwatch still running with the window hidden in
the notification area. Then, on the same display, the floor: a bare Qt window
that only redraws one digit-sized box 100 times a second
(bench/bare_window.cpp with --ticking, built as BUILD_DIR/tests/app/bare_window).
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from desktop import Desktop, stop  # noqa: E402
from window_bench import cpu_seconds  # noqa: E402

TIMERS_BUTTON = (4 + 4 + 64 + 16, 22 + 4 + 16)
START = (4 + 100 + 32, 22 + 160 + 12)


def cpu_over(pid, seconds):
    before = cpu_seconds(pid)
    time.sleep(seconds)
    return cpu_seconds(pid) - before


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--seconds", type=float, default=60.0)
    args = parser.parse_args()
    binary = os.path.join(args.build, "app", "velotamix")

    with Desktop(tray=True) as desktop:
        program = desktop.start_program(binary)
        window = desktop.wait_for_window()
        time.sleep(2)
        idle = cpu_over(program.pid, args.seconds)
        desktop.click(window, *TIMERS_BUTTON)
        time.sleep(0.3)
        desktop.click(window, *START)
        time.sleep(1)
        running = cpu_over(program.pid, args.seconds)
        desktop.x(["xdotool", "windowminimize", str(window)], check=True)
        desktop.wait_for(lambda: not desktop.windows(), "the window to go into the tray")
        time.sleep(1)
        hidden = cpu_over(program.pid, args.seconds)
        stop(program)
        # Qt's default, and the frames without shared memory as the program sends them.
        floors = []
        for extra in ({}, {"QT_XCB_NO_MITSHM": "1"}):
            bare = desktop.start_program(os.path.join(args.build, "tests", "app", "bare_window"),
                                         args=["--ticking"], extra_env=extra)
            desktop.wait_for(lambda: desktop.x(["xdotool", "search", "--onlyvisible", "--name",
                                                "^Velotamix bare window$"]).split(),
                             "the bare window")
            time.sleep(2)
            floors.append(cpu_over(bare.pid, args.seconds))
            stop(bare)

    def line(what, used):
        ratio = used / idle if idle > 0 else float("inf")
        print("%-40s %.2f s = %.3f %% of one core, %.1f × idle"
              % (what, used, 100 * used / args.seconds, ratio))

    print("CPU over %.0f s each:" % args.seconds)
    print("%-40s %.2f s = %.3f %% of one core" % ("idle window", idle, 100 * idle / args.seconds))
    line("stopwatch running, panel shown", running)
    line("stopwatch running, window in the tray", hidden)
    for what, floor in zip(("bare Qt window, one box at 100 Hz",
                            "the same without shared memory"), floors):
        print("%-40s %.2f s = %.3f %% of one core; the stopwatch is %.2f × this"
              % (what, floor, 100 * floor / args.seconds,
                 running / floor if floor > 0 else float("inf")))


if __name__ == "__main__":
    main()
