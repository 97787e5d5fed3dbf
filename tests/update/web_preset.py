"""tidewell update --web: the pages open in a browser with the recorded choices made, and
finishing at once gives back the project as it was."""
import os
import shutil
import sys
import unittest

TESTS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, TESTS)
sys.path.insert(0, os.path.join(TESTS, "web"))
import tidewell_run  # noqa: E402
from webrun import Page, Profile, StartBrowser, WebRun  # noqa: E402

PROGRAM = tidewell_run.program_argument()


class WebPreset(tidewell_run.RunFolder):
    folder_prefix = "tidewell-update-web-"

    def test_the_pages_open_with_the_recorded_choices(self):
        project = self.path("Mailer")
        self.run_tidewell("new", "Mailer", "title=Recorded", "product=on", "custom=2", status=0)
        with open(os.path.join(project, "Mailer.java"), "rb") as f:
            before = f.read()
        profile = Profile()
        self.addCleanup(shutil.rmtree, profile, ignore_errors=True)
        driver = StartBrowser(profile)
        self.addCleanup(driver.quit)
        run = WebRun(PROGRAM, project, command=["update", "--web", "--no-open"])
        self.addCleanup(run.Stop)
        page = Page(driver, run)
        self.assertIn("update project Mailer", page.Find("body").text)
        page.Press("finish")
        page.BoxButton("OK")
        page.WaitStatus("done")
        status, _, err = run.Wait()
        self.assertEqual(status, 0, err)
        with open(os.path.join(project, "Mailer.java"), "rb") as f:
            self.assertEqual(f.read(), before)


if __name__ == "__main__":
    unittest.main(verbosity=2)
