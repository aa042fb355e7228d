#!/usr/bin/env python3
"""Start-up time, resident memory and idle CPU of the real program under Xvfb.

Usage: bench/window_bench.py BUILD_DIR [--runs N] [--idle SECONDS] [--silent-sound-server]

With --silent-sound-server the program's sound server is a socket that takes
the connection and never answers, and only the start is timed.
"""

import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from desktop import CAPTION, Desktop, SilentSoundServer, stop  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime


def rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def time_to_window(desktop, binary, extra_env=None):
    start = time.monotonic()
    program = desktop.start_program(binary, extra_env=extra_env)
    # xdotool's own --sync waits in half-second steps; asking in a tight loop
    # measures to a few milliseconds (one xdotool run).
    argv = ["xdotool", "search", "--onlyvisible", "--name", "^" + CAPTION + "$"]
    while not subprocess.run(argv, env=desktop.env(), capture_output=True).stdout.strip():
        if time.monotonic() - start > 30:
            raise RuntimeError("the window did not appear")
    elapsed = time.monotonic() - start
    return program, elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--idle", type=float, default=60.0)
    parser.add_argument("--silent-sound-server", action="store_true")
    args = parser.parse_args()
    binary = os.path.join(args.build, "app", "velotamix")
    if args.silent_sound_server:
        time_starts_with_silent_server(binary, args.runs)
        return

    with Desktop() as desktop:
        startups = []
        for _ in range(args.runs):
            program, elapsed = time_to_window(desktop, binary)
            startups.append(elapsed * 1000)
            stop(program)
        program, _ = time_to_window(desktop, binary)
        time.sleep(2)
        rss = rss_mib(program.pid)
        cpu_before = cpu_seconds(program.pid)
        time.sleep(args.idle)
        cpu_used = cpu_seconds(program.pid) - cpu_before
        stop(program)

    print("start to window mapped: median %.0f ms, min %.0f ms, max %.0f ms over %d runs"
          % (statistics.median(startups), min(startups), max(startups), len(startups)))
    print("resident memory after start-up: %.1f MiB" % rss)
    print("CPU over %.0f s idle: %.2f s = %.3f %% of one core"
          % (args.idle, cpu_used, 100 * cpu_used / args.idle))


def time_starts_with_silent_server(binary, runs):
    with Desktop() as desktop, SilentSoundServer(desktop.home) as silent:
        startups = []
        for _ in range(runs):
            program, elapsed = time_to_window(desktop, binary,
                                              {"PULSE_SERVER": "unix:" + silent.path})
            startups.append(elapsed * 1000)
            stop(program)
    print("start to window mapped, silent sound server: median %.0f ms, min %.0f ms, "
          "max %.0f ms over %d runs"
          % (statistics.median(startups), min(startups), max(startups), len(startups)))


if __name__ == "__main__":
    main()
