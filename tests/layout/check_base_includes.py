#!/usr/bin/env python3
"""Fails when a file of host/base/ includes anything but host/base/ itself, the C++ standard
library and the system's C headers: every header the compiler opens for it must be one of
host/base/ or belong to the packages of the C library, the kernel's headers or the compiler's
runtime."""
import os
import re
import subprocess
import sys

SYSTEM_PACKAGES = re.compile(r"^(libc6-dev|linux-libc-dev|libstdc\+\+-\d+-dev|libgcc-\d+-dev|"
                             r"libclang-common-\d+-dev)$")


def opened_headers(compiler, root, source):
    """The real paths of every header the compiler opens for `source`."""
    run = subprocess.run([compiler, "-std=c++20", "-x", "c++", "-E", "-o", os.devnull, "-H", "-I", root, source],
                         capture_output=True, text=True, check=False)
    if run.returncode != 0:
        sys.exit(f"{source} cannot be preprocessed on its own:\n{run.stderr}")
    return {os.path.realpath(m.group(1)) for m in re.finditer(r"^\.+ (\S+)$", run.stderr, re.M)}


def owners(paths):
    """The package that holds each path, as dpkg knows it (None for a file of no package)."""
    run = subprocess.run(["dpkg", "-S", *paths], capture_output=True, text=True, check=False)
    found = {}
    for line in run.stdout.splitlines():
        package, _, path = line.partition(": ")
        found[path] = package.split(":")[0]
    return {path: found.get(path) for path in paths}


def main():
    compiler, root = sys.argv[1], os.path.realpath(sys.argv[2])
    base = os.path.join(root, "host", "base")
    sources = sorted(os.path.join(base, name) for name in os.listdir(base) if name.endswith((".h", ".cpp")))
    if not sources:
        sys.exit(f"no sources in {base}")
    faults = []
    outside = {}
    for source in sources:
        for header in opened_headers(compiler, root, source):
            if header.startswith(root + os.sep):
                if not header.startswith(base + os.sep):
                    faults.append(f"{os.path.relpath(source, root)} includes {os.path.relpath(header, root)}")
            else:
                outside.setdefault(header, source)
    shown = set()
    for header, package in owners(sorted(outside)).items():
        source = os.path.relpath(outside[header], root)
        if (package is None or not SYSTEM_PACKAGES.match(package)) and (source, package) not in shown:
            shown.add((source, package))
            faults.append(f"{source} includes {header} ({package or 'no package'}), not a standard or system header")
    if faults:
        sys.exit("\n".join(faults))
    print(f"{len(sources)} files of host/base include only host/base, the standard library and the system")


if __name__ == "__main__":
    main()
