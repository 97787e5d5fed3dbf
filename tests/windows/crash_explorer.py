"""tidewell.exe's runs that move files into an existing project (new --force, an update that
merges cleanly, update --undo), each ended at each of its mutating calls in turn (the system
layer's test hook: TIDEWELL_TEST_CRASH_AT=N ends the process at its N-th one, before the call, and
TIDEWELL_TEST_CRASH_LOG counts them), then the next command that writes into the project. The
first pass of the crash explorer in tests/crash, through the hook where Linux uses strace.

The invariant, byte for byte after the next command: the project's files, its record and the
record's base are those the next command makes of the project as it was before the run, or of
the project as the whole run left it (the undo list, .tidewell/previous/ and staging folders
are the next command's own and are not compared). The next command of new --force is new --force
again, which must make the new project; that of an update is a dry run, which must change nothing,
then an update without new answers.

    crash_explorer.py WINE_RUN WINE_PREFIX WINDOWS_PROGRAM
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

DEADLINE = 120
# What the hook says on standard error as it ends a run, with the call's number.
CRASH_SAID = b"test hook: the run ended at mutating call "
WINE_RUN, WINE_PREFIX, WINDOWS = (os.path.abspath(path) for path in sys.argv[1:4])
del sys.argv[1:4]
JOBS = int(os.environ.get("TIDEWELL_JOBS", "6"))
HOST_LINE = b'        tfHost.setText("localhost");\r\n'


# A flush has no effect a kill can see, so the runs flush one after another: ended by the hook on
# one thread while another is inside a system call, a process under Wine can hang in its exit.
ONE_THREAD = {"TIDEWELL_FLUSH": "each"}


def Run(folder, arguments, env=None):
    return subprocess.run([WINE_RUN, WINE_PREFIX, WINDOWS, *arguments], cwd=folder, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          env={**os.environ, **ONE_THREAD, **(env or {})}, timeout=DEADLINE)


def Made(folder, *arguments):
    made = Run(folder, arguments)
    if made.returncode != 0:
        raise AssertionError(f"tidewell {' '.join(arguments)}: {made.returncode}: {made.stderr}")


def PrepareOld(folder):
    Made(folder, "new", "Mailer", "-o", "p", "title=Old", "retry=5", "--no-input")


def PrepareEdited(folder):
    Made(folder, "new", "Mailer", "-o", "p", "--no-input")
    path = os.path.join(folder, "p", "Mailer.java")
    with open(path, "rb") as file:
        text = file.read()
    assert HOST_LINE in text
    with open(path, "wb") as file:
        file.write(text.replace(HOST_LINE, b'        tfHost.setText("mail.example.org");  // our relay\r\n'))


def PrepareUpdated(folder):
    PrepareEdited(folder)
    Made(folder, "update", "p", "product=on", "title=Other")


def Compared(folder):
    """Every file of the project with its bytes, but the next command's own: the undo list,
    previous/ and what lies in a staging folder."""
    files, project = {}, os.path.join(folder, "p")
    for root, folders, names in os.walk(project):
        folders[:] = [name for name in folders if not name.startswith(".tidewell-")]
        for name in names:
            path = os.path.join(root, name)
            relative = os.path.relpath(path, project).replace(os.sep, "/")
            if relative.startswith((".tidewell/previous/", ".tidewell/undo")):
                continue
            with open(path, "rb") as file:
                files[relative] = file.read()
    return files


def NewAgain(case, folder):
    following = Run(folder, case.run)
    if following.returncode != 0:
        return f"the next {' '.join(case.run[:1] + case.run[-2:])} failed (exit {following.returncode}: " \
               f"{following.stderr.strip()[:300]})"
    return None


def Everything(folder):
    """Every folder and file below the folder, files with their bytes; but the lock file of the run
    that was ended, which the system removes when it closes the run's handles, after Wine has
    reported the end."""
    found = {}
    for root, folders, names in os.walk(folder):
        found.update({os.path.join(root, name): None for name in folders})
        for name in names:
            if name == ".tidewell-lock":
                continue
            with open(os.path.join(root, name), "rb") as file:
                found[os.path.join(root, name)] = file.read()
    return found


def DryRunThenUpdate(case, folder):
    before = Everything(folder)
    dry = Run(folder, ["update", "p", "--dry-run"])
    if Everything(folder) != before:
        return f"the dry run changed the project (exit {dry.returncode}: {dry.stderr.strip()[:300]})"
    following = Run(folder, ["update", "p"])
    if following.returncode != 0:
        return f"the next update failed (exit {following.returncode}: {following.stderr.strip()[:300]})"
    return None


class Case:
    """A project before the run (made by prepare in the folder `p`), the run, and the next command;
    `new_only`: the next command makes the new project whatever the run left."""

    def __init__(self, name, prepare, run, following, new_only=False):
        self.name, self.prepare, self.run, self.following, self.new_only = name, prepare, run, following, new_only


CASES = [
    Case("new --force", PrepareOld, ["new", "Mailer", "-o", "p", "--force", "title=New", "product=on", "--no-input"],
         NewAgain, new_only=True),
    Case("update, clean merge", PrepareEdited, ["update", "p", "title=A", "retry=5"], DryRunThenUpdate),
    Case("update --undo", PrepareUpdated, ["update", "p", "--undo"], DryRunThenUpdate),
]


class Explorer:
    """One case in a work folder of its own: the project before the run, the run's calls, and
    what the next command makes of the old and of the new project."""

    def __init__(self, case, work):
        self.case, self.work = case, work
        self.start = os.path.join(work, "start")
        os.makedirs(self.start)
        case.prepare(self.start)
        counted = self.Copy("counted")
        log = os.path.join(work, "calls")
        whole = Run(counted, case.run, {"TIDEWELL_TEST_CRASH_LOG": log})
        if whole.returncode != 0:
            raise AssertionError(f"{case.name}: the whole run ended with {whole.returncode}: {whole.stderr}")
        with open(log) as file:
            self.calls = file.read().splitlines()
        if not self.calls:
            raise AssertionError(f"{case.name}: the run passed no mutating call through the test hook")
        self.expected = []
        for state, folder in (("old", self.start), ("new", counted)):
            if state == "old" and case.new_only:
                continue
            reference = self.Copy("reference-" + state, folder)
            problem = case.following(case, reference)
            if problem:
                raise AssertionError(f"{case.name}: on the {state} project: {problem}")
            self.expected.append(Compared(reference))

    def Copy(self, name, source=None):
        folder = os.path.join(self.work, name)
        shutil.copytree(os.path.join(source or self.start, "p"), os.path.join(folder, "p"))
        return folder

    def Ended(self, number):
        """What breaks the invariant when the run ends at its number-th mutating call, or None."""
        folder = self.Copy(f"k{number:04d}")
        ended = Run(folder, self.case.run, {"TIDEWELL_TEST_CRASH_AT": str(number)})
        if CRASH_SAID + str(number).encode() + b" " not in ended.stderr:
            return f"the run did not end there (exit {ended.returncode}: {ended.stderr.strip()[:200]})"
        problem = self.case.following(self.case, folder)
        if problem:
            return problem
        files = Compared(folder)
        if files not in self.expected:
            closest = min(self.expected, key=lambda expected: len(set(expected.items()) ^ set(files.items())))
            changed = sorted(path for path in set(files) | set(closest) if files.get(path) != closest.get(path))
            return ("not the new project" if self.case.new_only else "neither the old nor the new project") + \
                ": differs in " + ", ".join(changed[:6])
        shutil.rmtree(folder, True)
        return None


class CrashExplorer(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="tidewell-crash-")
        self.addCleanup(shutil.rmtree, self.work, True)

    def test_an_end_at_every_mutating_call(self):
        with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
            explorers = list(pool.map(lambda indexed: Explorer(indexed[1], os.path.join(self.work, f"case{indexed[0]}")),
                                      enumerate(CASES)))
            results = {explorer.case.name: list(pool.map(explorer.Ended, range(1, len(explorer.calls) + 1)))
                       for explorer in explorers}
        lines, broken = [], False
        for explorer in explorers:
            bad = [(number, result) for number, result in enumerate(results[explorer.case.name], 1) if result]
            broken = broken or bool(bad)
            lines.append(f"{explorer.case.name}: {len(explorer.calls)} kill points, {len(bad)} break the invariant")
            lines += [f"  at call {number} ({explorer.calls[number - 1]}): {result}" for number, result in bad]
        if broken:
            self.fail("\n" + "\n".join(lines))


if __name__ == "__main__":
    unittest.main()
