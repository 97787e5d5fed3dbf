"""What the whole-run tests of tidewell share: the program named on their command line, runs of it
in a temporary folder of the test's own, runs that stop themselves before each move, and the files
and trees of that folder.

Every run with --json whose standard output is read and holds anything has its report parsed and
checked against the schema (json_report): result.report (None where nothing was written), or
checked_report(text) for a run started in the background.

    PROGRAM = tidewell_run.program_argument()
    class Runs(tidewell_run.RunFolder):
        def test_it(self):
            result = self.run_tidewell("new", "Mailer", "--json", status=0)
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

import json_report

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STOP_BEFORE_MOVE = {"TIDEWELL_TEST_STOP_BEFORE_MOVE": "1"}
DEADLINE = 60
PROGRAM = None


def program_argument():
    """Takes the program's path from the test's command line (its first argument) for every run."""
    global PROGRAM
    PROGRAM = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
    return PROGRAM


def environment(env=None):
    return {**os.environ, **(env or {})}


def decoded(output):
    """The bytes as text without newline translation; bytes that are not UTF-8 stay distinct."""
    return output.decode(errors="surrogateescape")


def checked_report(text):
    """The --json report in the text, checked against the schema."""
    report = json.loads(text)
    json_report.validate(report)
    return report


def asks_for_json(command):
    options = command[:command.index("--")] if "--" in command else command
    return "--json" in options


def run(command, cwd, stdin=None, env=None, stdout=subprocess.PIPE, timeout=DEADLINE):
    """Runs the command to its end; its streams as text (stdin: text, bytes, or None for /dev/null),
    and result.report, the checked report of a --json run whose output was read and is not empty."""
    feed = {"stdin": subprocess.DEVNULL} if stdin is None else {"input": stdin.encode() if isinstance(stdin, str) else stdin}
    result = subprocess.run(command, cwd=cwd, stdout=stdout, stderr=subprocess.PIPE, env=environment(env),
                            timeout=timeout, **feed)
    result.stderr = decoded(result.stderr)
    result.report = None
    if result.stdout is not None:
        result.stdout = decoded(result.stdout)
        if asks_for_json(command) and result.stdout:
            result.report = checked_report(result.stdout)
    return result


def read(path):
    with open(path, "rb") as file:
        return file.read()


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(data if isinstance(data, bytes) else data.encode())


def tree(folder):
    """Every folder and file below the folder, as sorted relative paths."""
    found = []
    for root, folders, files in os.walk(folder):
        found += [os.path.relpath(os.path.join(root, name), folder) for name in folders + files]
    return sorted(found)


def snapshot(folder):
    """Every file below the folder with its bytes, by relative path."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            files[os.path.relpath(path, folder)] = read(path)
    return files


def remove_folder(folder):
    """Removes the folder, also where a test took away the right to enter or change a folder in it."""
    for root, folders, _ in os.walk(folder):
        for name in folders:
            os.chmod(os.path.join(root, name), 0o755)
    shutil.rmtree(folder, ignore_errors=True)


class RunFolder(unittest.TestCase):
    """A test whose runs happen in a temporary folder of its own (self.folder), removed at its end."""
    folder_prefix = "tidewell-"

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix=self.folder_prefix)
        self.addCleanup(remove_folder, self.folder)

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def copied_templates(self, added_files=""):
        """A fresh copy of the built-in templates in the test's folder, its file list (NEWPROJ.INF)
        with the lines added_files at its end; the environment that makes a run use the copy."""
        templates = os.path.join(self.folder, "templates")
        shutil.rmtree(templates, ignore_errors=True)
        shutil.copytree(os.path.join(SOURCE, "templates"), templates)
        with open(os.path.join(templates, "NEWPROJ.INF"), "a") as file_list:
            file_list.write(added_files)
        return {"TIDEWELL_TEMPLATES": templates}

    def run_tidewell(self, *arguments, status=None, cwd=None, prefix=(), program=None, **options):
        """Runs the program in the test's folder (or cwd) to its end; with status, expects that exit status.
        The options are those of run()."""
        result = run([*prefix, program or PROGRAM, *arguments], cwd or self.folder, **options)
        if status is not None:
            self.assertEqual(result.returncode, status, result.stderr)
        return result

    def start(self, *arguments, cwd=None, env=None, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE):
        """A run in the background, killed at the end of the test if it is still there."""
        process = subprocess.Popen([PROGRAM, *arguments], cwd=cwd or self.folder, stdin=stdin, stdout=stdout,
                                   stderr=subprocess.PIPE, env=environment(env))

        def end():
            if process.returncode is None and process.poll() is None:
                process.kill()
                os.kill(process.pid, signal.SIGCONT)
                process.wait()
            for stream in (process.stdin, process.stdout, process.stderr):
                if stream is not None:
                    stream.close()
        self.addCleanup(end)
        return process

    def start_stopping(self, *arguments, **options):
        """A run that stops itself right before each of its moves."""
        return self.start(*arguments, env={**options.pop("env", {}), **STOP_BEFORE_MOVE}, **options)

    def wait_stopped(self, process):
        """Waits until the run stopped itself before a move: None, or its exit status if it ended
        instead (its standard output and error then in process.stdout_text and stderr_text)."""
        _, status = os.waitpid(process.pid, os.WUNTRACED)
        if os.WIFSTOPPED(status):
            return None
        code = os.waitstatus_to_exitcode(status)
        # The run is reaped already: communicate only reads what it wrote.
        process.returncode = code
        stdout, stderr = process.communicate(timeout=DEADLINE)
        process.stdout_text = decoded(stdout) if stdout is not None else None
        process.stderr_text = decoded(stderr)
        process.returncode = code
        return code

    def assert_stopped(self, process):
        if self.wait_stopped(process) is not None:
            self.fail("the run ended instead of stopping before a move: " + process.stderr_text)

    def run_to_the_end(self, process):
        """Lets a stopped run make all its moves; its exit status (its standard error in
        process.stderr_text)."""
        while True:
            os.kill(process.pid, signal.SIGCONT)
            status = self.wait_stopped(process)
            if status is not None:
                return status

    def killed_before_its_move(self, *arguments, cwd=None):
        """Starts a run that stops itself before its first move, and kills it there."""
        process = self.start_stopping(*arguments, cwd=cwd, stdout=subprocess.DEVNULL)
        self.assert_stopped(process)
        os.kill(process.pid, signal.SIGKILL)
        process.wait(timeout=DEADLINE)
