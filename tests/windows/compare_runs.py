"""Whole runs of tidewell.exe under Wine against the Linux build's tidewell: each road of the table
runs in both, from folders of the same layout, at the same time. Standard output, the exit status
and every file in the folder afterwards must be byte-identical, and standard error too, unless the
road's message names a reason that the system gives in its own words. Where the Windows build says
things in Windows' words (WINDOWS_WORDS: '\\' in paths, cmd's quoting), Linux's text is
put in those words before the comparison; the help, made for each build, is compared apart.

    compare_runs.py LINUX_PROGRAM WINE_RUN WINE_PREFIX WINDOWS_PROGRAM

The Windows program needs an X server (DISPLAY) for its hidden frame window.
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from dataclasses import dataclass, field

DEADLINE = 120
LINUX, WINE_RUN, WINE_PREFIX, WINDOWS = (os.path.abspath(path) for path in sys.argv[1:5])
del sys.argv[1:5]

PERSON_SCRIPT = ('click 1009\nnext\ncheck 1077 on\ntext 1045 "Ann <ann@example.com>"\n'
                 'text 1046 "a\\\\b\\tc"\nnext\nfinish\n')
ROAD_SCRIPT = 'click 1066\nnext\ncheck 1029 on\ntext 1073 "2"\nnext\nclick 1056\ntext 1057 "5"\nnext\nfinish\n'


# What the Windows build says in its own words, as changes to Linux's standard error (on its text
# with the lines joined, since the summary is wrapped): the record's folder with '\\', a folder in
# cmd's quoting, paths in the summary and the writer's messages with '\\'.
WINDOWS_WORDS = [
    (r"is in (\S+)/\.tidewell;", lambda m: "is in " + m.group(1).replace("/", "\\") + "\\.tidewell;"),
    (r"cd '([^']*)'", lambda m: 'cd "' + m.group(1) + '"'),
    (r"(Created Mailer in |cd |the project in )(out|gone)/Deep", lambda m: m.group(1) + m.group(2) + "\\Deep"),
    # Every path in a message, the files a forced run names as replaced and created among them.
    (r"(?<![\w/])Mailer/[^\s:;,']*", lambda m: m.group(0).replace("/", "\\")),
]


def joined(text):
    return " ".join(text.split())


def in_windows_words(linux_stderr):
    text = joined(linux_stderr)
    for pattern, replacement in WINDOWS_WORDS:
        text = re.sub(pattern, replacement, text)
    return text


@dataclass
class Road:
    name: str
    arguments: list
    script: str = None                          # given on standard input with --script -
    files: dict = field(default_factory=dict)   # written into the folder before the run
    same_stderr: bool = True                    # False where the message holds the system's reason
    same_stdout: bool = True                    # False for the help, made for each build
    redirect: str = ""                          # a shell's redirection of the run's streams
    before: list = field(default_factory=list)  # runs of the same program (argument lists) and
                                                # changes of the folder (callables) made first


HOST_LINE = b'        tfHost.setText("localhost");\r\n'
TITLE_LINE = b'        super(f, "Brindle");\r\n'


def edited(name, old, new):
    """A change of the project's file `name` that replaces its text `old` with `new`."""
    def edit(folder):
        path = os.path.join(folder, "Mailer", name)
        with open(path, "rb") as file:
            text = file.read()
        assert old in text, f"{name} has no {old!r}"
        with open(path, "wb") as file:
            file.write(text.replace(old, new))
    return edit


def in_utf16(name):
    """A change of the project's file `name` into UTF-16, which is not text to the merge."""
    def edit(folder):
        path = os.path.join(folder, "Mailer", name)
        with open(path, "rb") as file:
            text = file.read()
        with open(path, "wb") as file:
            file.write(text.decode().encode("utf-16"))
    return edit


NEW = ["new", "Mailer", "--no-input"]
OUR_RELAY = edited("Mailer.java", HOST_LINE, b'        tfHost.setText("mail.example.org");  // our relay\r\n')
OUR_TITLE = edited("Mailer.java", TITLE_LINE, b'        super(f, "Write to us");\r\n')


