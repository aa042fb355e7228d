#!/usr/bin/env python3
"""Real servers for the radio tests, started and stopped by the tests themselves.

Starts, each on its own free loopback port, socket and sink name so that several
runs can share one machine:
  * a PulseAudio server with a null sink (its monitor is what the tests record),
  * Icecast2 fed by two ezstream sources playing the 440 Hz and 880 Hz MP3 tones
    that the build makes (tone440.mp3 and tone880.mp3 in --tones-dir); with
    --rates also one source per rate and channel layout (rate48000-2.mp3 is
    /rate48000-2.mp3), Ogg Opus and Vorbis, and /change.mp3, a station that
    changes rate and layout mid-stream,
  * a small server of our own that sends what Icecast never does (Shoutcast
    "ICY 200 OK" replies, Windows-1250 and Latin-1 titles, garbage, stalls,
    FLAC, ...), over plain HTTP and, with a certificate of a test authority
    made for the run (its file is "test_ca"), over HTTPS; with --hls it also
    serves under /hls/ the live HLS playlist and segments that an ffmpeg
    process writes meanwhile (/hls/live.m3u8, and /hls/master.m3u8 above it).

Each server writes its output to its own log in the work folder. When everything
is up this prints one JSON line describing the servers (their logs included),
then runs until its standard input closes or it gets SIGTERM, and stops all it
started. A server that ends before then is reported at once, with its log, on
standard error and as a JSON line {"ended": ...} on standard output; the others
keep running, so the test can still look at them, and the exit status is 1.

Meanwhile it takes commands, one a line on standard input, and answers each
with a JSON line {"done": COMMAND, ...} or {"failed": COMMAND, "error": ...}:
  kill-pulse    kills PulseAudio (SIGKILL), as a crash would;
  start-pulse   starts it again on the same socket with the same sink, and
                answers with its new "pulse_pid";
  stop-source KEY   stops the ezstream source of an Icecast mount (KEY as in
                "mounts": "440"), so that Icecast drops its listeners and
                answers 404 for it;
  start-source KEY  starts that source again and answers once the mount plays.

Usage: radio_servers.py [--pulse] [--icecast [--rates]] [--fake [--hls]]
                        [--workdir DIR] [--tones-dir DIR]
"""

import argparse
import glob
import json
import os
import pwd
import queue
import random
import shutil
import signal
import socket
import socketserver
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

BYTES_PER_SECOND = 16000  # 128 kb/s
BURST = 65536


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def log(*args):
    print(*args, file=sys.stderr, flush=True)


def wait_until(predicate, seconds, what, children):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        children.check()
        if predicate():
            return
        time.sleep(0.1)
    raise RuntimeError("timed out waiting for " + what)


