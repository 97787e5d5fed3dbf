"""tidewell update in a real 80 x 24 terminal (tmux): the pages open with the recorded choices
made; step 2 is compared with its golden screen, and finishing at once gives back the project
as it was."""
import os
import shutil
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402

PROGRAM = tidewell_run.program_argument()
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden", "step2-recorded.txt")


class PagesPreset(tidewell_run.RunFolder):
    folder_prefix = "tidewell-pages-"

    def setUp(self):
        if shutil.which("tmux") is None:
            self.fail("tmux is not installed")
        super().setUp()
        self.socket = f"tidewell-update-{os.getpid()}"

    def tearDown(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-L", self.socket, *arguments], capture_output=True, text=True, check=True).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "update")

    def wait_for(self, text, deadline=20):
        end = time.monotonic() + deadline
        while time.monotonic() < end:
            if text in self.screen():
                return
            time.sleep(0.1)
        self.fail(f"the screen never showed {text!r}:\n{self.screen()}")

    def test_pages_open_with_the_recorded_choices(self):
        self.run_tidewell("new", "Mailer", "product=on", "product.value=Tidewell", "os=on", "custom=2",
                          "title=From The Record", "retry=5", status=0)
        project = os.path.join(self.folder, "Mailer")
        with open(os.path.join(project, "Mailer.java"), "rb") as f:
            before = f.read()

        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "24", "-s", "update",
                  f"cd '{project}' && TERM=xterm-256color '{PROGRAM}' update 2> ../stderr; echo $? > ../status; sleep 60")
        self.wait_for("Step 1 of 4")
        self.tmux("send-keys", "-t", "update", "Enter")
        self.wait_for("How many custom fields")
        self.wait_for("Tidewell__")
        shown = self.screen()
        if os.environ.get("TIDEWELL_UPDATE_GOLDEN") == "1":
            with open(GOLDEN, "w") as f:
                f.write(shown)
        with open(GOLDEN) as f:
            self.assertEqual(shown, f.read())

        self.tmux("send-keys", "-t", "update", "M-f")
        self.wait_for("[ OK ]")
        self.tmux("send-keys", "-t", "update", "Enter")
        status = os.path.join(self.folder, "status")
        end = time.monotonic() + 20
        while not os.path.exists(status) and time.monotonic() < end:
            time.sleep(0.1)
        with open(os.path.join(self.folder, "stderr")) as f:
            stderr = f.read()
        with open(status) as f:
            self.assertEqual(f.read().strip(), "0", stderr)
        with open(os.path.join(project, "Mailer.java"), "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertIn("already matches these answers", stderr)


    def test_the_box_says_what_the_update_does_and_is_not_printed_again(self):
        made = subprocess.run([PROGRAM, "new", "Mailer", "custom=2"], cwd=self.folder, capture_output=True, text=True,
                              stdin=subprocess.DEVNULL)
        self.assertEqual(made.returncode, 0, made.stderr)
        project = os.path.join(self.folder, "Mailer")
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "24", "-s", "update",
                  f"cd '{project}' && TERM=xterm-256color '{PROGRAM}' update 2> ../stderr; echo $? > ../status; "
                  "echo run-ended; sleep 60")
        self.wait_for("Step 1 of 4")
        self.tmux("send-keys", "-t", "update", "M-f")
        self.wait_for("[ OK ]")
        box = self.screen()
        for line in ["The answers stay as recorded.", "What happens to the files:", "Mailer.java: kept",
                     "This Project will contain the following:"]:
            self.assertIn(line, box)
        self.tmux("send-keys", "-t", "update", "Enter")
        self.wait_for("run-ended")
        with open(os.path.join(self.folder, "status")) as f:
            self.assertEqual(f.read().strip(), "0")
        # The person saw the confirmation in the box: standard output does not repeat it.
        after = self.screen()
        self.assertNotIn("The Classes:", after)
        self.assertNotIn("Mailer.java", after)

if __name__ == "__main__":
    if PROGRAM is None:
        sys.exit("usage: pages_preset.py PATH_TO_TIDEWELL")
    unittest.main(verbosity=2)
