"""Whole runs of the tidewell program with the real wizard module: scripts, answers, refusals,
errors and what ends up on disk."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402
from tidewell_run import SOURCE  # noqa: E402

PROGRAM = tidewell_run.program_argument()

# The road of one run: Mailer, Tech Support, An Applet, product and two custom fields, retry 5.
with open(os.path.join(SOURCE, "tests", "host", "road-of-one-run.script")) as road:
    ROAD_SCRIPT = road.read()
ROAD_ANSWERS = ["kind=applet", "product=on", "custom=2", "retry=5"]
ROAD_DICTIONARY = """.java=.java
Accept=Accept
Applet=acklak
Cancel=Cancel
ClassName=Mailer
CloseSocketError=Error closing socket.
DialogBase=DialogBase
Exit=Exit
FieldHost=boorats
FieldHostVisible=boorats
FieldInitialValue_1=Default
FieldInitialValue_2=Default
FieldLabel_0=Product:
FieldLabel_1=Custom Label:
FieldLabel_2=Custom Label:
FieldMailFrom=boorats
FieldMailFromVisible=boorats
FieldMailTo=boorats
FieldMailToValue=support@example.com
FieldMailToVisible=boorats
FieldSubject=boorats
FieldSubjectValue=I Love Skyloom!!
FieldSubjectVisible=boorats
FieldUserName=boorats
FieldUserNameVisible=boorats
FieldVisible_0=FieldVisible_0
FieldVisible_1=FieldVisible_1
FieldVisible_2=FieldVisible_2
Field_0=Field_0
Field_1=Field_1
Field_2=Field_2
FrameTest=FrameTest
Helvetica=Helvetica
MailTo=Mail To:
Message=Message
MessageSent=Message sent.
OppSys=Operating System:
PROJTYPE_JAVA=1
PrepMail=Preparing mail...
ReadSocketError=Error reading from socket.
Retry=5
Root=Mailer
SEA=Sender Email Address:
SMTPHOST=SMTP Host:
Send=Send
SendMail=Send Mail
SenderName=Sender Name:
SmtpMail=SmtpMail
Subject=Subject:
TestSMTP=Test SMTP mail
Title=Brindle
TransmitFailMsg=Mail failed to transmit, try later.
Version=Version:
_Dialog=_Dialog
nField=3
"""
APPLET_STDOUT = """This Project will contain the following:

The Classes:
 DialogBase
 SmtpMail
 Mailer
 FrameTest
 Mailer_Dialog

The Files:
 DialogBase.java
 SmtpMail.java
 Mailer.java

