#!/usr/bin/env python3
"""Makes the pictures of tidewell.exe's window under Wine in docs/windows/: each step, the second
step for both kinds of mail, and the confirmation, from a dry run driven by synthetic input on a
virtual X server of its own.

    docs/windows/screenshots.py [BUILD_WINDOWS]   (default: build-windows beside docs/)

Needs the Windows build, Wine, Xvfb, xdotool and ImageMagick's import (tools/packages.sh).
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "windows"))
import wine_windows  # noqa: E402

TITLE = "Tidewell - new project Mailer for Java Virtual Machine - Step {} of 4"
CONFIRMATION = "New project information"
# The road through the steps: the keys that lead from one step to the next, the step that shows
# then, and the name of its picture (None: no picture).
ROAD = [
    ((), 1, "step1"),
    (("alt+n",), 2, "step2-support"),
    (("alt+b",), 1, None),
    (("Down", "space", "alt+n"), 2, "step2-person"),
    (("alt+n",), 3, "step3"),
    (("alt+n",), 4, "step4"),
]


def settled_picture(rectangle):
    """The screen's pixels in the rectangle once two captures in a row are the same (the window has
    painted), as raw RGB."""
    x, y, width, height = rectangle
    previous = None
    for _ in range(100):
        pixels = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                                 "-depth", "8", "rgb:-"],
                                capture_output=True, check=True).stdout
        if pixels == previous:
            return pixels
        previous = pixels
        time.sleep(0.1)
    return previous


def union(first, second):
    left = min(first[0], second[0])
    top = min(first[1], second[1])
    right = max(first[0] + first[2], second[0] + second[2])
    bottom = max(first[1] + first[3], second[1] + second[3])
    return left, top, right - left, bottom - top


def save(name, rectangle):
    pixels = settled_picture(rectangle)
    _, _, width, height = rectangle
    path = os.path.join(HERE, name + ".png")
    subprocess.run(["convert", "-size", f"{width}x{height}", "-depth", "8", "rgb:-", "-strip", path], input=pixels,
                   check=True)
    print(os.path.relpath(path, SOURCE))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build-windows"))
    own_display = os.environ.get("TIDEWELL_SCREENSHOTS_DISPLAY")
    if not own_display or own_display != os.environ.get("DISPLAY"):
        # A virtual X server of its own, so that no other window takes the input or the picture.
        with_xvfb = os.path.join(SOURCE, "tests", "windows", "with-xvfb")
        os.execv(with_xvfb, [with_xvfb, "sh", "-c", 'TIDEWELL_SCREENSHOTS_DISPLAY=$DISPLAY exec "$@"', "-",
                             sys.executable, os.path.abspath(__file__), build])
    # The dry run starts in a folder of the Wine prefix's drive C:, so that the confirmation names
    # the project's folder as on Windows; a first run of the program makes the prefix if need be.
    wine_run = os.path.join(SOURCE, "tests", "windows", "wine-run")
    prefix = os.path.join(build, "wine-prefix")
    program = os.path.join(build, "bin", "tidewell.exe")
    subprocess.run([wine_run, prefix, program, "--version"], stdout=subprocess.DEVNULL, check=True)
    work = os.path.join(prefix, "drive_c", "users", "Public", "Documents")
    os.makedirs(work, exist_ok=True)
    run = wine_windows.InteractiveRun(wine_run, prefix, program, ["new", "Mailer", "--dry-run"], work)
    frame = run.wait_for_window(TITLE.format(1))
    shown = wine_windows.geometry(frame)
    for keys, step, name in ROAD:
        wine_windows.press(frame, *keys)
        run.wait_for_window(TITLE.format(step))
        if name:
            save(name, shown)
    wine_windows.press(frame, "alt+f")
    box = run.wait_for_window(CONFIRMATION)
    save("confirmation", union(shown, wine_windows.geometry(box)))
    wine_windows.press(box, "Return")
    status = run.finish()
    if status != 0:
        sys.exit(f"screenshots.py: tidewell ended with {status}\n" + run.describe())


if __name__ == "__main__":
    main()
