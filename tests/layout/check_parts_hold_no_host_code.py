#!/usr/bin/env python3
"""Fails when a part loaded on demand defines a function or object of the host's libraries: the
parts take the host's code from the program, so there is one copy of it in a run.
Usage: check_parts_hold_no_host_code.py PART... -- HOST_LIBRARY..."""
import os
import sys

from symbols import DEFINED, DEFINED_GLOBAL, listed, symbols


def defined_symbols(path, global_only):
    """The mangled names of the code and data `path` defines (its globals only, or every one)."""
    if global_only:
        return symbols(["--defined-only", "--extern-only", path], DEFINED_GLOBAL)
    return symbols(["--defined-only", path], DEFINED)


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
            faults.append(f"{os.path.basename(part)} holds {len(copies)} of the host's symbols:\n" + listed(copies))
    if faults:
        sys.exit("\n".join(faults))
    print(f"{len(parts)} parts hold none of the {len(host)} symbols of the host's libraries")


if __name__ == "__main__":
    main()
