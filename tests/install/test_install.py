"""The installed tidewell: staged install, the Debian package, the man page and the bash
completion made from the command-line table, and the entry scripts without dpkg."""
import gzip
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402
import tmux_terminal  # noqa: E402

BUILD = os.path.abspath(sys.argv.pop(1))
SOURCE = os.path.abspath(sys.argv.pop(1))
MODULE_FOLDER = sys.argv.pop(1)  # LIBDIR/tidewell, relative to the prefix
PROGRAM = os.path.join(BUILD, "bin", "tidewell")
COMPLETION = os.path.join(BUILD, "share", "bash-completion", "completions", "tidewell")
MAN_PAGE = os.path.join(BUILD, "share", "man", "man1", "tidewell.1")
VERSION = "1.0.0.1"


def run(command, **kwargs):
    kwargs.setdefault("stdin", subprocess.DEVNULL)
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def require(test, package, *programs):
    """A program that tools/packages.sh installs for the tests: missing, the test fails, so that
    what it checks does not go unchecked unnoticed."""
    missing = [program for program in programs if shutil.which(program) is None]
    if missing:
        test.fail("%s not found: install %s" % (", ".join(missing), package))


def clean_environment():
    env = dict(os.environ)
    env.pop("LD_LIBRARY_PATH", None)
    return env


class Workspace(tidewell_run.RunFolder):
    folder_prefix = "tidewell-install-"

    def assert_runs_from_elsewhere(self, program):
        """The program writes a project from a folder of its own, with nothing pointing at the build."""
        elsewhere = os.path.join(self.folder, "elsewhere")
        os.makedirs(elsewhere, exist_ok=True)
        version = run([program, "--version"], cwd=elsewhere, env=clean_environment())
        self.assertEqual(version.stdout.split("\n")[0], "tidewell " + VERSION, version.stderr)
        result = run([program, "new", "Mailer", "--no-input", "kind=applet"], cwd=elsewhere, env=clean_environment())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.isfile(os.path.join(elsewhere, "Mailer", "Mailer.java")))
        self.assertIn("Mailer/Mailer.java\n", result.stdout)


DOCUMENTS = ["README.md", "copyright", "changelog.gz", "tidewell.schema.json"]


class StagedInstall(Workspace):
    def test_a_staged_install_holds_every_file_and_runs_from_another_folder(self):
        stage = os.path.join(self.folder, "stage")
        env = dict(os.environ, DESTDIR=stage)
        result = run(["cmake", "--install", BUILD, "--prefix", "/opt/tw"], env=env)
        self.assertEqual(result.returncode, 0, result.stderr)
        prefix = stage + "/opt/tw"
        for path in ["bin/tidewell", MODULE_FOLDER + "/tidewell.awx", MODULE_FOLDER + "/libtidewell_platform.so",
                     "share/man/man1/tidewell.1", "share/bash-completion/completions/tidewell"] + \
                ["share/doc/tidewell/" + name for name in DOCUMENTS]:
            self.assertTrue(os.path.isfile(os.path.join(prefix, path)), path)
        # The search path names no folder of the build or the prefix: only the program's own.
        for path, expected in [("bin/tidewell", "$ORIGIN:$ORIGIN/../" + MODULE_FOLDER),
                               (MODULE_FOLDER + "/tidewell.awx", "$ORIGIN")]:
            dynamic = run(["readelf", "-d", os.path.join(prefix, path)]).stdout
            self.assertEqual(re.findall(r"(?:RPATH|RUNPATH).*\[(.*)\]", dynamic), [expected], path)
        with open(os.path.join(prefix, "share/doc/tidewell/tidewell.schema.json"), "rb") as installed, \
                open(os.path.join(SOURCE, "docs/tidewell.schema.json"), "rb") as schema:
            self.assertEqual(installed.read(), schema.read(), "the installed schema is the one the tests use")
        self.assert_runs_from_elsewhere(os.path.join(prefix, "bin/tidewell"))

    def test_the_changelog_is_compressed_without_name_or_time_and_names_this_version(self):
        path = os.path.join(SOURCE, "packaging", "changelog")
        with open(path) as text:
            self.assertRegex(text.readline(), r"^tidewell \(%s\) " % re.escape(VERSION))
        built = os.path.join(BUILD, "packaging", "changelog.gz")
        with open(built, "rb") as f:
            header = f.read(10)
        self.assertEqual(header[3] & 0x08, 0, "gzip -n stores no file name")
        self.assertEqual(header[4:8], b"\0\0\0\0", "gzip -n stores no time")
        self.assertEqual(header[8], 2, "gzip -9 marks its best compression")
        with gzip.open(built, "rt") as compressed, open(path) as plain:
            self.assertEqual(compressed.read(), plain.read())


