"""Names that come close to what the generated sources use, yet pass the name check: a project
of every kind made with each of them must compile with javac. A missing javac fails the test."""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402

PROGRAM = tidewell_run.program_argument()

# Members and locals of the generated classes, the applet's base class, and names with $ and _.
RISKY_NAMES = ["Applet", "init", "run", "e", "tfHost", "Mailer_Dialog", "$", "a$b", "javax", "DialogBase_"]
KINDS = [["kind=application"], ["kind=applet"], ["kind=application-module"], ["kind=applet-module"],
         ["kind=applet", "mail=person"]]
# Names the check must refuse, one of each reason.
REFUSED_NAMES = ["DialogBase", "SmtpMail", "FrameTest", "String", "Frame", "Button", "Event", "Thread", "System",
                 "java", "Runnable", "IOException"]


class RiskyNames(tidewell_run.RunFolder):
    folder_prefix = "tidewell-names-"

    def setUp(self):
        self.javac = shutil.which("javac")
        self.assertIsNotNone(self.javac, "javac is not on the PATH: install openjdk-17-jdk-headless")
        super().setUp()

    def test_refused_names(self):
        for name in REFUSED_NAMES:
            with self.subTest(name=name):
                result = self.run_tidewell("new", name, "--dry-run", status=3)
                self.assertIn("the project name '" + name + "' is ", result.stderr)

    def test_every_accepted_risky_name_compiles_for_every_kind(self):
        projects = []
        for name in RISKY_NAMES:
            for number, answers in enumerate(KINDS):
                destination = self.path("%s-%d" % (name, number))
                result = self.run_tidewell("new", name, "-o", destination, *answers)
                self.assertEqual(result.returncode, 0, name + ": " + result.stderr)
                projects.append((name, answers, destination))

        def compile_project(project):
            name, answers, destination = project
            sources = sorted(f for f in os.listdir(destination) if f.endswith(".java"))
            result = subprocess.run([self.javac, "-nowarn", "-d", os.path.join(destination, "classes"), *sources],
                                    cwd=destination, capture_output=True, text=True, timeout=300)
            return name, answers, result

        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            for name, answers, result in pool.map(compile_project, projects):
                with self.subTest(name=name, answers=answers):
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=1)
