"""Generates a Java project from the templates and a dictionary, and compiles it."""
import glob
import os
import re
import shutil
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
TEMPLATES = os.path.join(REPO, "templates")
BASE_DICT = os.path.join(HERE, "base.dict")
DRIVERS = os.path.join(HERE, "drivers")
JAVAC_FLAGS = ["-nowarn", "-Xlint:-deprecation,-removal", "-encoding", "UTF-8"]

_ESCAPES = {"\\": "\\\\", "\n": "\\n", "\r": "\\r", "\t": "\\t"}
_UNESCAPES = {"\\": "\\", "n": "\n", "r": "\r", "t": "\t"}


def ReadDict(path=BASE_DICT):
    entries = {}
    with open(path, encoding="utf-8") as file:
        for number, line in enumerate(file.read().split("\n"), 1):
            if not line:
                continue
            key, sep, escaped = line.partition("=")
            if not sep:
                raise ValueError(f"{path}:{number}: no '=' in the line")
            value, i = [], 0
            while i < len(escaped):
                if escaped[i] == "\\":
                    i += 1
                    value.append(_UNESCAPES[escaped[i]])
                else:
                    value.append(escaped[i])
                i += 1
            entries[key] = "".join(value)
    return entries


def WriteDict(entries, path):
    with open(path, "w", encoding="utf-8", newline="\n") as file:
        for key in sorted(entries):
            value = "".join(_ESCAPES.get(ch, ch) for ch in entries[key])
            file.write(f"{key}={value}\n")


def Changed(base, changes):
    """The base dictionary with changes applied; a value of None removes the key."""
    entries = dict(base)
    for key, value in changes.items():
        if value is None:
            entries.pop(key, None)
        else:
            entries[key] = value
    return entries


def Kind(kind):
    """Changes that make the project of the given kind."""
    kinds = ("Main", "Applet", "AppletBased", "Component")
    if kind not in kinds:
        raise ValueError(f"unknown project kind {kind}")
    return {k: ("acklak" if k == kind else None) for k in kinds}


def Groups(count, product=False, read_only_product=False, hidden=()):
    """Custom-field groups as step 2 writes them: nField and one group per field."""
    changes = {"nField": str(count) if count else None}
    for i in range(9):
        index = str(i)
        present = i < count
        is_product = product and i == 0
        changes["Field_" + index] = "Field_" + index if present else None
        changes["FieldVisible_" + index] = (
            "FieldVisible_" + index if present and i not in hidden else None)
        changes["FieldReadOnly_" + index] = (
            "FieldReadOnly_" + index if present and is_product and read_only_product else None)
        changes["FieldLabel_" + index] = (
            ("Product:" if is_product else "Custom Label:") if present else None)
        changes["FieldInitialValue_" + index] = (
            "Default" if present and not is_product else None)
    return changes


def Generate(entries, directory, tw_expand):
    """Writes the three Java files of the project into directory; returns their paths."""
    os.makedirs(directory, exist_ok=True)
    dict_path = os.path.join(directory, "project.dict")
    WriteDict(entries, dict_path)
    return [Expand(tw_expand, template, dict_path, entries[key] + entries[".java"], directory)
            for template, key in (("DIALOGBASE.JAVA", "DialogBase"), ("SMTPMAIL.JAVA", "SmtpMail"),
                                  ("MAILTPLT.JAVA", "Root"))]


def Expand(tw_expand, template, dict_path, name, directory):
    """Writes the template expanded with the dictionary file as directory/name; returns its path."""
    result = subprocess.run([tw_expand, os.path.join(TEMPLATES, template), dict_path, name],
                            capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"tw_expand {template}: {result.stderr.decode(errors='replace')}")
    path = os.path.join(directory, name)
    with open(path, "wb") as file:
        file.write(result.stdout)
    return path


def Javac(sources, classes, javac="javac", flags=JAVAC_FLAGS):
    """Compiles sources into classes; returns (ok, diagnostics)."""
    os.makedirs(classes, exist_ok=True)
    result = subprocess.run([javac, *flags, "-d", classes, *sources],
                            capture_output=True, text=True)
    return result.returncode == 0, result.stdout + result.stderr


def JdkVersion(javac):
    """The feature version (17, 25, ...) from the release file of the JDK javac belongs to."""
    home = os.path.dirname(os.path.dirname(os.path.realpath(javac)))
    with open(os.path.join(home, "release"), encoding="utf-8") as file:
        version = re.search(r'^JAVA_VERSION="([^"]*)"', file.read(), re.M).group(1)
    parts = version.split(".")
    return int(parts[1] if parts[0] == "1" else parts[0])


def Jdks():
    """Every JDK of the machine as (javac, feature version), one per real folder."""
    found = {}
    for javac in sorted(glob.glob("/usr/lib/jvm/*/bin/javac")):
        found.setdefault(os.path.realpath(javac), javac)
    if not found:
        raise RuntimeError("no JDK under /usr/lib/jvm: install openjdk-17-jdk-headless")
    return [(javac, JdkVersion(javac)) for javac in found.values()]


def Build(entries, directory, tw_expand, extra_sources=(), replace_sender=False):
    """Generates and compiles the project with extra sources; returns the classes folder.

    replace_sender compiles the recording sender double instead of the generated sender."""
    sources = Generate(entries, directory, tw_expand)
    if replace_sender:
        sources = [s for s in sources if os.path.basename(s) != "SmtpMail.java"]
        sources.append(os.path.join(DRIVERS, "fake", "SmtpMail.java"))
    classes = os.path.join(directory, "classes")
    ok, diagnostics = Javac(sources + list(extra_sources), classes)
    if not ok:
        raise RuntimeError(f"javac failed in {directory}:\n{diagnostics}")
    return classes


def TempDir(prefix):
    return tempfile.mkdtemp(prefix=prefix)


def RunCases(pool, root, cases):
    """Runs each case, a name and a function of its own empty work folder that returns its
    errors, on `pool`; prints one line a case in order and returns every error."""
    jobs = {}
    for number, (case, run) in enumerate(cases):
        workdir = os.path.join(root, f"case-{number}")
        os.makedirs(workdir)
        jobs[case] = pool.submit(run, workdir)
    errors = []
    for case, job in jobs.items():
        case_errors = job.result()
        errors += case_errors
        print(("FAIL " if case_errors else "ok   ") + case)
    return errors


def Finish(root, failed, what):
    """The exit status of a test script: on failure `root` is kept for a look, else removed."""
    if failed:
        print(f"{what} kept in {root}")
        return 1
    shutil.rmtree(root)
    return 0
