"""Whole runs of tidewell update: a project is made with tidewell new, edited as a user would,
then updated with other answers; what ends up on disk, in the record and on the two streams."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402

PROGRAM = tidewell_run.program_argument()

HOST_LINE = '        tfHost.setText("localhost");\n'
EDITED_HOST_LINE = '        tfHost.setText("mail.example.org");  // our relay\n'
TITLE_LINE = '        super(f, "Brindle");\n'


class UpdateRuns(tidewell_run.RunFolder):
    folder_prefix = "tidewell-update-"

    def setUp(self):
        super().setUp()
        self.project = os.path.join(self.folder, "Mailer")

    def run_tidewell(self, *arguments, stdin="", **options):
        return super().run_tidewell(*arguments, stdin=stdin, **options)

    def new(self, *answers, env=None):
        return self.run_tidewell("new", "Mailer", *answers, env=env, status=0)

    def update(self, *arguments, status=0, env=None, stdin=""):
        return self.run_tidewell("update", *arguments, cwd=self.project, env=env, stdin=stdin, status=status)

    def path(self, name):
        return os.path.join(self.project, name)

    def read(self, name):
        """The file's text with its CR LF line ends read as LF."""
        with open(self.path(name)) as f:
            return f.read()

    def write(self, name, text):
        with open(self.path(name), "w", newline="\r\n") as f:
            f.write(text)

    def edit(self, name, old, new):
        text = self.read(name)
        self.assertTrue(old in text, f"{name} has no line {old!r}")
        self.write(name, text.replace(old, new))

    def tree(self):
        """Every file under the project with its bytes."""
        return tidewell_run.snapshot(self.project)

    def folders(self):
        """Every folder under the project, by its path."""
        return {os.path.relpath(os.path.join(top, name), self.project).replace(os.sep, "/")
                for top, names, _ in os.walk(self.project) for name in names}

    def generated_by_new(self, *answers):
        """The files tidewell new writes for these answers, from a project of its own."""
        other = tempfile.mkdtemp(dir=self.folder)
        result = self.run_tidewell("new", "Mailer", "-o", os.path.join(other, "Mailer"), *answers)
        self.assertEqual(result.returncode, 0, result.stderr)
        files = tidewell_run.snapshot(os.path.join(other, "Mailer"))
        return {name: data for name, data in files.items() if not name.startswith(".tidewell/")}

    def assert_compiles(self):
        if shutil.which("javac") is None:
            self.fail("javac is not installed (openjdk-17-jdk-headless)")
        classes = tempfile.mkdtemp(dir=self.folder)
        sources = sorted(os.path.join(self.project, n) for n in os.listdir(self.project) if n.endswith(".java"))
        javac = subprocess.run(["javac", "-nowarn", "-d", classes, *sources], capture_output=True, text=True)
        self.assertEqual(javac.returncode, 0, javac.stderr)

    def test_record_of_a_new_project(self):
        saved = os.path.join(self.folder, "saved.answers")
        result = self.new("product=on", "custom=2", "--save-answers", saved)
        self.assertNotIn(".tidewell", result.stdout)
        self.assertIn("Mailer/.tidewell", result.stderr)
        with open(saved) as f:
            saved_lines = [line for line in f.read().splitlines() if not line.startswith("#")]
        recorded = self.read(".tidewell/answers").splitlines()
        self.assertEqual(recorded[:2], ["# tidewell 1.0.0.1", "# name Mailer"])
        # The record holds the answers given; the saved answers every one.
        self.assertEqual(recorded[2:], ["product=on", "custom=2"])
        self.assertIn("mail=support", saved_lines)
        self.assertTrue(set(recorded[2:]) < set(saved_lines))
        for name in ["DialogBase.java", "Mailer.java", "README.TXT", "SmtpMail.java"]:
            self.assertEqual(self.read(".tidewell/base/" + name), self.read(name))

        without = self.run_tidewell("new", "Other", "--no-record")
        self.assertEqual(without.returncode, 0, without.stderr)
        self.assertNotIn(".tidewell", os.listdir(os.path.join(self.folder, "Other")))
        refused = self.run_tidewell("update", "Other")
        self.assertEqual(refused.returncode, 3, refused.stderr)
        self.assertIn("has no record", refused.stderr)

    def test_edit_is_kept_and_new_fields_are_added(self):
        self.new()
        self.edit("Mailer.java", HOST_LINE, EDITED_HOST_LINE)
        edited = self.read("Mailer.java")
        result = self.update("product=on", "custom=2")
        merged = self.read("Mailer.java")
        self.assertIn(EDITED_HOST_LINE, merged)
        self.assertIn('add(new Label("Product:", Label.RIGHT));', merged)
        self.assertEqual(merged.count('add(new Label("Custom Label:", Label.RIGHT));'), 2)
        self.assertEqual(result.stdout.splitlines()[-1], "Mailer.java")
        # The rest is exactly what new makes of the same answers; the record holds it as generated.
        expected = self.generated_by_new("product=on", "custom=2")
        self.assertEqual(merged, expected["Mailer.java"].decode().replace("\r\n", "\n").replace(HOST_LINE, EDITED_HOST_LINE))
        for name, data in expected.items():
            self.assertEqual(self.tree()[".tidewell/base/" + name], data, name)
        self.assertEqual(self.read(".tidewell/previous/Mailer.java"), edited)
        self.assertIn("custom=2", self.read(".tidewell/answers").splitlines())
        self.assert_compiles()

        # The next update replaces previous/ and takes the recorded answers first.
        again = self.update("retry=5")
        self.assertEqual(self.read(".tidewell/previous/Mailer.java"), merged)
        self.assertEqual(self.read("Mailer.java").count("Custom Label:"), 2)
        self.assertIn(EDITED_HOST_LINE, self.read("Mailer.java"))
        # README.TXT describes the retry interval, so it changes too.
        self.assertEqual(sorted(os.listdir(self.path(".tidewell/previous"))), [".tidewell", "Mailer.java", "README.TXT"],
                         again.stderr)

    def test_both_changing_the_title_line_is_a_conflict(self):
        self.new()
        self.edit("Mailer.java", TITLE_LINE, '        super(f, "Write to us");\n')
        result = self.update("title=Support Mail", status=6)
        text = self.read("Mailer.java")
        self.assertIn('<<<<<<< yours\n        super(f, "Write to us");\n||||||| base\n        super(f, "Brindle");\n'
                      '=======\n        super(f, "Support Mail");\n>>>>>>> tidewell\n', text)
        self.assertIn("tidewell: warning: Mailer.java: has conflicts", result.stderr)
        self.assertIn("title=Support Mail", self.read(".tidewell/answers").splitlines())
        # Markers left in a file refuse the next update, which would nest them.
        refused = self.update("retry=5", status=3)
        self.assertIn("Mailer.java still holds conflict markers of an earlier update", refused.stderr)
        self.assertEqual(self.read("Mailer.java"), text)
        self.update("retry=5", "--force")
        self.assertIn("<<<<<<< yours\n", self.read("Mailer.java"))

    def test_line_ends_do_not_count(self):
        self.new()
        # Saved with LF, as git with eol=lf or an editor leaves them.
        for name, text in [("Mailer.java", self.read("Mailer.java").replace(HOST_LINE, EDITED_HOST_LINE)),
                           ("README.TXT", self.read("README.TXT"))]:
            with open(self.path(name), "w", newline="\n") as f:
                f.write(text)
        self.update("title=Other", "retry=5")
        tree = self.tree()
        expected = self.generated_by_new("title=Other", "retry=5")
        self.assertEqual(tree["Mailer.java"], expected["Mailer.java"].replace(b"\r\n", b"\n").replace(
            HOST_LINE.encode(), EDITED_HOST_LINE.encode()))
        self.assertEqual(tree["README.TXT"], expected["README.TXT"].replace(b"\r\n", b"\n"))
        self.assertEqual(tree["SmtpMail.java"], expected["SmtpMail.java"])

    def test_json_and_quiet(self):
        self.new()
        self.edit("Mailer.java", TITLE_LINE, '        super(f, "Write to us");\n')
        before = self.tree()
        planned = self.update("title=Support Mail", "--dry-run", "--json", status=6).report
        self.assertEqual(self.tree(), before)
        self.assertEqual(planned["status"], 6)
        self.assertIn({"path": "Mailer.java", "outcome": "conflict"}, planned["files"])
        self.assertIn('+        super(f, "Support Mail");', planned["diff"])
        self.assertEqual(planned["dictionary"]["Title"], "Support Mail")
        quiet = self.update("retry=5", "-q")
        self.assertEqual((quiet.stdout, quiet.stderr), ("", ""))
        self.assertIn("retry=5", self.read(".tidewell/answers").splitlines())

    def test_json_of_a_real_update_and_of_undo(self):
        self.new()
        made = self.update("title=Other", "--json").report
        self.assertIn('+        super(f, "Other");', made["diff"])  # the changes it made
        env = self.copied_templates("$$IF(Applet)\n+README.TXT\tAPPLET.TXT\n$$ENDIF\n")
        self.update("kind=applet", "title=Third", env=env)
        expected = [{"path": "APPLET.TXT", "outcome": "removed"}, {"path": "Mailer.java", "outcome": "restored"}]
        planned = self.update("--undo", "--dry-run", "--json").report
        for file in expected:
            self.assertIn(file, planned["files"])
        self.assertIn('+        super(f, "Other");', planned["diff"])
        text = self.update("--undo", "--dry-run")
        self.assertIn("Mailer.java\n", text.stdout)
        self.assertIn("dry run; nothing was written", text.stderr)
        undone = self.update("--undo", "--json").report
        for file in expected:
            self.assertIn(file, undone["files"])
        self.assertIn('-        super(f, "Third");', undone["diff"])
        self.assertIn('"Other"', self.read("Mailer.java"))

    def test_applet_on_an_edited_application(self):
        self.new()
        self.edit("Mailer.java", HOST_LINE, EDITED_HOST_LINE)
        self.update("kind=applet")
        text = self.read("Mailer.java")
        self.assertIn(EDITED_HOST_LINE, text)
        self.assertIn("public class Mailer extends java.applet.Applet {", text)
        self.assertIn("class Mailer_Dialog extends DialogBase implements Runnable {", text)
        self.assertIn("kind=applet", self.read(".tidewell/answers").splitlines())
        self.assert_compiles()

    def test_a_deleted_file_stays_deleted(self):
        self.new()
        os.remove(self.path("README.TXT"))
        result = self.update("title=Other")
        self.assertFalse(os.path.exists(self.path("README.TXT")))
        self.assertIn("README.TXT stays deleted", result.stderr)
        self.assertIn('"Other"', self.read("Mailer.java"))

    def test_a_file_no_longer_generated_is_removed_unless_changed(self):
        env = self.copied_templates("$$IF(Applet)\n+README.TXT\tAPPLET.TXT\n+README.TXT\tNOTES.TXT\n$$ENDIF\n")
        templates = env["TIDEWELL_TEMPLATES"]
        self.new("kind=applet", env=env)
        # A template folder gives the files the built-in set's CR LF line ends.
        for name, data in self.generated_by_new("kind=applet").items():
            self.assertEqual(self.tree()[name], data, name)
        self.write("NOTES.TXT", self.read("NOTES.TXT") + "my notes\n")
        result = self.update("kind=application", env=env)
        self.assertFalse(os.path.exists(self.path("APPLET.TXT")))
        self.assertTrue(self.read("NOTES.TXT").endswith("my notes\n"))
        self.assertIn("kept NOTES.TXT: the new answers no longer generate it", result.stderr)
        self.assertEqual(sorted(os.listdir(self.path(".tidewell/base"))),
                         ["DialogBase.java", "Mailer.java", "README.TXT", "SmtpMail.java"])
        self.assertIn("APPLET.TXT", os.listdir(self.path(".tidewell/previous")))
        # Templates that no longer list a file are named as the cause.
        with open(os.path.join(templates, "NEWPROJ.INF"), "a") as f:
            f.write("+README.TXT\tLATER.TXT\n")
        self.update(env=env)
        self.write("LATER.TXT", "mine\n")
        with open(os.path.join(templates, "NEWPROJ.INF")) as f:
            listed = f.read().replace("+README.TXT\tLATER.TXT\n", "")
        with open(os.path.join(templates, "NEWPROJ.INF"), "w") as f:
            f.write(listed)
        self.assertIn("kept LATER.TXT: the templates no longer generate it", self.update(env=env).stderr)

    def test_dry_run_prints_a_diff_and_writes_nothing(self):
        self.new()
        self.edit("Mailer.java", HOST_LINE, EDITED_HOST_LINE)
        before = self.tree()
        result = self.update("product=on", "--dry-run")
        self.assertEqual(self.tree(), before)
        self.assertTrue(result.stdout.startswith("diff --git a/"), result.stdout)
        self.assertIn("diff --git a/Mailer.java b/Mailer.java\n", result.stdout)
        self.assertIn("\n+        add(new Label(\"Product:\", Label.RIGHT));\r\n", result.stdout)
        self.assertNotIn("mail.example.org", result.stdout)
        self.assertIn("dry run; nothing was written", result.stderr)
        # The diff applies exactly: patched, a copy is what the update writes.
        copy = os.path.join(self.folder, "copy")
        shutil.copytree(self.project, copy)
        patched = subprocess.run(["patch", "-s", "-p1", "--binary"], cwd=copy, input=result.stdout.encode(),
                                 capture_output=True)
        self.assertEqual(patched.returncode, 0, patched.stderr)
        self.update("product=on")
        for name in ["Mailer.java", "README.TXT", "DialogBase.java", "SmtpMail.java"]:
            with open(os.path.join(copy, name), "rb") as f:
                self.assertEqual(f.read(), self.tree()[name], name)

    def git(self, *arguments, cwd=None):
        git = ["git", "-c", "user.name=Tester", "-c", "user.email=tester@example.com"]
        return subprocess.run([*git, *arguments], cwd=cwd or self.folder, check=True, capture_output=True, text=True)

    def test_git_work_tree_with_changes_is_refused(self):
        self.git("init", "-q", self.folder)
        # A project git does not track is updated (the record's previous/ is its safety net), as
        # the README's example does it.
        self.project = os.path.join(self.folder, "edited-mailer")
        self.assertEqual(self.run_tidewell("new", "Mailer", "-o", "edited-mailer").returncode, 0)
        self.edit("Mailer.java", HOST_LINE, EDITED_HOST_LINE)
        readme = self.run_tidewell("update", "edited-mailer", "product=on", "custom=2")
        self.assertEqual(readme.returncode, 0, readme.stderr)
        self.assertIn(EDITED_HOST_LINE, self.read("Mailer.java"))
        shutil.rmtree(self.project)
        self.project = os.path.join(self.folder, "Mailer")
        self.new()
        self.git("add", "-A")
        self.git("commit", "-qm", "Mailer")
        self.write("unrelated.txt", "not generated\n")
        self.update("title=Other")
        self.git("commit", "-qam", "Other")
        self.edit("Mailer.java", HOST_LINE, EDITED_HOST_LINE)
        modified = self.update("title=Third", status=3)
        self.assertIn("Mailer.java", modified.stderr)
        self.assertNotIn("unrelated.txt", modified.stderr)
        self.git("add", "Mailer.java", cwd=self.project)
        staged = self.update("title=Third", status=3)
        self.assertIn("Mailer.java", staged.stderr)
        self.update("title=Third", "--force")

    def test_a_signal_after_the_last_move_stops_the_run_and_says_what_was_written(self):
        self.git("init", "-q", self.folder)
        self.new()
        self.git("add", "-A")
        self.git("commit", "-qm", "Mailer")
        self.edit("Mailer.java", TITLE_LINE, '        super(f, "Write to us");\n')
        self.git("commit", "-qam", "Edited")
        # A git and a javac before the real ones that send SIGINT to tidewell when called with
        # `SIGNAL_AT` in their command line: the signal comes while that call runs, after every
        # move was made.
        bin_folder = os.path.join(self.folder, "bin")
        os.mkdir(bin_folder)
        for program in ["git", "javac"]:
            with open(os.path.join(bin_folder, program), "w") as fake:
                fake.write(f'#!/bin/sh\ncase "{program} $*" in *"$SIGNAL_AT"*) kill -INT "$PPID";; esac\n'
                           f'exec {shutil.which(program)} "$@"\n')
            os.chmod(os.path.join(bin_folder, program), 0o755)
        env = {"PATH": bin_folder + os.pathsep + os.environ["PATH"]}
        update_stopped = "stopped by SIGINT after the update of . was written (its files and record)\n"
        cases = [
            (["title=Support Mail"], "update-index", update_stopped),
            (["--undo"], "rev-parse",
             "stopped by SIGINT after the project in . was put back as it was before its last update\n"),
            (["retry=5", "--verify"], "javac", "--verify: stopped by SIGINT; the project was written but not checked\n"),
        ]
        for arguments, keyword, stopped in cases:
            with self.subTest(arguments=arguments):
                self.git("reset", "-q", cwd=self.project)  # the unmerged entries of the last round
                written = self.tree()
                result = self.update(*arguments, env={**env, "SIGNAL_AT": keyword}, status=1)
                self.assertIn("tidewell: " + stopped, result.stderr)
                self.assertNotIn("nothing was written", result.stderr)
                self.assertNotEqual(self.tree(), written)
                self.assertFalse([name for name in os.listdir(self.project) if name.startswith(".tidewell-")])

    def test_git_paths_are_taken_literally(self):
        # Folder names that pathspecs would read as an escape and as a wildcard.
        for top, sibling in [("a\\b", "ab"), ("x*", "xyz")]:
            with self.subTest(top):
                shutil.rmtree(self.folder)
                os.makedirs(os.path.join(self.folder, top))
                os.makedirs(os.path.join(self.folder, sibling))
                self.project = os.path.join(self.folder, top, "Mailer")
                self.git("init", "-q", self.folder)
                with open(os.path.join(self.folder, sibling, "notes.txt"), "w") as f:
                    f.write("notes\n")
                self.assertEqual(self.run_tidewell("new", "Mailer", "-o", self.project).returncode, 0)
                self.git("add", "-A")
                self.git("commit", "-qm", "Mailer")
                with open(os.path.join(self.folder, sibling, "notes.txt"), "a") as f:
                    f.write("more notes\n")
                self.update("title=Other")  # a change outside the project does not count
                self.git("commit", "-qam", "Other")
                self.edit("Mailer.java", HOST_LINE, EDITED_HOST_LINE)
                refused = self.update("title=Third", status=3)
                self.assertIn("Mailer.java", refused.stderr)

    def committed_project(self):
        """A new project in a git repository around it, committed."""
        shutil.rmtree(self.folder)
        os.makedirs(self.folder)
        self.git("init", "-q", self.folder)
        self.new()
        self.git("add", "-A")
        self.git("commit", "-qm", "Mailer")

    def test_git_dir_and_work_tree_from_the_environment(self):
        # As a hook or a tool exports them; relative values are relative to where tidewell starts.
        for env in [{"GIT_DIR": "GIT"}, {"GIT_DIR": ".git"}, {"GIT_DIR": ".git", "GIT_WORK_TREE": "."}]:
            with self.subTest(env):
                self.committed_project()
                if env["GIT_DIR"] == "GIT":
                    env = {"GIT_DIR": os.path.join(self.folder, ".git")}
                self.edit("Mailer.java", TITLE_LINE, '        super(f, "Our Mail");\n')
                refused = self.run_tidewell("update", "Mailer", "title=Team", env=env, status=3)
                self.assertIn("git reports uncommitted changes to Mailer.java", refused.stderr)
                self.git("commit", "-qam", "Our title")
                conflict = self.run_tidewell("update", "Mailer", "title=Team", env=env, status=6)
                self.assertIn("git mergetool", conflict.stderr)
                self.assertIn("UU Mailer/Mailer.java", self.git("status", "--porcelain").stdout)

    def test_files_that_sparse_checkout_leaves_out_are_not_updated(self):
        for case in ["left out of the work tree", "present"]:
            with self.subTest(case):
                self.committed_project()
                original = self.tree()
                if case == "present":
                    self.git("update-index", "--skip-worktree", "Mailer/Mailer.java")
                else:
                    self.git("sparse-checkout", "set", "--no-cone", "/*", "!/Mailer/Mailer.java")
                    self.assertNotIn("Mailer.java", self.tree())
                result = self.update("title=Other")
                self.assertIn("Mailer.java is left out by git's sparse checkout (skip-worktree), so it was not updated, "
                              "and its base stays as last generated", result.stderr)
                self.assertNotIn("stays deleted", result.stderr)
                self.assertEqual(self.tree().get("Mailer.java"), original.get("Mailer.java") if case == "present" else None)
                self.assertEqual(self.tree()[".tidewell/base/Mailer.java"], original[".tidewell/base/Mailer.java"])
                # Checked out in full again, the file is brought up to date by the next update.
                if case == "present":
                    self.git("update-index", "--no-skip-worktree", "Mailer/Mailer.java")
                else:
                    self.git("sparse-checkout", "disable")
                self.git("commit", "-qam", "Other")
                self.update("title=Other")
                self.assertEqual(self.tree()["Mailer.java"], self.generated_by_new("title=Other")["Mailer.java"])

    def test_force_updates_where_git_cannot_be_used(self):
        empty = tempfile.mkdtemp(prefix="tidewell-no-git-")
        self.addCleanup(shutil.rmtree, empty, ignore_errors=True)
        for case in ["no git on PATH", "dubious ownership"]:
            with self.subTest(case):
                self.committed_project()
                env = {}
                if case == "no git on PATH":
                    env = {"PATH": empty}
                elif os.geteuid() == 0:
                    os.chown(self.folder, 65534, 65534)  # not the user's: git refuses the repository
                else:
                    self.skipTest("needs root to give the repository to another user")
                refused = self.update("title=Other", env=env, status=3)
                self.assertIn("--force updates without", refused.stderr)
                forced = self.update("title=Other", "--force", env=env, status=0)
                self.assertIn("warning: cannot check the git work tree of .: ", forced.stderr)
                self.assertIn("updating without git, as --force asks", forced.stderr)
                self.assertIn('"Other"', self.read("Mailer.java"))
                os.chown(self.folder, os.getuid(), os.getgid())

    def test_unmerged_entries_keep_the_executable_bit(self):
        self.committed_project()
        os.chmod(self.path("Mailer.java"), 0o755)
        self.edit("Mailer.java", TITLE_LINE, '        super(f, "Our Mail");\n')
        self.git("commit", "-qam", "Our title, executable")
        self.update("title=Team", status=6)
        stages = self.git("ls-files", "-s", "Mailer.java", cwd=self.project).stdout.splitlines()
        self.assertEqual([line.split()[0] for line in stages], ["100755"] * 3, stages)
        self.git("checkout", "--ours", "Mailer.java", cwd=self.project)
        self.assertEqual(os.stat(self.path("Mailer.java")).st_mode & 0o777, 0o755)

    def test_a_file_that_is_not_text_enters_nothing_in_git_s_index(self):
        self.committed_project()
        with open(self.path("README.TXT"), "wb") as f:
            f.write(self.read("README.TXT").encode("utf-16"))
        self.git("commit", "-qam", "README in UTF-16")
        self.update("retry=5", status=6)
        self.assertEqual(self.git("ls-files", "--unmerged", cwd=self.project).stdout, "")

    def test_a_held_index_lock_tells_one_story(self):
        self.committed_project()
        self.edit("Mailer.java", TITLE_LINE, '        super(f, "Our Mail");\n')
        self.git("commit", "-qam", "Our title")
        with open(os.path.join(self.folder, ".git", "index.lock"), "w"):
            pass
        result = self.update("title=Team", status=6)
        self.assertIn("to resolve a conflict", result.stderr)
        self.assertNotIn("git mergetool", result.stderr)
        self.assertIn("the conflicts were not entered in git's index: git update-index failed: ", result.stderr)

    def test_a_file_that_is_not_text_is_never_merged(self):
        self.new()
        utf16 = self.read("README.TXT").replace("\n", "\r\n").encode("utf-16")
        with open(self.path("README.TXT"), "wb") as f:
            f.write(utf16)
        for retry in ["retry=5", "retry=7"]:  # a second update must not lose the only copy either
            result = self.update(retry, status=6)
            self.assertEqual(self.tree()["README.TXT"], utf16)
            self.assertEqual(self.tree()[".tidewell/new/README.TXT"], self.generated_by_new(retry)["README.TXT"])
            self.assertIn("README.TXT is not text, so it was not merged", result.stderr)

    def start(self, *arguments, **options):
        return super().start(*arguments, **{"cwd": self.project, **options})

    def start_stopping(self, *arguments):
        """An update that stops itself right before each of its moves."""
        return super().start_stopping("update", *arguments)

    def let_finish(self, process):
        """Lets a stopping run go on to its end; its exit status and standard error."""
        return self.run_to_the_end(process), process.stderr_text

    def test_an_edit_saved_during_an_update_is_kept(self):
        self.new()
        before = self.tree()
        for output in ([], ["--json"]):
            with self.subTest(output=output):
                update = self.start_stopping("title=Other", "retry=5", *output)
                self.assert_stopped(update)
                self.edit("README.TXT", "\n", "\nmy line\n")
                edited = self.tree()["README.TXT"]
                status, stderr = self.let_finish(update)
                self.assertEqual(status, 3, stderr)
                self.assertIn("tidewell: cannot update the project in " + self.project + ": " +
                              os.path.join(self.project, "README.TXT") +
                              " was changed during the run; nothing was changed (run it again)\n", stderr)
                self.assertEqual(self.tree(), {**before, "README.TXT": edited})
                before = self.tree()
                if output:
                    # Refused after the report's beginning went out: still one object, with the refusal.
                    report = tidewell_run.checked_report(update.stdout_text)
                    self.assertEqual((report["status"], report["error"]["status"]), (3, 3))

    def test_a_kill_at_any_move_leaves_the_old_project_or_the_new_one(self):
        self.new()
        self.edit("Mailer.java", HOST_LINE, EDITED_HOST_LINE)
        before = self.tree()
        self.update("title=Other", "retry=5")
        after = self.tree()
        self.update("--undo")
        # From here on every round starts from the same folders (the undo keeps those it made).
        update = self.start_stopping("title=Other", "retry=5")
        moves = 0
        while self.wait_stopped(update) is None:
            moves += 1
            os.kill(update.pid, signal.SIGCONT)
        self.assertEqual(update.returncode, 0, update.stderr_text)
        self.assertEqual(self.tree(), after)
        self.update("--undo")
        for killed_at in range(1, moves + 1):
            with self.subTest(killed_at=killed_at):
                update = self.start_stopping("title=Other", "retry=5")
                for stop in range(killed_at):
                    self.assert_stopped(update)
                    if stop + 1 < killed_at:
                        os.kill(update.pid, signal.SIGCONT)
                os.kill(update.pid, signal.SIGKILL)
                update.wait(timeout=tidewell_run.DEADLINE)
                # The next run that writes into the project rolls the killed one back (it had
                # not made its last move; a file replaced by the same bytes counts as not moved),
                # and an update after it merges without a conflict.
                again = self.update()
                self.assertRegex(again.stderr, f"had made [0-9]+ of its {moves} moves; it was rolled back")
                self.assertEqual(self.tree(), before)
                self.update("title=Other", "retry=5")
                self.assertEqual(self.tree(), after)
                self.update("--undo")

    def test_concurrent_runs_wait_for_each_other(self):
        self.new()
        for second in [["update", "custom=2"], ["new", "Mailer", "-o", ".", "--force", "custom=2"]]:
            with self.subTest(second[0]):
                first = self.start_stopping("title=AAA")
                self.assert_stopped(first)
                other = self.start(*second)
                said = ""
                while "waiting for another run" not in said:  # said before it waits, or the run ended
                    line = other.stderr.readline().decode()
                    self.assertNotEqual(line, "", said)
                    said += line
                status, stderr = self.let_finish(first)
                self.assertEqual(status, 0, stderr)
                said += other.stderr.read().decode()
                self.assertEqual(other.wait(timeout=60), 0, said)
                self.assertNotIn("interrupted run", said)
                text = self.read("Mailer.java")
                self.assertEqual(text.count("Custom Label:"), 2)
                if second[0] == "update":
                    self.assertIn('super(f, "AAA");', text)

    def test_modes_are_kept(self):
        self.new()
        os.chmod(self.path("README.TXT"), 0o600)
        os.chmod(self.path("Mailer.java"), 0o755)
        self.update("title=Other", "retry=5")
        self.assertIn('"Other"', self.read("Mailer.java"))
        self.assertEqual(os.stat(self.path("README.TXT")).st_mode & 0o7777, 0o600)
        self.assertEqual(os.stat(self.path("Mailer.java")).st_mode & 0o7777, 0o755)

    def test_a_base_naming_the_record_leaves_the_record_alone(self):
        self.new()
        os.makedirs(self.path(".tidewell/base/.tidewell"))
        shutil.copy(self.path(".tidewell/answers"), self.path(".tidewell/base/.tidewell/answers"))
        self.update("title=Other")
        self.assertIn("title=Other", self.read(".tidewell/answers").splitlines())
        self.assertFalse(os.path.exists(self.path(".tidewell/base/.tidewell/answers")))

    def test_a_missing_or_damaged_base_is_generated_again(self):
        # The record's version matches: the recorded answers give the base again, so no file is
        # merged from an empty or a wrong base, and the update's commit writes it into the record.
        def garble():
            with open(self.path(".tidewell/base/Mailer.java"), "rb") as f:
                data = f.read()
            with open(self.path(".tidewell/base/Mailer.java"), "wb") as f:
                f.write(data.replace(b'"Brindle"', b'"Br\xeendle"'))  # not UTF-8

        def copy_of_own_file():
            for name in ["Notes.txt", ".tidewell/base/Notes.txt"]:
                self.write(name, "my notes\n")

        cases = [
            ("the base removed", lambda: shutil.rmtree(self.path(".tidewell/base")), "was missing"),
            ("one base file removed", lambda: os.remove(self.path(".tidewell/base/README.TXT")),
             "was damaged (it had no copy of README.TXT)"),
            ("one base file garbled", garble, "was damaged (its copy of Mailer.java was not text)"),
            ("a copy of a file never generated", copy_of_own_file,
             "was damaged (it held Notes.txt, which they do not generate)"),
        ]
        expected = self.generated_by_new("title=Other")
        original = self.generated_by_new()
        for name, damage, found in cases:
            with self.subTest(name):
                shutil.rmtree(self.project, ignore_errors=True)
                self.new()
                self.edit("Mailer.java", HOST_LINE, EDITED_HOST_LINE)
                damage()
                result = self.update("title=Other")
                self.assertIn(f"note: the record's base .tidewell/base {found}; it was generated again from the "
                              "recorded answers", result.stderr)
                tree = self.tree()
                for generated, data in expected.items():
                    self.assertEqual(tree[".tidewell/base/" + generated], data, generated)
                    if generated != "Mailer.java":
                        self.assertEqual(tree[generated], data, generated)
                self.assertEqual(self.read("Mailer.java"),
                                 expected["Mailer.java"].decode().replace("\r\n", "\n").replace(HOST_LINE, EDITED_HOST_LINE))
                self.assertEqual(sorted(os.listdir(self.path(".tidewell/base"))), sorted(expected))
                if os.path.exists(self.path("Notes.txt")):
                    self.assertEqual(self.read("Notes.txt"), "my notes\n")
                # The base the update merged from is the one its undo puts back.
                self.update("--undo")
                for generated, data in original.items():
                    self.assertEqual(self.tree()[".tidewell/base/" + generated], data, generated)

    def test_a_base_that_cannot_be_made_again_is_said_so(self):
        # The record of another version, or templates from a folder: the base is not made again,
        # the merge goes on as it can, and a note names the files it merged from an empty base.
        unchanged_templates = self.copied_templates("")
        cases = [
            ("the record of another version", None, "the record was written by tidewell 1.0.0.0, this is 1.0.0.1"),
            ("templates from a folder", unchanged_templates,
             "the templates are not the module's own (TIDEWELL_TEMPLATES)"),
        ]
        damages = [
            (lambda: os.remove(self.path(".tidewell/base/README.TXT")),
             "has no copy of README.TXT, so it was merged from an empty base"),
            (lambda: shutil.rmtree(self.path(".tidewell/base")),
             "is missing, so README.TXT, Mailer.java were merged from an empty base"),
        ]
        for name, env, why in cases:
            for damage, found in damages:
                with self.subTest(name, found=found):
                    shutil.rmtree(self.project, ignore_errors=True)
                    self.new(env=env)
                    if env is None:
                        self.write(".tidewell/answers",
                                   self.read(".tidewell/answers").replace("# tidewell 1.0.0.1", "# tidewell 1.0.0.0"))
                    damage()
                    result = self.update("title=Other", env=env, status=6)
                    self.assertIn(f"note: the record's base .tidewell/base {found}; the base could not be generated "
                                  f"again: {why}", result.stderr)

    def test_a_teams_round_in_git_with_lf_line_ends(self):
        self.git("init", "-q", self.folder)
        with open(os.path.join(self.folder, ".gitattributes"), "w") as f:
            f.write("* text=auto eol=lf\n")
        self.new()
        self.git("add", "-A")
        self.git("commit", "-qm", "Mailer")
        # Checked out again as the team's clones have it: LF line ends.
        for name in ["DialogBase.java", "Mailer.java", "README.TXT", "SmtpMail.java"]:
            os.remove(self.path(name))
        self.git("checkout", "--", ".")
        self.assertNotIn(b"\r\n", self.tree()["Mailer.java"])
        label = '        add(new Label("SMTP Host:", Label.RIGHT));\n'
        self.edit_lf("Mailer.java", label, label.replace("SMTP Host:", "Mail server:"))
        self.git("commit", "-qam", "Our label")

        # An update that changes a line near the edit merges cleanly, and keeps LF everywhere.
        self.update("host.value=smtp.example.org")
        self.assertIn(b'Mail server:', self.tree()["Mailer.java"])
        self.assertIn(b'tfHost.setText("smtp.example.org");', self.tree()["Mailer.java"])
        for name, data in self.tree().items():
            if not name.startswith(".tidewell/"):
                self.assertNotIn(b"\r\n", data, name)
        self.git("commit", "-qam", "Host")

        # A conflict, seen by git and resolved by git mergetool with a scripted resolver.
        self.edit_lf("Mailer.java", TITLE_LINE, '        super(f, "Our Mail");\n')
        self.git("commit", "-qam", "Our title")
        conflict = self.update("title=Team Mail", status=6)
        self.assertIn("git mergetool", conflict.stderr)
        status = self.git("status", "--porcelain", cwd=self.project).stdout
        self.assertIn("UU Mailer/Mailer.java", status)
        resolver = os.path.join(self.folder, "resolve.py")
        with open(resolver, "w") as f:
            f.write("import re, sys\n"
                    "text = open(sys.argv[1], newline='').read()\n"
                    "text = re.sub(r'<<<<<<< yours\\n.*?=======\\n(.*?)>>>>>>> tidewell\\n', r'\\1', text, flags=re.S)\n"
                    "open(sys.argv[1], 'w', newline='').write(text)\n")
        self.git("-c", f"mergetool.scripted.cmd=python3 {resolver} \"$MERGED\"", "-c", "mergetool.scripted.trustExitCode=true",
                 "-c", "mergetool.keepBackup=false", "mergetool", "--tool=scripted", "Mailer.java", cwd=self.project)
        self.git("commit", "-qam", "Resolved")
        resolved = self.tree()
        self.assertIn(b'super(f, "Team Mail");', resolved["Mailer.java"])
        self.assertIn(b'Mail server:', resolved["Mailer.java"])

        # A second update, then its undo: the files and the record as they were, byte for byte.
        self.update("retry=5")
        self.assertNotEqual(self.tree(), resolved)
        undone = self.update("--undo")
        self.assertIn("git's index is yours to mend", undone.stderr)
        # The undo is one step back: what the earlier update kept for its own undo is gone.
        kept = {name: data for name, data in resolved.items()
                if not name.startswith((".tidewell/previous/", ".tidewell/undo"))}
        self.assertEqual(self.tree(), kept)
        self.assertEqual(self.git("status", "--porcelain", ".", cwd=self.project).stdout, "")

    def edit_lf(self, name, old, new):
        with open(self.path(name), newline="") as f:
            text = f.read()
        self.assertIn(old, text)
        with open(self.path(name), "w", newline="") as f:
            f.write(text.replace(old, new))

    def test_undo(self):
        self.new()
        self.edit("Mailer.java", HOST_LINE, EDITED_HOST_LINE)
        before = self.tree()
        self.assertEqual(self.update("--undo", status=3).returncode, 3)  # nothing to undo yet
        self.update("product=on", "title=Other")
        after = self.tree()
        self.edit("README.TXT", "\n", "\nmine\n")
        refused = self.update("--undo", status=3)
        self.assertIn("README.TXT changed since it", refused.stderr)
        self.write("README.TXT", after["README.TXT"].decode().replace("\r\n", "\n"))
        self.update("--undo")
        self.assertEqual(self.tree(), before)
        # A created file is removed, unless --force where it changed since.
        env = self.copied_templates("$$IF(Applet)\n+README.TXT\tAPPLET.TXT\n$$ENDIF\n")
        self.update("kind=applet", env=env)
        self.assertIn("APPLET.TXT", self.tree())
        self.write("APPLET.TXT", "changed\n")
        self.update("--undo", status=3)
        # --force keeps what it discards, and says where.
        forced = self.update("--undo", "--force")
        self.assertIn("kept what --force discards of APPLET.TXT in .tidewell/discarded", forced.stderr)
        after_undo = self.tree()
        self.assertEqual(after_undo.pop(".tidewell/discarded/APPLET.TXT").replace(b"\r", b""), b"changed\n")
        self.assertEqual(after_undo, before)

    def test_a_folder_whose_name_holds_an_equals_sign(self):
        self.run_tidewell("new", "Mailer", "-o", "a=b", status=0)
        refused = self.run_tidewell("update", "a=b", "title=Other", status=2)
        self.assertIn("'a=b' reads as an answer, and is a folder: write ./a=b for the folder", refused.stderr)
        self.run_tidewell("update", "./a=b", "title=Other", status=0)
        self.assertIn("Other", open(os.path.join(self.folder, "a=b", "Mailer.java")).read())

    def test_undo_removes_the_folders_the_update_made_where_empty(self):
        self.new()
        folders = self.folders()
        self.update("title=Other")
        self.update("--undo")
        self.assertEqual(self.folders(), folders)  # previous/ goes with what it held
        env = self.copied_templates("$$IF(Applet)\n+README.TXT\tdocs/applet/APPLET.TXT\n$$ENDIF\n")
        self.update("kind=applet", env=env)
        self.assertIn("docs/applet", self.folders())
        self.update("--undo", env=env)
        self.assertEqual(self.folders(), folders)
        # A folder that holds a file of the user's stays, with the file.
        self.update("kind=applet", env=env)
        self.write("docs/mine.txt", "mine\n")
        self.update("--undo", env=env)
        self.assertEqual(self.folders(), folders | {"docs"})
        self.assertEqual(self.read("docs/mine.txt"), "mine\n")

    @unittest.skipUnless(hasattr(os, "geteuid") and os.geteuid() == 0,
                         "only root can give a file a group of its own choosing")
    def test_a_replaced_file_keeps_its_group(self):
        self.new()
        team = os.getegid() + 4242  # a group of the team's: any number does for root
        for name in os.listdir(self.project):
            if os.path.isfile(self.path(name)):
                os.chown(self.path(name), -1, team)
                os.chmod(self.path(name), 0o664)
        before = self.tree()
        self.update("title=Other")
        changed = [name for name in before if "/" not in name and self.tree().get(name) != before[name]]
        self.assertNotEqual(changed, [])
        for name in changed:
            status = os.stat(self.path(name))
            self.assertEqual((status.st_gid, status.st_mode & 0o777), (team, 0o664), name)

    def test_new_force_leaves_no_undo_of_the_project_it_replaced(self):
        self.new()
        self.update("title=Other")
        self.assertTrue(os.path.exists(self.path(".tidewell/undo")))
        self.new("--force")
        self.assertFalse(os.path.exists(self.path(".tidewell/undo")))
        self.assertIn("has no update to undo", self.update("--undo", status=3).stderr)

    def test_undo_trusts_no_path_it_reads(self):
        def fingerprint(data):
            value = 14695981039346656037
            for byte in data:
                value = ((value ^ byte) * 1099511628211) % (1 << 64)
            return f"{value:016x}-{len(data)}"
        victim = os.path.join(self.folder, "victim.txt")
        outside = os.path.join(self.folder, "outside")
        os.mkdir(outside)
        self.new()
        self.update("title=Other")
        with open(self.path(".tidewell/undo")) as f:
            manifest = f.read()
        os.symlink(outside, self.path("link"))
        mark = fingerprint(b"mine\n")
        cases = [
            (f"created {mark} ../victim.txt", ["--force"]),
            (f"created {mark} {victim}", []),
            (f"written {mark} .tidewell/new/../../victim.txt", ["--force"]),
            (f"created {mark} link/victim.txt", []),
        ]
        for line, options in cases:
            with self.subTest(line):
                for place in (victim, os.path.join(outside, "victim.txt")):
                    with open(place, "w") as f:
                        f.write("mine\n")
                with open(self.path(".tidewell/undo"), "w") as f:
                    f.write(manifest + line + "\n")
                before = self.tree()
                refused = self.update("--undo", *options, status=3)
                self.assertIn(f".tidewell/undo:{manifest.count(chr(10)) + 1}:", refused.stderr)
                self.assertTrue(os.path.exists(victim) and os.path.exists(os.path.join(outside, "victim.txt")))
                self.assertEqual(self.tree(), before)

    def test_counts_and_minutes_are_recorded_as_the_step_took_them(self):
        count, minutes = 'next\ntext 1073 "{}"\nfinish\n', 'next\nnext\nclick 1056\ntext 1057 "{}"\nfinish\n'
        for script, typed, recorded, saved_line in [
                (count, " 3", "custom=3", None), (count, "+2", "custom=2", None), (count, "-1", None, "custom=0"),
                (minutes, " 7", "retry=7", None), (minutes, "+7 ", "retry=7", None)]:
            with self.subTest(typed):
                shutil.rmtree(self.project, ignore_errors=True)
                saved = os.path.join(self.folder, "saved.answers")
                made = self.run_tidewell("new", "Mailer", "--script", "-", "--save-answers", saved,
                                         stdin=script.format(typed))
                self.assertEqual(made.returncode, 0, made.stderr)
                # Below 0 makes what the initial 0 makes: no answer given, and 0 saved.
                self.assertEqual(self.read(".tidewell/answers").splitlines()[2:], [recorded] if recorded else [])
                with open(saved) as f:
                    self.assertIn(saved_line or recorded, f.read().splitlines())
                project = self.tree()
                self.update()  # the record is accepted and gives the same project
                self.assertEqual({n: d for n, d in self.tree().items() if not n.startswith(".tidewell")},
                                 {n: d for n, d in project.items() if not n.startswith(".tidewell")})
                again = self.generated_by_new("--answers", saved)
                for name, data in again.items():
                    self.assertEqual(project[name], data, name)

    def test_answers_left_at_their_initial_choice_follow_the_steps(self):
        cases = [(["mail=person"], ["mail=support"]), ([], ["mail=person"]),
                 (["kind=applet", "title=Ours"], ["kind=application"]), (["mail=person", "to.value=jo@example.com"], ["mail=support"])]
        for made, changed in cases:
            with self.subTest(made=made, changed=changed):
                shutil.rmtree(self.project, ignore_errors=True)
                self.new(*made)
                self.update(*changed)
                given = [a for a in made if a.split("=")[0] != changed[0].split("=")[0]]
                expected = self.generated_by_new(*given, *changed)
                for name, data in expected.items():
                    self.assertEqual(self.tree()[name], data, name)

    def test_a_failed_write_leaves_every_file_as_it_was(self):
        self.new()
        self.edit("Mailer.java", HOST_LINE, EDITED_HOST_LINE)
        # A file where the folder of previous versions goes: the last moves fail.
        self.write(".tidewell/previous", "in the way\n")
        before = self.tree()
        result = self.update("product=on", "title=Other", status=4)
        self.assertEqual(self.tree(), before)
        self.assertIn(".tidewell/previous: a file of that name is in the way", result.stderr)
        self.assertEqual([n for n in os.listdir(self.folder) if n.startswith(".")], [])

    def test_recorded_answers_that_no_longer_fit_are_dropped(self):
        self.new("product=on", "product.value=Tidewell", "custom=2")
        result = self.update("mail=person")
        self.assertIn("dropped the recorded answer custom=2", result.stderr)
        self.assertIn("dropped the recorded answer product.value=Tidewell", result.stderr)
        self.assertNotIn("Custom Label:", self.read("Mailer.java"))
        refused = self.update("version=on", status=2)
        self.assertIn("version=on: does not fit mail=person", refused.stderr)

    def test_script_acts_on_the_recorded_choices(self):
        self.new("product=on", "custom=2", "title=Recorded")
        # Finish on the first step still passes the later steps, which open as recorded.
        self.update("--script", "-", stdin="finish\n")
        self.assertIn('super(f, "Recorded");', self.read("Mailer.java"))
        self.update("--script", "-", stdin='next\nnext\ntext 1079 "Scripted"\nfinish\n')
        text = self.read("Mailer.java")
        self.assertEqual(text.count("Custom Label:"), 2)
        self.assertIn("Product:", text)
        self.assertIn('super(f, "Scripted");', text)
        self.update()  # the recorded answers alone change nothing
        self.assertEqual(self.read("Mailer.java"), text)
        # A recorded answer that a preset step cannot take is skipped, with one note that names it,
        # on standard error and in the report.
        with open(self.path(".tidewell/answers"), "a") as record:
            record.write("host=off\n")
        skipped = ("skipped .tidewell/answers:6: host=off: cannot be given on step 2: "
                   "the check box of host is disabled")
        result = self.update("--script", "-", "--json", stdin="finish\n")
        self.assertEqual(result.stderr.count("tidewell: note: skipped"), 1, result.stderr)
        self.assertIn("tidewell: note: " + skipped + "\n", result.stderr)
        self.assertIn(skipped, result.report["notes"])

    def test_no_git_library_and_no_git_outside_a_work_tree(self):
        self.new()
        linked = subprocess.run(["ldd", PROGRAM], capture_output=True, text=True).stdout
        self.assertNotIn("libgit2", linked)
        # A git that would fail is never run outside a work tree.
        fake = os.path.join(self.folder, "bin")
        os.mkdir(fake)
        with open(os.path.join(fake, "git"), "w") as f:
            f.write("#!/bin/sh\necho ran >> %s\nexit 1\n" % os.path.join(self.folder, "git-ran"))
        os.chmod(os.path.join(fake, "git"), 0o755)
        env = {"PATH": fake + ":" + os.environ["PATH"], "LD_DEBUG": "files"}
        result = self.update("title=Other", env=env)
        self.assertNotIn("libgit2", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "git-ran")))

    def test_git_runs_with_default_signals_or_its_failure_to_start_says_why(self):
        self.new()
        self.git("init", "-q", self.folder)
        fake = os.path.join(self.folder, "bin")
        os.mkdir(fake)
        git = os.path.join(fake, "git")
        seen = os.path.join(self.folder, "seen")
        # The signals git starts with (tidewell ignores SIGPIPE), then "not a work tree".
        with open(git, "w") as f:
            f.write(f"#!/bin/sh\ngrep -E '^Sig(Ign|Blk)' /proc/self/status > {seen}\n"
                    "echo 'fatal: not a git repository' >&2\nexit 128\n")
        os.chmod(git, 0o755)
        self.update("title=Other", env={"PATH": fake + ":/usr/bin:/bin"})
        with open(seen) as f:
            signals = dict(line.split(":\t") for line in f.read().splitlines())
        self.assertEqual(int(signals["SigIgn"], 16) & (1 << (13 - 1)), 0, "SIGPIPE is ignored in git")
        self.assertEqual(int(signals["SigBlk"], 16), 0)
        # A git that cannot be started is refused with the system's reason for it.
        os.chmod(git, 0o644)
        refused = self.update("title=Third", status=3, env={"PATH": fake})
        self.assertIn("cannot check the git work tree of .: git cannot be run: Permission denied "
                      "(--force updates without git)", refused.stderr)

    def test_records_that_cannot_be_used(self):
        self.new()
        cases = [
            ("# something else\nmail=support\n", "not a tidewell record"),
            ("# tidewell 1.0.0.1\n# name class\n", "the recorded name cannot be used"),
            ("# tidewell 1.0.0.1\n# name Mailer\ncolour=red\n", "unknown answer 'colour'"),
            ("# tidewell 1.0.0.2\n# name Mailer\n", "written by tidewell 1.0.0.2, newer than this one (1.0.0.1)"),
        ]
        for text, message in cases:
            with self.subTest(message):
                self.write(".tidewell/answers", text)
                result = self.update(status=3)
                self.assertIn(message, result.stderr)
        self.update("--force")
        # The version is looked at before the answers: a newer record's unknown key is not the reason,
        # and --force drops it with a note; a byte-order mark before the header is skipped.
        self.write(".tidewell/answers", "# tidewell 1.0.0.2\n# name Mailer\ncolour=red\ntitle=Newer\n")
        self.assertIn("newer than this one", self.update(status=3).stderr)
        forced = self.update("--force")
        self.assertIn("note: dropped the recorded answer .tidewell/answers:3: colour", forced.stderr)
        self.assertIn('"Newer"', self.read("Mailer.java"))
        self.write(".tidewell/answers", "\ufeff# tidewell 1.0.0.1\n# name Mailer\n")
        self.update()
        self.write(".tidewell/answers", "# tidewell 1.0.0.0\n# name Mailer\n")
        self.assertIn("note: the record was written by tidewell 1.0.0.0; this is 1.0.0.1", self.update().stderr)


    def test_the_confirmation_says_what_changes(self):
        self.new("product=on", "product.value=Tide")
        self.edit("Mailer.java", HOST_LINE, EDITED_HOST_LINE)
        os.remove(self.path("README.TXT"))
        result = self.update("title=Other", "product=off", "custom=1")
        confirmation, files = result.stdout.rsplit("\n\n", 1)
        self.assertTrue(confirmation.startswith(
            "The answers that change:\n product: on \u2192 off\n product.value: Tide \u2192 (none)\n"
            " custom: 0 \u2192 1\n title: Brindle \u2192 Other\n"
            "What happens to the files:\n README.TXT: stays deleted\n DialogBase.java: kept\n SmtpMail.java: kept\n"
            " Mailer.java: merged\n\nThis Project will contain the following:\n"), confirmation)
        self.assertEqual(files.splitlines(), ["Mailer.java"])
        again = self.update().stdout
        self.assertTrue(again.startswith("The answers stay as recorded.\nWhat happens to the files:\n"
                                         " README.TXT: stays deleted\n DialogBase.java: kept\n"), again)

    def test_verify_checks_the_result(self):
        self.new()
        self.assertIn("note: --verify: the project compiles with javac",
                      self.update("title=Checked", "--verify").stderr)
        # An edit that javac rejects, in a file the update keeps as it is.
        self.write("DialogBase.java", self.read("DialogBase.java") + "not java\n")
        before = self.tree()
        planned = self.update("title=Planned", "--verify", "--dry-run", status=5)
        self.assertIn("--verify: the project was generated, but javac rejects it:", planned.stderr)
        self.assertIn("DialogBase.java", planned.stderr)
        self.assertEqual(self.tree(), before)
        written = self.update("title=Written", "--verify", status=5)
        self.assertIn("but javac rejects it:", written.stderr)
        self.assertIn('"Written"', self.read("Mailer.java"))
        self.write("DialogBase.java", self.read("DialogBase.java").replace("not java\n", ""))
        self.edit("Mailer.java", '        super(f, "Written");\n', '        super(f, "Mine");\n')
        conflicted = self.update("title=Theirs", "--verify", status=6)
        self.assertIn("note: --verify: not run, since the conflicts in Mailer.java need resolving first",
                      conflicted.stderr)
        self.assertNotIn("javac", conflicted.stderr)

    def test_quiet_dry_run_keeps_its_status(self):
        self.new()
        quiet = self.update("--dry-run", "-q")
        self.assertEqual((quiet.stdout, quiet.stderr), ("", ""))
        self.edit("Mailer.java", TITLE_LINE, '        super(f, "Mine");\n')
        before = self.tree()
        quiet = self.update("title=Theirs", "--dry-run", "-q", status=6)
        self.assertEqual(quiet.stdout, "")
        self.assertEqual(self.tree(), before)

    def test_a_file_dropped_by_the_answers_and_the_templates_names_both(self):
        env = self.copied_templates("$$IF(Applet)\n+README.TXT\tNOTES.TXT\n$$ENDIF\n")
        self.new("kind=applet", env=env)
        self.write("NOTES.TXT", self.read("NOTES.TXT") + "my notes\n")
        self.copied_templates()
        result = self.update("kind=application", env=env)
        self.assertIn("kept NOTES.TXT: the new answers and the templates no longer generate it", result.stderr)

if __name__ == "__main__":
    if PROGRAM is None:
        sys.exit("usage: update_runs.py PATH_TO_TIDEWELL")
    unittest.main(verbosity=2)
