"""tidewell.exe new --force into an existing project, ended at each of its mutating calls in turn
(the system layer's test hook: TIDEWELL_TEST_CRASH_AT=N ends the process at its N-th one, and
TIDEWELL_TEST_CRASH_LOG counts them), then the next command that writes into the project: the
same new --force again (the only one this build has). It must succeed, and the project's files,
record and base must be byte for byte those of a run that was never ended (staging folders left
behind are not compared: they are the next run's to report).

    crash_new_force.py WINE_RUN WINE_PREFIX WINDOWS_PROGRAM
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

DEADLINE = 120
CRASH_EXIT = 137
WINE_RUN, WINE_PREFIX, WINDOWS = (os.path.abspath(path) for path in sys.argv[1:4])
del sys.argv[1:4]
JOBS = int(os.environ.get("TIDEWELL_JOBS", "6"))
RUN = ["new", "Mailer", "-o", "p", "--force", "title=New", "product=on", "--no-input"]


def Run(folder, arguments, env=None):
    return subprocess.run([WINE_RUN, WINE_PREFIX, WINDOWS, *arguments], cwd=folder, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env={**os.environ, **(env or {})},
                          timeout=DEADLINE)


def Compared(folder):
    """Every file of the project with its bytes, but what lies in a staging folder."""
    files, project = {}, os.path.join(folder, "p")
    for root, folders, names in os.walk(project):
        folders[:] = [name for name in folders if not name.startswith(".tidewell-")]
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as file:
                files[os.path.relpath(path, project).replace(os.sep, "/")] = file.read()
    return files


class CrashNewForce(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="tidewell-crash-")
        self.addCleanup(shutil.rmtree, self.work, True)
        self.start = self.Folder("start")
        made = Run(self.start, ["new", "Mailer", "-o", "p", "title=Old", "retry=5", "--no-input"])
        self.assertEqual(made.returncode, 0, made.stderr)

    def Folder(self, name):
        folder = os.path.join(self.work, name)
        if os.path.isdir(os.path.join(self.work, "start", "p")):
            shutil.copytree(os.path.join(self.work, "start"), folder)
        else:
            os.makedirs(folder)
        return folder

    def Ended(self, number, expected):
        """What breaks the invariant when the run ends at its number-th mutating call, or None."""
        folder = self.Folder(f"k{number:04d}")
        ended = Run(folder, RUN, {"TIDEWELL_TEST_CRASH_AT": str(number)})
        if ended.returncode != CRASH_EXIT:
            return f"the run did not end there (exit {ended.returncode}: {ended.stderr.strip()[:200]})"
        following = Run(folder, RUN)
        if following.returncode != 0:
            return f"the next new --force failed (exit {following.returncode}: {following.stderr.strip()[:300]})"
        files = Compared(folder)
        if files != expected:
            changed = sorted(path for path in set(files) | set(expected) if files.get(path) != expected.get(path))
            return "not the new project: differs in " + ", ".join(changed)
        shutil.rmtree(folder, True)
        return None

    def test_an_end_at_every_mutating_call(self):
        counted = self.Folder("counted")
        log = os.path.join(self.work, "calls")
        whole = Run(counted, RUN, {"TIDEWELL_TEST_CRASH_LOG": log})
        self.assertEqual(whole.returncode, 0, whole.stderr)
        with open(log) as file:
            calls = file.read().splitlines()
        self.assertTrue(calls, "the run passed no mutating call through the test hook")
        expected = Compared(counted)
        with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
            results = list(pool.map(lambda number: self.Ended(number, expected), range(1, len(calls) + 1)))
        broken = [f"  at call {number} ({calls[number - 1]}): {result}"
                  for number, result in enumerate(results, 1) if result]
        if broken:
            self.fail(f"\n{len(calls)} kill points, {len(broken)} break the invariant\n" + "\n".join(broken))


if __name__ == "__main__":
    unittest.main()