class Children:
    def __init__(self, workdir):
        self.workdir = workdir
        self.procs = []
        self.logs = {}

    def start(self, name, args, **kwargs):
        """Starts a server whose output, both streams, goes to NAME.log."""
        log("starting:", " ".join(args))
        path = os.path.join(self.workdir, name + ".log")
        # A server started again adds to its log.
        with open(path, "a") as output:
            proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=output,
                                    stderr=subprocess.STDOUT, **kwargs)
        proc.name = name
        self.procs.append(proc)
        self.logs[name] = path
        return proc

    def forget(self, proc):
        """A server the test ends on purpose is no longer watched."""
        self.procs.remove(proc)

    def ended(self):
        return [proc for proc in self.procs if proc.poll() is not None]

    def check(self):
        for proc in self.ended():
            raise RuntimeError(ended_early(proc, self.logs[proc.name]))

    def stop_all(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.terminate()
        for proc in reversed(self.procs):
            try:
                proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()


def ended_early(proc, log_path):
    return (f"{proc.name} ended early with code {proc.returncode}; its log {log_path}:\n"
            + tail(log_path))


def tail(path, size=8000):
    try:
        with open(path, errors="replace") as f:
            text = f.read()
    except OSError as error:
        return str(error)
    return text if len(text) <= size else "...\n" + text[-size:]


def find_tones(folder):
    """The build's tone files; a missing one means a missing build step."""
    tones = {frequency: os.path.join(folder or "", f"tone{frequency}.mp3")
             for frequency in (440, 880)}
    missing = [path for path in tones.values() if not os.path.isfile(path)]
    if not folder or missing:
        raise RuntimeError("the tones the build makes are missing (" +
                           (", ".join(missing) or "no --tones-dir given") +
                           "): build the radio_tones target")
    return tones


# ---------------------------------------------------------------- PulseAudio

class PulseServer:
    """PulseAudio with a null sink on a socket of its own. It can be killed and
    started again on the same socket with the same sink, as a desktop's sound
    server is when it crashes or is updated."""

    def __init__(self, children, workdir):
        self.children = children
        tag = f"vtx{os.getpid()}_{random.randrange(1 << 30)}"
        home = os.path.join(workdir, "pulse-home")
        runtime = os.path.join(workdir, "pulse-run")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        socket_path = os.path.join(runtime, "native")
        self.env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=home)
        self.env.pop("PULSE_SERVER", None)
        self.sink = "vtx_sink_" + tag
        program = ["pulseaudio"]
        # On a PipeWire desktop the set-up unpacks PulseAudio into the build folder
        # instead of installing it; its core library and modules stay there.
        private_root = os.environ.get("VELOTAMIX_PULSEAUDIO_ROOT")
        if private_root:
            modules = glob.glob(os.path.join(private_root, "usr/lib/pulse-*/modules"))
            program = [os.path.join(private_root, "usr/bin/pulseaudio"),
                       "--dl-search-path=" + modules[0]]
            self.env["LD_LIBRARY_PATH"] = os.path.join(private_root,
                                                       "usr/lib/x86_64-linux-gnu/pulseaudio")
        self.argv = program + ["--daemonize=no", "--exit-idle-time=-1", "-n",
                               "--use-pid-file=no", "--disallow-exit", "--log-target=stderr",
                               "--log-level=info", "--log-time=1",
                               f"--load=module-null-sink sink_name={self.sink} rate=44100",
                               "--load=module-native-protocol-unix auth-anonymous=1 "
                               f"socket={socket_path}"]
        self.server = "unix:" + socket_path
        self.proc = None

    def start(self):
        self.proc = self.children.start("pulseaudio", self.argv, env=self.env)
        client_env = dict(os.environ, PULSE_SERVER=self.server)

        def ready():
            return subprocess.run(["pactl", "info"], env=client_env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0
        wait_until(ready, 15, "PulseAudio", self.children)
        subprocess.run(["pactl", "set-default-sink", self.sink], env=client_env, check=True)
        return {"pulse_server": self.server, "sink": self.sink, "pulse_pid": self.proc.pid}

    def kill(self):
        if self.proc is None:
            raise RuntimeError("PulseAudio is not running")
        self.children.forget(self.proc)
        self.proc.kill()
        self.proc.wait()
        self.proc = None
        return {}


# ------------------------------------------------------- Icecast and ezstream

ICECAST_XML = """<icecast>
  <location>loopback</location>
  <admin>nobody@localhost</admin>
  <limits>
    <clients>50</clients><sources>{sources}</sources>
    <queue-size>524288</queue-size><client-timeout>30</client-timeout>
    <header-timeout>15</header-timeout><source-timeout>10</source-timeout>
    <burst-on-connect>1</burst-on-connect><burst-size>{burst}</burst-size>
  </limits>
  <authentication>
    <source-password>srcpw</source-password>
    <admin-user>admin</admin-user><admin-password>adminpw</admin-password>
  </authentication>
  <hostname>127.0.0.1</hostname>
  <listen-socket><port>{port}</port><bind-address>127.0.0.1</bind-address></listen-socket>
  <fileserve>1</fileserve>
  <paths>
    <basedir>/usr/share/icecast2</basedir>
    <logdir>{logdir}</logdir>
    <webroot>{webroot}</webroot>
    <adminroot>/usr/share/icecast2/admin</adminroot>
  </paths>
  <logging><errorlog>-</errorlog><accesslog>access.log</accesslog><loglevel>1</loglevel></logging>
  <security><chroot>0</chroot>{changeowner}</security>
</icecast>
"""

EZSTREAM_XML = """<ezstream>
  <servers><server>
    <hostname>127.0.0.1</hostname><port>{port}</port><password>srcpw</password>
  </server></servers>
  <streams><stream>
    <mountpoint>{mount}</mountpoint><format>{format}</format>
    <stream_name>{name}</stream_name><stream_bitrate>{bitrate}</stream_bitrate>
    <stream_public>No</stream_public>
  </stream></streams>
  <intakes><intake>
    <type>playlist</type><filename>{playlist}</filename><stream_once>No</stream_once>
  </intake></intakes>
  <metadata><format_str>@a@ - @t@</format_str></metadata>
</ezstream>
"""


def rated_sources(folder):
    """The mounts of the rate tones the build makes, each with its files in
    playing order: every rate and layout, Opus and Vorbis, and the station
    that changes its rate mid-stream."""
    sources = {}
    for path in sorted(glob.glob(os.path.join(folder, "rate*")) +
                       glob.glob(os.path.join(folder, "opus*")) +
                       glob.glob(os.path.join(folder, "vorbis*"))):
        sources["/" + os.path.basename(path)] = [path]
    halves = [os.path.join(folder, name) for name in ("change-a.mp3", "change-b.mp3")]
    missing = [path for path in halves if not os.path.isfile(path)]
    if len(sources) < 22 or missing:
        raise RuntimeError("the rate tones the build makes are missing from " + folder +
                           ": build the radio_tones target")
    sources["/change.mp3"] = halves
    return sources


def bitrate_of(path):
    """The file's bit rate in kb/s, which the mount announces as icy-br."""
    probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=bit_rate",
                            "-of", "default=nw=1:nk=1", path],
                           capture_output=True, text=True, check=True)
    return max(8, round(int(probe.stdout.strip()) / 1000))


