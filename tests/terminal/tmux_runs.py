"""Real interactive runs in a tmux window (standard input and output both on it): walk the four
steps, go back, change the project kind, finish, confirm, and check the screens and the project
written; a run resized smaller and larger; text beyond ASCII typed into an edit, with keys that
xterm's terminal type does not describe."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402
import tmux_terminal  # noqa: E402

PROGRAM = tidewell_run.program_argument()
# Preloaded into the first run: it lists each dlopen call in the file DLOPEN_TRACE names.
DLOPEN_TRACE = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None


class TerminalRuns(tidewell_run.RunFolder):
    folder_prefix = "tidewell-terminal-"

    def run_in_terminal(self, project, *, width=80, height=24, environment="", utf8=False):
        """`tidewell new Mailer -o PROJECT` in a terminal of its own, its standard error in PROJECT-stderr."""
        command = "TERM=xterm-256color %s '%s' new Mailer -o '%s' 2> '%s-stderr'" % (
            environment, PROGRAM, self.path(project), self.path(project))
        return tmux_terminal.Terminal(self, command, width, height, cwd=self.folder, utf8=utf8)

    def confirm(self, terminal, project):
        """Finishes, confirms, and expects the run to end well."""
        terminal.send("M-f")
        terminal.wait_for("[ OK ]")
        terminal.wait_for("The project will be written to %s/" % self.folder)
        self.assert_box_has_its_corners(terminal)
        terminal.send("Enter")
        status = terminal.exit_status()
        self.assertEqual(status, 0, tidewell_run.read(self.path(project + "-stderr")).decode())

    def assert_box_has_its_corners(self, terminal):
        """The confirmation box fills the screen below the title line, its bottom-right corner in the
        screen's last cell."""
        last = terminal.screen().rstrip("\n").splitlines()[-1]
        self.assertTrue(last.startswith("+") and last.endswith("+"), "the confirmation box's bottom line is %r" % last)

    def test_walking_back_and_changing_the_kind_writes_the_applet(self):
        trace = self.path("dlopen")
        # A sanitized program takes the preloaded library before its runtime.
        asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "verify_asan_link_order=0"]))
        terminal = self.run_in_terminal(
            "Mailer", environment="LD_PRELOAD='%s' DLOPEN_TRACE='%s' ASAN_OPTIONS='%s'" % (DLOPEN_TRACE, trace, asan))
        terminal.wait_for("Step 1 of 4")
        terminal.wait_for("(*) A Standalone Application")
        terminal.send("Enter")
        terminal.wait_for("Step 2 of 4")
        terminal.wait_for("How many custom fields")
        terminal.send("Enter")
        terminal.wait_for("Step 3 of 4")
        terminal.wait_for("Retry every")
        terminal.send("Enter")
        terminal.wait_for("Step 4 of 4")
        self.assertNotIn("Mailer_Dialog", terminal.wait_for("FrameTest"), "an application lists no Mailer_Dialog")

        # Back to step 1 and choose "An Applet".
        terminal.send("M-b")
        terminal.wait_for("Step 3 of 4")
        terminal.send("M-b", "M-b")
        terminal.wait_for("Step 1 of 4")
        terminal.send("Tab", "Tab", "Down")
        terminal.wait_for("(*) An Applet")
        terminal.send("Enter", "Enter", "Enter")
        terminal.wait_for("Step 4 of 4")
        terminal.wait_for("Mailer_Dialog")

        self.confirm(terminal, "Mailer")
        self.assertIn(b"Mailer_Dialog", tidewell_run.read(self.path("Mailer", "Mailer.java")),
                      "Mailer.java holds no applet dialog class")
        # After the box, the confirmation and the files are not listed again on the terminal: the
        # summary on standard error names the files, once.
        self.assertNotIn("Mailer/Mailer.java", terminal.screen(), "the files were listed again after the confirmation")
        stderr = tidewell_run.read(self.path("Mailer-stderr")).decode()
        self.assertEqual(sum(line.startswith("Created Mailer in ") for line in stderr.splitlines()), 1, stderr)
        # The applet's summary is longer than the terminal: what was created and the cd line come
        # last, in view with what follows.
        last = stderr.splitlines()[-4:]
        self.assertTrue(any(line.startswith("Created Mailer in ") for line in last), stderr)
        self.assertTrue(any(line.startswith("    cd ") for line in last), stderr)
        # The terminal pages are loaded once in the run, for all its steps and the confirmation.
        loaded = tidewell_run.read(trace).decode().splitlines()
        self.assertEqual(sum(line.endswith("/tidewell-pages.so") for line in loaded), 1, loaded)

    def test_a_terminal_too_small_says_so_and_what_else_to_do_and_larger_again_redraws(self):
        terminal = self.run_in_terminal("Resized", width=100, height=30)
        terminal.wait_for("Step 1 of 4")
        terminal.send("Enter")
        terminal.wait_for("How many custom fields")
        terminal.resize(60, 20)
        small = terminal.wait_for("Make the terminal at least 80 x 24")
        # Nothing is left over from the larger page.
        self.assertEqual(" ".join(small.split()),
                         "Make the terminal at least 80 x 24, or press Esc to cancel and run without pages: "
                         "--no-input, answers or --script.")
        # Esc asks there too; No goes back to waiting for a larger terminal.
        terminal.send("Escape")
        terminal.wait_for("Cancel the wizard?")
        terminal.send("n")
        terminal.wait_for("press Esc to cancel")
        # Larger again redraws, and the confirmation fills that size.
        terminal.resize(100, 30)
        terminal.wait_for("Step 2 of 4")
        terminal.send("M-f")
        terminal.wait_for("[ OK ]")
        self.assert_box_has_its_corners(terminal)

    def test_text_beyond_ascii_reaches_the_edit_the_screen_and_the_project(self):
        terminal = self.run_in_terminal("Wide", utf8=True)
        terminal.wait_for("Step 1 of 4")
        terminal.send("Enter")
        terminal.wait_for("Step 2 of 4")
        terminal.send("Enter")
        terminal.wait_for("Step 3 of 4")
        # tmux sends Home and End as ESC [ 1 ~ and ESC [ 4 ~, which xterm's terminal type does not
        # describe: they still move the cursor, and a sequence of no key is dropped whole.
        terminal.send("Home", "End")
        terminal.type("\x1b[99~")
        terminal.send(*["BSpace"] * 7)
        terminal.wait_for("|           ____")
        terminal.type("Zoë ß Ж 中文")
        terminal.wait_for("Zoë ß Ж 中文")
        terminal.send("Left", "Left", "BSpace", "Right", "BSpace")
        terminal.wait_for("Zoë ß Ж文_")
        self.confirm(terminal, "Wide")
        self.assertIn('super(f, "Zo\\u00eb \\u00df \\u0416\\u6587");',
                      tidewell_run.read(self.path("Wide", "Mailer.java")).decode())


if __name__ == "__main__":
    if PROGRAM is None or DLOPEN_TRACE is None:
        sys.exit("usage: tmux_runs.py PATH_TO_TIDEWELL PATH_TO_DLOPEN_TRACE")
    unittest.main(verbosity=2)
