"""Messages and output modes of whole tidewell runs: the exact texts of mistakes, the note of a
run without a terminal, -q, --json, and what --dry-run and --force say about existing files."""
import os
import re
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402

PROGRAM = tidewell_run.program_argument()
MODULE = os.path.join(os.path.dirname(PROGRAM), "tidewell.awx")
NO_TERMINAL = "tidewell: note: no terminal on standard input and output: every step keeps its initial choices\n"
FILES = ["README.TXT", "DialogBase.java", "SmtpMail.java", "Mailer.java"]
RECORD = ".tidewell"


class Runs(tidewell_run.RunFolder):
    folder_prefix = "tidewell-messages-"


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
        # A typed value is shown escaped and cut after 200 characters.
        (["new", "Mailer", "kind=" + "x" * 40000], 2,
         "tidewell: answer: kind=" + "x" * 200 + "\u2026: expected one of: application applet application-module "
         "applet-module\n"),
        (["new", "Mailer", "x" * 40000 + "=1"], 2,
         "tidewell: answer: unknown answer '" + "x" * 200 + "\u2026' (tidewell new --help lists them)\n"),
        (["new", "Mailer", "col\tour\x1b=red"], 2,
         "tidewell: answer: unknown answer 'col\\tour\\x1b' (tidewell new --help lists them)\n"),
        (["new", "Mailer", "-x"], 2, "tidewell: unknown option '-x' (tidewell new --help lists the options)\n"),
        (["new", "Mailer", "--fx"], 2, "tidewell: unknown option '--fx' (tidewell new --help lists the options)\n"),
        (["new", "Mailer", "user-name=off"], 2,
         "tidewell: answer: user-name=off: cannot be given on step 2: the check box of user-name is disabled\n"),
        (["new", "Zo\u00eb"], 3, "tidewell: cannot use \"Zo\u00eb\" as the project name: the project name holds "
         "'\u00eb' at position 3, which is not ASCII; only letters, digits, '_' and '$' are allowed\n"),
        (["new", "Mailer", "custom=-1"], 2,
         "tidewell: answer: custom=-1: expected a whole number of custom fields from 0 to 9\n"),
        (["new", "Mailer", "custom=2147483647"], 2,
         "tidewell: answer: custom=2147483647: at most 9 custom fields fit (8 with product=on)\n"),
        (["new", "Mailer", "custom=9", "product=on"], 2,
         "tidewell: answer: custom=9: at most 8 custom fields fit with product=on\n"),
        (["new", "Mailer", "custom=10", "mail=person"], 2,
         "tidewell: answer: custom=10: does not fit mail=person (the step for person-to-person mail has no such "
         "control)\n"),
        (["new", "Mailer", "retry=007"], 2,
         "tidewell: answer: retry=007: minutes are written without a leading zero (retry=7)\n"),
        (["new"], 2, "tidewell: NAME is missing: tidewell new NAME [KEY=VALUE ...] (tidewell new --help shows the usage)\n"),
        # The option parser's words, never the library's; an option's value that looks like an option is a value
        # forgotten, unless it is written as one.
        (["new", "Mailer", "-o"], 2, "tidewell: -o needs a value: DIR (tidewell new --help shows the usage)\n"),
        (["new", "Mailer", "-o", "--dry-run"], 2,
         "tidewell: -o needs a value: DIR; '--dry-run' looks like an option: if it is the DIR, write "
         "--output=--dry-run or -o ./--dry-run (tidewell new --help shows the usage)\n"),
        (["new", "Mailer", "--output", "-weird"], 2,
         "tidewell: --output needs a value: DIR; '-weird' looks like an option: if it is the DIR, write "
         "--output=-weird or --output ./-weird (tidewell new --help shows the usage)\n"),
        (["new", "Mailer", "-o", ""], 2,
         "tidewell: -o needs a value: DIR, not an empty text (tidewell new --help shows the usage)\n"),
        (["new", "Mailer", "--script="], 2,
         "tidewell: --script needs a value: FILE|-, not an empty text (tidewell new --help shows the usage)\n"),
        (["new", "Mailer", "--dry-run=maybe"], 2,
         "tidewell: --dry-run takes no value: it is on when given (tidewell new --help shows the usage)\n"),
        (["new", "Mailer", "--dry-run=false"], 2,
         "tidewell: --dry-run takes no value: it is on when given (tidewell new --help shows the usage)\n"),
        (["new", "Mailer", "--json=no"], 2,
         "tidewell: --json takes no value: it is on when given (tidewell new --help shows the usage)\n"),
        (["--version=1"], 2, "tidewell: --version takes no value (tidewell --help shows the usage)\n"),
        (["new", "Mailer", "-o", "a", "--output", "b"], 2,
         "tidewell: --output is given twice; give it once (tidewell new --help shows the usage)\n"),
        (["new", "--hepl"], 2,
         "tidewell: unknown option '--hepl'; did you mean '--help'? (tidewell new --help lists the options)\n"),
        (["new", "Mailer", "--undo"], 2,
         "tidewell: --undo is an option of update, not of new (tidewell new --help lists the options)\n"),
        (["--dry-run"], 2,
         "tidewell: --dry-run is an option of new and update: give the command too (tidewell --help shows the usage)\n"),
        (["help", "new", "update"], 2,
         "tidewell: help takes one COMMAND, not 'update' too (tidewell help --help shows the usage)\n"),
        (["new", "Mailer", "--script", "/nonexistent/road.script"], 2,
         "tidewell: cannot read the script /nonexistent/road.script: No such file or directory\n"),
        (["new", "Mailer", "--answers", "/"], 2, None),  # a folder: the system's reason, whatever it is
    ]

    def test_the_messages_table(self):
        for arguments, status, message in self.CASES:
            with self.subTest(arguments=arguments):
                result = self.run_tidewell(*arguments)
                self.assertEqual(result.returncode, status, result.stderr)
                if message is not None:
                    self.assertEqual(result.stderr, message)
                else:
                    self.assertRegex(result.stderr, r"^tidewell: cannot read the answers file /: \S.*\n$")
                self.assertEqual(result.stdout, "")
                self.assertEqual(os.listdir(self.folder), [])


