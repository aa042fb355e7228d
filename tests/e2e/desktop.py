"""A throw-away X desktop for end-to-end runs of the real program.

Each test gets its own Xvfb display, window manager (openbox), optionally a
notification area (trayer), and its own runtime and configuration folders, so
tests never see each other or the user's session.

Every process the desktop starts leads a process group of its own and writes
its output to a log, so that a failed run can say what went on: when a test
fails or a wait times out inside the desktop, or a server ends early, the
desktop prints the programs' output, their windows and message boxes, a
screenshot, every server's log and the programs' thread stacks.
"""

import glob
import inspect
import json
import os
import queue
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

from x11selection import selection_owner

# The radio servers' script lives beside the radio tests; its log tail serves
# the report too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "radio"))
from radio_servers import tail  # noqa: E402

CAPTION = "Velotam 1.17 FREE"
RADIO_SERVERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "radio",
                             "radio_servers.py")
SCREENSHOTS = os.environ.get("VELOTAMIX_SCREENSHOTS", "/tmp")
# Preloaded into the program: prints every message box it shows on its
# standard error (see ShownBoxes.cpp).
BOX_PROBE = os.environ.get("VELOTAMIX_BOX_PROBE", "")
# Debian's libfaketime, as the faketime package installs it.
LIBFAKETIME = (glob.glob("/usr/lib/*/faketime/libfaketime.so.1") or ["libfaketime.so.1"])[0]
# The radio's tone files, made by the build.
TONES = os.environ.get("VELOTAMIX_TONES", "")
# The tests' session manager (see SessionManager.cpp).
SESSION_MANAGER = os.environ.get("VELOTAMIX_SESSION_MANAGER", "")
TOOL_TIMEOUT = 30


