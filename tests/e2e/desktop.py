"""A throw-away X desktop for end-to-end runs of the real program.

Each test gets its own Xvfb display, window manager (openbox), optionally a
notification area (trayer), and its own runtime and configuration folders, so
tests never see each other or the user's session.
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

CAPTION = "Velotam 1.17 FREE"
RADIO_SERVERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "radio",
                             "radio_servers.py")
# The radio's tone files, made by the build.
TONES = os.environ.get("VELOTAMIX_TONES", "")


class Desktop:
    def __init__(self, tray=False, size="1280x800", icecast=False):
        self.tray = tray
        self.icecast = icecast
        self.servers = {}
        self.size = size
        self.processes = []
        self.home = tempfile.mkdtemp(prefix="velotamix-e2e-")
        self.runtime = os.path.join(self.home, "runtime")
        self.config = os.path.join(self.home, "config")
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(self.config)
        self.display = None

    # -- set-up and tear-down -------------------------------------------------
    def __enter__(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.size + "x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self._start_sound_server()
        self._start(["openbox", "--sm-disable"])
        self.wait_for(lambda: self.x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).find("window id") >= 0,
                      "the window manager")
        if self.tray:
            self._start(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                         "--width", "120", "--height", "24", "--transparent", "false"])
            self.wait_for(lambda: "window id" in self.x(["xprop", "-root", "_NET_SYSTEM_TRAY_S0"])
                          or self._tray_owned(), "the notification area")
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    def _start_sound_server(self):
        # The program needs a sound server; each desktop gets its own
        # PulseAudio with a null sink (and, when asked, Icecast stations).
        argv = [sys.executable, RADIO_SERVERS, "--pulse",
                "--workdir", os.path.join(self.home, "servers")]
        if self.icecast:
            argv += ["--icecast", "--tones-dir", TONES]
        os.makedirs(os.path.join(self.home, "servers"))
        if self.icecast:
            # Icecast run by root hands itself to "nobody", who must reach its files.
            os.chmod(self.home, 0o755)
        servers = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True)
        self.processes.append(servers)
        line = servers.stdout.readline()
        if not line:
            raise RuntimeError("the sound server did not start")
        self.servers = json.loads(line)

    def _tray_owned(self):
        # The tray selection has an owner once trayer has mapped its window.
        return bool(self.x(["xdotool", "search", "--class", "trayer"]).strip())

    def env(self, extra=None):
        env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        env.update({"DISPLAY": self.display, "XDG_RUNTIME_DIR": self.runtime,
                    "XDG_CONFIG_HOME": self.config, "HOME": self.home})
        if "pulse_server" in self.servers:
            env["PULSE_SERVER"] = self.servers["pulse_server"]
        if extra:
            env.update(extra)
        return env

    def _start(self, argv):
        process = subprocess.Popen(argv, env=self.env(), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    # -- the program ----------------------------------------------------------
    def install_program(self, binary):
        """Copies the program's data folder into the desktop's own folder, so a
        run can change its data files without touching the build tree."""
        target = os.path.join(self.home, "app")
        shutil.copytree(os.path.dirname(binary), target, symlinks=True)
        return os.path.join(target, os.path.basename(binary))

    def start_program(self, binary, prefix=(), extra_env=None):
        """Starts the program; its output goes to a log in the desktop's folder."""
        log_path = os.path.join(self.home, "program-%d.log" % len(self.processes))
        with open(log_path, "w") as log:
            process = subprocess.Popen(list(prefix) + [binary], env=self.env(extra_env),
                                       stdout=log, stderr=subprocess.STDOUT)
        process.log_path = log_path
        self.processes.append(process)
        return process

    def x(self, argv, check=False):
        result = subprocess.run(argv, env=self.env(), capture_output=True, text=True, check=check)
        return result.stdout

    def wait_for(self, condition, what, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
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
        try:
            return self.wait_for(lambda: (self.windows() or [None])[0], "the program's window",
                                 timeout)
        except AssertionError:
            # Say what the programs started so far printed and how they ended.
            for process in self.processes:
                log = getattr(process, "log_path", None)
                if log:
                    with open(log, errors="replace") as f:
                        print("--- %s (exit %s):\n%s" % (log, process.poll(), f.read()[-2000:]))
            raise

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


def stop(process, timeout=5):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def region_pixels(desktop, window, x, y, width, height):
    """Raw RGB bytes of a rectangle of the window's client area."""
    wx, wy, _, _ = desktop.geometry(window)
    left, _, top, _ = desktop.frame_extents(window)
    result = subprocess.run(
        ["import", "-window", "root", "-crop",
         "%dx%d+%d+%d" % (width, height, wx + left + x, wy + top + y), "+repage", "rgb:-"],
        env=desktop.env(), capture_output=True, check=True)
    return result.stdout