class Wording(Runs):
    """Messages whose words must say what is so: of an existing project's update, and of answers
    that cannot be saved."""
    MARKERS = "<<<<<<< yours\nmine\n||||||| base\nold\n=======\nnew\n>>>>>>> tidewell\n"

    def marked(self, *names):
        for name in names:
            with open(self.path("Mailer", name), "a") as out:
                out.write(self.MARKERS)

    def test_the_wording_table(self):
        self.run_tidewell("new", "Mailer", "-q", status=0)
        with open(self.path("afile"), "w") as out:
            out.write("x\n")
        with open(self.path("a.txt"), "w") as out:
            out.write("# an answers file\nkindd=x\n")
        cases = [
            ([], ["update", "nosuchdir"], 3, "tidewell: cannot update nosuchdir: it does not exist\n"),
            ([], ["update", "afile"], 3, "tidewell: cannot update afile: it is not a folder\n"),
            ([], ["update", "Mailer", "kindd=x"], 2,
             "tidewell: answer: unknown answer 'kindd'; did you mean 'kind'? (tidewell update --help lists them)\n"),
            ([], ["update", "Mailer", "--answers", "a.txt"], 2,
             "a.txt:2: unknown answer 'kindd'; did you mean 'kind'? (tidewell update --help lists them)\n"),
            (["Mailer.java"], ["update", "Mailer", "title=x"], 3,
             "tidewell: cannot update Mailer: Mailer/Mailer.java still holds conflict markers of an earlier update "
             "(resolve them, or give --force)\n"),
            (["SmtpMail.java"], ["update", "Mailer", "title=x"], 3,
             "tidewell: cannot update Mailer: Mailer/Mailer.java, Mailer/SmtpMail.java still hold conflict markers "
             "of an earlier update (resolve them, or give --force)\n"),
        ]
        if os.path.isdir("/sys"):  # a folder nobody can write into, root included
            cases.append(([], ["new", "Other", "--no-input", "--save-answers", "/sys/answers.txt"], 4,
                          "tidewell: cannot write /sys/answers.txt: Permission denied; nothing was written\n"))
        for marked, arguments, status, message in cases:
            with self.subTest(arguments=arguments, marked=marked):
                self.marked(*marked)
                result = self.run_tidewell(*arguments)
                self.assertEqual((result.returncode, result.stderr), (status, message))
                self.assertEqual(sorted(os.listdir(self.folder)), ["Mailer", "a.txt", "afile"])