ROADS = [
    # The kinds of mail and of project.
    Road("support mail, the initial choices", ["new", "Mailer", "--no-input"]),
    Road("person-to-person mail by a script", ["new", "Mailer"], script=PERSON_SCRIPT),
    Road("the road of one run", ["new", "Mailer"], script=ROAD_SCRIPT),
    *[Road("kind " + kind, ["new", "Mailer", "kind=" + kind]) for kind in
      ("application", "applet", "application-module", "applet-module")],
    # Moving about: Back, refusals of steps 2 and 3, Finish on the first step, a cancel.
    Road("back and a changed choice", ["new", "Mailer"], script="click 1066\nnext\nback\nclick 1068\nnext\nnext\nfinish\n"),
    Road("step 2 refuses a count", ["new", "Mailer", "--print-dictionary", "--dry-run"],
         script='next\ntext 1073 "two"\nnext\ntext 1073 "1"\nnext\nnext\nfinish\n'),
    Road("step 3 refuses retry minutes", ["new", "Mailer"],
         script='next\nnext\nclick 1056\ntext 1057 "soon"\nnext\ntext 1057 "7"\nfinish\n'),
    Road("a class chosen on step 4", ["new", "Mailer"], script="click 1066\nnext\nnext\nnext\nselect 1060 3\nfinish\n"),
    Road("the file name on step 4 is read-only", ["new", "Mailer"], script='next\nnext\nnext\ntext 1062 "x.java"\n'),
    Road("an item that is not in the list", ["new", "Mailer"], script="next\nnext\nnext\nselect 1060 9\nfinish\n"),
    Road("finish on step 1", ["new", "Mailer"], script="click 1067\nfinish\n"),
    Road("finish stops on a refusal", ["new", "Mailer"], script='next\nnext\nclick 1056\ntext 1057 "-1"\nfinish\n'),
    Road("cancel", ["new", "Mailer"], script="next\ncancel\n"),
    Road("a script without finish", ["new", "Mailer"], script="next\nnext\n"),
    # Answers, on the command line and in a file, and saved.
    Road("answers on the command line",
         ["new", "Mailer", "mail=person", "kind=applet", "title=Grüße – ✉ \"quoted\"", "retry=5", "subject=on",
          "subject.value=Hi there"]),
    Road("an answers file", ["new", "Mailer", "--answers", "answers.txt"],
         files={"answers.txt": "\ufeffkind=application-module\nretry=none\nversion=on\nproduct.value=Tide\n"}),
    Road("saved answers", ["new", "Mailer", "--dry-run", "--save-answers", "saved.txt", "mail=person", "to.value=x"]),
    Road("a typed text with a line end", ["new", "Mailer"], script='next\nnext\ntext 1079 "one\\ntwo\\tthree"\nfinish\n'),
    # Forms of output.
    Road("the dictionary", ["new", "Mailer", "--print-dictionary", "--dry-run", "kind=applet-module"]),
    Road("json", ["new", "Mailer", "--json", "--no-input"]),
    Road("json of a refusal", ["new", "class", "--json"]),
    Road("quiet", ["new", "Mailer", "-q", "--no-input"]),
    Road("trace", ["new", "Mailer", "--trace", "--dry-run", "--no-input"]),
    Road("another folder", ["new", "Mailer", "-o", "out/Deep", "--no-input"], files={"out/keep": ""}),
    Road("a folder in a folder that is missing", ["new", "Mailer", "-o", "gone/Deep", "--no-input"]),
    Road("names in UTF-8", ["new", "Mailer", "-o", "Grüße", "--save-answers", "Ä.txt", "--answers", "Änswers.txt"],
         files={"Änswers.txt": "kind=applet\n"}),
    Road("help of new", ["new", "--help"], same_stdout=False),
    Road("version", ["--version"]),
    Road("standard output closed", ["new", "Mailer", "--no-input"], redirect=">&-", same_stderr=False),
    Road("standard output full", ["new", "Mailer", "--no-input", "--json"], redirect=">/dev/full", same_stderr=False),
    Road("standard error closed", ["new", "Mailer", "--no-input"], redirect="2>&-"),
    Road("a device, not a terminal, on standard input", ["new", "Mailer", "--dry-run"], redirect="</dev/null"),
    # Errors: usage, script, answers, names, destinations.
    Road("an unknown option", ["new", "Mailer", "--bogus"]),
    Road("an unknown command", ["nwe", "Mailer"]),
    Road("no name", ["new"]),
    Road("a script error", ["new", "Mailer"], script="next\nclick 4242\nfinish\n"),
    Road("back on step 1", ["new", "Mailer"], script="back\n"),
    Road("an unknown answer", ["new", "Mailer", "titel=x"]),
    Road("an answer that does not fit", ["new", "Mailer", "mail=person", "custom=3"]),
    Road("a module that is not there", ["new", "Mailer", "--no-input", "--awx", "absent.awx"], same_stderr=False),
    Road("a missing answers file", ["new", "Mailer", "--answers", "absent.txt"], same_stderr=False),
    *[Road("the name " + name, ["new", name, "--no-input"]) for name in ("1x", "DialogBase", "class", "String", "a-b")],
    Road("a folder that holds files", ["new", "Mailer", "--no-input"], files={"Mailer/mine.txt": "mine\n"}),
    Road("forced into a folder that holds files", ["new", "Mailer", "--no-input", "--force"],
         files={"Mailer/mine.txt": "mine\n", "Mailer/Mailer.java": "old\n"}),
    # update: merges, a conflict, a file that is not text, undo, a dry run, refusals.
    Road("update, a clean merge", ["update", "Mailer", "title=B", "retry=5"], before=[NEW, OUR_RELAY]),
    Road("update of a file a checkout gave LF", ["update", "Mailer", "retry=5", "--json"],
         before=[NEW, OUR_RELAY, edited("SmtpMail.java", b"\r\n", b"\n")]),
    Road("update, a conflict", ["update", "Mailer", "title=B"], before=[NEW, OUR_TITLE]),
    Road("update, a file that is not text", ["update", "Mailer", "retry=5"],
         before=[NEW, in_utf16("README.TXT")]),
    Road("update --undo", ["update", "Mailer", "--undo"],
         before=[NEW, OUR_RELAY, ["update", "Mailer", "title=B", "product=on"]]),
    Road("update --undo of edits, forced", ["update", "Mailer", "--undo", "--force"],
         before=[NEW, ["update", "Mailer", "title=B"], OUR_RELAY]),
    Road("update --dry-run", ["update", "Mailer", "title=B", "product=on", "--dry-run"], before=[NEW, OUR_RELAY]),
    Road("update by a script on the preset steps", ["update", "Mailer"], script="click 1066\nnext\nfinish\n",
         before=[NEW]),
    Road("update without a record", ["update", "Mailer"], before=[NEW + ["--no-record"]]),
    Road("update of a folder that is missing", ["update", "gone"]),
    Road("update over the markers of an earlier one", ["update", "Mailer", "title=C"],
         before=[NEW, OUR_TITLE, ["update", "Mailer", "title=B"]]),
    Road("update --undo with nothing to undo", ["update", "Mailer", "--undo"], before=[NEW]),
]


