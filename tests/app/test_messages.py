"""Messages and output modes of whole tidewell runs: the exact texts of mistakes, the note of a
run without a terminal, -q, --json, and what --dry-run and --force say about existing files."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM = os.path.abspath(sys.argv.pop(1))
MODULE = os.path.join(os.path.dirname(PROGRAM), "tidewell.awx")
NO_TERMINAL = "tidewell: note: no terminal on standard input and output: every step keeps its initial choices\n"
FILES = ["README.TXT", "DialogBase.java", "SmtpMail.java", "Mailer.java"]
RECORD = ".tidewell"


class Runs(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="tidewell-messages-")
        self.addCleanup(shutil.rmtree, self.work, True)

    def run_program(self, *arguments):
        return subprocess.run([PROGRAM] + list(arguments), cwd=self.work, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True)


class Messages(Runs):
    # Arguments, exit status, standard error exactly.
    CASES = [
        (["neww", "Mailer"], 2,
         "tidewell: unknown command 'neww'; did you mean 'new'? (tidewell --help lists the commands)\n"),
        (["frobnicate"], 2, "tidewell: unknown command 'frobnicate' (tidewell --help lists the commands)\n"),
        (["new", "Mailer", "--frce"], 2,
         "tidewell: unknown option '--frce'; did you mean '--force'? (tidewell new --help lists the options)\n"),
        (["--frce", "new", "Mailer"], 2,
         "tidewell: unknown option '--frce'; did you mean '--force'? (tidewell new --help lists the options)\n"),
        (["new", "Mailer", "--dryrun=1"], 2,
         "tidewell: unknown option '--dryrun'; did you mean '--dry-run'? (tidewell new --help lists the options)\n"),
        (["--verison"], 2,
         "tidewell: unknown option '--verison'; did you mean '--version'? (tidewell --help lists the options)\n"),
        (["new", "Mailer", "kindd=applet"], 2,
         "tidewell: answer: unknown answer 'kindd'; did you mean 'kind'? (tidewell new --help lists them)\n"),
        (["new", "Mailer", "colour=red"], 2,
         "tidewell: answer: unknown answer 'colour' (tidewell new --help lists them)\n"),
        (["new", "Mailer", "kind=aplet"], 2,
         "tidewell: answer: kind=aplet: expected one of: application applet application-module applet-module; "
         "did you mean 'applet'?\n"),
        (["new"], 2, "tidewell: NAME is required (tidewell new --help shows the usage)\n"),
        (["new", "Mailer", "-o"], 2, "tidewell: --output: 1 required DIR missing (tidewell new --help shows the usage)\n"),
        (["new", "Mailer", "--script", "/nonexistent/road.script"], 2,
         "tidewell: cannot read the script /nonexistent/road.script: No such file or directory\n"),
        (["new", "Mailer", "--answers", "/"], 2, None),  # a folder: the system's reason, whatever it is
    ]

    def test_the_messages_table(self):
        for arguments, status, message in self.CASES:
            with self.subTest(arguments=arguments):
                result = self.run_program(*arguments)
                self.assertEqual(result.returncode, status, result.stderr)
                if message is not None:
                    self.assertEqual(result.stderr, message)
                else:
                    self.assertRegex(result.stderr, r"^tidewell: cannot read the answers file /: \S.*\n$")
                self.assertEqual(result.stdout, "")
                self.assertEqual(os.listdir(self.work), [])


class Modes(Runs):
    def test_without_a_terminal_one_line_says_so_and_no_input_makes_it_explicit(self):
        fallback = self.run_program("new", "Mailer", "-o", "a")
        self.assertEqual(fallback.returncode, 0, fallback.stderr)
        self.assertTrue(fallback.stderr.startswith(NO_TERMINAL), fallback.stderr)
        self.assertEqual(fallback.stderr.count(NO_TERMINAL), 1)
        for arguments in (["--no-input"], ["kind=applet"]):
            result = self.run_program("new", "Mailer", "-o", "b" + str(len(arguments[0])), *arguments)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertNotIn("no terminal", result.stderr)

    def test_quiet_keeps_only_what_must_show(self):
        quiet = self.run_program("new", "Mailer", "-q", "--no-input")
        self.assertEqual((quiet.returncode, quiet.stdout, quiet.stderr), (0, "", ""))
        self.assertEqual(sorted(os.listdir(os.path.join(self.work, "Mailer"))), sorted(FILES + [RECORD]))
        refused = self.run_program("new", "Mailer", "-q", "mail=person", "version=on")
        self.assertEqual(refused.returncode, 2)
        self.assertTrue(refused.stderr.startswith("tidewell: answer: version=on: does not fit mail=person"),
                        refused.stderr)
        # A step's refusal still shows.
        script = os.path.join(self.work, "refuse.script")
        with open(script, "w") as out:
            out.write("next\ntext 1073 \"x\"\nnext\ncancel\n")
        refusal = self.run_program("new", "Other", "-q", "--script", script)
        self.assertEqual(refusal.returncode, 1, refusal.stderr)
        self.assertRegex(refusal.stderr, r"(?m)^step 2: ")

    def test_json_for_a_run_a_refusal_and_a_failure(self):
        done = self.run_program("new", "Mailer", "--json", "kind=applet", "title=Zoë")
        self.assertEqual(done.returncode, 0, done.stderr)
        report = json.loads(done.stdout)
        self.assertEqual(sorted(report), ["destination", "dictionary", "dry_run", "error", "files", "notes", "record",
                                          "schema", "status", "warnings"])
        self.assertEqual((report["schema"], report["status"], report["dry_run"]), (1, 0, False))
        self.assertEqual(report["destination"], "Mailer")
        self.assertEqual(report["files"], [{"path": "Mailer/" + name, "outcome": "created"} for name in FILES])
        self.assertEqual(report["dictionary"]["Title"], "Zoë")
        self.assertEqual(report["dictionary"]["Root"], "Mailer")
        self.assertIsNone(report["error"])

        refused = self.run_program("new", "class", "--json")
        self.assertEqual(refused.returncode, 3)
        report = json.loads(refused.stdout)
        self.assertEqual(report["status"], 3)
        self.assertIn("cannot use \"class\" as the project name", report["error"]["message"])
        self.assertEqual(sorted(report["error"]), ["file", "key", "line", "message", "status"])
        self.assertEqual(report["error"]["status"], 3)
        self.assertEqual(report["files"], [])

        mistyped = self.run_program("new", "Mailer", "--json", "--frce")
        self.assertEqual(mistyped.returncode, 2)
        self.assertEqual(json.loads(mistyped.stdout)["error"]["message"],
                         "unknown option '--frce'; did you mean '--force'? (tidewell new --help lists the options)")

        failed = self.run_program("new", "Mailer", "-o", "x", "--json", "--awx", "/nonexistent/tidewell.awx")
        self.assertEqual(failed.returncode, 4)
        report = json.loads(failed.stdout)
        self.assertEqual(report["status"], 4)
        self.assertIn("/nonexistent/tidewell.awx", report["error"]["message"])
        self.assertFalse(os.path.exists(os.path.join(self.work, "x")))


class OnATerminal(Runs):
    def run_on_terminal(self, term, *arguments):
        """A run with standard input and output on a pseudo-terminal."""
        main, secondary = os.openpty()
        self.addCleanup(os.close, main)
        env = {key: value for key, value in os.environ.items() if key != "TERM"}
        if term is not None:
            env["TERM"] = term
        try:
            return subprocess.run([PROGRAM] + list(arguments), cwd=self.work, stdin=secondary, stdout=secondary,
                                  stderr=subprocess.PIPE, text=True, env=env, timeout=60)
        finally:
            os.close(secondary)

    def test_a_terminal_that_cannot_show_the_pages_says_what_to_do(self):
        advice = ("); set TERM to the terminal's type (such as xterm-256color), or run without pages: "
                  "--no-input, answers or --script\n")
        for term, why in [(None, "TERM=unset: no terminal type is set"),
                          ("nonexistent", "TERM=nonexistent: the terminal type is unknown"),
                          ("dumb", "TERM=dumb: the terminal cannot position the cursor")]:
            with self.subTest(term=term):
                result = self.run_on_terminal(term, "new", "Mailer")
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stderr, "tidewell: cannot show the pages on this terminal (" + why + advice)
                self.assertEqual(os.listdir(self.work), [])

    def test_no_input_shows_no_pages_even_on_a_terminal(self):
        result = self.run_on_terminal("dumb", "new", "Mailer", "--no-input", "-q")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(sorted(os.listdir(os.path.join(self.work, "Mailer"))), sorted(FILES + [RECORD]))


class Destination(Runs):
    def test_dry_run_and_force_say_which_files_they_replace_and_create(self):
        folder = os.path.join(self.work, "Mailer")
        os.mkdir(folder)
        for name in ("Mailer.java", "notes.txt"):
            with open(os.path.join(folder, name), "w") as out:
                out.write("mine\n")
        dry = self.run_program("new", "Mailer", "--no-input", "--force", "--dry-run")
        self.assertEqual(dry.returncode, 0, dry.stderr)
        self.assertIn("tidewell: note: dry run; nothing was written to Mailer; these files exist and would be replaced: "
                      "Mailer/Mailer.java\n", dry.stderr)
        with open(os.path.join(folder, "Mailer.java")) as mine:
            self.assertEqual(mine.read(), "mine\n")

        forced = self.run_program("new", "Mailer", "--no-input", "--force")
        self.assertEqual(forced.returncode, 0, forced.stderr)
        self.assertIn("Replaced: Mailer/Mailer.java.\n"
                      "Newly created: Mailer/README.TXT, Mailer/DialogBase.java, Mailer/SmtpMail.java.\n", forced.stderr)
        report = json.loads(self.run_program("new", "Mailer", "--no-input", "--force", "--json").stdout)
        self.assertEqual(report["files"], [{"path": "Mailer/" + name, "outcome": "replaced"} for name in FILES])


if __name__ == "__main__":
    unittest.main(verbosity=2)