class CommandLine(Runs):
    def test_help_is_a_command_too_and_is_wrapped_to_80_columns_without_a_terminal(self):
        for command, same in [(["help"], ["--help"]), (["help", "new"], ["new", "--help"]),
                              (["help", "update"], ["-h", "update"])]:
            with self.subTest(command=command):
                shown, expected = self.run_tidewell(*command), self.run_tidewell(*same)
                self.assertEqual((shown.returncode, shown.stderr), (0, ""))
                self.assertEqual(shown.stdout, expected.stdout)
                self.assertRegex(shown.stdout, r"\nExamples:\n  \S.*:\n    tidewell ")
                self.assertIn(len(re.findall(r"(?m)^    tidewell ", shown.stdout)), (2, 3))
                self.assertTrue(shown.stdout.endswith("\n\nSee tidewell(1).\n"), shown.stdout[-200:])
                self.assertLessEqual(max(len(line) for line in shown.stdout.splitlines()), 80)
        unknown = self.run_tidewell("help", "neww")
        self.assertEqual((unknown.returncode, unknown.stderr), (
            2, "tidewell: unknown command 'neww'; did you mean 'new'? (tidewell --help lists the commands)\n"))

    def test_options_before_the_command_and_after_the_end_of_options(self):
        before = self.run_tidewell("-q", "-o", "out", "new", "Mailer", "kind=applet")
        self.assertEqual((before.returncode, before.stdout, before.stderr), (0, "", ""))
        with open(os.path.join(self.folder, "out", "Mailer.java")) as source:
            self.assertIn("extends java.applet.Applet", source.read())
        ended = self.run_tidewell("new", "Mailer", "--dry-run", "--", "kind=applet")
        self.assertEqual(ended.returncode, 0, ended.stderr)
        operand = self.run_tidewell("new", "Mailer", "--", "--force")
        self.assertEqual((operand.returncode, operand.stderr),
                         (2, "tidewell: answer: '--force' is not an answer (KEY=VALUE)\n"))
        # The command is the first operand, also after "--".
        command_after_the_end = self.run_tidewell("--dry-run", "--", "new", "Mailer")
        self.assertEqual(command_after_the_end.returncode, 0, command_after_the_end.stderr)
        self.assertIn("tidewell: note: dry run; nothing was written to Mailer", command_after_the_end.stderr)
        version = self.run_tidewell("new", "Mailer", "--version")
        self.assertEqual((version.returncode, version.stderr), (0, ""))
        self.assertRegex(version.stdout, r"^tidewell \d")
        self.assertEqual(os.listdir(self.folder), ["out"])

    def test_a_folder_that_begins_with_a_dash_is_written_as_an_option_value_and_reached_after_dot_slash(self):
        for arguments, folder in [(["--output=--x"], "--x"), (["-o", "./-weird"], "-weird"), (["-o-y"], "-y")]:
            with self.subTest(arguments=arguments):
                result = self.run_tidewell("new", "Mailer", "--no-input", *arguments)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn(folder + "/Mailer.java", result.stdout.splitlines())
                self.assertIn("\n    cd ./" + folder + "\n", result.stderr)
                self.assertTrue(os.path.isfile(os.path.join(self.folder, folder, "Mailer.java")))