class IcecastSources:
    """The ezstream source of each mount, which a test can stop and start again."""

    def __init__(self, children, port):
        self.children = children
        self.port = port
        self.sources = {}  # key: (mount, process name, command)
        self.procs = {}

    def add(self, key, mount, name, argv):
        self.sources[key] = (mount, name, argv)
        self.procs[key] = self.children.start(name, argv)

    def stop(self, key):
        proc = self.procs.pop(key, None)
        if proc is None:
            raise RuntimeError("no running source " + key)
        self.children.forget(proc)
        proc.terminate()
        proc.wait(timeout=5)
        return {}

    def start(self, key):
        if key in self.procs:
            raise RuntimeError("source " + key + " is running")
        mount, name, argv = self.sources[key]
        self.procs[key] = self.children.start(name, argv)
        wait_until(lambda: url_answers(f"http://127.0.0.1:{self.port}{mount}"), 20,
                   "mount " + mount, self.children)
        return {}


def start_icecast(children, workdir, tones, rated):
    """Icecast with the two tone mounts, and with the rated sources if given."""
    port = free_port()
    logdir = os.path.join(workdir, "icecast-log")
    webroot = os.path.join(workdir, "icecast-web")
    os.makedirs(logdir)
    os.makedirs(webroot)
    changeowner = ""
    if os.geteuid() == 0:
        # Icecast will not run as root; it hands itself to nobody, who must be
        # able to reach and write its folders.
        changeowner = "<changeowner><user>nobody</user><group>nogroup</group></changeowner>"
        nobody = pwd.getpwnam("nobody")
        os.chown(logdir, nobody.pw_uid, nobody.pw_gid)
        os.chmod(workdir, 0o755)
    # The tone mounts are known by their frequency ("440"), the others by their name.
    sources = {f"/tone{frequency}.mp3": ([path], f"Velotamix Test {frequency}", str(frequency))
               for frequency, path in tones.items()}
    for mount, files in rated.items():
        sources[mount] = (files, "Velotamix " + mount[1:], mount[1:])
    for frequency in tones:
        mount = f"/tone{frequency}.mp3"
        with open(os.path.join(webroot, f"tone{frequency}.pls"), "w") as f:
            f.write("[playlist]\nNumberOfEntries=1\n"
                    f"File1=http://127.0.0.1:{port}{mount}\nTitle1=Tone {frequency}\n"
                    "Length1=-1\nVersion=2\n")
        # Icecast makes .m3u and .xspf lists itself, but no .asx.
        with open(os.path.join(webroot, f"tone{frequency}.asx"), "w") as f:
            f.write(f'<ASX version="3.0">\n<Title>Tone {frequency}</Title>\n<Entry>\n'
                    f'<Ref href="http://127.0.0.1:{port}{mount}"/>\n</Entry>\n</ASX>\n')
    config = os.path.join(workdir, "icecast.xml")
    with open(config, "w") as f:
        f.write(ICECAST_XML.format(port=port, logdir=logdir, webroot=webroot, burst=BURST,
                                   changeowner=changeowner, sources=len(sources) + 2))
    os.chmod(config, 0o644)
    children.start("icecast", ["icecast2", "-c", config])
    wait_until(lambda: port_open(port), 15, "Icecast", children)

    mounts = {}
    feeds = IcecastSources(children, port)
    for index, (mount, (files, name, key)) in enumerate(sources.items()):
        playlist = os.path.join(workdir, f"source{index}.m3u")
        with open(playlist, "w") as f:
            f.write("".join(path + "\n" for path in files))
        ez_config = os.path.join(workdir, f"ezstream{index}.xml")
        with open(ez_config, "w") as f:
            f.write(EZSTREAM_XML.format(
                port=port, mount=mount, playlist=playlist, name=name,
                format="OGG" if mount.endswith((".ogg", ".opus")) else "MP3",
                bitrate=bitrate_of(files[0])))
        os.chmod(ez_config, 0o600)
        feeds.add(key, mount, f"ezstream{index}", ["ezstream", "-c", ez_config])
        mounts[key] = mount
    for mount in mounts.values():
        wait_until(lambda: url_answers(f"http://127.0.0.1:{port}{mount}"), 20, "mount " + mount,
                   children)
    # Let the sources run long enough to fill Icecast's burst queue, so that a
    # listener gets the usual burst on connect.
    time.sleep(BURST / BYTES_PER_SECOND + 0.5)
    return feeds, {"icecast_port": port, "mounts": mounts,
                   "icecast_access_log": os.path.join(logdir, "access.log")}


