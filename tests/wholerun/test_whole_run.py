"""The road of one run end to end: tidewell writes the Mailer applet project from a script,
javac compiles it, and the generated dialog sends a message to a recording SMTP server."""
import os
import re
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(TESTS, "java"))
sys.path.insert(0, TESTS)

import tidewell_run  # noqa: E402
import project  # noqa: E402
import smtp_session  # noqa: E402
from smtp_session import RecordingServer  # noqa: E402
from virtual_screen import VirtualScreen  # noqa: E402

PROGRAM = tidewell_run.program_argument()


ROAD_SCRIPT = os.path.join(TESTS, "host", "road-of-one-run.script")
DRIVER = os.path.join(HERE, "MailerSendDriver.java")
MAIL_FROM, USER_NAME = "jo@example.com", "Jo Bloggs"
PRODUCT = "Widget 2.1"
MESSAGE = "The widget stops.\nIt says nothing."
# What step 2 and the string table give the project: recipient, subject, two custom fields.
WANT_HEADERS = {"To": "support@example.com", "From": f"<{MAIL_FROM}> ({USER_NAME})",
                "Subject": "I Love Skyloom!!"}
WANT_BODY = f"{PRODUCT}\r\nDefault\r\nDefault\r\nThe widget stops.\r\nIt says nothing."


class WholeRun(tidewell_run.RunFolder):
    folder_prefix = "tidewell-whole-run-"

    def setUp(self):
        super().setUp()
        self.root = self.folder

    def WriteProject(self):
        destination = os.path.join(self.root, "Mailer")
        self.run_tidewell("new", "Mailer", "-o", destination, "--script", ROAD_SCRIPT, status=0)
        self.assertEqual(sorted(os.listdir(destination)),
                         [".tidewell", "DialogBase.java", "Mailer.java", "README.TXT", "SmtpMail.java"])
        return destination

    def Compile(self, destination):
        with open(os.path.join(destination, "Mailer.java"), newline="") as file:
            source = file.read()
        for declaration in (r"class Mailer_Dialog extends DialogBase implements Runnable \{",
                            r"public class Mailer extends java\.applet\.Applet \{",
                            r"class FrameTest extends Frame \{"):
            self.assertRegex(source, re.compile("^" + declaration, re.M))
        sources = [os.path.join(destination, name)
                   for name in ("DialogBase.java", "SmtpMail.java", "Mailer.java")]
        classes = os.path.join(self.root, "classes")
        ok, diagnostics = project.Javac(sources + [DRIVER], classes)
        self.assertTrue(ok, diagnostics)
        for name in ("Mailer_Dialog", "Mailer", "FrameTest"):
            self.assertTrue(os.path.exists(os.path.join(classes, name + ".class")), name)
        return classes

    def SendThroughDialog(self, classes, port):
        command = ["java", "-DproxySmtpSet=true", "-DproxySmtpHost=127.0.0.1",
                   f"-DproxySmtpPort={port}", "-cp", classes, "MailerSendDriver",
                   MAIL_FROM, USER_NAME, PRODUCT, MESSAGE]
        with VirtualScreen("1024x768x24") as env:
            run = subprocess.run(command, capture_output=True, text=True, timeout=60, env=env)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        return dict(line.split(" ", 1) for line in run.stdout.splitlines() if " " in line)

    def test_script_run_compiles_and_sends_through_the_generated_dialog(self):
        classes = self.Compile(self.WriteProject())
        with RecordingServer(os.path.join(self.root, "store")) as server:
            seen = self.SendThroughDialog(classes, server.port)
        self.assertEqual(seen.get("RESULT"), "Message sent.", seen)
        self.assertEqual(seen.get("MESSAGE_LEFT"), "", seen)
        connections = server.Connections()
        self.assertEqual(len(connections), 1, connections)
        record = connections[0]
        self.assertEqual(record.get("mail_from"), MAIL_FROM)
        self.assertIn(f"\r\nMAIL FROM:<{MAIL_FROM}>\r\n", record["raw"])
        self.assertEqual(record.get("rcpt_tos"), ["support@example.com"])
        headers, body = smtp_session.Message(record)
        self.assertEqual({name: headers.get(name) for name in WANT_HEADERS}, WANT_HEADERS)
        self.assertEqual(body, WANT_BODY)


if __name__ == "__main__":
    unittest.main(verbosity=1)