class ReadMe(Workspace):
    """The README's examples as a newcomer runs them, from the root of a checkout."""

    def test_its_examples_run_and_leave_the_checkout_as_it_was(self):
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as readme:
            text = readme.read()
        blocks = re.findall(r"(?ms)^```\n(.*?)^```", text)
        commands = [line for block in blocks for line in block.splitlines()] + re.findall(r"`(\./tidewell [^`]+)`", text)
        self.assertEqual([line for line in commands if line.startswith("sudo ")], [],
                         "a Debian image may have no sudo: say \"as root\"")
        examples = [line.split("  #")[0] for line in commands if line.startswith("./tidewell ")]
        self.assertGreater(len(examples), 4, examples)
        checkout, home = os.path.join(self.folder, "checkout"), os.path.join(self.folder, "home")
        os.makedirs(home)
        os.makedirs(checkout)
        shutil.copy(os.path.join(SOURCE, ".gitignore"), checkout)
        for git in (["init", "-q"], ["add", ".gitignore"], ["-c", "user.name=t", "-c", "user.email=t@t", "commit", "-qm", "."]):
            self.assertEqual(run(["git"] + git, cwd=checkout).returncode, 0)
        script = next(block for block in blocks if block.startswith("# Mailer as an applet"))
        with open(os.path.join(home, "applet.script"), "w") as saved:
            saved.write(script)
        for example in examples:
            with self.subTest(example=example):
                words = [home + word[1:] if word.startswith("~/") else word for word in shlex.split(example)]
                result = run([PROGRAM] + words[1:], cwd=checkout, env=dict(os.environ, HOME=home))
                self.assertEqual(result.returncode, 0, result.stderr)
        untracked = run(["git", "status", "--porcelain", "--untracked-files=all"], cwd=checkout).stdout
        self.assertEqual(untracked, "", "the README's examples leave these in the checkout")

    def test_the_install_list_names_every_file_installed_outside_the_program_folders(self):
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as readme:
            text = re.sub(r"\s+", " ", readme.read())
        stage = os.path.join(self.folder, "stage")
        result = run(["cmake", "--install", BUILD, "--prefix", "/p"], env=dict(os.environ, DESTDIR=stage))
        self.assertEqual(result.returncode, 0, result.stderr)
        for folder, _, names in os.walk(os.path.join(stage, "p", "share")):
            for name in names:
                path = os.path.relpath(os.path.join(folder, name), os.path.join(stage, "p"))
                if not path.startswith("share/doc/"):
                    self.assertTrue("`%s`" % path in text, "README.md's install list leaves out " + path)


class BuildTree(unittest.TestCase):
    def test_search_paths_name_only_folders_of_the_file_itself(self):
        # An empty entry is the current folder: a library left there would be loaded.
        folder = os.path.join(BUILD, "bin")
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                if f.read(4) != b"\x7fELF":
                    continue
            dynamic = run(["readelf", "-d", path]).stdout
            for paths in re.findall(r"(?:RPATH|RUNPATH).*\[(.*)\]", dynamic):
                for entry in paths.split(":"):
                    self.assertTrue(entry.startswith("$ORIGIN"), "%s: search path %r" % (name, paths))


