"""A real terminal for whole-run tests: one window of a tmux server of the test's own (a socket
of its own, no configuration read), of the size the test asks for, running a shell command. The
test reads the screen, presses keys and waits for what it expects to show, never for a time;
the window stays open after the command ends, so that its last screen can still be read, and the
server is killed at the end of the test.

    terminal = tmux_terminal.Terminal(self, "TERM=xterm-256color '%s' new Mailer" % PROGRAM, cwd=self.folder)
    terminal.wait_for("Step 1 of 4")
    terminal.send("M-f")
    terminal.wait_for("[ OK ]")
    terminal.send("Enter")
    self.assertEqual(terminal.exit_status(), 0)
"""
import itertools
import os
import shlex
import shutil
import subprocess
import tempfile
import time

import tidewell_run

_numbers = itertools.count()


class Terminal:
    def __init__(self, test, command, width=80, height=24, cwd=None, env=None, utf8=False):
        """Starts `command` (a shell command line) in a window `width` x `height`, from the folder `cwd`,
        with `env` added to the environment; `utf8`: tmux takes the terminal for UTF-8 whatever the locale."""
        if shutil.which("tmux") is None:
            test.fail("tmux is not installed")
        self.test = test
        self.socket = "tidewell-%d-%d" % (os.getpid(), next(_numbers))
        folder = tempfile.mkdtemp(prefix="tidewell-terminal-")
        self.status_path = os.path.join(folder, "status")
        test.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        test.addCleanup(self.close)
        # The command's exit status goes into a file whole, and the window stays open.
        status = shlex.quote(self.status_path)
        window = "(\n%s\n)\necho $? > %s.new && mv %s.new %s\nexec sleep 3600" % (command, status, status, status)
        self._tmux(*(["-u"] if utf8 else []), "new-session", "-d", "-s", "run", "-x", str(width), "-y", str(height),
                   *(["-c", cwd] if cwd else []), window, env=env)

    def _tmux(self, *arguments, env=None, check=True):
        return subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *arguments], capture_output=True,
                              encoding="utf-8", errors="replace", env=tidewell_run.environment(env), check=check)

    def screen(self):
        """What the window shows, one line a row; None when the window is gone."""
        shown = self._tmux("capture-pane", "-p", "-t", "run", check=False)
        return shown.stdout if shown.returncode == 0 else None

    def send(self, *keys):
        """Presses the keys, by tmux's names: "Enter", "Tab", "BSpace", "M-f", "Down"."""
        self._tmux("send-keys", "-t", "run", *keys)

    def type(self, text):
        """Types the text as it stands."""
        self._tmux("send-keys", "-t", "run", "-l", text)

    def resize(self, width, height):
        self._tmux("resize-window", "-t", "run", "-x", str(width), "-y", str(height))

    def wait_for(self, text, deadline=tidewell_run.DEADLINE):
        """Waits until the screen shows the text, and returns the screen; fails the test, showing the
        screen, when it does not within the deadline."""
        end = time.monotonic() + deadline
        while True:
            screen = self.screen()
            if screen is None:
                self.test.fail("the terminal closed before it showed %r" % text)
            if text in screen:
                return screen
            if time.monotonic() > end:
                self.test.fail("the terminal never showed %r:\n%s" % (text, screen))
            time.sleep(0.1)

    def exit_status(self, deadline=tidewell_run.DEADLINE):
        """Waits until the command has ended, and returns its exit status; fails the test, showing the
        screen, when it does not end within the deadline."""
        end = time.monotonic() + deadline
        while not os.path.exists(self.status_path):
            if time.monotonic() > end:
                self.test.fail("the command did not end:\n%s" % self.screen())
            time.sleep(0.1)
        with open(self.status_path) as status:
            return int(status.read())

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