def port_open(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


def url_answers(url):
    try:
        with urllib.request.urlopen(url, timeout=2) as reply:
            reply.read(1)
            return True
    except Exception:
        return False


# ------------------------------------------------------------- our own server

def meta_block(title_bytes, pad_to=None):
    text = b"StreamTitle='" + title_bytes + b"';StreamUrl='';"
    length = pad_to if pad_to is not None else -(-len(text) // 16)
    text = text[:length * 16]
    return bytes([length]) + text.ljust(length * 16, b"\0")


class FakeStation:
    """One scripted reply of the fake server."""

    def __init__(self, status=b"HTTP/1.0 200 OK", headers=(), metaint=8192, title=None,
                 pad_to=None, audio=True, body=None, stop_after=None, stall_after=None,
                 raw=None, numbered=False, paced=True, rate=BYTES_PER_SECOND):
        self.status = status
        self.headers = list(headers)
        self.metaint = metaint
        self.title = title
        self.pad_to = pad_to
        self.audio = audio
        self.body = body
        self.stop_after = stop_after
        self.stall_after = stall_after
        self.raw = raw
        # Each metadata block's title ends in its own number: a title change every block.
        self.numbered = numbered
        # Sent at the stream's own pace (bytes a second) after a burst, or as
        # fast as it goes.
        self.paced = paced
        self.rate = rate


def read_tone(folder, name):
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        raise RuntimeError(path + " is missing: build the radio_tones target")
    with open(path, "rb") as f:
        return f.read()


def without_channel_layout(adts):
    """ADTS frames whose headers name no channel layout and whose blocks bring
    none either: a decoder opens the stream and cannot decode a single frame."""
    frames = bytearray(adts)
    at = 0
    while at + 7 <= len(frames):
        length = ((frames[at + 3] & 0x03) << 11) | (frames[at + 4] << 3) | (frames[at + 5] >> 5)
        frames[at + 2] &= 0xFE
        frames[at + 3] &= 0x3F
        at += length
    return bytes(frames)


def chained_ogg(workdir, codec, extension):
    """Two short links of 440 Hz, each with Czech comments of its own, one
    after the other: a chained Ogg stream as stations send it, a new link
    (and title) every three seconds as the server loops it."""
    links = b""
    for index, (artist, title) in enumerate((("Dvořák", "Largo"), ("Smetana", "Vltava"))):
        path = os.path.join(workdir, f"link{index}{extension}")
        subprocess.run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi",
                        "-i", "sine=frequency=440:sample_rate=48000:duration=3", "-ac", "2",
                        "-c:a", codec, "-b:a", "128k", "-metadata", f"artist={artist}",
                        "-metadata", f"title={title}", path], check=True)
        with open(path, "rb") as f:
            links += f.read()
    return links