class OnATerminalWidth(Runs):
    def shown_on_terminal(self, columns, end, arguments, stream):
        """What a run writes on STREAM ("stdout" or "stderr"), a pseudo-terminal COLUMNS wide, up
        to END, as lines; the other stream is dropped."""
        import fcntl
        import struct
        import termios
        main, secondary = os.openpty()
        self.addCleanup(os.close, main)
        fcntl.ioctl(secondary, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
        streams = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
        streams[stream] = secondary
        try:
            subprocess.run([PROGRAM] + arguments, cwd=self.folder, stdin=subprocess.DEVNULL, timeout=60, check=True,
                           **streams)
        finally:
            os.close(secondary)
        shown = b""
        while end not in shown:
            shown += os.read(main, 65536)
        return shown.decode().split("\r\n")

    def test_the_summary_is_wrapped_to_the_terminal_and_ends_with_what_was_created(self):
        for columns in (50, 120):
            with self.subTest(columns=columns):
                folder = "wide" if columns > 80 else "narrow"
                lines = self.shown_on_terminal(columns, f"    cd {folder}\r\n".encode(),
                                               ["new", "Mailer", "--no-input", "-o", folder], "stderr")
                # What matters stays in view above the next prompt, however long the rest.
                created = next(i for i, line in enumerate(lines) if line.startswith(f"Created Mailer in {folder}: "))
                self.assertEqual(lines[-3:], ["Go to the project folder with", f"    cd {folder}", ""])
                self.assertGreaterEqual(created, len(lines) - 5)
                # Indented lines are commands to copy, never broken; README.TXT's paragraphs are wrapped at the
                # terminal's width as the rest.
                widest = max(len(line) for line in lines if not line.startswith(" "))
                self.assertLessEqual(widest, columns)
                self.assertGreater(widest, 80 if columns > 80 else columns - 10)
                self.assertIn("The compiler warns that some Java 1.0 methods are deprecated; the warnings are expected "
                              "and the classes work." if columns > 80 else "deprecated; the warnings are expected and the",
                              lines)

    def test_help_is_wrapped_to_the_terminal(self):
        lines = self.shown_on_terminal(60, b"See tidewell(1).\r\n", ["new", "--help"], "stdout")
        # Every line fits, but the examples' commands, which are never broken.
        self.assertLessEqual(max(len(line) for line in lines if not line.startswith("    tidewell ")), 60)
        self.assertIn("  -o, --output DIR     Folder of the project (default: NAME,", lines)


class AnswersFile(Runs):
    def write(self, name, text):
        with open(os.path.join(self.folder, name), "w") as out:
            out.write(text)

    def test_the_command_line_and_the_file_are_judged_together(self):
        self.write("a.answers", "version.value=2.0\n")
        given = self.run_tidewell("new", "Mailer", "--answers", "a.answers", "version=on", "--dry-run")
        self.assertEqual(given.returncode, 0, given.stderr)
        self.assertIn("Mailer/Mailer.java\n", given.stdout)
        self.write("b.answers", "version=on\nversion.value=2.0\n")
        refused = self.run_tidewell("new", "Mailer", "--answers", "b.answers", "version=off", "--dry-run")
        self.assertEqual((refused.returncode, refused.stderr), (2, "b.answers:2: version.value=2.0: needs version=on "
                                                                   "(the field is not included: answer: version=off)\n"))


class Modes(Runs):
    def test_without_a_terminal_one_line_says_so_and_no_input_makes_it_explicit(self):
        fallback = self.run_tidewell("new", "Mailer", "-o", "a")
        self.assertEqual(fallback.returncode, 0, fallback.stderr)
        self.assertTrue(fallback.stderr.startswith(NO_TERMINAL), fallback.stderr)
        self.assertEqual(fallback.stderr.count(NO_TERMINAL), 1)
        for arguments in (["--no-input"], ["kind=applet"]):
            result = self.run_tidewell("new", "Mailer", "-o", "b" + str(len(arguments[0])), *arguments)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertNotIn("no terminal", result.stderr)

    def test_quiet_keeps_only_what_must_show(self):
        quiet = self.run_tidewell("new", "Mailer", "-q", "--no-input")
        self.assertEqual((quiet.returncode, quiet.stdout, quiet.stderr), (0, "", ""))
        self.assertEqual(sorted(os.listdir(os.path.join(self.folder, "Mailer"))), sorted(FILES + [RECORD]))
        refused = self.run_tidewell("new", "Mailer", "-q", "mail=person", "version=on")
        self.assertEqual(refused.returncode, 2)
        self.assertTrue(refused.stderr.startswith("tidewell: answer: version=on: does not fit mail=person"),
                        refused.stderr)
        # The notes go with -q in both modes; --json still holds them.
        quiet_json = self.run_tidewell("new", "Mailer", "-o", "q", "-q", "--json", "--dry-run")
        self.assertEqual((quiet_json.returncode, quiet_json.stderr), (0, ""))
        self.assertIn("dry run; nothing was written to q", " ".join(quiet_json.report["notes"]))
        # A step's refusal still shows.
        script = os.path.join(self.folder, "refuse.script")
        with open(script, "w") as out:
            out.write("next\ntext 1073 \"x\"\nnext\ncancel\n")
        refusal = self.run_tidewell("new", "Other", "-q", "--script", script)
        self.assertEqual(refusal.returncode, 1, refusal.stderr)
        self.assertRegex(refusal.stderr, r"(?m)^step 2: ")

    def test_json_for_runs_dry_runs_updates_refusals_and_failures(self):
        done = self.run_tidewell("new", "Mailer", "--json", "kind=applet", "title=Zoë")
        self.assertEqual(done.returncode, 0, done.stderr)
        report = done.report
        self.assertEqual(sorted(report), ["destination", "dictionary", "dry_run", "error", "files", "notes", "record",
                                          "schema", "status", "warnings"])
        self.assertEqual((report["schema"], report["status"], report["dry_run"]), (1, 0, False))
        self.assertEqual(report["destination"], "Mailer")
        self.assertEqual(report["files"], [{"path": "Mailer/" + name, "outcome": "created"} for name in FILES])
        self.assertEqual(report["dictionary"]["Title"], "Zoë")
        self.assertEqual(report["dictionary"]["Root"], "Mailer")
        self.assertIsNone(report["error"])

        refused = self.run_tidewell("new", "class", "--json")
        self.assertEqual(refused.returncode, 3)
        report = refused.report
        self.assertEqual(report["status"], 3)
        self.assertIn("cannot use \"class\" as the project name", report["error"]["message"])
        self.assertEqual(sorted(report["error"]), ["file", "key", "line", "message", "status"])
        self.assertEqual(report["error"]["status"], 3)
        self.assertEqual(report["files"], [])

        mistyped = self.run_tidewell("new", "Mailer", "--json", "--frce")
        self.assertEqual(mistyped.returncode, 2)
        self.assertEqual(mistyped.report["error"]["message"],
                         "unknown option '--frce'; did you mean '--force'? (tidewell new --help lists the options)")

        failed = self.run_tidewell("new", "Mailer", "-o", "x", "--json", "--awx", "/nonexistent/tidewell.awx")
        self.assertEqual(failed.returncode, 4)
        report = failed.report
        self.assertEqual(report["status"], 4)
        self.assertIn("/nonexistent/tidewell.awx", report["error"]["message"])
        self.assertFalse(os.path.exists(os.path.join(self.folder, "x")))

        planned = self.run_tidewell("new", "Mailer", "-o", "dry", "--json", "--dry-run", "--no-input", status=0).report
        self.assertEqual((planned["dry_run"], planned["record"]), (True, "dry/.tidewell"))
        self.assertEqual(planned["files"], [{"path": "dry/" + name, "outcome": "created"} for name in FILES])
        self.assertFalse(os.path.exists(self.path("dry")))

        updated = self.run_tidewell("update", "--json", "title=Other", cwd=self.path("Mailer"), status=0).report
        self.assertEqual((updated["destination"], updated["error"]), (".", None))
        self.assertIn("+        super(f, \"Other\");", updated["diff"])  # the changes it made
        self.assertIn({"path": "Mailer.java", "outcome": "replaced"}, updated["files"])
        not_a_project = self.run_tidewell("update", "--json", status=3).report
        self.assertIn("has no record", not_a_project["error"]["message"])


class JsonErrorPlace(Runs):
    # Files, arguments, then the error's file, line and key as --json gives them.
    CASES = [
        ({"bad.script": "# a click on no control\nclick 99999\n"}, ["--script", "bad.script"], "bad.script", 2, None),
        ({"bad.script": "next\nfly 3\n"}, ["--script", "bad.script"], "bad.script", 2, None),
        ({"a.txt": "# answers\nkindd=x\n"}, ["--answers", "a.txt"], "a.txt", 2, "kindd"),
        ({"a.txt": "kind=apple\n"}, ["--answers", "a.txt"], "a.txt", 1, "kind"),
        ({}, ["kind=apple"], None, None, "kind"),
        ({}, ["kindd=x"], None, None, "kindd"),
        ({}, ["custom=2", "mail=person"], None, None, "custom"),
        ({}, ["--no-input"], None, None, None),  # the name is refused: no file, line or key
    ]

    def test_the_error_names_the_file_line_and_answer_key_its_text_names(self):
        for files, arguments, file, line, key in self.CASES:
            with self.subTest(arguments=arguments, files=files):
                for name, text in files.items():
                    with open(self.path(name), "w") as out:
                        out.write(text)
                name = "class" if arguments == ["--no-input"] else "Mailer"
                error = self.run_tidewell("new", name, "--json", *arguments).report["error"]
                self.assertEqual((error["file"], error["line"], error["key"]), (file, line, key), error["message"])
                if file is not None:
                    self.assertTrue(error["message"].startswith("%s:%d: " % (file, line)), error["message"])


class OnATerminal(Runs):
    def run_on_terminal(self, term, *arguments):
        """A run with standard input and output on a pseudo-terminal."""
        main, secondary = os.openpty()
        self.addCleanup(os.close, main)
        env = {key: value for key, value in os.environ.items() if key != "TERM"}
        if term is not None:
            env["TERM"] = term
        try:
            return subprocess.run([PROGRAM] + list(arguments), cwd=self.folder, stdin=secondary, stdout=secondary,
                                  stderr=subprocess.PIPE, text=True, env=env, timeout=60)
        finally:
            os.close(secondary)

    def test_a_terminal_that_cannot_show_the_pages_says_what_to_do(self):
        advice = ("); set TERM to the terminal's type (such as xterm-256color), or run without pages: "
                  "--no-input, answers or --script\n")
        for term, why in [(None, "TERM is not set"), ("", "TERM is empty"),
                          ("nonexistent", "TERM=nonexistent: the terminal type is unknown"),
                          ("dumb", "TERM=dumb: the terminal cannot position the cursor")]:
            with self.subTest(term=term):
                result = self.run_on_terminal(term, "new", "Mailer")
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stderr, "tidewell: cannot show the pages on this terminal (" + why + advice)
                self.assertEqual(os.listdir(self.folder), [])

    def test_no_input_shows_no_pages_even_on_a_terminal(self):
        result = self.run_on_terminal("dumb", "new", "Mailer", "--no-input", "-q")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(sorted(os.listdir(os.path.join(self.folder, "Mailer"))), sorted(FILES + [RECORD]))


