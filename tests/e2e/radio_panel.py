"""The radio of the real program as a test meets it: where its controls lie in
the window, stations on the desktop's own Icecast server, and the sound the
program plays into the desktop's PulseAudio null sink, recorded and told
apart by its tone."""

import os
import time

from sink import loudest, record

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


class Listening:
    """For a test case whose `desktop` runs the program with a sound server."""

    def record(self, seconds=1.0):
        return record(self.desktop, seconds)

    def heard(self):
        """440, 880 or None (silence) for what the sink plays now."""
        return loudest(self.record(), (440, 880))

    def wait_to_hear(self, expected, timeout=12.0):
        deadline = time.monotonic() + timeout
        last = "nothing yet"
        while time.monotonic() < deadline:
            last = self.heard()
            if last == expected:
                return
        self.fail("expected to hear %s, heard %s" % (expected, last))

    def sink_volume(self):
        return self.desktop.sink_volume()