class Desktop:
    def __init__(self, tray=False, size="1280x800", icecast=False, buses=False, fake=False):
        self.tray = tray
        self.buses = buses
        self.bus_addresses = {}
        self.icecast = icecast
        # Our own test server's stations (radio_servers.py), beside Icecast's.
        self.fake = fake
        self.servers = {}
        self.server_ends = []
        self.server_answers = queue.Queue()
        self.radio_servers = None
        self.size = size
        self.processes = []
        self.home = tempfile.mkdtemp(prefix="velotamix-e2e-")
        self.runtime = os.path.join(self.home, "runtime")
        self.config = os.path.join(self.home, "config")
        self.logs = os.path.join(self.home, "logs")
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(self.config)
        os.makedirs(self.logs)
        self.display = None

    # -- set-up and tear-down -------------------------------------------------
    def __enter__(self):
        try:
            self._set_up()
        except BaseException as error:
            self._report(error)
            self._tear_down()
            raise
        return self

    def _set_up(self):
        read_end, write_end = os.pipe()
        self._spawn("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             self.size + "x24", "-nolisten", "tcp", "-noreset"],
                    env=os.environ, server=True, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        if self.buses:
            self._start_buses()
        self._start_sound_server()
        self._start(["openbox", "--sm-disable"], server=True)
        self._wait_for_window_manager()
        if self.tray:
            self._start(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                         "--width", "120", "--height", "24", "--transparent", "false"],
                        server=True)
            self.wait_for(lambda: selection_owner(self.display, "_NET_SYSTEM_TRAY_S{screen}"),
                          "the notification area")

    def _wait_for_window_manager(self):
        """Waits until openbox manages a window of ours.

        openbox redirects map requests to itself early in its start-up, but
        handles them only once its event loop runs: a request read meanwhile
        waits until some later event wakes openbox, so a window mapped then
        stayed unmanaged and unmapped for good ("timed out waiting for the
        program's window"). So the desktop maps a probe window and waits until
        openbox manages it; each look also changes a property of the root
        window, an event that wakes openbox should it sleep on the probe's
        request. After that openbox is in its loop and handles each request
        as it comes."""
        probe = self._start(["xmessage", "-name", "velotamix-wm-probe", "-geometry", "+0+0",
                             "probe"])

        def managed():
            self.x(["xprop", "-root", "-f", "_VELOTAMIX_WAKE", "8s", "-set", "_VELOTAMIX_WAKE", "1"])
            windows = self.x(["xdotool", "search", "--classname", "^velotamix-wm-probe$"]).split()
            return any("window state" in self.x(["xprop", "-id", w, "WM_STATE"]) for w in windows)
        self.wait_for(managed, "the window manager to manage a window")
        stop(probe)

    def __exit__(self, kind, error, traceback):
        try:
            if error is None:
                self.check()
        except AssertionError as failure:
            error = failure
            raise
        finally:
            if error is not None:
                self._report(error)
            self._tear_down()
        return False

    def _tear_down(self):
        for process in reversed(self.processes):
            if process.stdin:
                # Closing its input asks radio_servers.py to stop its servers.
                process.stdin.close()
                try:
                    process.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    pass
            stop(process)
            if process.stdout:
                process.reader.join(timeout=5)
                process.stdout.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def _spawn(self, name, argv, env, server=False, **options):
        """Starts a process in a group of its own, its output going to a log. A
        server is one the desktop needs all along: its end fails the test."""
        log_path = os.path.join(self.logs, "%d-%s.log" % (len(self.processes), name))
        with open(log_path, "w") as log:
            options.setdefault("stdout", log)
            process = subprocess.Popen(argv, env=env, stdin=options.pop("stdin", subprocess.DEVNULL),
                                       stderr=log, start_new_session=True, **options)
        process.name, process.log_path, process.server = name, log_path, server
        process.program = None
        self.processes.append(process)
        return process

    def _start_sound_server(self):
        # The program needs a sound server; each desktop gets its own
        # PulseAudio with a null sink (and, when asked, Icecast stations).
        argv = [sys.executable, RADIO_SERVERS, "--pulse",
                "--workdir", os.path.join(self.home, "servers")]
        if self.icecast:
            argv += ["--icecast"]
        if self.fake:
            argv += ["--fake"]
        if self.icecast or self.fake:
            argv += ["--tones-dir", TONES]
        os.makedirs(os.path.join(self.home, "servers"))
        if self.icecast:
            # Icecast run by root hands itself to "nobody", who must reach its files.
            os.chmod(self.home, 0o755)
        servers = self._spawn("radio_servers", argv, env=os.environ, server=True,
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = servers.stdout.readline()
        if not line:
            raise RuntimeError("the sound server did not start")
        self.servers = json.loads(line)
        self.radio_servers = servers
        # A later line reports a server that ended early, or answers a command.
        servers.reader = threading.Thread(target=self._read_server_reports, args=(servers,),
                                          daemon=True)
        servers.reader.start()

    def _start_buses(self):
        """A session bus and a stand-in for the system bus of the desktop's own,
        so that services can be mocked (python3-dbusmock) without touching the
        machine's."""
        for bus in ("session", "system"):
            read_end, write_end = os.pipe()
            self._spawn("dbus-%s" % bus, ["dbus-daemon", "--session", "--nofork",
                                          "--print-address=%d" % write_end],
                        env=os.environ, server=True, pass_fds=(write_end,))
            os.close(write_end)
            with os.fdopen(read_end) as pipe:
                address = pipe.readline().strip()
            if not address:
                raise RuntimeError("the %s bus did not start" % bus)
            self.bus_addresses[bus] = address

    def start_mock(self, template, bus, name):
        """Starts a python3-dbusmock template on one of the desktop's buses and
        waits until it owns NAME; returns the path of the log of calls made to
        it."""
        log = os.path.join(self.logs, "mock-%s.calls" % template)
        argv = ["/usr/bin/python3", "-m", "dbusmock", "--template", template, "-l", log]
        if bus == "system":
            argv.append("--system")
        self._spawn("mock-" + template, argv, env=self.env(), server=True)
        self.wait_for(lambda: "boolean true" in self.x(
            ["dbus-send", "--bus=" + self.bus_addresses[bus], "--print-reply",
             "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:" + name]),
            "the %s mock on the %s bus" % (template, bus))
        return log

    def _read_server_reports(self, servers):
        for line in servers.stdout:
            report = json.loads(line)
            if "ended" in report:
                self.server_ends.append(report)
            else:
                self.server_answers.put(report)

    def server_command(self, command):
        """Has radio_servers.py carry out a command (kill-pulse, start-pulse):
        the sound server crashing or starting late. What the answer tells (a
        new process id) replaces what was known."""
        self.radio_servers.stdin.write(command + "\n")
        self.radio_servers.stdin.flush()
        try:
            answer = self.server_answers.get(timeout=60)
        except queue.Empty:
            raise AssertionError("radio_servers.py did not answer " + command) from None
        if answer.get("done") != command:
            raise AssertionError("radio_servers.py could not %s: %s" % (command, answer))
        self.servers.update((key, value) for key, value in answer.items() if key != "done")

    def check(self):
        """Fails if a server the desktop runs for the program has ended."""
        for end in self.server_ends:
            raise AssertionError("the %s server ended early with code %s; its log is %s"
                                 % (end["ended"], end["code"], end["log"]))
        for process in self.processes:
            if process.server and process.poll() is not None:
                raise AssertionError("%s ended early with code %s"
                                     % (process.name, process.returncode))

    def env(self, extra=None):
        env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        env.update({"DISPLAY": self.display, "XDG_RUNTIME_DIR": self.runtime,
                    "XDG_CONFIG_HOME": self.config, "HOME": self.home})
        if self.bus_addresses:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_addresses["session"]
            env["DBUS_SYSTEM_BUS_ADDRESS"] = self.bus_addresses["system"]
        if "pulse_server" in self.servers:
            env["PULSE_SERVER"] = self.servers["pulse_server"]
        if extra:
            env.update(extra)
        return env

    def _start(self, argv, server=False):
        return self._spawn(os.path.basename(argv[0]), argv, env=self.env(), server=server)

    def lose_display(self):
        """Ends the X server under the running programs, as a crashed or
        ended X session does. The window manager and the notification area
        go with it; that is no longer a failure of the desktop."""
        for process in self.processes:
            if process.name in ("Xvfb", "openbox", "trayer", "xmessage"):
                process.server = False
        stop(next(p for p in self.processes if p.name == "Xvfb"))

    def start_session_manager(self):
        """Starts the session manager; programs started with
        extra_env=session.env register with it."""
        process = self._spawn("session", [SESSION_MANAGER], env=self.env(), server=True,
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        return Session(self, process)

    # -- the sound server -----------------------------------------------------
    def sink_volume(self):
        """The desktop's volume (the null sink's), in per cent, or None while
        no sound server answers."""
        text = self.x(["pactl", "get-sink-volume", self.servers["sink"]])
        match = re.search(r"(\d+)%", text)
        return int(match.group(1)) if match else None

    def set_sink_volume(self, percent):
        self.x(["pactl", "set-sink-volume", self.servers["sink"], "%d%%" % percent], check=True)

    # -- the program ----------------------------------------------------------
    def install_program(self, binary):
        """Copies the program's data folder into the desktop's own folder, so a
        run can change its data files without touching the build tree."""
        target = os.path.join(self.home, "app")
        shutil.copytree(os.path.dirname(binary), target, symlinks=True)
        return os.path.join(target, os.path.basename(binary))

    def start_program(self, binary, prefix=(), extra_env=None, fake_time=None):
        """Starts the program, under PREFIX if given; with FAKE_TIME ("2026-12-24
        17:59:57") its clock starts there. libfaketime is preloaded directly:
        the faketime wrapper leaves a semaphore and shared memory named by its
        process id in /dev/shm whenever it is killed, and a later wrapper that
        gets the same id then fails to start."""
        env = self.env(extra_env)
        preloads = [BOX_PROBE] if BOX_PROBE else []
        if fake_time is not None:
            preloads.append(LIBFAKETIME)
            env["FAKETIME"] = "@" + fake_time
        if preloads:
            env["LD_PRELOAD"] = ":".join(preloads + list(filter(None, [env.get("LD_PRELOAD")])))
        process = self._spawn("program", list(prefix) + [binary], env=env)
        process.program = os.path.basename(binary)
        return process

    def x(self, argv, check=False):
        result = subprocess.run(argv, env=self.env(), capture_output=True, text=True, check=check,
                                timeout=TOOL_TIMEOUT)
        return result.stdout

    def wait_for(self, condition, what, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.check()
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        raise AssertionError("timed out waiting for " + what)

    def windows(self, only_visible=True):
        argv = ["xdotool", "search"] + (["--onlyvisible"] if only_visible else []) + \
               ["--name", "^" + CAPTION + "$"]
        return [int(w) for w in self.x(argv).split()]

    def wait_for_window(self, timeout=20.0):
        return self.wait_for(lambda: (self.windows() or [None])[0], "the program's window",
                             timeout)

    # -- what a failed run prints ---------------------------------------------
    def _report(self, error):
        """Prints everything that can tell why the run failed, before tear-down."""
        def section(title, text):
            print("\n===== %s\n%s" % (title, text.rstrip()), file=sys.stderr, flush=True)

        section("the run failed: %s: %s" % (type(error).__name__, error), self._processes())
        programs = [p for p in self.processes if p.program]
        for process in programs:
            section("output of %s (%s)" % (" ".join(process.args), process.log_path),
                    tail(process.log_path))
        for part, title in ((self._windows, "windows on the display"),
                            (self._screenshot, "screenshot")):
            section(title, attempt(part))
        for process in self.processes:
            if not process.program:
                section("log of %s" % process.name, tail(process.log_path))
        for name, path in self.servers.get("logs", {}).items():
            section("log of the %s server (%s)" % (name, path), tail(path))
        for process in programs:
            for pid in program_pids(process):
                section("thread stacks of %s, pid %d" % (process.program, pid),
                        attempt(lambda: thread_stacks(pid)))

    def _processes(self):
        lines = []
        for process in self.processes:
            state = "running" if process.poll() is None else "ended with %s" % process.returncode
            lines.append("%-14s pid %-7d %s: %s" % (process.name, process.pid, state,
                                                     " ".join(process.args)))
        return "\n".join(lines)

    def _windows(self):
        """Every window with a title: its process, map state, size and title; and
        the message boxes the programs reported showing, with their text."""
        if not self.display:
            return "no display"
        managed = self.x(["xprop", "-root", "_NET_CLIENT_LIST"]).partition("#")[2]
        managed = set(managed.replace(",", " ").split())
        lines = []
        for window in self.x(["xdotool", "search", "--name", "."]).split():
            window = hex(int(window))
            pid = self.x(["xprop", "-id", window, "_NET_WM_PID"]).partition("=")[2].strip()
            info = dict(line.strip().partition(": ")[::2]
                        for line in self.x(["xwininfo", "-id", window]).splitlines())
            # WM_STATE and the client list tell whether the window manager took it on.
            wm_state = self.x(["xprop", "-id", window, "WM_STATE"]).partition("window state: ")[2]
            title = self.x(["xdotool", "getwindowname", window]).strip()
            lines.append("%-10s pid %-7s %-12s %4sx%-4s %-11s %-8s %r" % (
                window, pid or "-", info.get("Map State", "?"), info.get("Width"),
                info.get("Height"), "managed" if window in managed else "unmanaged",
                wm_state.split("\n")[0] or "-", title))
        for process in self.processes:
            if process.program:
                with open(process.log_path, errors="replace") as log:
                    lines += [l.rstrip() for l in log if l.startswith("velotamix-e2e:")]
        return "\n".join(lines)

    def _screenshot(self):
        if not self.display:
            return "no display"
        caller = next((frame.function for frame in inspect.stack()
                       if frame.function.startswith("test")), "desktop")
        path = os.path.join(SCREENSHOTS, "failed-%s-%s.png" % (caller, time.strftime("%H%M%S")))
        os.makedirs(SCREENSHOTS, exist_ok=True)
        subprocess.run(["import", "-window", "root", path], env=self.env(), check=True,
                       capture_output=True, timeout=TOOL_TIMEOUT)
        return "saved in " + path

    def geometry(self, window):
        """Outer position and size of a top-level window, frame included."""
        info = self.x(["xwininfo", "-id", str(window)])
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
        w, h = int(values["Width"]), int(values["Height"])
        left, right, top, bottom = self.frame_extents(window)
        return x - left, y - top, w + left + right, h + top + bottom

    def frame_extents(self, window):
        text = self.x(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])
        if "=" not in text:
            return 0, 0, 0, 0
        return tuple(int(v) for v in text.split("=")[1].split(","))

    def active_window(self):
        out = self.x(["xdotool", "getactivewindow"]).strip()
        return int(out) if out else None

    def click(self, window, x, y):
        """Clicks at a point of the window's client area."""
        self.x(["xdotool", "mousemove", "--window", str(window), str(x), str(y),
                "click", "1"], check=True)

    def screenshot(self, window, path):
        x, y, w, h = self.geometry(window)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                        "+repage", path], env=self.env(), check=True)

    def tray_icon(self):
        """Our icon's window in the notification area, or None."""
        icon = None
        for panel in self.x(["xdotool", "search", "--name", "^panel$"]).split():
            for line in self.x(["xwininfo", "-children", "-id", panel]).splitlines():
                parts = line.split()
                if len(parts) >= 3 and parts[0].startswith("0x") and \
                        not parts[-2].startswith("1x1"):
                    icon = int(parts[0], 16)
        return icon

    def click_tray_icon(self, button):
        icon = self.tray_icon()
        if icon is None:
            raise AssertionError("no icon in the notification area")
        self.x(["xdotool", "mousemove", "--window", str(icon), "11", "11",
                "click", str(button)], check=True)

    def choose_from_tray_menu(self, keys):
        """Opens the icon's menu with the right button and picks an item by keys."""
        self.click_tray_icon(3)
        time.sleep(0.5)
        self.x(["xdotool", "key", *keys], check=True)

    def tray_icons(self):
        """Icons embedded in the notification area (trayer's own 1x1 helpers aside)."""
        count = 0
        for window in self.x(["xdotool", "search", "--class", "trayer"]).split():
            tree = self.x(["xwininfo", "-children", "-id", window])
            for line in tree.splitlines():
                parts = line.split()
                if len(parts) >= 3 and parts[0].startswith("0x") and "x" in parts[-2] \
                        and not parts[-2].startswith("1x1"):
                    count += 1
        return count


