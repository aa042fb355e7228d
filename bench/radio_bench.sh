#!/usr/bin/env bash
# Radio bench: the program's engine beside mpv, on the same 128 kb/s MP3 mount of
# a local Icecast server, each playing for 30 s into a PulseAudio null sink.
# Measures CPU time (user + system), peak resident memory, and the time from
# the play request to the first audible sample on the sink's monitor. FFmpeg's
# own tool decoding the same stream without output is the floor.
#
# Usage: bench/radio_bench.sh [BUILD_DIR] [SECONDS] [RUNS]
# BUILD_DIR (default: build/, where the set-up commands build) must hold the
# radio_bench_player target (cmake --build BUILD_DIR --target radio_bench_player);
# mpv must be installed (apt-get install mpv).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
seconds=${2:-30}
runs=${3:-5}
player="$build/tests/radio/radio_bench_player"
[[ -x $player ]] || { echo "missing $player: build the radio_bench_player target" >&2; exit 1; }
command -v mpv >/dev/null || { echo "mpv is not installed" >&2; exit 1; }

tones="$build/tests/tones"
[[ -f $tones/tone440.mp3 ]] || { echo "missing $tones: build the radio_tones target" >&2; exit 1; }

exec python3 - "$here/../tests/radio/radio_servers.py" "$player" "$seconds" "$runs" "$tones" <<'PYTHON'
import json, os, resource, select, signal, subprocess, sys, time

servers_script, player, seconds, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
servers = subprocess.Popen([sys.executable, servers_script, "--pulse", "--icecast",
                            "--tones-dir", sys.argv[5]],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           text=True)
info = json.loads(servers.stdout.readline())
env = dict(os.environ, PULSE_SERVER=info["pulse_server"])
mount = f"http://127.0.0.1:{info['icecast_port']}{info['mounts']['440']}"
RATE = 44100
THRESHOLD = 1000  # the tone peaks near 4000; silence is 0

def run(command):
    """Starts the player, returns (cpu seconds, peak RSS MiB, seconds to first sound)."""
    parec = subprocess.Popen(["parec", "-d", info["sink"] + ".monitor", "--raw", "--format=s16le",
                              "--rate=44100", "--channels=1", "--latency-msec=10"],
                             stdout=subprocess.PIPE, env=env)
    # Let the recorder settle and drain what the monitor held before.
    settle = time.monotonic() + 1.5
    while time.monotonic() < settle:
        if select.select([parec.stdout], [], [], 0.05)[0]:
            os.read(parec.stdout.fileno(), 65536)
    requested = time.monotonic()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first_sound = None
    deadline = requested + seconds
    # The recorder asks the null sink for 10 ms blocks, which would make the
    # sink ask every player for data 100 times a second; it stops at the
    # first sound, or after 5 s for a player that makes none.
    listen_until = requested + 5
    while first_sound is None and time.monotonic() < listen_until:
        if select.select([parec.stdout], [], [], 0.01)[0]:
            chunk = os.read(parec.stdout.fileno(), 65536)
            arrived = time.monotonic()
            samples = memoryview(chunk)[: len(chunk) // 2 * 2].cast("h")
            for index, sample in enumerate(samples):
                if abs(sample) > THRESHOLD:
                    # The chunk's later samples were rendered after this one.
                    first_sound = arrived - (len(samples) - index) / RATE - requested
                    break
    parec.terminate()
    parec.wait()
    usage = None
    while usage is None and time.monotonic() < deadline:
        pid, _, finished = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            usage = finished
        else:
            time.sleep(0.2)
    if usage is None:
        proc.send_signal(signal.SIGTERM)
        _, _, usage = os.wait4(proc.pid, 0)
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024, first_sound

players = {
    "velotamix engine": [player, mount, str(seconds + 5)],
    "mpv --no-video": ["mpv", "--no-video", "--no-config", "--really-quiet", "--ao=pulse", mount],
    # The floor: the same stream fetched and decoded by FFmpeg's own tool,
    # with no sound output; it makes no sound, so it has no first-sound time.
    "ffmpeg decode only": ["ffmpeg", "-nostdin", "-v", "error", "-i", mount, "-t", str(seconds),
                           "-f", "null", "-"],
}
results = {name: [] for name in players}
try:
    for _ in range(runs):
        for name, command in players.items():
            results[name].append(run(command))
finally:
    servers.stdin.close()
    servers.wait()

print(f"mount {info['mounts']['440']}, 128 kb/s MP3, {seconds} s per run, {runs} runs; median (min-max)")
print(f"{'player':18} {'CPU s':>18} {'peak RSS MiB':>20} {'first sound s':>20}")
def cell(values):
    values = sorted(v for v in values if v is not None)
    if not values:
        return "n/a"
    return f"{values[len(values) // 2]:.2f} ({values[0]:.2f}-{values[-1]:.2f})"
for name, rows in results.items():
    cpu, rss, first = zip(*rows)
    print(f"{name:18} {cell(cpu):>18} {cell(rss):>20} {cell(first):>20}")
def median(values):
    return sorted(values)[len(values) // 2]
engine = median([row[0] for row in results["velotamix engine"]])
for name in ("mpv --no-video", "ffmpeg decode only"):
    print(f"engine's CPU time = {engine / median([row[0] for row in results[name]]):.2f} x {name}")
PYTHON
