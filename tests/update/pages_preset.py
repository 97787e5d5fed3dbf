"""tidewell update in a real 80 x 24 terminal (tmux): the pages open with the recorded choices
made; step 2 is compared with its golden screen, and finishing at once gives back the project
as it was."""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402
import tmux_terminal  # noqa: E402

PROGRAM = tidewell_run.program_argument()
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden", "step2-recorded.txt")


class PagesPreset(tidewell_run.RunFolder):
    folder_prefix = "tidewell-pages-"

    def update_in_terminal(self, project):
        """tidewell update of the project in an 80 x 24 terminal, its standard error in the file stderr."""
        return tmux_terminal.Terminal(self, f"TERM=xterm-256color '{PROGRAM}' update 2> ../stderr", cwd=project)

    def test_pages_open_with_the_recorded_choices(self):
        self.run_tidewell("new", "Mailer", "product=on", "product.value=Tidewell", "os=on", "custom=2",
                          "title=From The Record", "retry=5", status=0)
        project = os.path.join(self.folder, "Mailer")
        with open(os.path.join(project, "Mailer.java"), "rb") as f:
            before = f.read()

        terminal = self.update_in_terminal(project)
        terminal.wait_for("Step 1 of 4")
        terminal.send("Enter")
        terminal.wait_for("How many custom fields")
        shown = terminal.wait_for("Tidewell__")
        if os.environ.get("TIDEWELL_UPDATE_GOLDEN") == "1":
            with open(GOLDEN, "w") as f:
                f.write(shown)
        with open(GOLDEN) as f:
            self.assertEqual(shown, f.read())

        terminal.send("M-f")
        terminal.wait_for("[ OK ]")
        terminal.send("Enter")
        status = terminal.exit_status()
        with open(os.path.join(self.folder, "stderr")) as f:
            stderr = f.read()
        self.assertEqual(status, 0, stderr)
        with open(os.path.join(project, "Mailer.java"), "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertIn("already matches these answers", stderr)


    def test_the_box_says_what_the_update_does_and_is_not_printed_again(self):
        made = subprocess.run([PROGRAM, "new", "Mailer", "custom=2"], cwd=self.folder, capture_output=True, text=True,
                              stdin=subprocess.DEVNULL)
        self.assertEqual(made.returncode, 0, made.stderr)
        project = os.path.join(self.folder, "Mailer")
        terminal = self.update_in_terminal(project)
        terminal.wait_for("Step 1 of 4")
        terminal.send("M-f")
        box = terminal.wait_for("[ OK ]")
        for line in ["The answers stay as recorded.", "What happens to the files:", "Mailer.java: kept",
                     "This Project will contain the following:"]:
            self.assertIn(line, box)
        terminal.send("Enter")
        self.assertEqual(terminal.exit_status(), 0)
        # The person saw the confirmation in the box: standard output does not repeat it.
        after = terminal.screen()
        self.assertNotIn("The Classes:", after)
        self.assertNotIn("Mailer.java", after)

if __name__ == "__main__":
    if PROGRAM is None:
        sys.exit("usage: pages_preset.py PATH_TO_TIDEWELL")
    unittest.main(verbosity=2)
