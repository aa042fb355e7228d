"""Listening to the desktop's null sink: what the program plays, recorded from
the sink's monitor and analysed by frequency."""

import array
import itertools
import math
import os
import subprocess
import time

RATE = 44100
_recordings = itertools.count()


def record(desktop, seconds=1.0):
    """The last SECONDS of what the sink plays from now on, as mono samples."""
    recorder = subprocess.Popen(
        ["parec", "--device=" + desktop.servers["sink"] + ".monitor", "--raw",
         "--format=s16le", "--rate=%d" % RATE, "--channels=1", "--latency-msec=50"],
        env=desktop.env(), stdout=subprocess.PIPE)
    time.sleep(seconds + 0.3)
    recorder.terminate()
    data = recorder.communicate()[0]
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 2 * 2])
    return samples[-int(RATE * seconds):]


class Recording:
    """Records the sink in the background until stop(); for sounds whose
    moment the test does not know in advance. Returns once the sound server
    has the recording stream: a busy machine can take a second or more to
    start the recorder, and a sound played before then would be missed."""

    def __init__(self, desktop):
        name = "velotamix-test-recording-%d-%d" % (os.getpid(), next(_recordings))
        self.recorder = subprocess.Popen(
            ["parec", "--device=" + desktop.servers["sink"] + ".monitor", "--raw",
             "--format=s16le", "--rate=%d" % RATE, "--channels=1", "--latency-msec=20",
             "--client-name=" + name],
            env=desktop.env(), stdout=subprocess.PIPE)
        desktop.wait_for(
            lambda: self.recorder.poll() is not None or ('"%s"' % name) in subprocess.run(
                ["pactl", "list", "source-outputs"], env=desktop.env(),
                capture_output=True, text=True).stdout,
            "the recorder's stream on the sound server")
        if self.recorder.poll() is not None:
            raise RuntimeError("parec ended at once with %s" % self.recorder.returncode)

    def stop(self):
        self.recorder.terminate()
        data = self.recorder.communicate()[0]
        samples = array.array("h")
        samples.frombytes(data[: len(data) // 2 * 2])
        return samples


def save_wav(samples, path):
    """Keeps a recording for a failed test's reader to listen to."""
    import wave
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(samples.tobytes())


def rms(samples):
    return math.sqrt(sum(x * x for x in samples) / max(1, len(samples)))


def tone_power(samples, frequency):
    """Goertzel: the signal's power at one frequency."""
    coefficient = 2 * math.cos(2 * math.pi * frequency / RATE)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + coefficient * s1 - s2, s1
    return s1 * s1 + s2 * s2 - coefficient * s1 * s2


def loudest(samples, frequencies):
    """Which of FREQUENCIES the samples carry most of, or None for silence (a
    null sink's silence is exact zeros; the knob's start level is quiet)."""
    if rms(samples) < 5:
        return None
    return max(frequencies, key=lambda frequency: tone_power(samples, frequency))


def bursts(samples, frequency, window=0.02):
    """The start times (seconds) of the stretches in which FREQUENCY sounds,
    judged in short windows against the loudest window: a stretch starts
    above a fifth of the loudest and ends only below a hundredth, so a dying
    sound's ripple is not taken for a new one. An idle null sink sends its
    monitor nothing, so a recording starts with the first sound."""
    size = int(RATE * window)
    powers = [tone_power(samples[i:i + size], frequency)
              for i in range(0, len(samples) - size, size)]
    if not powers or max(powers) == 0:
        return []
    start, end = max(powers) * 0.2, max(powers) * 0.01
    starts, sounding = [], False
    for index, power in enumerate(powers):
        if not sounding and power > start:
            starts.append(index * window)
            sounding = True
        elif sounding and power < end:
            sounding = False
    return starts
