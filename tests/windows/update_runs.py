"""tidewell.exe update under Wine where only Windows can show it: git's index through a stand-in
git.exe (FakeGit.cpp: Linux's git started from Wine loses its exit status), the merge of files with
CR LF line ends as Windows keeps them and of one a checkout gave LF, and --verify with a stand-in
javac. The runs Linux shares are compared with the Linux build's in compare_runs.py.

    update_runs.py WINE_RUN WINE_PREFIX WINDOWS_PROGRAM

The Windows program needs an X server (DISPLAY) for its hidden frame window.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

DEADLINE = 120
WINE_RUN, WINE_PREFIX, WINDOWS = (os.path.abspath(path) for path in sys.argv[1:4])
del sys.argv[1:4]
BIN = os.path.dirname(WINDOWS)

HOST_LINE = b'        tfHost.setText("localhost");\r\n'
OUR_HOST_LINE = b'        tfHost.setText("mail.example.org");  // our relay\r\n'
TITLE_LINE = b'        super(f, "Brindle");\r\n'


def WindowsPath(path):
    return "Z:" + path.replace("/", "\\")


class UpdateUnderWine(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tidewell-update-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.Tidewell("new", "Mailer", "-o", "p", "--no-input", status=0)

    def Path(self, *parts):
        return os.path.join(self.folder, *parts)

    def Tidewell(self, *arguments, status=None, path=("fake-git",)):
        """A run in the test's folder, with the stand-ins of `path` first on the PATH."""
        env = {**os.environ, "WINEPATH": ";".join(WindowsPath(os.path.join(BIN, name)) for name in path)}
        result = subprocess.run([WINE_RUN, WINE_PREFIX, WINDOWS, *arguments], cwd=self.folder, env=env,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=DEADLINE)
        result.stdout, result.stderr = result.stdout.decode(), result.stderr.decode()
        if status is not None:
            self.assertEqual(result.returncode, status, result.stderr)
        return result

    def Read(self, *parts):
        with open(self.Path(*parts), "rb") as file:
            return file.read()

    def Write(self, data, *parts):
        os.makedirs(os.path.dirname(self.Path(*parts)), exist_ok=True)
        with open(self.Path(*parts), "wb") as file:
            file.write(data)

    def Edit(self, name, old, new):
        text = self.Read("p", name)
        self.assertIn(old, text)
        self.Write(text.replace(old, new), "p", name)

    def Git(self, tracked, changed=()):
        """A work tree at the test's folder that tracks `tracked` (paths from its top)."""
        self.Write("".join(path + "\n" for path in tracked).encode(), ".git", "tracked")
        self.Write("".join(entry + "\n" for entry in changed).encode(), ".git", "changed")

    def GitCalls(self):
        path = self.Path(".git", "calls")
        return self.Read(".git", "calls").decode().splitlines() if os.path.exists(path) else []

    def test_uncommitted_changes_refuse_the_update_and_force_goes_on(self):
        self.Git(["p/Mailer.java", "p/README.TXT"], [" M p/Mailer.java"])
        self.Edit("Mailer.java", HOST_LINE, OUR_HOST_LINE)
        before = self.Read("p", "Mailer.java")
        refused = self.Tidewell("update", "p", "title=B", status=3)
        self.assertEqual(refused.stderr, "tidewell: cannot update p: git reports uncommitted changes to Mailer.java "
                                         "(commit or stash them, or give --force)\n")
        self.assertEqual(self.Read("p", "Mailer.java"), before)
        self.assertEqual(self.GitCalls()[1], "status --porcelain -z --untracked-files=no --ignored=no -- .tidewell "
                                             "DialogBase.java Mailer.java README.TXT SmtpMail.java")
        self.Tidewell("update", "p", "title=B", "--force", status=0)
        self.assertIn(b'super(f, "B");', self.Read("p", "Mailer.java"))

    def test_a_conflict_in_a_tracked_file_goes_into_gits_index_as_unmerged(self):
        self.Git(["p/Mailer.java", "p/README.TXT", "p/SmtpMail.java"])
        base = self.Read("p", "Mailer.java")
        self.Edit("Mailer.java", TITLE_LINE, b'        super(f, "Write to us");\r\n')
        yours = self.Read("p", "Mailer.java")
        result = self.Tidewell("update", "p", "title=B", status=6)
        merged = self.Read("p", "Mailer.java")
        self.assertIn(b'<<<<<<< yours\r\n        super(f, "Write to us");\r\n||||||| base\r\n'
                      b'        super(f, "Brindle");\r\n=======\r\n        super(f, "B");\r\n>>>>>>> tidewell\r\n',
                      merged)
        self.assertIn("run git mergetool, which sees the conflicts in git's index", result.stderr)
        # Three objects and the index's entries: the path cleared, then its stages 1 to 3.
        with open(self.Path(".git", "index-info"), "rb") as file:
            entries = file.read().split(b"\0")[:-1]
        self.assertEqual(entries[0], b"0 " + b"0" * 40 + b"\tp/Mailer.java")
        stages = [entry.split(b"\t")[0].split(b" ") for entry in entries[1:]]
        self.assertEqual([(mode, stage) for mode, _, stage in stages],
                         [(b"100644", b"1"), (b"100644", b"2"), (b"100644", b"3")])
        self.assertEqual([self.Read(".git", "blob-" + hash.decode()) for _, hash, _ in stages][:2], [base, yours])
        theirs = self.Read(".git", "blob-" + stages[2][1].decode())
        self.assertIn(b'super(f, "B");\r\n', theirs)
        self.assertIn("hash-object -w --stdin --path=Mailer.java", self.GitCalls())

    def test_a_conflict_in_a_file_git_does_not_track_stays_out_of_its_index(self):
        self.Git(["p/README.TXT"])
        self.Edit("Mailer.java", TITLE_LINE, b'        super(f, "Write to us");\r\n')
        self.Tidewell("update", "p", "title=B", status=6)
        self.assertFalse(os.path.exists(self.Path(".git", "index-info")))
        self.assertEqual(self.GitCalls()[-1], "ls-files -t -z -- Mailer.java")

    def test_crlf_files_merge_with_their_own_line_ends(self):
        """The generated files have CR LF; an edit made in CR LF merges into CR LF, and a file a
        checkout gave LF (core.autocrlf=input) is written with LF."""
        self.Edit("Mailer.java", HOST_LINE, OUR_HOST_LINE)
        smtp = self.Read("p", "SmtpMail.java")
        self.assertIn(b"\r\n", smtp)
        self.Write(smtp.replace(b"\r\n", b"\n"), "p", "SmtpMail.java")
        self.Tidewell("update", "p", "title=B", "retry=5", status=0)
        mailer = self.Read("p", "Mailer.java")
        self.assertIn(OUR_HOST_LINE, mailer)
        self.assertIn(b'super(f, "B");\r\n', mailer)
        self.assertEqual(mailer.count(b"\n"), mailer.count(b"\r\n"))
        smtp = self.Read("p", "SmtpMail.java")
        self.assertNotIn(b"\r", smtp)
        self.assertEqual(smtp, self.Read("p", ".tidewell", "base", "SmtpMail.java").replace(b"\r\n", b"\n"))

    def test_undo_puts_back_the_project_of_before(self):
        self.Edit("Mailer.java", HOST_LINE, OUR_HOST_LINE)
        before = {name: self.Read("p", name) for name in ("Mailer.java", "README.TXT", ".tidewell/answers")}
        self.Tidewell("update", "p", "title=B", "product=on", status=0)
        undone = self.Tidewell("update", "p", "--undo", status=0)
        self.assertIn("Put back the project in p", undone.stderr)
        self.assertEqual({name: self.Read("p", name) for name in before}, before)

    def test_verify_runs_javac_on_the_merged_project(self):
        self.Edit("Mailer.java", HOST_LINE, OUR_HOST_LINE)
        result = self.Tidewell("update", "p", "title=B", "--verify", status=5, path=("fake-jdk", "fake-git"))
        self.assertIn("Mailer.java:1: error: class, interface, or enum expected", result.stderr)
        self.assertIn(OUR_HOST_LINE, self.Read("p", "Mailer.java"))
        self.assertIn(b'super(f, "B");', self.Read("p", "Mailer.java"))
        # A conflict: javac does not run.
        self.Edit("Mailer.java", b'super(f, "B");', b'super(f, "Mine");')
        blocked = self.Tidewell("update", "p", "title=C", "--verify", status=6, path=("fake-jdk", "fake-git"))
        self.assertIn("--verify: not run, since the conflicts in p/Mailer.java need resolving first", blocked.stderr)


if __name__ == "__main__":
    unittest.main()