class DebianPackage(Workspace):
    """One package for the class, built by CPack from the build tree."""

    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="tidewell-package-")
        arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        cls.build = run(["cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", cls.out])
        cls.package = os.path.join(cls.out, "tidewell_%s_%s.deb" % (VERSION, arch))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, True)

    def setUp(self):
        super().setUp()
        require(self, "dpkg-dev", "dpkg-deb", "dpkg-shlibdeps")
        self.assertEqual(self.build.returncode, 0, self.build.stdout + self.build.stderr)
        self.assertTrue(os.path.isfile(self.package), os.listdir(self.out))

    def test_lintian_finds_nothing_but_the_documented_override(self):
        require(self, "lintian", "lintian")
        # Not even information or pedantic tags (a binary's unneeded .comment section).
        result = run(["lintian", "-i", "-I", "-E", "--pedantic", "--show-overrides", self.package])
        tags = [line for line in result.stdout.splitlines() if re.match(r"[A-MO-Z]: ", line)]  # N: explains
        # The one override is still needed and still matches.
        self.assertEqual(tags, ["O: tidewell: spelling-error-in-binary apropriate appropriate [usr/%s/tidewell.awx]"
                                % MODULE_FOLDER], result.stdout + result.stderr)
        overridden = run(["lintian", "-i", "-I", "-E", "--pedantic", self.package])
        self.assertEqual(overridden.stdout, "")

    def test_the_package_lists_its_dependencies_has_no_scripts_and_runs_unpacked(self):
        depends = run(["dpkg-deb", "-f", self.package, "Depends"]).stdout
        for library in ["libc6", "libstdc++6", "libncursesw6"]:
            self.assertRegex(depends, r"\b%s\b" % re.escape(library))
        self.assertNotIn("tidewell", depends)
        maintainer = run(["dpkg-deb", "-f", self.package, "Maintainer"]).stdout.strip()
        self.assertRegex(maintainer, r"^Tidewell developers <tidewell@[a-z.]+>$")
        self.assertNotIn("example", maintainer)

        # No maintainer script (ldconfig has nothing to do with private libraries) and no
        # configuration file: dpkg -r leaves nothing behind.
        control = os.path.join(self.folder, "control")
        self.assertEqual(run(["dpkg-deb", "-e", self.package, control]).returncode, 0)
        self.assertEqual(sorted(os.listdir(control)), ["control", "md5sums"])

        root = os.path.join(self.folder, "root")
        self.assertEqual(run(["dpkg-deb", "-x", self.package, root]).returncode, 0)
        contents = run(["dpkg-deb", "-c", self.package]).stdout
        for path in ["usr/bin/tidewell", "usr/%s/tidewell.awx" % MODULE_FOLDER, "usr/share/man/man1/tidewell.1.gz",
                     "usr/share/bash-completion/completions/tidewell", "usr/share/lintian/overrides/tidewell"] + \
                ["usr/share/doc/tidewell/" + name for name in DOCUMENTS]:
            self.assertIn(" ./%s\n" % path, contents)
        self.assertNotIn("man1/tidewell.1\n", contents)
        self.assert_runs_from_elsewhere(os.path.join(root, "usr/bin/tidewell"))

    def test_dpkg_installs_it_and_removes_it_without_a_trace(self):
        # A root of its own, with a copy of the machine's package database so that dpkg checks
        # the dependencies against what the machine has; the machine's own is never touched.
        root = os.path.join(self.folder, "dpkg-root")
        admin = os.path.join(root, "var", "lib", "dpkg")
        for folder in ("info", "updates", "triggers"):
            os.makedirs(os.path.join(admin, folder))
        shutil.copy("/var/lib/dpkg/status", os.path.join(admin, "status"))
        open(os.path.join(admin, "available"), "w").close()
        dpkg = ["dpkg", "--root=" + root, "--log=" + os.path.join(self.folder, "dpkg.log")]

        installed = run(dpkg + ["-i", self.package])
        self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
        status = run(dpkg + ["-s", "tidewell"]).stdout
        self.assertIn("Status: install ok installed", status)
        self.assert_runs_from_elsewhere(os.path.join(root, "usr/bin/tidewell"))

        removed = run(dpkg + ["-r", "tidewell"])
        self.assertEqual(removed.returncode, 0, removed.stdout + removed.stderr)
        listing = run(dpkg + ["-l", "tidewell"])
        self.assertNotEqual(listing.returncode, 0, listing.stdout)  # not even in state rc
        self.assertIn("no packages found matching tidewell", listing.stderr)
        left = [os.path.relpath(os.path.join(folder, name), root)
                for folder, _, names in os.walk(root) for name in names
                if not os.path.join(folder, name).startswith(admin + os.sep)]
        self.assertEqual(left, [])
        self.assertEqual([name for name in os.listdir(os.path.join(admin, "info")) if name.startswith("tidewell")], [])


