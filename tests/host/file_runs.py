"""Whole runs of the tidewell program against what it reads and writes beside the wizard: files
that are not files (a record or template that is a folder, --save-answers naming a folder, a
device, a fifo or a socket), what a killed run leaves behind, and a --json report whose standard
output cannot be written. A run is killed while it is
stopped before its move (TIDEWELL_TEST_STOP_BEFORE_MOVE=1), never at a guessed moment."""
import os
import shutil
import signal
import socket
import stat
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402
from tidewell_run import DEADLINE  # noqa: E402

PROGRAM = tidewell_run.program_argument()


class FileRuns(tidewell_run.RunFolder):
    folder_prefix = "tidewell-files-"

    def run_tidewell(self, *arguments, **options):
        return super().run_tidewell(*arguments, "--no-input", **options)

    def test_only_what_replaces_a_file_is_flushed(self):
        """A file that replaces another is flushed before its rename, and its folder after: a
        power loss then leaves the old file or the new one. A new project needs no flush."""
        def flushed(*arguments):
            log = self.path("fsync.log")
            # LeakSanitizer cannot work under ptrace: a sanitized build leaves leaks to the other tests.
            result = self.run_tidewell(*arguments, prefix=("strace", "-f", "-qq", "-e", "trace=fsync,fdatasync",
                                                           "-e", "signal=none", "-o", log),
                                       env={"ASAN_OPTIONS": "detect_leaks=0"})
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(log) as calls:
                return [line for line in calls if "sync(" in line]

        self.assertEqual(flushed("new", "Mailer"), [])
        # Four generated files, the record's answers and base copies, and the folders.
        self.assertGreaterEqual(len(flushed("new", "Mailer", "--force", "title=Other")), 5)
        self.assertEqual(flushed("new", "Other", "--save-answers", "a.answers"), [])
        self.assertEqual(len(flushed("new", "Third", "--save-answers", "a.answers")), 2)  # the file, its folder

    def test_saved_answers_go_to_a_file_or_a_new_name_only(self):
        os.mkdir(self.path("folder"))
        os.mkfifo(self.path("fifo"))
        listening = socket.socket(socket.AF_UNIX)
        listening.bind(self.path("socket"))
        self.addCleanup(listening.close)
        cases = [("folder", "a folder"), ("fifo", "a fifo"), ("socket", "a socket")]
        os.symlink("folder", self.path("link-to-folder"))
        cases.append(("link-to-folder", "a folder"))
        if os.geteuid() == 0:
            os.mknod(self.path("device"), 0o666 | stat.S_IFCHR, os.makedev(1, 3))
            cases.append(("device", "a device"))
        for name, what in cases:
            with self.subTest(name=name):
                before = os.lstat(self.path(name))
                result = self.run_tidewell("new", "Mailer", "--save-answers", name)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(f"tidewell: cannot save the answers to {name}", result.stderr)
                self.assertIn(f"it is {what}, not a file", result.stderr)
                self.assertFalse(os.path.exists(self.path("Mailer")), "the project was written")
                after = os.lstat(self.path(name))
                self.assertEqual((after.st_ino, after.st_mode), (before.st_ino, before.st_mode))

    def test_saved_answers_through_a_link_and_into_the_empty_destination(self):
        with open(self.path("real.answers"), "w") as old:
            old.write("kind=applet\n")
        os.chmod(self.path("real.answers"), 0o640)
        os.symlink("real.answers", self.path("link.answers"))
        through = self.run_tidewell("new", "Mailer", "--save-answers", "link.answers")
        self.assertEqual(through.returncode, 0, through.stderr)
        self.assertEqual(os.readlink(self.path("link.answers")), "real.answers")
        with open(self.path("real.answers")) as saved:
            self.assertIn("kind=application\n", saved.read())
        self.assertEqual(stat.S_IMODE(os.stat(self.path("real.answers")).st_mode), 0o640)

        os.mkdir(self.path("E"))
        inside = self.run_tidewell("new", "Other", "-o", "E", "--save-answers", "E/a.answers")
        self.assertEqual(inside.returncode, 0, inside.stderr)
        self.assertIn("a.answers", os.listdir(self.path("E")))
        self.assertIn("Other.java", os.listdir(self.path("E")))
        self.assertEqual([name for name in os.listdir(self.path("E")) if "tidewell-" in name], [])

    def test_saved_answers_never_take_the_place_of_the_project_s_own_files(self):
        cases = [("p/README.TXT", "the project writes that file"),
                 ("./p/../p/Mailer.java", "the project writes that file"),
                 ("p/.tidewell/answers", "it lies in the project's record, p/.tidewell")]
        os.mkdir(self.path("p"))  # an empty folder takes the project
        for name, why in cases:
            with self.subTest(name=name):
                result = self.run_tidewell("new", "Mailer", "-o", "p", "--save-answers", name)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(f"tidewell: cannot save the answers to {name}: {why}", result.stderr)
                self.assertEqual(os.listdir(self.path("p")), [], "the project was written")

    def test_saved_answers_are_not_renamed_over_what_took_their_place(self):
        process = self.start_stopping("new", "Mailer", "--save-answers", "saved.answers", "--no-input",
                                      stdout=subprocess.DEVNULL)
        self.assert_stopped(process)
        os.mkfifo(self.path("saved.answers"))
        self.assertEqual(self.run_to_the_end(process), 3, process.stderr_text)
        self.assertIn("tidewell: cannot write saved.answers: it became a fifo during the run, not a file; "
                      "the project was written to Mailer; the answers were not saved", process.stderr_text)
        self.assertTrue(stat.S_ISFIFO(os.lstat(self.path("saved.answers")).st_mode))
        self.assertTrue(os.path.exists(self.path("Mailer", "Mailer.java")))
        self.assertEqual([name for name in os.listdir(self.folder) if name.startswith(".saved.answers.")], [])

    def test_saved_answers_under_the_longest_name(self):
        """The temporary file of a 250-character name fits; a killed run's is still recognised."""
        name = "a" * 246 + "\u00e9\u00e9"  # 250 bytes
        self.killed_before_its_move("new", "Mailer", "--save-answers", name, "--no-input")
        [left] = [entry for entry in os.listdir(self.folder) if entry.startswith(".a")]
        again = self.run_tidewell("new", "Mailer", "--force", "--save-answers", name)
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn(f"{left} was left by an interrupted run that saved answers to {name}", again.stderr)
        self.assertIn("kind=application\n", open(self.path(name), encoding="utf-8").read())

    def test_a_record_or_template_that_is_a_folder_gives_the_reason(self):
        self.assertEqual(self.run_tidewell("new", "Mailer").returncode, 0)
        os.remove(self.path("Mailer", ".tidewell", "answers"))
        os.mkdir(self.path("Mailer", ".tidewell", "answers"))
        update = self.run_tidewell("update", "Mailer")
        self.assertEqual(update.returncode, 3, update.stderr)
        self.assertIn("the record Mailer/.tidewell/answers cannot be read: Is a directory", update.stderr)
        self.assertNotIn("internal error", update.stderr)

        env = self.copied_templates()
        templates = env["TIDEWELL_TEMPLATES"]
        os.remove(os.path.join(templates, "README.TXT"))
        os.mkdir(os.path.join(templates, "README.TXT"))
        new = self.run_tidewell("new", "Other", env=env)
        self.assertEqual(new.returncode, 3, new.stderr)
        self.assertIn("template README.TXT in the folder " + templates, new.stderr)
        self.assertIn("cannot be read: Is a directory", new.stderr)
        self.assertFalse(os.path.exists(self.path("Other")))

    def test_a_killed_run_leaves_what_the_next_run_reports(self):
        with open(self.path("saved.answers"), "w") as old:
            old.write("kind=applet\n")
        self.killed_before_its_move("new", "Mailer", "--save-answers", "saved.answers", "--no-input")
        [left] = [name for name in os.listdir(self.folder) if name.startswith(".saved.answers.")]
        again = self.run_tidewell("new", "Mailer", "--save-answers", "saved.answers")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn(f"tidewell: warning: {left} was left by an interrupted run that saved answers to "
                      "saved.answers; remove it", again.stderr)

        # Into an existing folder the killed run left its journal: the next run, "-o ." or the
        # folder's full name alike, rolls it back and says so.
        os.mkdir(self.path("here"))
        for arguments in [["-o", "."], ["-o", os.path.realpath(self.path("here"))]]:
            with self.subTest(arguments=arguments):
                self.killed_before_its_move("new", "Here", "-o", ".", "--force", "--no-input", cwd=self.path("here"))
                [staging] = [name for name in os.listdir(self.path("here")) if name.startswith(".tidewell-")]
                with open(self.path("here", staging, "destination")) as marker:
                    self.assertEqual(marker.read(), os.path.realpath(self.path("here")) + "\n")
                result = self.run_tidewell("new", "Here", *arguments, "--force", cwd=self.path("here"), status=0)
                self.assertEqual(result.stderr.count(staging + ") had made 0 of its "), 1, result.stderr)
                self.assertIn("it was rolled back: the files and the record are as they were before it", result.stderr)
                self.assertEqual([name for name in os.listdir(self.path("here")) if name.startswith(".tidewell-")], [])


    def test_new_force_reads_the_base_once_an_interrupted_run_is_rolled_back(self):
        """A run ended after it had replaced a base copy: the next new --force rolls it back before
        it reads the base, so it replaces that copy again and takes the rollback for no change."""
        def journal_hash(data):
            value = 0xcbf29ce484222325
            for byte in data:
                value = ((value ^ byte) * 0x100000001b3) % (1 << 64)
            return f"{value:016x}"

        def read(*parts):
            with open(self.path(*parts), "rb") as file:
                return file.read()

        self.run_tidewell("new", "Mailer", "-o", "p", "title=Old", status=0)
        self.run_tidewell("new", "Mailer", "-o", "n", "title=New", status=0)
        staging = self.path("p", ".tidewell-abc123")
        os.makedirs(os.path.join(staging, "project", ".tidewell", "base"))
        with open(os.path.join(staging, "destination"), "w") as marker:
            marker.write(os.path.realpath(self.path("p")) + "\n")
        # The base copy of README.TXT was exchanged, Mailer.java not yet.
        base = os.path.join(".tidewell", "base", "README.TXT")
        os.rename(self.path("p", base), os.path.join(staging, "project", base))
        shutil.copy(self.path("n", base), self.path("p", base))
        shutil.copy(self.path("n", "Mailer.java"), os.path.join(staging, "project", "Mailer.java"))
        with open(os.path.join(staging, "journal"), "w") as journal:
            journal.write(f"tidewell journal 1\nexchange {journal_hash(read('n', base))} .tidewell/base/README.TXT\n"
                          f"exchange {journal_hash(read('n', 'Mailer.java'))} Mailer.java\nend 2\n")
        result = self.run_tidewell("new", "Mailer", "-o", "p", "--force", "title=New", status=0)
        self.assertIn("had made 1 of its 2 moves; it was rolled back", result.stderr)
        for name in ["README.TXT", "Mailer.java", base, os.path.join(".tidewell", "answers")]:
            self.assertEqual(read("p", name), read("n", name), name)

    def test_a_json_report_that_cannot_be_written_before_the_move_cancels_it(self):
        reading, writing = os.pipe()
        os.close(reading)
        with open("/dev/full", "wb") as full:
            outputs = [("a full disk", full.fileno(), "No space left on device"), ("a closed pipe", writing, "Broken pipe")]
            for what, output, reason in outputs:
                with self.subTest(output=what):
                    result = self.run_tidewell("new", "Mailer", "--json", stdout=output)
                    self.assertEqual(result.returncode, 4, result.stderr)
                    self.assertIn(f"cannot write standard output: {reason}; nothing was written", result.stderr)
                    self.assertEqual(os.listdir(self.folder), [])
        os.close(writing)
        closed = self.run_tidewell("new", "Mailer", "--json", prefix=["sh", "-c", 'exec "$0" "$@" >&-'])
        self.assertEqual(closed.returncode, 4, closed.stderr)
        self.assertEqual(os.listdir(self.folder), [])

    def test_a_json_report_cut_after_the_move_keeps_the_status(self):
        reading, writing = os.pipe()
        run = self.start_stopping("new", "Mailer", "--no-input", "--json", stdout=writing)
        os.close(writing)
        self.assert_stopped(run)
        # Stopped before its move, the run has written the object's beginning; no one reads the rest.
        with os.fdopen(reading, "rb") as beginning:
            self.assertTrue(beginning.read1(1 << 20).startswith(b'{\n  "schema": 1,'))
        self.assertEqual(self.run_to_the_end(run), 0, run.stderr_text)
        self.assertIn("tidewell: the report on standard output was cut: Broken pipe", run.stderr_text)
        self.assertNotIn("nothing was written", run.stderr_text)
        self.assertIn("Mailer.java", os.listdir(self.path("Mailer")))


    def test_a_signal_that_ends_a_json_run_leaves_its_object(self):
        run = self.start("new", "Mailer", "--script", "-", "--json", stdin=subprocess.PIPE)
        # Waits until the run reads its script from descriptor 0: read(2) is system call 0.
        deadline = time.monotonic() + DEADLINE
        while time.monotonic() < deadline:
            with open(f"/proc/{run.pid}/syscall") as call:
                fields = call.read().split()
            if fields[:2] == ["0", "0x0"]:
                break
            time.sleep(0.01)
        else:
            run.kill()
            self.fail("the run never read its script")
        run.send_signal(signal.SIGTERM)
        out, err = run.communicate(timeout=DEADLINE)
        self.assertEqual(run.returncode, 1, err)
        self.assertEqual(err.decode(), "tidewell: cancelled by a signal; nothing was written\n")
        report = tidewell_run.checked_report(out)
        self.assertEqual((report["status"], report["error"]["status"], report["files"]), (1, 1, []))


    def test_paths_in_messages_and_listings(self):
        os.symlink(self.folder, self.path("link"))
        linked = self.run_tidewell("new", "Mailer", "-o", "link")
        self.assertEqual(linked.returncode, 3, linked.stderr)
        self.assertIn("cannot create the project in link: it is a symbolic link", linked.stderr)

        odd = "a\x1b[31mb\nc"
        listed = self.run_tidewell("new", "Mailer", "-o", odd)
        self.assertEqual(listed.returncode, 0, listed.stderr)
        lines = listed.stdout.splitlines()
        self.assertIn("a\\x1b[31mb\\nc/Mailer.java", lines)
        self.assertNotIn("\x1b", listed.stdout)
        # The summary on standard error names the folder as the listing does.
        updated = self.run_tidewell("update", odd, "subject=on")
        self.assertEqual(updated.returncode, 0, updated.stderr)
        for run in (listed, updated):
            self.assertIn("a\\x1b[31mb\\nc", run.stderr)
            self.assertNotIn("\x1b", run.stderr)
            self.assertNotIn("b\nc", run.stderr)
        # Refusals and failures escape the paths they name as well.
        os.mkdir(self.path("t\tfolder"))
        refusals = [(["new", "Mailer", "--save-answers", "t\tfolder"], 2,
                     "cannot save the answers to t\\tfolder: it is a folder"),
                    (["new", "Mailer", "-o", "no\nsuch/x"], 3,
                     "cannot create the project in no\\nsuch/x: the folder no\\nsuch does not exist"),
                    (["new", "Mailer", "--save-answers", "no\tsuch/a"], 4, "cannot write no\\tsuch/a: ")]
        for arguments, status, message in refusals:
            with self.subTest(arguments=arguments):
                refused = self.run_tidewell(*arguments)
                self.assertEqual(refused.returncode, status, refused.stderr)
                self.assertIn(message, refused.stderr)

        if shutil.which("javac"):
            verified = self.run_tidewell("new", "Other", "--verify", env={"TMPDIR": ""})
            self.assertEqual(verified.returncode, 0, verified.stderr)
            self.assertIn("--verify: the project compiles with javac", verified.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=1)
