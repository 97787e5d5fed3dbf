#!/usr/bin/env python3
"""Fails when a header of a platform back-end could be taken on the wrong system without a
compile error: the headers that differ between the headless back-end and the Windows one live
only in each back-end's include/ folder (never where the other build's include path finds them
too), and each, given to the compiler of the other system, stops it with its own error.
Usage: check_backend_headers.py SOURCE_ROOT COMPILER OTHER_BACK_END
(OTHER_BACK_END: headless or windows, the one COMPILER's system does not build)"""
import os
import subprocess
import sys


def headers(include):
    for root, _, names in os.walk(include):
        for name in sorted(names):
            if name.endswith(".h"):
                yield os.path.relpath(os.path.join(root, name), include)


def main():
    root, compiler, other = os.path.realpath(sys.argv[1]), sys.argv[2], sys.argv[3]
    platform = os.path.join(root, "platform")
    faults = []
    for back_end in ("headless", "windows"):
        for header in headers(os.path.join(platform, back_end, "include")):
            if os.path.exists(os.path.join(root, header)):
                faults.append(f"{header} is both in platform/{back_end}/include and in the source tree, where either "
                              "build finds it")
    include = os.path.join(platform, other, "include")
    names = list(headers(include))
    if not names:
        faults.append(f"platform/{other}/include holds no headers")
    for header in names:
        run = subprocess.run([compiler, "-std=c++20", "-x", "c++", "-fsyntax-only", "-I", include, "-I", root, "-"],
                             input=f'#include "{header}"\n', capture_output=True, text=True, check=False)
        if run.returncode == 0:
            faults.append(f"platform/{other}/include/{header} compiles with {compiler}, the other system's compiler")
        elif f"#error" not in run.stderr or "included in" not in run.stderr:
            faults.append(f"platform/{other}/include/{header} fails with {compiler} without its own error:\n"
                          + run.stderr)
    if faults:
        sys.exit("\n".join(faults))
    print(f"the {len(names)} headers of platform/{other}/include stop {compiler} with their own error")


if __name__ == "__main__":
    main()