class ManPage(unittest.TestCase):
    def test_it_renders_and_lists_every_answer_option_and_exit_status(self):
        require(self, "man-db", "man")
        page = run(["man", "-l", MAN_PAGE], env=dict(os.environ, MANWIDTH="200", MAN_KEEP_FORMATTING="0"))
        self.assertEqual(page.returncode, 0, page.stderr)
        text = re.sub(r".\x08", "", page.stdout)
        for section in ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "ANSWERS", "SCRIPT ACTIONS", "EXIT STATUS",
                        "FILES", "ENVIRONMENT", "EXAMPLES"]:
            self.assertRegex(text, r"(?m)^%s$" % section)
        help_text = run([PROGRAM, "new", "--help"]).stdout
        keys = re.findall(r"(?m)^  ([a-z.-]+)=(\S+)$", help_text)
        self.assertGreater(len(keys), 30, help_text)
        for key, values in keys:
            self.assertIn("%s=%s" % (key, values), text)
        options = re.findall(r"(?m)^  (-[-\w,]+)", help_text)
        for option in options:
            for spelling in option.split(","):
                if spelling not in ("-h",):
                    self.assertIn(spelling, text)
        for status in re.findall(r"(?m)^  (\d)  ", run([PROGRAM, "--help"]).stdout):
            self.assertRegex(text, r"(?m)^\s+%s$" % status)

    def test_examples_copy_whole_and_the_sections_hold_what_the_program_reads_and_writes(self):
        require(self, "man-db", "man")
        page = run(["man", "-l", MAN_PAGE], env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0"))
        text = re.sub(r".\x08", "", page.stdout)
        section = lambda name: re.search(r"(?ms)^%s$(.*?)^\S" % name, text).group(1)
        lines = [line.strip() for line in section("EXAMPLES").splitlines()]
        help_text = run([PROGRAM, "help", "new"]).stdout + run([PROGRAM, "help", "update"]).stdout
        examples = re.findall(r"(?m)^    (tidewell .*)$", help_text)
        self.assertGreater(len(examples), 3, help_text)
        for example in examples:
            self.assertIn(example, lines)
        # Every variable of the program's own that its sources name, and the system's it reads.
        read = set()
        for folder in ["host", "platform", "wizard", "steps"]:
            for root, _, names in os.walk(os.path.join(SOURCE, folder)):
                for name in names:
                    if name.endswith((".cpp", ".h")):
                        with open(os.path.join(root, name), encoding="utf-8") as source:
                            read.update(re.findall(r'"(TIDEWELL_[A-Z_]+)"', source.read()))
        self.assertIn("TIDEWELL_TEST_STOP_BEFORE_MOVE", read)
        environment = section("ENVIRONMENT")
        for variable in sorted(read) + ["TERM", "TMPDIR", "BROWSER"]:
            self.assertRegex(environment, r"(?m)^ {7}%s$" % variable)
        # Without BROWSER the program tries sensible-browser first (host/web/BrowserLauncher.cpp).
        self.assertRegex(re.sub(r"\s+", " ", environment), r"BROWSER .*\bsensible-browser, else xdg-open\b")
        self.assertRegex(section("FILES"), r"(?m)^ {7}NAME/\.tidewell/$")
        json_section = section("JSON OUTPUT")
        for word in ["schema", "status", "dry_run", "destination", "files", "path", "outcome", "created", "replaced",
                     "merged", "conflict", "kept", "removed", "stays-deleted", "not-text", "record", "dictionary",
                     "warnings", "notes", "error", "message", "file", "line", "key", "diff"]:
            self.assertRegex(json_section, r"\b%s\b" % word)


COMPLETE = r"""
source "$1"
complete -p tidewell >/dev/null || exit 3
cd "$2"
shift 2
for line in "$@"; do
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _tidewell tidewell "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
  printf '%s\n' "$(printf '%s ' "${COMPREPLY[@]}" | sed 's/ $//')"
done
"""


class Completion(Workspace):
    CASES = [
        ("tidewell ", "new update help -h --help --version"),
        ("tidewell help ", "new update help"),
        ("tidewell -q ", "new update help -h --help --version"),
        ("tidewell update --dr", "--dry-run"),
        ("tidewell update ki", "kind="),
        ("tidewell update ", "project folder"),
        ("tidewell update pro", "project"),
        ("tidewell update project ki", "kind="),
        ("tidewell update project kind=a", "application applet application-module applet-module"),
        ("tidewell n", "new"),
        ("tidewell new ", ""),  # the project name is the user's
        ("tidewell new Mailer ki", "kind="),
        ("tidewell new Mailer kind=", "application applet application-module applet-module"),
        ("tidewell new Mailer kind=applet-", "applet-module"),
        ("tidewell new Mailer mail=person os.re", "os.read-only="),
        ("tidewell new Mailer retry=", "none"),
        ("tidewell new Mailer title=", ""),
        ("tidewell new Mailer --fo", "--force"),
        ("tidewell new Mailer --sc", "--script"),
        ("tidewell new Mailer --script a", "answers.txt"),
        ("tidewell new Mailer --answers ", "answers.txt folder project"),
        ("tidewell new Mailer --awx a", "answers.txt"),
        ("tidewell new Mailer -o ", "folder project"),
        ("tidewell new Mailer -o folder ki", "kind="),
    ]

    def test_cases_through_the_completion_function(self):
        os.makedirs(os.path.join(self.folder, "project", ".tidewell"))
        open(os.path.join(self.folder, "project", ".tidewell", "answers"), "w").close()
        os.mkdir(os.path.join(self.folder, "folder"))
        open(os.path.join(self.folder, "answers.txt"), "w").close()
        lines = [line for line, _ in self.CASES]
        result = run(["bash", "--norc", "-c", COMPLETE, "complete", COMPLETION, self.folder] + lines)
        self.assertEqual(result.returncode, 0, result.stderr)
        replies = result.stdout.split("\n")[:-1]
        for (line, expected), reply in zip(self.CASES, replies):
            self.assertEqual(sorted(reply.split()), sorted(expected.split()), line)
        self.assertEqual(len(replies), len(self.CASES), result.stdout)
        # A folder that holds a record comes first, whatever the alphabet says.
        self.assertEqual(replies[lines.index("tidewell update ")], "project folder")

    def test_tab_in_an_interactive_bash_completes_an_answer_key(self):
        require(self, "tmux", "tmux")
        bash = tmux_terminal.Terminal(self, "env -i TERM=xterm PATH=/usr/bin:/bin PS1='$ ' bash --norc --noprofile -i",
                                      width=120, height=10)
        bash.send("source '%s'" % COMPLETION, "Enter")
        bash.send("tidewell new Mailer ki", "Tab")
        bash.wait_for("tidewell new Mailer kind=")
        bash.send("applet-", "Tab")
        bash.wait_for("tidewell new Mailer kind=applet-module")


FAKE_CMAKE = r"""#!/usr/bin/env bash
# Stands in for CMake: configuring makes the cache, building prints make's progress and writes a
# program that says how it was run.
case $1 in
  -S) mkdir -p "$4/bin" && touch "$4/CMakeCache.txt" ;;
  --build)
    for percent in 0 5 12 30 55 80 100; do printf '[%3d%%] Building CXX object step%d.o\n' "$percent" "$percent"; done
    printf '#!/bin/sh\necho "ran $*"\n' >"$2/bin/tidewell" && chmod +x "$2/bin/tidewell" ;;
esac
"""


class EntryScripts(Workspace):
    def test_the_first_build_shows_its_progress_and_a_later_one_is_quiet(self):
        checkout = os.path.join(self.folder, "checkout")
        os.makedirs(os.path.join(checkout, "tools"))
        shutil.copy(os.path.join(SOURCE, "tidewell"), checkout)
        shutil.copy(os.path.join(SOURCE, "tools", "packages.sh"), os.path.join(checkout, "tools"))
        fake = os.path.join(self.folder, "fake")
        os.mkdir(fake)
        with open(os.path.join(fake, "cmake"), "w") as script:
            script.write(FAKE_CMAKE)
        os.chmod(os.path.join(fake, "cmake"), 0o755)
        env = dict(os.environ, PATH=fake + os.pathsep + os.environ["PATH"])
        first = run([os.path.join(checkout, "tidewell"), "new", "Mailer"], env=env)
        self.assertEqual((first.returncode, first.stdout), (0, "ran new Mailer\n"), first.stderr)
        lines = first.stderr.splitlines()
        self.assertTrue(lines[0].startswith("tidewell: building tidewell for the first time: "), first.stderr)
        # Without a terminal, a line at every tenth.
        self.assertEqual(lines[1:], ["tidewell: building, %d%% done" % p for p in (12, 30, 55, 80, 100)])
        again = run([os.path.join(checkout, "tidewell"), "--version"], env=env)
        self.assertEqual((again.returncode, again.stdout, again.stderr), (0, "ran --version\n", ""))

    def test_without_dpkg_both_scripts_name_the_missing_programs(self):
        tools = os.path.join(self.folder, "bin")
        os.mkdir(tools)
        for tool in ["bash", "dirname", "nproc", "grep", "id"]:
            os.symlink(shutil.which(tool), os.path.join(tools, tool))
        env = {"PATH": tools, "HOME": self.folder}
        for script, missing, status in [("tidewell", "cmake g++ make pkg-config scdoc python3", 4),
                                        ("run-tests", "cmake g++ make pkg-config scdoc python3 clang++", 2)]:
            result = run([os.path.join(tools, "bash"), os.path.join(SOURCE, script), "new", "Mailer"], env=env)
            self.assertEqual(result.returncode, status, result.stderr)
            self.assertIn("tidewell: this machine has no dpkg, and these programs are missing: " + missing,
                          result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
