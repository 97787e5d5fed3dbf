"""The terminal pages live in a part of their own: runs without pages do not load ncurses, and a
run that shows pages without the part says so."""
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402

PROGRAM = tidewell_run.program_argument()


def needed(path):
    dynamic = subprocess.run(["readelf", "-d", path], capture_output=True, text=True, check=True).stdout
    return [line.split("[")[1].rstrip("]") for line in dynamic.splitlines() if "(NEEDED)" in line]


class PartRuns(tidewell_run.RunFolder):
    folder_prefix = "tidewell-part-"

    def test_the_program_does_not_load_ncurses(self):
        self.assertEqual([name for name in needed(PROGRAM) if "curses" in name or "tinfo" in name], [])
        part = os.path.join(os.path.dirname(PROGRAM), "tidewell-pages.so")
        self.assertTrue(any("ncurses" in name for name in needed(part)), needed(part))

    def test_pages_without_the_part_are_an_error_naming_it(self):
        bin_folder = self.path("bin")
        os.mkdir(bin_folder)
        for name in ("tidewell", "tidewell.awx", "libtidewell_platform.so"):
            shutil.copy2(os.path.join(os.path.dirname(PROGRAM), name), bin_folder)
        # script gives the run a terminal, so that it would show pages.
        run = tidewell_run.run(["script", "-qec", os.path.join(bin_folder, "tidewell") + " new Mailer", "/dev/null"],
                               self.folder, env={"TERM": "xterm"})
        self.assertEqual(run.returncode, 4, run.stdout)
        self.assertIn("cannot load the terminal pages (" + os.path.join(bin_folder, "tidewell-pages.so"), run.stdout)
        self.assertEqual(sorted(os.listdir(self.folder)), ["bin"])


if __name__ == "__main__":
    unittest.main(verbosity=1)
