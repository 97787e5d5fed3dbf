"""Whole runs with values at the lengths javac takes in a string constant, and one beyond: every
value accepted gives a project that javac compiles, every one refused is refused before anything
is written (exit 3)."""
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402

PROGRAM = tidewell_run.program_argument()

E_ACUTE = "\u00e9"  # two bytes in modified UTF-8
EURO = "\u20ac"  # three bytes, one UTF-16 unit
BEYOND_BMP = "\U0001f600"  # a surrogate pair: six bytes, two units
VERSION = ["mail=support", "version=on"]

# (what, answers, the message of a refusal or None when the project must compile)
CASES = [
    ("a title of 65,534 ASCII characters", ["title=" + "x" * 65534], None),
    ("a title of 65,535 ASCII characters", ["title=" + "x" * 65535],
     "tidewell: the dialog's title, step 3 (answer title) is too long for the project: it makes a Java string"
     " literal of 65535 UTF-16 units, javac takes fewer than 65535\n"),
    ("a title of 65,535 bytes in two-byte characters", ["title=" + E_ACUTE * 32767 + "x"], None),
    ("a title of 65,536 bytes", ["title=" + E_ACUTE * 32767 + "xx"],
     "tidewell: the dialog's title, step 3 (answer title) is too long for the project: it makes a Java string"
     " literal of 65536 bytes, more than javac's 65535\n"),
    ("a title of 21,845 three-byte characters", ["title=" + EURO * 21845], None),
    ("a title of 65,535 bytes with characters beyond the BMP", ["title=" + BEYOND_BMP * 10922 + "xxx"], None),
    ("10,923 characters beyond the BMP", ["title=" + BEYOND_BMP * 10923],
     "it makes a Java string literal of 65538 bytes, more than javac's 65535\n"),
    ("a field value of 65,534 ASCII characters", ["host.value=" + "h" * 65534], None),
    ("a field value of 65,535 ASCII characters", ["host.value=" + "h" * 65535],
     "tidewell: the SMTP host field's initial text, step 2 (answer host.value) is too long for the project: it"
     " makes a Java string literal of 65535 UTF-16 units"),
    # The version stands in "VALUE Java " + property + " " + property: javac joins the literals and
    # a character for each property into one constant of VALUE + 9 bytes.
    ("a version of 65,526 characters", VERSION + ["version.value=" + "v" * 65526], None),
    ("a version of 65,527 characters", VERSION + ["version.value=" + "v" * 65527],
     "tidewell: the version field's initial text, step 2 (answer version.value) is too long for the project: it"
     " makes a Java string concatenation of 65536 bytes, more than javac's 65535\n"),
]


class LongValueRuns(tidewell_run.RunFolder):
    folder_prefix = "tidewell-long-"

    def test_values_at_javacs_limits(self):
        javac = shutil.which("javac")
        self.assertIsNotNone(javac, "javac is needed to check the projects")
        for number, (what, answers, refusal) in enumerate(CASES):
            with self.subTest(what):
                folder = self.path("run%d" % number)
                os.mkdir(folder)
                with open(os.path.join(folder, "answers"), "w", encoding="utf-8") as file:
                    file.write("".join(answer + "\n" for answer in answers))
                result = self.run_tidewell("new", "Mailer", "--answers", "answers", cwd=folder)
                if refusal is not None:
                    self.assertEqual(result.returncode, 3, result.stderr)
                    # The person reads the field and the answer; the template's place is --trace's.
                    self.assertNotIn("MAILTPLT.JAVA", result.stderr)
                    self.assertIn(refusal, result.stderr)
                    self.assertEqual(os.listdir(folder), ["answers"])
                    continue
                self.assertEqual(result.returncode, 0, result.stderr[:2000])
                project = os.path.join(folder, "Mailer")
                sources = [os.path.join(project, name) for name in os.listdir(project) if name.endswith(".java")]
                compiled = subprocess.run([javac, "-nowarn", "-d", os.path.join(folder, "classes"), *sources],
                                          capture_output=True, text=True, timeout=120)
                self.assertEqual(compiled.returncode, 0, compiled.stderr[:2000])

    def test_the_trace_shows_where_the_templates_hold_the_value(self):
        with open(self.path("answers"), "w", encoding="utf-8") as file:
            file.write("title=" + "x" * 65535 + "\n")
        result = self.run_tidewell("new", "Mailer", "--answers", "answers", "--trace", cwd=self.folder)
        self.assertEqual(result.returncode, 3, result.stderr[:2000])
        self.assertRegex(result.stderr, r"MAILTPLT\.JAVA:\d+: value of key 'Title' makes a Java string literal")
        self.assertIn("tidewell: the dialog's title, step 3 (answer title) is too long", result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=1)