def prepared_folder(road):
    folder = tempfile.mkdtemp(prefix="tidewell-compare-")
    for name, text in road.files.items():
        path = os.path.join(folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as file:
            file.write(text.encode())
    return folder


def snapshot(folder):
    """Every file and folder below the folder, files with their bytes, by relative path."""
    found = {}
    for root, folders, files in os.walk(folder):
        for name in folders:
            found[os.path.relpath(os.path.join(root, name), folder) + "/"] = None
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as file:
                found[os.path.relpath(path, folder)] = file.read()
    return found


@dataclass
class Outcome:
    status: int
    stdout: bytes
    stderr: bytes
    files: dict


def run(command, road):
    folder = prepared_folder(road)
    try:
        arguments = road.arguments + (["--script", "-"] if road.script is not None else [])
        stdin = road.script.encode() if road.script is not None else b""
        # The module's own templates, whatever the caller's environment names.
        env = {name: value for name, value in os.environ.items() if name != "TIDEWELL_TEMPLATES"}
        for step in road.before:
            if callable(step):
                step(folder)
                continue
            made = subprocess.run(command + step, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True, env=env,
                                  timeout=DEADLINE)
            if made.returncode not in (0, 6):
                raise AssertionError(f"{road.name}: {' '.join(step)} ended with {made.returncode}: {made.stderr!r}")
        if road.redirect:
            command = ["/bin/sh", "-c", 'exec "$@" ' + road.redirect, "sh"] + command
        result = subprocess.run(command + arguments, cwd=folder, input=stdin, capture_output=True, env=env,
                                timeout=DEADLINE)
        return Outcome(result.returncode, result.stdout, result.stderr, snapshot(folder))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def run_under_wine(road):
    outcome = run([WINE_RUN, WINE_PREFIX, WINDOWS], road)
    # Now and then (a few runs in a thousand, on a loaded machine) Wine ends a process with status 1
    # before it wrote a byte. tidewell says why whenever it ends with 1 (a cancel), so such a run
    # is Wine's and is made once more; a second one fails the road.
    if outcome.status == 1 and not outcome.stdout and not outcome.stderr:
        print("compare_runs: Wine ended the road %r silently with status 1; running it again" % road.name,
              file=sys.stderr)
        outcome = run([WINE_RUN, WINE_PREFIX, WINDOWS], road)
    return outcome


def both(road):
    return run([LINUX], road), run_under_wine(road)


class WindowsRunsLikeLinux(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.access(LINUX, os.X_OK):
            raise AssertionError(LINUX + " is missing: the comparison needs the Linux build (cmake --build --preset default)")
        # The first run makes the Wine prefix; the roads then run side by side.
        subprocess.run([WINE_RUN, WINE_PREFIX, WINDOWS, "--version"], capture_output=True, timeout=DEADLINE)
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            cls.outcomes = dict(zip((road.name for road in ROADS), pool.map(both, ROADS)))

    def test_every_road_runs_alike(self):
        for road in ROADS:
            linux, windows = self.outcomes[road.name]
            with self.subTest(road=road.name):
                self.assertEqual(windows.status, linux.status, windows.stderr.decode(errors="replace"))
                if road.same_stdout:
                    self.assertEqual(windows.stdout, linux.stdout)
                self.assertEqual(windows.files, linux.files)
                if road.same_stderr:
                    self.assertEqual(joined(windows.stderr.decode(errors="replace")),
                                     in_windows_words(linux.stderr.decode(errors="replace")))
                else:
                    self.assertEqual(len(windows.stderr.splitlines()), len(linux.stderr.splitlines()))

    def test_the_roads_reach_what_they_are_about(self):
        """The comparison means something: the roads write projects, refuse steps and fail as meant."""
        expected = {
            "support mail, the initial choices": 0, "step 2 refuses a count": 0, "step 3 refuses retry minutes": 0,
            "finish stops on a refusal": 1, "cancel": 1, "an unknown option": 2, "a script error": 2,
            "the name DialogBase": 3, "a folder that holds files": 3, "forced into a folder that holds files": 0,
            "standard output closed": 4, "standard output full": 4, "standard error closed": 0,
            "update, a clean merge": 0, "update, a conflict": 6, "update, a file that is not text": 6,
            "update --undo": 0, "update --undo of edits, forced": 0, "update --dry-run": 0,
            "update without a record": 3, "update over the markers of an earlier one": 3,
        }
        for name, status in expected.items():
            linux, _ = self.outcomes[name]
            with self.subTest(road=name):
                self.assertEqual(linux.status, status, linux.stderr.decode(errors="replace"))
        written = self.outcomes["support mail, the initial choices"][0].files
        self.assertIn("Mailer/Mailer.java", written)
        self.assertIn("Mailer/.tidewell/answers", written)
        for name in ("step 2 refuses a count", "step 3 refuses retry minutes"):
            stderr = self.outcomes[name][0].stderr.decode()
            self.assertRegex(stderr, r"(?m)^step [23]: ")
        merged = self.outcomes["update, a clean merge"][0].files["Mailer/Mailer.java"]
        self.assertIn(b"// our relay\r\n", merged)
        self.assertIn(b'super(f, "B");\r\n', merged)
        self.assertNotIn(b"\r", self.outcomes["update of a file a checkout gave LF"][0].files["Mailer/SmtpMail.java"])
        self.assertIn(b"<<<<<<< yours\r\n", self.outcomes["update, a conflict"][0].files["Mailer/Mailer.java"])
        self.assertIn("Mailer/.tidewell/new/README.TXT", self.outcomes["update, a file that is not text"][0].files)
        self.assertIn(b"\n+        add(new Label(\"Product:\", Label.RIGHT));\r\n",
                      self.outcomes["update --dry-run"][0].stdout)
        undone = self.outcomes["update --undo"][0].files
        self.assertIn(b'super(f, "Brindle");', undone["Mailer/Mailer.java"])
        self.assertIn(b"// our relay", undone["Mailer/Mailer.java"])

    def test_a_module_of_another_system_is_named_in_the_systems_reason(self):
        linux_module = os.path.join(os.path.dirname(LINUX), "tidewell.awx")
        outcome = run_under_wine(Road("the Linux module", ["new", "Mailer", "--no-input", "--awx", linux_module]))
        self.assertEqual(outcome.status, 4)
        [line] = outcome.stderr.decode().splitlines()
        beginning = f"tidewell: cannot load the wizard module ({linux_module}): "
        self.assertTrue(line.startswith(beginning), line)
        # The system's text names the file where it has a place for it, and keeps no place unfilled.
        self.assertIn(linux_module, line[len(beginning):])
        self.assertNotIn("%", line)

    def test_the_texts_speak_windows(self):
        """The help names only what this build has, in cmd's words; the summary's paths and cd too."""
        for arguments in (["--help"], ["help", "new"], ["new", "--help"]):
            with self.subTest(arguments=arguments):
                shown = run_under_wine(Road("help", arguments))
                self.assertEqual(shown.status, 0)
                text = joined(shown.stdout.decode())
                for absent in ("in the terminal", "tidewell(1)", "./NAME"):
                    self.assertNotIn(absent, text)
                if arguments != ["--help"]:
                    self.assertIn("--web", text)
                self.assertNotRegex(text, r"='")
                self.assertIn("the terminal pages are a Linux front-end", text)
        made = run_under_wine(Road("a folder of words", ["new", "Probe", "-o", "out/Dést 日本", "--no-input"],
                                   files={"out/keep": ""}))
        self.assertEqual(made.status, 0, made.stderr.decode())
        summary = joined(made.stderr.decode())
        self.assertIn("is in out\\Dést 日本\\.tidewell; tidewell update changes the answers later", summary)
        self.assertIn('cd "out\\Dést 日本"', summary)
        self.assertNotIn("/", summary)
        verified = run_under_wine(Road("verify without javac", ["new", "Probe", "--no-input", "--verify"]))
        self.assertIn("install a JDK (such as Eclipse Temurin 17", verified.stderr.decode())
        self.assertNotIn("openjdk-17-jdk-headless", verified.stderr.decode())

    def test_web_refuses_what_the_linux_build_refuses(self):
        for arguments in (["new", "Mailer", "--web", "--no-input"], ["new", "Mailer", "--port", "0"]):
            with self.subTest(arguments=arguments):
                linux, windows = both(Road(" ".join(arguments), arguments))
                self.assertEqual((windows.status, windows.stderr, windows.stdout), (2, linux.stderr, b""))

if __name__ == "__main__":
    unittest.main()
