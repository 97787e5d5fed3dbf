"""Whole runs of the tidewell program at its edges: races with other runs and other programs,
signals, links, odd descriptors and terminals, oversized and malformed input, names that would
break the project. Races are made certain, not hoped for: with TIDEWELL_TEST_STOP_BEFORE_MOVE=1
the program stops itself before every move, and the test acts while it is stopped."""
import os
import re
import select
import shlex
import shutil
import signal
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402
import tmux_terminal  # noqa: E402
from tidewell_run import DEADLINE, read, write  # noqa: E402

PROGRAM = tidewell_run.program_argument()
STOP = tidewell_run.STOP_BEFORE_MOVE


class EdgeRuns(tidewell_run.RunFolder):
    folder_prefix = "tidewell-edges-"

    def setUp(self):
        super().setUp()
        os.chmod(self.folder, 0o777)

    def program_for_others(self):
        """The program with its module and libraries copied into a folder of this test's own that
        every user can enter, for runs as another user: the build tree may lie where they cannot."""
        folder = tempfile.mkdtemp(prefix="tidewell-program-")
        self.addCleanup(shutil.rmtree, folder, True)
        os.chmod(folder, 0o755)
        built = os.path.dirname(PROGRAM)
        for name in os.listdir(built):
            if name == os.path.basename(PROGRAM) or name.endswith((".so", ".awx")):
                shutil.copy2(os.path.join(built, name), folder)
        return os.path.join(folder, os.path.basename(PROGRAM))

    def finish(self, process):
        os.kill(process.pid, signal.SIGCONT)
        out, err = process.communicate(timeout=DEADLINE)
        return process.returncode, out.decode(), err.decode()

    def templates_with_folder(self):
        """A copy of the templates whose file list puts README.TXT in a folder lib/ as well."""
        return self.copied_templates("/lib\tlib\n+README.TXT\tlib/README.TXT\n")

    # Moving into place

    def test_a_folder_created_before_the_move_is_not_replaced(self):
        run = self.start_stopping("new", "Mailer")
        self.assert_stopped(run)
        write(self.path("Mailer", "mine.txt"), "mine")
        status, _, err = self.finish(run)
        self.assertEqual(status, 3, err)
        self.assertIn("the folder was created meanwhile", err)
        self.assertEqual(os.listdir(self.path()), ["Mailer"])
        self.assertEqual(os.listdir(self.path("Mailer")), ["mine.txt"])

    def test_a_file_created_before_its_move_into_a_folder_is_not_replaced(self):
        os.mkdir(self.path("Mailer"))
        run = self.start_stopping("new", "Mailer")
        self.assert_stopped(run)
        write(self.path("Mailer", "Mailer.java"), "mine")
        self.assertEqual(self.run_to_the_end(run), 3)
        self.assertIn("Mailer/Mailer.java was created meanwhile", run.stderr_text)
        self.assertEqual(os.listdir(self.path("Mailer")), ["Mailer.java"])
        self.assertEqual(read(self.path("Mailer", "Mailer.java")), b"mine")

    def test_two_forced_runs_take_turns(self):
        write(self.path("Mailer", "notes.txt"), "mine")
        first = self.start_stopping("new", "Mailer", "--force", "title=First")
        self.assert_stopped(first)
        second = self.start("new", "Mailer", "--force", "title=Second")
        waited = b""
        deadline = time.monotonic() + DEADLINE
        while b"waiting for another run" not in waited and time.monotonic() < deadline:
            ready, _, _ = select.select([second.stderr], [], [], 1)
            if ready:
                chunk = os.read(second.stderr.fileno(), 4096)
                if not chunk:
                    break
                waited += chunk
        self.assertIn(b"waiting for another run that writes into Mailer", waited)
        self.assertIsNone(second.poll())
        self.assertEqual(self.run_to_the_end(first), 0, first.stderr_text)
        second.communicate(timeout=DEADLINE)
        self.assertEqual(second.returncode, 0)
        self.assertIn(b"Second", read(self.path("Mailer", "Mailer.java")))
        self.assertEqual(read(self.path("Mailer", "notes.txt")), b"mine")
        self.assertEqual(sorted(os.listdir(self.path("Mailer"))),
                         [".tidewell", "DialogBase.java", "Mailer.java", "README.TXT", "SmtpMail.java", "notes.txt"])

    def test_an_empty_mount_like_folder_gets_the_staging_folder_inside(self):
        os.mkdir(self.path("out"))
        run = self.start_stopping("new", "Mailer", "-o", "out")
        self.assert_stopped(run)
        staging = os.listdir(self.path("out"))
        self.assertEqual(len(staging), 1)
        self.assertTrue(staging[0].startswith(".tidewell-") and len(staging[0]) == 16, staging)
        self.assertEqual(read(self.path("out", staging[0], "destination")).decode(), self.path("out") + "\n")
        self.assertEqual(self.run_to_the_end(run), 0)
        self.assertEqual(sorted(os.listdir(self.path("out"))),
                         [".tidewell", "DialogBase.java", "Mailer.java", "README.TXT", "SmtpMail.java"])

    def test_an_empty_mount_point_takes_the_project(self):
        if os.geteuid() != 0:
            self.skipTest("mounting a tmpfs in a mount namespace of its own needs root")
        os.mkdir(self.path("mnt"))
        script = 'mount -t tmpfs none mnt && "$0" new Mailer -o mnt && ls -a mnt'
        result = self.run_tidewell(prefix=["unshare", "--mount", "sh", "-c", script])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.split()[-7:],
                         [".", "..", ".tidewell", "DialogBase.java", "Mailer.java", "README.TXT", "SmtpMail.java"])

    def test_a_linked_folder_in_the_destination_is_refused(self):
        os.mkdir(self.path("elsewhere"))
        os.mkdir(self.path("Mailer"))
        os.symlink("../elsewhere", self.path("Mailer", "lib"))
        result = self.run_tidewell("new", "Mailer", "--force", env=self.templates_with_folder())
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertIn("Mailer/lib: it is a symbolic link", result.stderr)
        self.assertEqual(os.listdir(self.path("elsewhere")), [])
        self.assertEqual(os.listdir(self.path("Mailer")), ["lib"])

    def test_a_linked_file_is_replaced_as_a_link(self):
        write(self.path("target.txt"), "outside")
        os.mkdir(self.path("Mailer"))
        os.symlink("../target.txt", self.path("Mailer", "README.TXT"))
        result = self.run_tidewell("new", "Mailer", "--force")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertFalse(os.path.islink(self.path("Mailer", "README.TXT")))
        self.assertEqual(read(self.path("target.txt")), b"outside")

    def test_names_of_the_destination(self):
        for output, status in [("newdir/", 0), ("d" * 245, 0), ("e" * 256, 3)]:
            with self.subTest(output=output[:20]):
                result = self.run_tidewell("new", "Mailer", "-o", output)
                self.assertEqual(result.returncode, status, result.stderr)
                if status == 0:
                    self.assertEqual(len(os.listdir(self.path(output))), 5)  # the files and the record
        self.assertIn("256 bytes long", result.stderr)
        self.assertEqual(sorted(os.listdir(self.path())), ["d" * 245, "newdir"])

    # Signals

    def test_a_signal_between_moves_undoes_them(self):
        write(self.path("Mailer", "README.TXT"), "old")
        write(self.path("Mailer", "notes.txt"), "mine")
        before = {name: read(self.path("Mailer", name)) for name in os.listdir(self.path("Mailer"))}
        run = self.start_stopping("new", "Mailer", "--force")
        self.assert_stopped(run)
        os.kill(run.pid, signal.SIGCONT)  # README.TXT is exchanged
        self.assert_stopped(run)
        self.assertNotEqual(read(self.path("Mailer", "README.TXT")), b"old")
        os.kill(run.pid, signal.SIGTERM)
        status, _, err = self.finish(run)
        self.assertEqual(status, 1, err)
        self.assertIn("tidewell: cancelled by SIGTERM; nothing was written", err)
        self.assertEqual({name: read(self.path("Mailer", name)) for name in os.listdir(self.path("Mailer"))}, before)

    def test_a_killed_run_leaves_a_staging_folder_the_next_run_reports(self):
        self.killed_before_its_move("new", "Mailer")
        [left] = os.listdir(self.path())
        self.assertTrue(left.startswith(".tidewell-"), left)
        again = self.run_tidewell("new", "Mailer")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn("tidewell: warning: ./" + left + " was left by an interrupted run into Mailer; the files that run"
                      " had not moved, and any it had replaced, are in ./" + left + ": take what you need and remove it\n",
                      again.stderr)

    def test_a_closed_pipe_on_standard_output_cancels_the_move(self):
        reading, writing = os.pipe()
        os.close(reading)
        result = self.run_tidewell("new", "Mailer", stdout=writing)
        os.close(writing)
        self.assertEqual(result.returncode, 4, result.stderr)
        self.assertIn("cannot write standard output: Broken pipe; nothing was written", result.stderr)
        self.assertEqual(os.listdir(self.path()), [])

    # Descriptors, terminals and temporary folders

    def test_standard_output_that_cannot_be_written(self):
        # Help and the version fail as a run's output does: status 4, with the system's reason.
        with open("/dev/full", "wb") as full:
            for arguments in [["new", "Mailer"], ["new", "Mailer", "--dry-run"], ["--help"], ["help", "new"],
                              ["--version"]]:
                with self.subTest(arguments=arguments):
                    result = self.run_tidewell(*arguments, stdout=full)
                    self.assertEqual(result.returncode, 4, result.stderr)
                    self.assertIn("tidewell: cannot write standard output: No space left on device", result.stderr)
        for arguments in [["new", "Mailer"], ["--help"], ["--version"]]:
            with self.subTest(closed=arguments):
                closed = self.run_tidewell(*arguments, prefix=["sh", "-c", 'exec "$0" "$@" >&-'])
                self.assertEqual(closed.returncode, 4, closed.stderr)
                self.assertIn("tidewell: cannot write standard output: Bad file descriptor", closed.stderr)
        self.assertEqual(os.listdir(self.path()), [])

    def test_verify_without_a_temporary_folder_says_it_could_not_check(self):
        result = self.run_tidewell("new", "Mailer", "--verify", env={"TMPDIR": self.path("nowhere")})
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("--verify: could not check the project: no folder for temporary files", result.stderr)

    def test_verify_without_a_javac_it_can_run_says_why(self):
        no_jdk, unusable = self.path("no-jdk"), self.path("unusable-jdk")
        os.mkdir(no_jdk)
        os.mkdir(unusable)
        write(os.path.join(unusable, "javac"), "#!/bin/sh\nexit 0\n")  # not executable
        cases = [(no_jdk, "tidewell: warning: --verify: javac was not found on the PATH; install a JDK"),
                 (unusable, "tidewell: warning: --verify: could not check the project: cannot run javac: "
                            "Permission denied\n")]
        for path, warning in cases:
            with self.subTest(path=path):
                result = self.run_tidewell("new", "Mailer", "-o", os.path.basename(path) + "-project", "--verify",
                                           env={"PATH": path})
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn(warning, result.stderr)

    def test_verify_that_cannot_write_the_sources_it_checks_gives_the_reason(self):
        # A limit on the size of files stands in for a full disk, which needs no root: writing
        # the sources into the temporary folder fails as it would there (SIGXFSZ ignored, as a
        # full disk sends none).
        os.mkdir(self.path("tmp"))
        limited = ["sh", "-c", 'trap "" XFSZ; ulimit -f 1; exec "$0" "$@"']
        result = self.run_tidewell("new", "Mailer", "--dry-run", "--verify", prefix=limited,
                                   env={"TMPDIR": self.path("tmp")})
        self.assertEqual(result.returncode, 4, result.stderr)
        self.assertRegex(result.stderr, r"(?m)^tidewell: --verify: cannot write " + re.escape(self.path("tmp")) +
                         r"/tidewell-verify-\w+/\w+\.java: File too large$")
        self.assertNotIn("javac", result.stderr)
        self.assertEqual(os.listdir(self.path("tmp")), [])

    def test_a_destination_that_cannot_be_read_gives_the_reason(self):
        os.mkdir(self.path("Mailer"), 0o000)
        os.mkdir(self.path("locked"), 0o555)
        as_root = os.geteuid() == 0
        unprivileged = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if as_root else []
        program = self.program_for_others() if as_root else PROGRAM
        for arguments in [["-o", "Mailer", "--force"], ["-o", "Mailer"], ["-o", "locked/Mailer"]]:
            with self.subTest(arguments=arguments):
                result = self.run_tidewell("new", "Mailer", *arguments, prefix=unprivileged, program=program)
                self.assertEqual(result.returncode, 3, result.stderr)
                self.assertIn("Permission denied", result.stderr)
                self.assertNotIn("not empty", result.stderr)

    # Input

    def test_input_files_that_cannot_be_taken(self):
        os.mkdir(self.path("folder"))
        write(self.path("big.txt"), "#" * (16 << 20) + "\n")
        write(self.path("fits.txt"), "#" * ((16 << 20) - 1) + "\n")
        cases = [
            (["--answers", "folder"], b"", "cannot read the answers file folder: it is a folder, not a file"),
            (["--script", "folder"], b"", "cannot read the script folder: it is a folder, not a file"),
            (["--script", "/dev/zero"], b"", "the script /dev/zero is larger than 16 MiB"),
            (["--answers", "/dev/zero"], b"", "the answers file /dev/zero is larger than 16 MiB"),
            (["--answers", "big.txt"], b"", "the answers file big.txt is larger than 16 MiB"),
            (["--script", "-"], b"\0" * (17 << 20), "the script on standard input is larger than 16 MiB"),
            (["--script", "-"], b'next\ntext 1079 "caf\xc3"\n', "<stdin>:2: the line is not valid UTF-8 (at byte 15)"),
            (["--script", "-"], b"next\nnext\0 and more\n", "<stdin>:2: the line holds a NUL byte (at byte 5)"),
            (["--answers", "-"], b"", "cannot read the answers file -: No such file or directory"),
            (["title=\xff"], b"", "the answer title=... is not valid UTF-8 (at byte 7)"),
        ]
        write(self.path("bad-answers.txt"), b"kind=applet\ntitle=caf\xe9\n")
        cases.append((["--answers", "bad-answers.txt"], b"",
                      "bad-answers.txt:2: the line is not valid UTF-8 (at byte 10)"))
        for arguments, stdin, message in cases:
            with self.subTest(arguments=arguments, stdin=stdin[:30]):
                result = self.run_tidewell("new", "Mailer", *[a.encode("latin-1") if "\xff" in a else a
                                                              for a in arguments], stdin=stdin)
                self.assertEqual(result.returncode, 2, result.stderr)
                # An error about a line of a script or answers file is FILE:LINE: message.
                located = re.match(r"[^ ]+:[0-9]+: ", message)
                self.assertIn(message if located else "tidewell: " + message, result.stderr.splitlines())
        fits = self.run_tidewell("new", "Mailer", "--dry-run", "--answers", "fits.txt")
        self.assertEqual(fits.returncode, 0, fits.stderr)
        closed = self.run_tidewell("new", "Mailer", "--script", "-", prefix=["sh", "-c", 'exec "$0" "$@" <&-'])
        self.assertEqual(closed.returncode, 2, closed.stderr)
        self.assertIn("cannot read the script on standard input: it is closed", closed.stderr)

    def test_a_control_character_in_the_name_is_shown_escaped(self):
        result = self.run_tidewell("new", "Mail\x1b[2Jer")
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertIn('"Mail\\x1b[2Jer"', result.stderr)
        self.assertNotIn("\x1b", result.stderr)

    def test_a_module_path_without_a_slash_is_a_file_here(self):
        result = self.run_tidewell("new", "Mailer", "--awx", "tidewell.awx")
        self.assertEqual(result.returncode, 4, result.stderr)
        self.assertIn("./tidewell.awx", result.stderr)

    def test_a_project_that_javac_rejects_ends_with_status_5(self):
        self.assertIsNotNone(shutil.which("javac"), "javac is not on the PATH: install openjdk-17-jdk-headless")
        env = self.templates_with_folder()
        with open(os.path.join(env["TIDEWELL_TEMPLATES"], "SMTPMAIL.JAVA"), "a") as source:
            # javac echoes the line of the error, which is cut where it is long.
            source.write("class Broken extends {} // " + "\u00e9" * 32500 + "\n")
        result = self.run_tidewell("new", "Mailer", "--verify", env=env)
        self.assertEqual(result.returncode, 5, result.stderr)
        self.assertIn("tidewell: --verify: the project was written to Mailer, but javac rejects it:\n", result.stderr)
        self.assertIn("SmtpMail.java:", result.stderr)
        self.assertIn("class Broken extends {} // \u00e9", result.stderr)
        self.assertIn(" [line cut: 65027 bytes in all]\n", result.stderr)
        self.assertLess(max(len(line.encode()) for line in result.stderr.splitlines()), 1100)
        self.assertNotIn("Build and run", result.stderr)
        self.assertTrue(os.path.exists(self.path("Mailer", "SmtpMail.java")))

    def test_a_signal_restores_the_terminal(self):
        for number, signal_number in enumerate([signal.SIGTERM, signal.SIGHUP, signal.SIGINT]):
            with self.subTest(signal=signal_number.name):
                folder = self.path("run%d" % number)
                os.mkdir(folder)
                inner = 'echo $$ > pid; exec "$0" new Mailer'
                terminal = tmux_terminal.Terminal(
                    self, "sh -c %s %s; s=$?; stty -a > modes; exit $s" % (shlex.quote(inner), shlex.quote(PROGRAM)),
                    cwd=folder, env={"TERM": "xterm"})
                terminal.wait_for("Step 1 of 4")
                os.kill(int(read(os.path.join(folder, "pid"))), signal_number)
                self.assertEqual(terminal.exit_status(), 1)
                modes = " " + read(os.path.join(folder, "modes")).decode().replace("\n", " ") + " "
                self.assertIn(" echo ", modes)
                self.assertIn(" icanon ", modes)
                self.assertEqual(sorted(os.listdir(folder)), ["modes", "pid"])

    # Saved answers

    def test_saved_answers_on_a_full_disk_keep_the_old_file(self):
        if os.geteuid() != 0:
            self.skipTest("mounting a tmpfs in a mount namespace of its own needs root")
        os.mkdir(self.path("mnt"))
        old = "# old answers\n" + "title=" + "x" * 10000 + "\n"
        script = ('mount -t tmpfs -o size=1m none mnt && printf %s "$1" > mnt/saved.txt && '
                  '{ cat /dev/zero > mnt/fill 2>/dev/null; "$0" new Mailer --save-answers mnt/saved.txt; s=$?; '
                  'rm mnt/fill; cat mnt/saved.txt; ls -a mnt; exit $s; }')
        result = self.run_tidewell(old, prefix=["unshare", "--mount", "sh", "-c", script])
        self.assertEqual(result.returncode, 4, result.stderr)
        self.assertIn("cannot write mnt/saved.txt: No space left on device", result.stderr)
        self.assertTrue(result.stdout.startswith(old + ".\n..\nsaved.txt\n"), result.stdout[:100])
        self.assertEqual(os.listdir(self.path()), ["mnt"])

    def test_saved_answers_replace_the_old_file_only_after_the_project(self):
        write(self.path("saved.txt"), "kind=applet\n")
        old = os.stat(self.path("saved.txt")).st_ino
        write(self.path("Mailer", "mine.txt"), "mine")
        refused = self.run_tidewell("new", "Mailer", "--save-answers", "saved.txt", env=STOP)
        self.assertEqual(refused.returncode, 3, refused.stderr)
        broken = self.templates_with_folder()
        write(os.path.join(broken["TIDEWELL_TEMPLATES"], "README.TXT"), "$$IF(Root)\n")
        failed = self.run_tidewell("new", "Other", "--save-answers", "saved.txt", env=broken)
        self.assertEqual(failed.returncode, 4, failed.stderr)
        self.assertEqual(read(self.path("saved.txt")), b"kind=applet\n")
        written = self.run_tidewell("new", "Other", "--save-answers", "saved.txt")
        self.assertEqual(written.returncode, 0, written.stderr)
        self.assertNotEqual(os.stat(self.path("saved.txt")).st_ino, old)
        self.assertIn(b"kind=application\n", read(self.path("saved.txt")))
        self.assertEqual(sorted(os.listdir(self.path())), ["Mailer", "Other", "saved.txt", "templates"])


if __name__ == "__main__":
    unittest.main(verbosity=1)
