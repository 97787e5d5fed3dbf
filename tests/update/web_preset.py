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

CUSTOM_COUNT = 1073


class WebPreset(tidewell_run.RunFolder):
    folder_prefix = "tidewell-update-web-"

    def make_project(self, *answers):
        """A project made by tidewell new with these answers, in the test's own folder."""
        self.run_tidewell("new", "Mailer", *answers, status=0)
        return self.path("Mailer")

    def open_update(self, project):
        """tidewell update --web of the project, and its page in a browser of its own."""
        profile = Profile()
        self.addCleanup(shutil.rmtree, profile, ignore_errors=True)
        driver = StartBrowser(profile)
        self.addCleanup(driver.quit)
        run = WebRun(PROGRAM, project, command=["update", "--web", "--no-open"])
        self.addCleanup(run.Stop)
        return run, Page(driver, run)

    def test_the_pages_open_with_the_recorded_choices(self):
        project = self.make_project("title=Recorded", "product=on", "custom=2")
        with open(os.path.join(project, "Mailer.java"), "rb") as f:
            before = f.read()
        run, page = self.open_update(project)
        self.assertIn("update project Mailer", page.Find("body").text)
        page.Press("finish")
        page.BoxButton("OK")
        page.WaitStatus("done")
        status, _, err = run.Wait()
        self.assertEqual(status, 0, err)
        with open(os.path.join(project, "Mailer.java"), "rb") as f:
            self.assertEqual(f.read(), before)

    def test_the_box_says_what_the_update_does(self):
        project = self.make_project("custom=2")
        run, page = self.open_update(project)
        page.Press("next")
        page.Type(CUSTOM_COUNT, "3")
        page.Press("finish")
        box = page.Find("#box-text").text
        self.assertIn("The answers that change:\n custom: 2 \u2192 3\n", box)
        self.assertIn("What happens to the files:\n README.TXT: replaced\n DialogBase.java: kept\n", box)
        self.assertIn(" Mailer.java: replaced\n", box)
        self.assertIn("This Project will contain the following:", box)
        # Reading the answers for the box leaves the frame on the step it was on.
        page.BoxButton("Cancel")
        self.assertEqual(page.Step(), "Step 4 of 4")
        page.Press("finish")
        page.BoxButton("OK")
        page.WaitStatus("done")
        status, _, err = run.Wait()
        self.assertEqual(status, 0, err)
        self.assertIn("custom=3", open(os.path.join(project, ".tidewell", "answers")).read().splitlines())

if __name__ == "__main__":
    unittest.main(verbosity=2)
