"""Whole runs with values at the length javac takes in a string literal, and one byte beyond."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None


class LongValueRuns(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tidewell-long-")

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def run_with_title(self, title):
        answers = os.path.join(self.folder, "answers")
        with open(answers, "w", encoding="utf-8") as file:
            file.write("title=" + title + "\n")
        return subprocess.run([PROGRAM, "new", "Mailer", "--answers", answers], cwd=self.folder,
                              capture_output=True, text=True, timeout=60)

    def test_a_title_javac_takes_compiles(self):
        # The title's literal holds nothing else: 32,767 two-byte characters and one ASCII one.
        result = self.run_with_title("\u00e9" * 32767 + "x")
        self.assertEqual(result.returncode, 0, result.stderr)
        project = os.path.join(self.folder, "Mailer")
        javac = shutil.which("javac")
        self.assertIsNotNone(javac, "javac is needed to check the project")
        sources = [os.path.join(project, name) for name in os.listdir(project) if name.endswith(".java")]
        compiled = subprocess.run([javac, "-nowarn", "-d", os.path.join(self.folder, "classes"), *sources],
                                  capture_output=True, text=True, timeout=120)
        self.assertEqual(compiled.returncode, 0, compiled.stderr)

    def test_a_title_one_byte_longer_is_refused(self):
        result = self.run_with_title("\u00e9" * 32767 + "xx")
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertIn("MAILTPLT.JAVA:", result.stderr)
        self.assertIn("value of key 'Title' makes a Java string literal of 65536 bytes, more than javac's 65535;"
                      " it comes from the answer title (control 1079)", result.stderr)
        self.assertEqual(sorted(os.listdir(self.folder)), ["answers"])


if __name__ == "__main__":
    unittest.main(verbosity=1)
