"""End-to-end harness: plotix under a private Xvfb, driven with xdotool.

Each test gets its own X server on a display number the server picks itself, and everything it
starts is stopped when the test ends, whatever happens. Waits are bounded and wait for a
condition (a window, a title, an exit), never for a fixed time.
"""

import contextlib
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WAIT = 30.0  # seconds: the longest any single condition may take, sanitizers included


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(condition, what):
    """Polls `condition` until it holds, for at most WAIT seconds."""
    deadline = time.monotonic() + WAIT
    while not condition():
        check(time.monotonic() < deadline, "waited in vain for " + what)
        time.sleep(0.05)


def end(process, ending):
    """Ends `process` by the signal `ending`, and by SIGKILL if it is still there after WAIT."""
    for sig in (ending, signal.SIGKILL):
        if process is None or process.poll() is not None:
            return
        process.send_signal(sig)
        with contextlib.suppress(subprocess.TimeoutExpired):
            process.wait(timeout=WAIT)


class Session:
    """One X server, one plotix at a time, and a scratch directory for data files."""

    def __init__(self, binary):
        self.binary = os.path.abspath(binary)
        self.xvfb = None
        self.app = None
        self.display = None
        self.dir = tempfile.mkdtemp(prefix="plotix-e2e-")
        self.env = None
        self.log = None

    # ---- set-up and clean-up

    def __enter__(self):
        try:
            self._start_xvfb()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        try:
            # -noreset: by default the server resets when its last client leaves, and drops a
            # client whose connection came in meanwhile, as plotix's may while a short-lived
            # xdotool or xclip ends ("could not connect to display"). -r: no auto-repeat, so
            # that a key stays one key however long xdotool is held up between its press and
            # its release.
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset", "-r",
                 "-screen", "0", "1280x1024x24"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + WAIT
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                check(left > 0 and self.xvfb.poll() is None, "Xvfb did not start")
                ready, _, _ = select.select([read_end], [], [], left)
                if ready:
                    chunk = os.read(read_end, 16)
                    check(chunk, "Xvfb ended before giving its display")
                    number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb")
        self.env.pop("WAYLAND_DISPLAY", None)

    def close(self):
        end(self.app, signal.SIGKILL)
        # The X server is asked to end, so that it takes away its socket file, in the folder
        # every X server of the machine shares; killed, it would leave it there.
        end(self.xvfb, signal.SIGTERM)
        if self.log:
            self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    # ---- data files and the program

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def start(self, *arguments):
        check(self.app is None or self.app.poll() is not None, "plotix is already running")
        if self.log:
            self.log.close()
        self.log = open(os.path.join(self.dir, "plotix.log"), "w+b")
        self.app = subprocess.Popen([self.binary, *arguments], env=self.env, cwd=self.dir,
                                    stdout=self.log, stderr=subprocess.STDOUT)

    def output(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", "replace")

    def wait_exit(self, expected):
        try:
            status = self.app.wait(timeout=WAIT)
        except subprocess.TimeoutExpired:
            raise Failure("plotix did not end; windows: %s" % self.window_names())
        check(status == expected, "exit status %d, not %d; output:\n%s" % (
            status, expected, self.output()))

    # ---- windows and keys

    def xdotool(self, *arguments, timeout=WAIT):
        try:
            done = subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired:
            return None
        return done.stdout.decode("utf-8", "replace") if done.returncode == 0 else ""

    def window_names(self):
        return [self.title(i) for i in self.visible_windows()]

    def wait_window(self, pattern):
        """The id of the first visible window whose title matches `pattern` (a regex)."""
        found = self.xdotool("search", "--sync", "--onlyvisible", "--name", pattern)
        if not found:
            exited = self.app.poll()
            raise Failure("no window /%s/ (plotix %s; windows: %s; output: %s)" % (
                pattern, "running" if exited is None else "ended with %d" % exited,
                self.window_names(), self.output()))
        return found.split()[0]

    def title(self, window):
        return (self.xdotool("getwindowname", window) or "").rstrip("\n")

    def wait_title(self, window, pattern):
        """Polls the title until it matches `pattern`; returns it."""
        deadline = time.monotonic() + WAIT
        while True:
            title = self.title(window)
            if re.search(pattern, title):
                return title
            check(time.monotonic() < deadline,
                  "title of %s stayed %r, not /%s/" % (window, title, pattern))
            time.sleep(0.05)

    def focus(self, window):
        self.xdotool("windowfocus", "--sync", window)

    def key(self, *keys):
        self.xdotool("key", "--delay", "30", *keys)

    def visible_windows(self):
        return set((self.xdotool("search", "--onlyvisible", "--name", "") or "").split())

    def key_opening(self, *keys):
        """Presses the keys, then waits until a new window (a menu, a dialog) has appeared."""
        before = self.visible_windows()
        self.key(*keys)
        deadline = time.monotonic() + WAIT
        while not (self.visible_windows() - before):
            check(time.monotonic() < deadline, "keys %s opened no window" % (keys,))
            time.sleep(0.05)

    def screenshot(self, window):
        """The window's pixels: (width, height, rows of RGB bytes)."""
        shot = subprocess.run(["import", "-display", self.display, "-window", window, "-depth", "8",
                               "ppm:-"],
                              capture_output=True, timeout=WAIT, check=True).stdout
        fields = shot.split(maxsplit=4)
        check(fields[0] == b"P6" and fields[3] == b"255", "unexpected screenshot format")
        width, height, pixels = int(fields[1]), int(fields[2]), fields[4]
        return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]

    def active_title_bar(self, window):
        """A point in the title bar of the active MDI child: the row with the most pixels of the
        style's highlight blue, a third of the way along the blue. A window is visible as soon as
        it is mapped, before it has painted: this waits until the bar shows."""
        found = []
        wait_until(lambda: found.append(self._blue_bar(window)) or found[-1],
                   "the active child window's title bar")
        return found[-1]

    def _blue_bar(self, window):
        width, _, rows = self.screenshot(window)
        best = (0, 0, 0, 0)
        for y, row in enumerate(rows):
            xs = [x for x in range(width)
                  if row[3 * x + 2] > 150 and row[3 * x + 2] - row[3 * x] > 100
                  and 100 < row[3 * x + 1] < 190]
            if len(xs) > best[0]:
                best = (len(xs), y, xs[0], xs[-1])
        count, y, left, right = best
        return (left + (right - left) // 3, y) if count > 100 else None

    def double_click(self, window, x, y):
        self.xdotool("mousemove", "--window", window, str(x), str(y))
        self.xdotool("click", "--repeat", "2", "--delay", "80", "1")


def run(cases):
    """Runs the case named on the command line, after the binary: `cases[name](session)`.
    Exit status 0 when it passes."""
    if len(sys.argv) != 3 or sys.argv[2] not in cases:
        print("usage: %s PLOTIX {%s}" % (sys.argv[0], ",".join(cases)), file=sys.stderr)
        return 2
    try:
        with Session(sys.argv[1]) as session:
            cases[sys.argv[2]](session)
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        return 1
    print("ok")
    return 0


def run_in_scratch(usage, prefix, body):
    """The main of a script that takes the arguments `usage` names: `body(scratch, *arguments)`
    in a scratch directory removed afterwards. Exit status 0 when it passes."""
    if len(sys.argv) != len(usage.split()) + 1:
        print("usage: %s %s" % (sys.argv[0], usage), file=sys.stderr)
        return 2
    scratch = tempfile.mkdtemp(prefix=prefix)
    try:
        body(scratch, *sys.argv[1:])
    except Failure as failure:
        print("FAIL:", failure, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("ok")
    return 0
