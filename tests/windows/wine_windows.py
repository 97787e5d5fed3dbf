"""Runs of tidewell.exe under Wine whose windows are driven by synthetic input (xdotool) on the X
server that DISPLAY names, for the real-window test and the screenshots.

Without a window manager `xdotool windowactivate` fails: input goes to a window through
`windowfocus` and then `key` or `type`. Every wait is for the condition itself, with a deadline.
"""
import os
import pty
import subprocess
import threading
import time

DEADLINE = 60
POLL = 0.05


def title_pattern(text):
    """An extended regular expression for xdotool that matches the whole title `text`."""
    special = set(".[]()*+?{}|^$\\")
    return "^" + "".join("\\" + c if c in special else c for c in text) + "$"


def shown_windows(pattern):
    """The ids of the mapped windows whose title matches the extended regular expression."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                           capture_output=True, text=True)
    return [int(word) for word in found.stdout.split()]


class WineServer:
    """The Wine server of a prefix, kept running until close and started apart from every run.
    The first program of a server's life starts Wine's own background programs, which inherit its
    standard streams and live as long as the server: a run that came first would be seen to end
    only when they do."""

    def __init__(self, wine_run, prefix, program):
        self.env = {**os.environ, "WINEPREFIX": prefix}
        quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        first_run = [wine_run, prefix, program, "--version"]
        # A run makes the prefix if there is none; the server it started is waited out.
        subprocess.run(first_run, **quiet, check=True, timeout=DEADLINE)
        subprocess.run(["wineserver", "--wait"], env=self.env, check=True, timeout=DEADLINE)
        # It returns once the server serves; the run after it starts the background programs.
        subprocess.run(["wineserver", "--persistent"], env=self.env, **quiet, check=True, timeout=DEADLINE)
        subprocess.run(first_run, **quiet, check=True, timeout=DEADLINE)

    def close(self):
        subprocess.run(["wineserver", "--kill"], env=self.env, timeout=DEADLINE)
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=DEADLINE)


class InteractiveRun:
    """tidewell.exe started under Wine with a terminal on standard input, as a person starts it:
    Wine makes that a console, so the run shows its window. Standard output and error are kept."""

    def __init__(self, wine_run, prefix, program, arguments, cwd):
        self.master, slave = pty.openpty()
        self.process = subprocess.Popen([wine_run, prefix, program, *arguments], cwd=cwd, stdin=slave,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        os.close(slave)
        self.stdout = b""
        self.stderr = b""
        # Whatever the console writes to the terminal is read away, so it can never fill up.
        self.terminal = threading.Thread(target=self._drain_terminal, daemon=True)
        self.terminal.start()
        self.readers = [threading.Thread(target=self._collect, args=(name,), daemon=True)
                        for name in ("stdout", "stderr")]
        for reader in self.readers:
            reader.start()

    def _drain_terminal(self):
        try:
            while os.read(self.master, 4096):
                pass
        except OSError:
            pass

    def _collect(self, name):
        setattr(self, name, getattr(self.process, name).read())

    def describe(self):
        return "tidewell's standard error so far:\n" + self.stderr.decode(errors="replace")

    def wait_for_window(self, title, deadline=DEADLINE):
        """The id of the shown window titled `title`, once there is one."""
        end = time.monotonic() + deadline
        while time.monotonic() < end:
            windows = shown_windows(title_pattern(title))
            if windows:
                return windows[0]
            if self.process.poll() is not None:
                self.finish()
                raise AssertionError(f"tidewell ended ({self.process.returncode}) before a window titled "
                                     f"{title!r} was shown\n" + self.describe())
            time.sleep(POLL)
        raise AssertionError(f"no window titled {title!r} within {deadline} s")

    def wait_until_gone(self, window, deadline=DEADLINE):
        end = time.monotonic() + deadline
        while time.monotonic() < end:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                                   capture_output=True, text=True)
            if str(window) not in found.stdout.split():
                return
            time.sleep(POLL)
        raise AssertionError(f"window {window} still shown after {deadline} s")

    def on_window(self, title, *actions):
        """Waits for the window titled `title` and acts on it (press): its id."""
        window = self.wait_for_window(title)
        press(window, *actions)
        return window

    def answer_box(self, title, *actions):
        """Acts on the box titled `title` and waits until it is gone."""
        self.wait_until_gone(self.on_window(title, *actions))

    def finish(self, deadline=DEADLINE):
        """Waits for the end of the run: its exit status."""
        status = self.process.wait(timeout=deadline)
        # The terminal's reader ends when the run's end closes the terminal.
        for reader in [*self.readers, self.terminal]:
            reader.join(deadline)
        self.process.stdout.close()
        self.process.stderr.close()
        if self.master is not None:
            os.close(self.master)
            self.master = None
        return status

    def stop(self):
        """Ends a run that is still going (a failed test's), and lets go of its streams."""
        if self.process.poll() is None:
            self.process.kill()
        if self.master is not None:
            self.finish()


class Typed(str):
    """Text to type, among the keys of press."""


def press(window, *actions):
    """Gives the window the focus and presses the keys (xdotool's names: Tab, space, alt+n) and
    types the Typed texts, in order."""
    for action in actions:
        command = ["type", action] if isinstance(action, Typed) else ["key", action]
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window), command[0], "--delay", "30", command[1]],
                       check=True)


def geometry(window):
    """x, y, width and height of a window on the screen."""
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)], capture_output=True,
                           text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in shell.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
