"""The radio of the real program as a test meets it: where its controls lie in
the window, stations on the desktop's own Icecast server, and the sound the
program plays into the desktop's PulseAudio null sink, recorded and told
apart by its tone."""

import array
import math
import os
import re
import subprocess
import time

RATE = 44100

# Client-area points: the panels' corner lies at (4, 22).
PLAY = (4 + 244 + 22, 22 + 120 + 12)
BACK = (4 + 204 + 20, 22 + 120 + 12)
FORWARD = (4 + 288 + 20, 22 + 120 + 12)
MUTE = (4 + 312 + 10, 22 + 88 + 10)
# The knob: its square, and a point inside its circle straight above its centre.
KNOB_AREA = (4 + 209, 22 + 4, 108, 108)
KNOB_TOP = (4 + 209 + 54, 22 + 4 + 24)


def preset(k):
    return (4 + 4 + 24 * (k - 1) + 12, 22 + 148 + 4 + 10)


def write_tone_stations(desktop, binary):
    """The program's station list: the 440 Hz tone, then the 880 Hz one."""
    base = "http://127.0.0.1:%d" % desktop.servers["icecast_port"]
    mounts = desktop.servers["mounts"]
    with open(os.path.join(os.path.dirname(binary), "radiostations.txt"), "wb") as f:
        for frequency, name in (("440", "Tón A"), ("880", "Tón A o oktávu výš")):
            f.write(("%s%s\r\n%s\r\nzkušební stanice\r\n"
                     % (base, mounts[frequency], name)).encode("cp1250"))


def tone_power(samples, frequency):
    """Goertzel: the signal's power at one frequency."""
    coefficient = 2 * math.cos(2 * math.pi * frequency / RATE)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + coefficient * s1 - s2, s1
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2


class Listening:
    """For a test case whose `desktop` runs the program with a sound server."""

    def record(self, seconds=1.0):
        recorder = subprocess.Popen(
            ["parec", "--device=" + self.desktop.servers["sink"] + ".monitor", "--raw",
             "--format=s16le", "--rate=%d" % RATE, "--channels=1", "--latency-msec=50"],
            env=self.desktop.env(), stdout=subprocess.PIPE)
        time.sleep(seconds + 0.3)
        recorder.terminate()
        data = recorder.communicate()[0]
        samples = array.array("h")
        samples.frombytes(data[: len(data) // 2 * 2])
        return samples[-int(RATE * seconds):]

    def heard(self):
        """440, 880 or None (silence) for what the sink plays now."""
        samples = self.record()
        rms = math.sqrt(sum(x * x for x in samples) / max(1, len(samples)))
        # The knob starts at 30: a quarter on the sink's cubic scale, about
        # -36 dB, so the tone is quiet; a null sink's silence is exact zeros.
        if rms < 5:
            return None
        return 440 if tone_power(samples, 440) > tone_power(samples, 880) else 880

    def wait_to_hear(self, expected, timeout=12.0):
        deadline = time.monotonic() + timeout
        last = "nothing yet"
        while time.monotonic() < deadline:
            last = self.heard()
            if last == expected:
                return
        self.fail("expected to hear %s, heard %s" % (expected, last))

    def sink_volume(self):
        """The sink's volume in percent, or None while no server answers."""
        text = self.desktop.x(["pactl", "get-sink-volume", self.desktop.servers["sink"]])
        match = re.search(r"(\d+)%", text)
        return int(match.group(1)) if match else None