Mailer/README.TXT
Mailer/DialogBase.java
Mailer/SmtpMail.java
Mailer/Mailer.java
"""


class ProgramRuns(tidewell_run.RunFolder):
    folder_prefix = "tidewell-runs-"

    def run_tidewell(self, *arguments, script=None, **options):
        """Runs tidewell in the test folder; script text goes to standard input with --script -."""
        if script is not None:
            arguments += ("--script", "-")
        return super().run_tidewell(*arguments, stdin=script or "", **options)

    def entries(self):
        return sorted(os.listdir(self.folder))

    def assert_nothing_written(self, result, status):
        self.assertEqual(result.returncode, status, result.stderr)
        self.assertEqual(self.entries(), [], result.stderr)

    def test_road_of_one_run_by_script_and_by_answers(self):
        by_script = self.run_tidewell("new", "Mailer", "--print-dictionary", "--dry-run", script=ROAD_SCRIPT)
        self.assertEqual(by_script.returncode, 0, by_script.stderr)
        self.assertEqual(by_script.stdout, ROAD_DICTIONARY)
        by_answers = self.run_tidewell("new", "Mailer", "--print-dictionary", "--dry-run", *ROAD_ANSWERS)
        self.assertEqual(by_answers.returncode, 0, by_answers.stderr)
        self.assertEqual(by_answers.stdout, ROAD_DICTIONARY)
        self.assertEqual(self.entries(), [])

    def test_road_of_one_run_writes_the_project(self):
        result = self.run_tidewell("new", "Mailer", script=ROAD_SCRIPT)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, APPLET_STDOUT)
        self.assertEqual(sorted(os.listdir(os.path.join(self.folder, "Mailer"))),
                         [".tidewell", "DialogBase.java", "Mailer.java", "README.TXT", "SmtpMail.java"])
        with open(os.path.join(self.folder, "Mailer", "Mailer.java"), newline="") as source:
            text = source.read()
        self.assertIn("Mailer_Dialog", text)
        self.assertIn("\r\n", text)
        self.assertIn('<applet code="Mailer.class" width=300 height=100>', result.stderr)

    def test_refusing_step_keeps_the_run_and_the_script_goes_on(self):
        script = 'next\ntext 1073 "two"\nnext\ntext 1073 "1"\nnext\nnext\nfinish\n'
        result = self.run_tidewell("new", "Mailer", "--print-dictionary", "--dry-run", script=script)
        self.assertEqual(result.returncode, 0, result.stderr)
        refusals = [line for line in result.stderr.splitlines() if line.startswith("step ")]
        self.assertEqual(len(refusals), 1, result.stderr)
        self.assertTrue(refusals[0].startswith("step 2: "), refusals)
        self.assertIn("nField=1\n", result.stdout)

    def test_script_errors_name_the_line_and_write_nothing(self):
        cases = [
            ("back\n", "<stdin>:1: back is not possible on the first step (step 1)"),
            ("next\nnext\nnext\nnext\n", "<stdin>:4: next is not possible on the last step (use finish) (step 4)"),
            ("# c\nclick 1029\n", "<stdin>:2: no control 1029 on this step (step 1)"),
            ("next\ntext 1029 \"x\"\n", "<stdin>:2: control 1029 is a check box, not an edit (step 2)"),
            ("next\nclick 1023\n", "<stdin>:2: check box 1023 is disabled (step 2)"),
            ("next\nnext\nnext\ntext 1062 \"x\"\n", "<stdin>:4: edit 1062 is read-only (step 4)"),
            ("next\nnext\nnext\nselect 1060 9\n", "<stdin>:4: list box 1060 has no item 9 (it holds 4) (step 4)"),
            ("check 1007 on\n", "<stdin>:1: control 1007 is a radio button, not a check box (step 1)"),
            ("finish\nnext\n", "<stdin>:2: the run ended on line 1; no action may follow"),
            ("jump\n", "<stdin>:1: unknown action 'jump' (expected click, check, text, select, next, back, finish or "
                       "cancel)"),
        ]
        for script, message in cases:
            with self.subTest(script=script):
                result = self.run_tidewell("new", "Mailer", script=script)
                self.assert_nothing_written(result, 2)
                # A script's error is FILE:LINE: message, a line of its own.
                self.assertIn(message, result.stderr.splitlines())

    def test_script_without_finish_cancels(self):
        for script in ["next\nnext\n", "next\ncancel\n", ""]:
            with self.subTest(script=script):
                result = self.run_tidewell("new", "Mailer", script=script)
                self.assert_nothing_written(result, 1)
                self.assertIn("tidewell: the wizard was cancelled; nothing was written\n", result.stderr)

    def test_bad_names_are_refused_before_the_wizard(self):
        for name, why in [("", "is empty"), ("1Mailer", "begins with a digit"), ("class", "reserved word"),
                          ("My Mailer", "a space"), ("a/b", "a slash"), ("..", "a '.'"),
                          ("M" * 300, "300 characters long"), ("Mailér", "not ASCII")]:
            with self.subTest(name=name):
                result = self.run_tidewell("new", name)
                self.assert_nothing_written(result, 3)
                self.assertIn(why, result.stderr)

    def test_destinations_that_cannot_take_the_project(self):
        os.makedirs(os.path.join(self.folder, "Mailer"))
        with open(os.path.join(self.folder, "Mailer", "notes.txt"), "w") as notes:
            notes.write("mine")
        result = self.run_tidewell("new", "Mailer")
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertIn("the folder is not empty", result.stderr)
        self.assertEqual(os.listdir(os.path.join(self.folder, "Mailer")), ["notes.txt"])

        unwritable = self.run_tidewell("new", "Mailer", "-o", "/proc/Mailer")
        self.assertEqual(unwritable.returncode, 4, unwritable.stderr)
        self.assertIn("cannot create a temporary folder in /proc", unwritable.stderr)

    def test_force_keeps_files_it_does_not_generate(self):
        project = os.path.join(self.folder, "Mailer")
        os.makedirs(project)
        for name, text in [("notes.txt", "mine"), ("README.TXT", "old")]:
            with open(os.path.join(project, name), "w") as f:
                f.write(text)
        result = self.run_tidewell("new", "Mailer", "--force")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(os.listdir(project)),
                         [".tidewell", "DialogBase.java", "Mailer.java", "README.TXT", "SmtpMail.java", "notes.txt"])
        with open(os.path.join(project, "notes.txt")) as f:
            self.assertEqual(f.read(), "mine")
        with open(os.path.join(project, "README.TXT")) as f:
            self.assertTrue(f.read().startswith("This Project was created with Tidewell."))

    def test_broken_template_writes_nothing(self):
        cases = [
            ("SMTPMAIL.JAVA", lambda text: text + "$$IF(Applet)\n", "tidewell: SMTPMAIL.JAVA:"),
            ("NEWPROJ.INF", lambda text: text.replace("+README.TXT", "*README.TXT"),
             "tidewell: NEWPROJ.INF:8: README.TXT is marked as a resource of the host ('*')"),
            ("NEWPROJ.INF", lambda text: text.replace("\t$$SmtpMail$$$$.java$$", "\tREADME.TXT"),
             "tidewell: NEWPROJ.INF:10: README.TXT is listed twice"),
        ]
        for name, breaking, message in cases:
            with self.subTest(name=name, message=message):
                templates = self.copied_templates()["TIDEWELL_TEMPLATES"]
                with open(os.path.join(templates, name)) as original:
                    text = original.read()
                with open(os.path.join(templates, name), "w") as broken:
                    broken.write(breaking(text))
                os.makedirs(os.path.join(self.folder, "out"), exist_ok=True)
                result = self.run_tidewell("new", "Mailer", "-o", "out/Mailer", env={"TIDEWELL_TEMPLATES": templates})
                self.assertEqual(result.returncode, 4, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(os.listdir(os.path.join(self.folder, "out")), [])

    def test_answers_that_do_not_fit(self):
        cases = [
            (["colour=red"], "unknown answer 'colour'"),
            (["kind=library"], "kind=library: expected one of"),
            (["mail=person", "version=on"], "version=on: does not fit mail=person"),
            (["user-name=off"], "user-name=off: cannot be given on step 2: the check box of user-name is disabled"),
            (["os=on", "os.read-only=off"],
             "os.read-only=off: cannot be given on step 2: the check box of os.read-only is disabled"),
            (["version.value=1.0"], "version.value=1.0: needs version=on"),
            (["product=on", "custom=9"], "custom=9: at most 8 custom fields fit with product=on"),
        ]
        for answers, message in cases:
            with self.subTest(answers=answers):
                result = self.run_tidewell("new", "Mailer", *answers)
                self.assert_nothing_written(result, 2)
                self.assertIn(message, result.stderr)
        mixed = self.run_tidewell("new", "Mailer", "kind=applet", script="finish\n")
        self.assert_nothing_written(mixed, 2)

    def test_dry_run_lists_but_writes_nothing(self):
        result = self.run_tidewell("new", "Mailer", "--dry-run", "kind=applet-module")
        self.assert_nothing_written(result, 0)
        self.assertTrue(result.stdout.endswith("\nMailer/README.TXT\nMailer/DialogBase.java\n"
                                               "Mailer/SmtpMail.java\nMailer/Mailer.java\n"), result.stdout)
        self.assertNotIn("FrameTest", result.stdout)

    def test_saved_answers_repeat_the_run(self):
        script = ('click 1009\nclick 1067\nnext\ncheck 1077 on\ntext 1045 "Ann <ann@example.com>"\n'
                  'text 1046 "a\\\\b\\tc"\nnext\ntext 1079 "Say \\"hi\\""\nnext\nfinish\n')
        first = self.run_tidewell("new", "Mailer", "--dry-run", "--print-dictionary", "--save-answers", "saved.txt",
                                  script=script)
        self.assertEqual(first.returncode, 0, first.stderr)
        with open(os.path.join(self.folder, "saved.txt")) as saved:
            answers = saved.read()
        self.assertIn("mail=person\nkind=application-module\n", answers)
        self.assertIn("subject.value=a\\\\b\\tc\n", answers)
        self.assertNotIn("version", answers)
        again = self.run_tidewell("new", "Mailer", "--dry-run", "--print-dictionary", "--answers", "saved.txt")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertEqual(again.stdout, first.stdout)
        self.assertIn("FieldSubjectValue=a\\\\b\\tc\n", again.stdout)

    def test_default_answers_match_the_help(self):
        saved = self.run_tidewell("new", "Mailer", "--dry-run", "--save-answers", "defaults.txt")
        self.assertEqual(saved.returncode, 0, saved.stderr)
        help_text = self.run_tidewell("new", "--help").stdout
        with open(os.path.join(self.folder, "defaults.txt")) as defaults:
            for line in defaults.read().splitlines():
                if line.startswith("#"):
                    continue
                key, value = line.split("=", 1)
                entry = help_text.split("\n  " + key + "=", 1)[1].split("\n  ", 2)[1]
                shown = '"' + value + '"' if key.endswith("value") or key == "title" else value or "empty"
                self.assertIn("default " + (shown if value else "empty"), entry, key)

    def test_version(self):
        result = self.run_tidewell("--version")
        self.assertEqual((result.returncode, result.stdout),
                         (0, "tidewell 1.0.0.1\n"
                             "Copyright (C) 2026 the Tidewell developers\n"
                             "License MIT: <https://opensource.org/licenses/MIT>\n"
                             "This is free software: you are free to change and redistribute it.\n"
                             "There is NO WARRANTY, to the extent permitted by law.\n"))

    def test_missing_module(self):
        result = self.run_tidewell("new", "Mailer", "--awx", "/nonexistent/tidewell.awx")
        self.assert_nothing_written(result, 4)
        self.assertIn("/nonexistent/tidewell.awx", result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=1)
