#!/usr/bin/env python3
"""Fails when a part loaded on demand defines a function or object of the host's libraries: the
parts take the host's code from the program, so there is one copy of it in a run.
Usage: check_parts_hold_no_host_code.py PART... -- HOST_LIBRARY..."""
import os
import subprocess
import sys


def defined_symbols(path, global_only):
    """The mangled names of the symbols `path` defines (its globals only, or every one)."""
    command = ["nm", "--defined-only", "--format=posix"] + (["--extern-only"] if global_only else []) + [path]
    run = subprocess.run(command, capture_output=True, text=True, check=True)
    symbols = set()
    for line in run.stdout.splitlines():
        fields = line.split()
        # Code and data only; weak definitions (inline functions, templates) may be anyone's.
        if len(fields) >= 2 and fields[1] in "TtDdBbRr":
            symbols.add(fields[0])
    return symbols


def demangled(names):
    run = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True)
    return run.stdout.splitlines()


def main():
    split = sys.argv.index("--")
    parts, libraries = sys.argv[1:split], sys.argv[split + 1:]
    if not parts or not libraries:
        sys.exit(__doc__)
    host = set().union(*(defined_symbols(library, global_only=True) for library in libraries))
    faults = []
    for part in parts:
        copies = sorted(defined_symbols(part, global_only=False) & host)
        if copies:
            shown = demangled(copies[:20])
            more = f"\n  … and {len(copies) - 20} more" if len(copies) > 20 else ""
            faults.append(f"{os.path.basename(part)} holds {len(copies)} of the host's symbols:\n  "
                          + "\n  ".join(shown) + more)
    if faults:
        sys.exit("\n".join(faults))
    print(f"{len(parts)} parts hold none of the {len(host)} symbols of the host's libraries")


if __name__ == "__main__":
    main()