def build_stations(tone_path, port, tls_port, workdir):
    mp3 = [("content-type", "audio/mpeg"), ("icy-br", "128")]
    with open(tone_path, "rb") as f:
        tone = f.read()
    folder = os.path.dirname(tone_path)
    aac = read_tone(folder, "aac48000-2.aac")
    he_aac = read_tone(folder, "he-aac24000-1.aac")
    # Lossless audio comes at several times an MP3's rate: the file's own.
    flac = read_tone(folder, "flac44100-2.flac")
    wma = read_tone(folder, "wma44100-2.wma")
    video = read_tone(folder, "video-only.ts")
    base = f"http://127.0.0.1:{port}"
    ogg = [("content-type", "application/ogg"), ("icy-br", "128")]
    return {
        # Titles in the stream's own comments; Ogg stations send no ICY metadata.
        "/chained.ogg": FakeStation(headers=ogg + [("icy-name", "Vorbis")], metaint=None,
                                    body=chained_ogg(workdir, "libvorbis", ".ogg")),
        "/chained.opus": FakeStation(headers=ogg + [("icy-name", "Opus")], metaint=None,
                                     body=chained_ogg(workdir, "libopus", ".opus")),
        # AAC at 48 kHz, as many stations send it.
        "/aac48000.aac": FakeStation(headers=[("content-type", "audio/aac"), ("icy-br", "128")],
                                     title=b"AAC", body=aac),
        # HE-AAC: its headers say 24 kHz, its decoded audio comes at 48 kHz.
        "/he-aac.aac": FakeStation(headers=[("content-type", "audio/aacp"), ("icy-br", "48")],
                                   title=b"HE-AAC", body=he_aac, rate=len(he_aac) // 20),
        "/icy.mp3": FakeStation(status=b"ICY 200 OK",
                                headers=mp3 + [("icy-name", "Fake ICY")],
                                title="Kůň; it's".encode("utf-8")),
        "/utf8.mp3": FakeStation(headers=mp3 + [("icy-name", "Český rozhlas".encode("utf-8")
                                                 .decode("latin-1"))],
                                 title="Příliš žluťoučký kůň".encode("utf-8")),
        # Czech that Latin-1 can carry on its own.
        "/latin1cz.mp3": FakeStation(headers=mp3 + [("icy-name", "Latin1cz")],
                                     title="Modrá je dobrá".encode("latin-1")),
        "/cp1250.mp3": FakeStation(headers=mp3 + [("icy-name", "Cp1250")],
                                   title="Příliš žluťoučký kůň".encode("cp1250")),
        "/latin1.mp3": FakeStation(headers=mp3 + [("icy-name", "Latin1")],
                                   title="Café Niño".encode("latin-1")),
        "/entities.mp3": FakeStation(headers=mp3 + [("icy-name", "Entities")],
                                     title="P&#345;íli&#353;".encode("latin-1")),
        "/maxmeta.mp3": FakeStation(headers=mp3 + [("icy-name", "Max")],
                                    title=b"Long " + b"x" * 5000, pad_to=255),
        "/metaint0.mp3": FakeStation(headers=mp3 + [("icy-name", "Zero")], metaint=0,
                                     title=b"never"),
        "/titles.mp3": FakeStation(headers=mp3 + [("icy-name", "Titles")], title=b"Title",
                                   numbered=True),
        "/noname.mp3": FakeStation(headers=mp3 + [("icy-name", "")], title=b"A;B"),
        "/disconnect.mp3": FakeStation(headers=mp3 + [("icy-name", "Cut")], title=b"Cut",
                                       stop_after=BURST + 48000),
        "/stall.mp3": FakeStation(headers=mp3 + [("icy-name", "Stall")], title=b"Stall",
                                  stall_after=20000),
        # Plays for a few seconds past its burst, then holds the line and sends nothing.
        "/stall-late.mp3": FakeStation(headers=mp3 + [("icy-name", "Stall late")],
                                       title=b"Stall late", stall_after=BURST + 48000),
        "/flac.flac": FakeStation(headers=[("content-type", "audio/flac")], metaint=0,
                                  body=flac, rate=len(flac) // 20),
        "/wma.wma": FakeStation(headers=[("content-type", "audio/x-ms-wma")], metaint=0,
                                body=wma, rate=len(wma) // 20),
        "/undecodable.aac": FakeStation(headers=[("content-type", "audio/aac")], metaint=0,
                                        body=without_channel_layout(aac),
                                        rate=len(aac) // 20),
        # Pictures without sound: nothing to play.
        "/video-only.ts": FakeStation(headers=[("content-type", "video/mp2t")], metaint=0,
                                      body=video, rate=len(video) // 20),
        # Its certificate names 127.0.0.1, not localhost.
        "/to-localhost-https": FakeStation(
            status=b"HTTP/1.0 302 Found",
            headers=[("location", f"https://localhost:{tls_port}/latin1.mp3")],
            audio=False, body=b""),
        "/encrypted.m3u8": FakeStation(
            headers=[("content-type", "application/vnd.apple.mpegurl")], audio=False,
            body=b"#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n"
                 b"#EXT-X-MEDIA-SEQUENCE:7\n#EXT-X-KEY:METHOD=AES-128,URI=\"key.bin\"\n"
                 b"#EXTINF:2.0,\nlive7.ts\n#EXTINF:2.0,\nlive8.ts\n"),
        "/no-segments.m3u8": FakeStation(
            headers=[("content-type", "application/vnd.apple.mpegurl")], audio=False,
            body=b"#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n"),
        "/to-https": FakeStation(status=b"HTTP/1.0 302 Found",
                                 headers=[("location", f"https://127.0.0.1:{tls_port}/latin1.mp3")],
                                 audio=False, body=b""),
        "/stall-headers": FakeStation(raw=b"HTTP/1.0 200 OK\r\ncontent-type: audio/mpeg\r\n"),
        "/garbage": FakeStation(raw=bytes(random.Random(4).randrange(256)
                                          for _ in range(3000))),
        "/garbage-audio.mp3": FakeStation(headers=mp3 + [("icy-name", "Noise")], metaint=0,
                                          body=bytes(random.Random(5).randrange(256)
                                                     for _ in range(200000)),
                                          stop_after=200000, paced=False),
        "/icy404": FakeStation(raw=b"ICY 404 Resource Not Found\r\n\r\n"),
        "/empty": FakeStation(raw=b""),
        "/self.pls": FakeStation(headers=[("content-type", "audio/x-scpls")], audio=False,
                                 body=f"[playlist]\nNumberOfEntries=1\nFile1={base}/self.pls\n"
                                 .encode()),
        "/self.m3u": FakeStation(headers=[("content-type", "audio/x-mpegurl")], audio=False,
                                 body=f"#EXTM3U\n{base}/self.m3u\n".encode()),
        "/fallback.m3u": FakeStation(headers=[("content-type", "application/octet-stream")],
                                     audio=False,
                                     body=f"#EXTM3U\nhttp://127.0.0.1:1/dead.mp3\n{base}/icy.mp3\n"
                                     .encode()),
        # Only the first ten entries of a playlist are tried: the eleventh plays, but is never reached.
        "/eleven.m3u": FakeStation(headers=[("content-type", "audio/x-mpegurl")], audio=False,
                                   body=("#EXTM3U\n" + "".join(
                                       f"http://127.0.0.1:1/dead{n}.mp3\n" for n in range(10))
                                       + f"{base}/icy.mp3\n").encode()),
        # Replies no listener should take, each followed by playable audio.
        "/many-headers": FakeStation(headers=mp3 + [(f"x-filler-{n}", "x") for n in range(150)]),
        "/huge-header": FakeStation(headers=mp3 + [("x-filler", "x" * 40000)]),
        "/bad-metaint": FakeStation(raw=b"HTTP/1.0 200 OK\r\ncontent-type: audio/mpeg\r\n"
                                    b"icy-metaint: many\r\n\r\n" + tone[:40000]),
        "/huge-metaint": FakeStation(raw=b"HTTP/1.0 200 OK\r\ncontent-type: audio/mpeg\r\n"
                                     b"icy-metaint: 99999999999999999999999\r\n\r\n"
                                     + tone[:40000]),
        "/redirect": FakeStation(status=b"HTTP/1.0 302 Found",
                                 headers=[("location", f"{base}/latin1.mp3")], audio=False,
                                 body=b""),
    }


HLS_TYPES = {".m3u8": "application/vnd.apple.mpegurl", ".ts": "video/mp2t"}


def make_fake_handler(stations, tone, record, hls_dir):
    class Handler(socketserver.BaseRequestHandler):
        def handle(self):
            self.request.settimeout(60)
            request = b""
            while b"\r\n\r\n" not in request and len(request) < 16384:
                chunk = self.request.recv(4096)
                if not chunk:
                    return
                request += chunk
            path = request.split(b" ")[1].decode(errors="replace") if b" " in request else "/"
            station = stations.get(path)
            record("request", path)
            try:
                if path.startswith("/hls/") and hls_dir:
                    self.send_file(os.path.join(hls_dir, os.path.basename(path)))
                    return
                if station is None:
                    self.request.sendall(b"HTTP/1.0 404 Not Found\r\n\r\n")
                    return
                if station.raw is not None:
                    self.request.sendall(station.raw)
                    if path.startswith("/stall"):
                        time.sleep(60)
                    return
                wants_meta = b"icy-metadata: 1" in request.lower()
                self.send_reply(station, wants_meta)
                record("done", path)
            except OSError as error:
                record("ended", path, error)

        def send_file(self, path):
            try:
                with open(path, "rb") as f:
                    data = f.read()
            except OSError:
                self.request.sendall(b"HTTP/1.0 404 Not Found\r\n\r\n")
                return
            kind = HLS_TYPES.get(os.path.splitext(path)[1], "application/octet-stream")
            self.request.sendall(f"HTTP/1.0 200 OK\r\ncontent-type: {kind}\r\n"
                                 f"content-length: {len(data)}\r\n\r\n".encode() + data)

        def send_reply(self, station, wants_meta):
            head = [station.status]
            for name, value in station.headers:
                head.append(f"{name}: {value}".encode("latin-1"))
            metaint = station.metaint if (wants_meta and station.audio) else None
            if metaint is not None:
                head.append(f"icy-metaint: {metaint}".encode())
            self.request.sendall(b"\r\n".join(head) + b"\r\n\r\n")
            if not station.audio:
                self.request.sendall(station.body)
                return
            source = station.body if station.body is not None else tone
            self.stream(station, source, metaint)

        def stream(self, station, source, metaint):
            sent = 0
            position = 0
            since_meta = 0
            blocks = 0
            started = time.monotonic()
            while station.stop_after is None or sent < station.stop_after:
                if station.stall_after is not None and sent >= station.stall_after:
                    time.sleep(60)
                    return
                chunk = source[position:position + 4096]
                if not chunk:
                    position = 0
                    continue
                out = b""
                piece = chunk
                while metaint and piece:
                    room = metaint - since_meta
                    out += piece[:room]
                    since_meta += len(piece[:room])
                    piece = piece[room:]
                    if since_meta == metaint:
                        blocks += 1
                        title = station.title
                        if station.numbered:
                            title += b" %d" % blocks
                        out += meta_block(title, station.pad_to)
                        since_meta = 0
                out += piece
                self.request.sendall(out)
                position += len(chunk)
                sent += len(chunk)
                # A burst first, then the stream's own pace.
                ahead = (sent - BURST) / station.rate - (time.monotonic() - started)
                if station.paced and ahead > 0:
                    time.sleep(ahead)

    return Handler


class ThreadingServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def make_test_authority(workdir):
    """A certificate authority for this run and a server certificate it signed
    for 127.0.0.1 (and no host name). Returns the authority's certificate
    file, for the client to trust, and an SSL context for the server."""
    folder = os.path.join(workdir, "tls")
    os.makedirs(folder)

    def openssl(*args):
        subprocess.run(["openssl", *args], cwd=folder, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.PIPE)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
            "/CN=Velotamix Test CA", "-keyout", "ca.key", "-out", "ca.pem")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
            "-keyout", "server.key", "-out", "server.csr")
    with open(os.path.join(folder, "san.cnf"), "w") as f:
        f.write("subjectAltName=IP:127.0.0.1\n")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-days", "2", "-extfile", "san.cnf", "-out", "server.pem")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, "server.pem"),
                            os.path.join(folder, "server.key"))
    return os.path.join(folder, "ca.pem"), context


class TlsServer(ThreadingServer):
    """The same stations over HTTPS. The handshake runs on the request's own
    thread, so that a client that never completes it holds up no other."""

    def __init__(self, address, context):
        super().__init__(address, None)
        self.context = context

    def finish_request(self, request, client_address):
        try:
            request.settimeout(30)
            wrapped = self.context.wrap_socket(request, server_side=True)
        except (OSError, ssl.SSLError):
            return
        try:
            super().finish_request(wrapped, client_address)
        finally:
            try:
                wrapped.close()
            except OSError:
                pass


def start_hls(children, workdir):
    """ffmpeg writing a live HLS stream of the 440 Hz tone (AAC in MPEG-TS
    segments of two seconds, the oldest deleted), as a station's packager
    does, with a master playlist above it."""
    folder = os.path.join(workdir, "hls")
    os.makedirs(folder)
    children.start("ffmpeg-hls", [
        "ffmpeg", "-nostdin", "-loglevel", "error", "-re", "-f", "lavfi",
        "-i", "sine=frequency=440:sample_rate=44100", "-ac", "2", "-c:a", "aac", "-b:a", "64k",
        "-f", "hls", "-hls_time", "2", "-hls_list_size", "5",
        "-hls_flags", "delete_segments", "-master_pl_name", "master.m3u8",
        os.path.join(folder, "live.m3u8")], cwd=folder)

    def enough_segments():
        try:
            with open(os.path.join(folder, "live.m3u8")) as f:
                return f.read().count("#EXTINF") >= 3
        except OSError:
            return False
    wait_until(enough_segments, 30, "the HLS segments", children)
    return folder


def start_fake(children, tone_path, hls_dir):
    server = ThreadingServer(("127.0.0.1", 0), None)
    port = server.server_address[1]
    ca_file, context = make_test_authority(children.workdir)
    tls_server = TlsServer(("127.0.0.1", 0), context)
    tls_port = tls_server.server_address[1]
    with open(tone_path, "rb") as f:
        tone = f.read()
    stations = build_stations(tone_path, port, tls_port, children.workdir)
    log_path = os.path.join(children.workdir, "fake.log")
    children.logs["fake"] = log_path
    output = open(log_path, "w", buffering=1)
    lock = threading.Lock()

    def record(*what):
        with lock:
            print("%.3f" % time.time(), *what, file=output)

    handler = make_fake_handler(stations, tone, record, hls_dir)
    for each in (server, tls_server):
        each.RequestHandlerClass = handler
        threading.Thread(target=each.serve_forever, daemon=True).start()
    return server, {"fake_port": port, "fake_tls_port": tls_port, "test_ca": ca_file}


# ---------------------------------------------------------------------- main

def run_command(line, pulse, feeds):
    command, _, argument = line.partition(" ")
    actions = {}
    if pulse:
        actions.update({"kill-pulse": lambda: pulse.kill(), "start-pulse": lambda: pulse.start()})
    if feeds:
        actions.update({"stop-source": lambda: feeds.stop(argument),
                        "start-source": lambda: feeds.start(argument)})
    try:
        if command not in actions:
            raise RuntimeError("no such command")
        log("command:", line)
        return dict(actions[command](), done=line)
    except Exception as error:  # the test is told, and the servers go on
        return {"failed": line, "error": str(error)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pulse", action="store_true")
    parser.add_argument("--icecast", action="store_true")
    parser.add_argument("--rates", action="store_true")
    parser.add_argument("--fake", action="store_true")
    parser.add_argument("--hls", action="store_true")
    parser.add_argument("--workdir")
    parser.add_argument("--tones-dir")
    options = parser.parse_args()

    workdir = options.workdir or tempfile.mkdtemp(prefix="velotamix-radio-")
    own_workdir = options.workdir is None
    children = Children(workdir)
    stopping = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stopping.set())
    info = {"workdir": workdir}
    ended = []
    try:
        if options.icecast or options.fake:
            tones = find_tones(options.tones_dir)
            info["tones"] = {str(k): v for k, v in tones.items()}
        pulse = None
        if options.pulse:
            pulse = PulseServer(children, workdir)
            info.update(pulse.start())
        feeds = None
        if options.icecast:
            rated = rated_sources(options.tones_dir) if options.rates else {}
            feeds, icecast_info = start_icecast(children, workdir, tones, rated)
            info.update(icecast_info)
        if options.fake:
            hls_dir = start_hls(children, workdir) if options.hls else None
            _, fake_info = start_fake(children, tones[440], hls_dir)
            info.update(fake_info)
        info["logs"] = children.logs
        print(json.dumps(info), flush=True)

        # Run until the test closes our standard input or terminates us,
        # carrying out its commands meanwhile.
        commands = queue.Queue()

        def read_commands():
            for line in sys.stdin:
                commands.put(line.strip())
            stopping.set()
        threading.Thread(target=read_commands, daemon=True).start()
        while not stopping.is_set():
            for proc in children.ended():
                if proc not in ended:
                    ended.append(proc)
                    log(ended_early(proc, children.logs[proc.name]))
                    print(json.dumps({"ended": proc.name, "code": proc.returncode,
                                      "log": children.logs[proc.name]}), flush=True)
            try:
                command = commands.get(timeout=0.5)
            except queue.Empty:
                continue
            print(json.dumps(run_command(command, pulse, feeds)), flush=True)
    finally:
        children.stop_all()
        if own_workdir:
            shutil.rmtree(workdir, ignore_errors=True)
    return 1 if ended else 0


if __name__ == "__main__":
    sys.exit(main())
