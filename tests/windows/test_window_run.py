"""tidewell.exe's interactive run through its real window under Wine, driven by synthetic input:
a whole run (Tab, Space, arrows, typing, Escape answered No, a refusal's box, Alt+B, Alt+N, Alt+F,
the confirmation's Cancel and then OK) writes the project that the script of the same choices
writes, byte for byte; Escape and the close box ask before the wizard is cancelled.

    test_window_run.py WINE_RUN WINE_PREFIX TIDEWELL_EXE

DISPLAY must name an X server of this test's own (tests/windows/with-xvfb): the input goes to the
window that has the focus there.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import wine_windows

WINE_RUN, PREFIX, PROGRAM = (os.path.abspath(argument) for argument in sys.argv[1:4])
del sys.argv[1:4]

TITLE = "Tidewell - new project Mailer for Java Virtual Machine - Step {} of 4"
BOX = "Tidewell"
CONFIRMATION = "New project information"

# The choices the window run makes, as a script: person-to-person mail, an applet and then an
# application module, the host's row visible with a value, a title, and retries every 5 minutes
# after a refused "x".
SCRIPT = """\
click 1009
click 1066
next
click 1075
text 1043 "smtp.example.org"
back
click 1067
next
next
text 1079 "Hello Window"
click 1056
text 1057 "x"
finish
text 1057 "5"
finish
"""


def setUpModule():
    global SERVER
    SERVER = wine_windows.WineServer(WINE_RUN, PREFIX, PROGRAM)


def tearDownModule():
    SERVER.close()


def files_under(folder):
    """Every file below the folder, by its path relative to it, with its bytes."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as file:
                found[os.path.relpath(path, folder)] = file.read()
    return found


class WindowRun(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.work, True)

    def start(self, *arguments):
        run = wine_windows.InteractiveRun(WINE_RUN, PREFIX, PROGRAM, ["new", "Mailer", *arguments], self.work)
        self.addCleanup(run.stop)
        return run

    def test_a_run_through_the_window_writes_what_its_script_writes(self):
        with open(os.path.join(self.work, "choices.script"), "w") as script:
            script.write(SCRIPT)
        scripted = subprocess.run([WINE_RUN, PREFIX, PROGRAM, "new", "Mailer", "-o", "scripted", "--script",
                                   "choices.script"], cwd=self.work, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=wine_windows.DEADLINE)
        self.assertEqual(scripted.returncode, 0, scripted.stderr.decode(errors="replace"))

        run = self.start("-o", "window")
        typed = wine_windows.Typed
        # Step 1: the focus starts on the mail kind; Down and Space pick person to person, Tab goes
        # to the project kind, where Down and Space pick the applet.
        run.on_window(TITLE.format(1), "Down", "space", "Tab", "Down", "space", "alt+n")
        # Step 2: the focus starts on the host's Visible box; Tab twice reaches its value. Escape
        # asks whether to cancel; after No the value has the focus again.
        run.on_window(TITLE.format(2), "space", "Tab", "Tab", typed("smtp"), "Escape")
        run.answer_box(BOX, "n")
        # Back on step 1 the focus is where it was left: Down and Space pick the application
        # module; on step 2 again the value takes the rest, and Return presses Next.
        run.on_window(TITLE.format(2), typed(".example"), "alt+b")
        run.on_window(TITLE.format(1), "Down", "space", "alt+n")
        run.on_window(TITLE.format(2), typed(".org"), "Return")
        # Step 3: the title first, then the retry radio button and its minutes, which the step
        # refuses in a box until they are a number.
        run.on_window(TITLE.format(3), typed("Hello Window"), "Tab", "Down", "space", "Tab", typed("x"), "alt+f")
        run.answer_box(BOX, "Return")
        run.on_window(TITLE.format(3), "BackSpace", typed("5"), "alt+f")
        # Cancel on the confirmation goes back to the wizard, on the last step; OK writes.
        run.answer_box(CONFIRMATION, "Escape")
        run.on_window(TITLE.format(4), "alt+f")
        run.answer_box(CONFIRMATION, "Return")
        self.assertEqual(run.finish(), 0, run.describe())

        written = files_under(os.path.join(self.work, "window"))
        expected = files_under(os.path.join(self.work, "scripted"))
        self.assertIn("Mailer.java", expected)
        self.assertEqual(sorted(written), sorted(expected))
        for path, content in expected.items():
            self.assertEqual(written[path], content, path)

    def test_escape_and_the_close_box_ask_before_cancelling(self):
        run = self.start()
        run.on_window(TITLE.format(1), "alt+n")
        run.on_window(TITLE.format(2), "Escape")
        run.answer_box(BOX, "n")
        run.on_window(TITLE.format(2), "alt+F4")
        run.answer_box(BOX, "Return")
        self.assertEqual(run.finish(), 1, run.describe())
        self.assertIn(b"cancelled", run.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.work, "Mailer")))


if __name__ == "__main__":
    unittest.main()
