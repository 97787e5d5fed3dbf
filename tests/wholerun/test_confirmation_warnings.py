"""The confirmation's warnings as a run prints them, with fake JDKs on the PATH: a dialog that
cannot send, and an applet that javac on the PATH cannot build."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402

PROGRAM = tidewell_run.program_argument()
NO_RECIPIENT = ("tidewell: warning: the dialog shows no To field and has no recipient, so it "
                "cannot send: include the To field, or give it an initial text\n")
NO_APPLETS = ("tidewell: warning: javac on the PATH is JDK 26, which has no java.applet (JDK 26 "
              "removed it): build this applet with JDK 25 or earlier\n")
# What javac 26 says of the applet class.
JAVAC_26 = """#!/bin/sh
echo "Mailer.java:161: error: package java.applet does not exist" >&2
exit 1
"""


class ConfirmationWarnings(tidewell_run.RunFolder):
    folder_prefix = "tidewell-warnings-"

    def setUp(self):
        super().setUp()
        self.root = self.folder
        jdk = os.path.join(self.root, "jdk-26")
        os.makedirs(os.path.join(jdk, "bin"))
        javac = os.path.join(jdk, "bin", "javac")
        with open(javac, "w") as file:
            file.write(JAVAC_26)
        os.chmod(javac, 0o755)
        with open(os.path.join(jdk, "release"), "w") as file:
            file.write('JAVA_VERSION="26"\n')
        # Reached through a symlink, as /usr/bin/javac is.
        os.makedirs(os.path.join(self.root, "bin"))
        os.symlink(javac, os.path.join(self.root, "bin", "javac"))
        self.search_path = os.path.join(self.root, "bin") + ":" + os.environ["PATH"]

    def Run(self, *arguments):
        return self.run_tidewell("new", "Mailer", "-o", os.path.join(self.root, "Mailer"), *arguments,
                                 env={"PATH": self.search_path})

    def test_warnings_for_the_project_and_the_jdk(self):
        cases = {
            "person to person as it starts": (["mail=person"], [NO_RECIPIENT]),
            "a hidden To field with a recipient": (["to.visible=off", "to.value=jo@example.com"], []),
            "an applet with JDK 26": (["kind=applet"], [NO_APPLETS]),
            "an application with JDK 26": (["kind=application"], []),
        }
        for name, (answers, warnings) in cases.items():
            with self.subTest(name):
                result = self.Run("--dry-run", *answers)
                self.assertEqual(result.returncode, 0, result.stderr)
                got = [line + "\n" for line in result.stderr.splitlines()
                       if line.startswith("tidewell: warning:")]
                self.assertEqual(got, warnings)

    def test_verify_names_the_missing_applet_package(self):
        result = self.Run("kind=applet", "--verify")
        self.assertIn("tidewell: --verify: this javac has no java.applet (JDK 26 removed it): "
                      "build this applet with JDK 25 or earlier\n", result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=1)