class Session:
    """The session manager as a test drives it: commands in, reports out."""

    def __init__(self, desktop, process):
        self.desktop = desktop
        self.process = process
        name, _, address = process.stdout.readline().strip().partition("=")
        if name != "SESSION_MANAGER":
            raise RuntimeError("the session manager did not start")
        self.env = {"SESSION_MANAGER": address}
        self.reports = []
        process.reader = threading.Thread(target=lambda: self.reports.extend(
            line.strip() for line in process.stdout), daemon=True)
        process.reader.start()

    def tell(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def wait_for_report(self, report, count=1, timeout=10.0):
        self.desktop.wait_for(lambda: self.reports.count(report) >= count,
                              "the session manager to report " + report, timeout)

class SilentSoundServer:
    """A sound server that takes every connection and never says a word: a
    Unix socket for PULSE_SERVER ('unix:' + path)."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "silent-sound-server")
        self.listening = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listening.bind(self.path)
        self.listening.listen(64)
        self.taken = []
        threading.Thread(target=self._take, daemon=True).start()

    def _take(self):
        while True:
            try:
                self.taken.append(self.listening.accept()[0])
            except OSError:  # closed
                return

    def __enter__(self):
        return self

    def __exit__(self, *_):
        try:
            self.listening.shutdown(socket.SHUT_RDWR)  # wakes the accept
        except OSError:
            pass
        self.listening.close()
        for connection in self.taken:
            connection.close()


def stop(process, timeout=5):
    """Ends a process the desktop started and all of its process group: the
    program itself also when a wrapper such as faketime started it."""
    try:
        os.killpg(process.pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    deadline = time.monotonic() + timeout
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        pass
    while group_members(process.pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    if group_members(process.pid):
        os.killpg(process.pid, signal.SIGKILL)
    process.wait()


def group_members(group):
    """Pids and names of the live processes in a process group."""
    members = []
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except (OSError, ValueError):
            continue
        name = stat[stat.index("(") + 1:stat.rindex(")")]
        state, _, pgrp = stat[stat.rindex(")") + 2:].split()[:3]
        if int(pgrp) == group and state != "Z":
            members.append((int(entry), name))
    return members


def program_pids(process):
    """The program's own process, not a wrapper such as faketime around it."""
    return [pid for pid, name in group_members(process.pid) if name != "faketime"]


def thread_stacks(pid):
    result = subprocess.run(["gdb", "-batch", "-p", str(pid), "-ex", "set pagination off",
                             "-ex", "thread apply all bt"],
                            capture_output=True, text=True, timeout=120)
    return result.stdout or result.stderr


def attempt(part):
    """A part of the report, or why it could not be had."""
    try:
        return part()
    except Exception as error:
        return "(%s: %s)" % (type(error).__name__, error)


def region_pixels(desktop, window, x, y, width, height):
    """Raw RGB bytes of a rectangle of the window's client area."""
    wx, wy, _, _ = desktop.geometry(window)
    left, _, top, _ = desktop.frame_extents(window)
    result = subprocess.run(
        ["import", "-window", "root", "-crop",
         "%dx%d+%d+%d" % (width, height, wx + left + x, wy + top + y), "+repage", "rgb:-"],
        env=desktop.env(), capture_output=True, check=True)
    return result.stdout