class Destination(Runs):
    def test_dry_run_and_force_say_which_files_they_replace_and_create(self):
        folder = os.path.join(self.folder, "Mailer")
        os.mkdir(folder)
        for name in ("Mailer.java", "notes.txt"):
            with open(os.path.join(folder, name), "w") as out:
                out.write("mine\n")
        dry = self.run_tidewell("new", "Mailer", "--no-input", "--force", "--dry-run")
        self.assertEqual(dry.returncode, 0, dry.stderr)
        self.assertIn("tidewell: note: dry run; nothing was written to Mailer; these files exist and would be replaced: "
                      "Mailer/Mailer.java\n", dry.stderr)
        with open(os.path.join(folder, "Mailer.java")) as mine:
            self.assertEqual(mine.read(), "mine\n")

        forced = self.run_tidewell("new", "Mailer", "--no-input", "--force")
        self.assertEqual(forced.returncode, 0, forced.stderr)
        self.assertRegex(forced.stderr, r"(?m)^Wrote Mailer in Mailer: README\.TXT, ")
        self.assertIn("Replaced: Mailer/Mailer.java.\n"
                      "Newly created: Mailer/README.TXT, Mailer/DialogBase.java, Mailer/SmtpMail.java.\n", forced.stderr)
        # Every file replaced: the summary says so from its first line, and lists no file twice.
        again = self.run_tidewell("new", "Mailer", "--no-input", "--force")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertRegex(again.stderr, r"(?m)^Replaced Mailer in Mailer: README\.TXT, ")
        self.assertNotIn("Created", again.stderr)
        self.assertNotIn("Replaced: ", again.stderr)
        report = self.run_tidewell("new", "Mailer", "--no-input", "--force", "--json").report
        self.assertEqual(report["files"], [{"path": "Mailer/" + name, "outcome": "replaced"} for name in FILES])


if __name__ == "__main__":
    unittest.main(verbosity=2)
