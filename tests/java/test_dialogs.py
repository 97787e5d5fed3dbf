"""The generated dialogs under a virtual X server, driven by DialogDriver and BaseDriver."""
import concurrent.futures
import os
import subprocess
import sys

import project
from field_sets import FIELD_SETS
from virtual_screen import VirtualScreen

SCREEN = "1024x768x24"
SMALL_SCREEN = "320x240x24"
# A case takes about two seconds; one still running after this is stopped, and what it printed
# so far is shown.
CASE_DEADLINE = 180

# name: (project kind, field set, further changes, screen)
CASES = {
    "applet, support": ("Applet", "support", {}, SCREEN),
    "application, everything": ("Main", "everything", {}, SCREEN),
    "application module, nothing shown": ("Component", "nothing-shown", {}, SCREEN),
    "applet module, person": ("AppletBased", "person", {}, SCREEN),
    "application, read-only": ("Main", "read-only", {}, SCREEN),
    "applet, odd values": ("Applet", "odd-values", {}, SCREEN),
    "module, no subject, no retry": ("Component", "no-subject-no-retry", {}, SCREEN),
    "hidden host and custom field": (
        "Main", "support", {"FieldHostVisible": None, "FieldHostValue": "smtp.example.org",
                            "FieldVisible_1": None, "FieldMailFrom": None,
                            "FieldMailFromVisible": None}, SCREEN),
    "larger than the screen": ("Main", "nine-groups", {}, SMALL_SCREEN),
}


def Xvfb(screen, command):
    with VirtualScreen(screen) as env:
        try:
            return subprocess.run(command, capture_output=True, text=True, timeout=CASE_DEADLINE, env=env)
        except subprocess.TimeoutExpired as timeout:
            # What the driver printed before it was stopped says where it waited.
            output = (timeout.stdout or b"").decode(errors="replace") + (timeout.stderr or b"").decode(errors="replace")
            return subprocess.CompletedProcess(command, -1, f"still running after {CASE_DEADLINE} s\n{output}", "")


def BuildCase(tw_expand, root, number, kind, field_set, changes):
    entries = project.Changed(project.ReadDict(),
                              {**project.Kind(kind), **FIELD_SETS[field_set], **changes})
    directory = os.path.join(root, f"case-{number}")
    driver = os.path.join(project.DRIVERS, "DialogDriver.java")
    classes = project.Build(entries, directory, tw_expand, [driver], replace_sender=True)
    return classes, os.path.join(directory, "project.dict")


def main():
    tw_expand = sys.argv[1]
    root = project.TempDir("tw-java-dialogs-")
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        builds = {name: pool.submit(BuildCase, tw_expand, root, number, *case[:3])
                  for number, (name, case) in enumerate(CASES.items())}
        base = pool.submit(project.Build, project.ReadDict(), os.path.join(root, "base"),
                           tw_expand, [os.path.join(project.DRIVERS, "BaseDriver.java")])
        builds = {name: job.result() for name, job in builds.items()}
        base_classes = base.result()
    failed = False
    runs = [(name, CASES[name][3], ["java", "-cp", classes, "DialogDriver", dict_path])
            for name, (classes, dict_path) in builds.items()]
    runs.append(("dialog base", SCREEN, ["java", "-cp", base_classes, "BaseDriver"]))
    for name, screen, command in runs:
        result = Xvfb(screen, command)
        ok = result.returncode == 0
        failed |= not ok
        print(("ok   " if ok else "FAIL ") + name)
        if not ok:
            print(result.stdout + result.stderr)
    return project.Finish(root, failed, "cases")


if __name__ == "__main__":
    sys.exit(main())
