#!/usr/bin/env python3
"""Fails when a part loaded on demand defines a function or object of the host's libraries: the
parts take the host's code from the program, so there is one copy of it in a run.
Usage: check_parts_hold_no_host_code.py PART... -- HOST_LIBRARY..."""
import os
import sys

from symbols import DEFINED, host_symbols, listed, symbols


def main():
    split = sys.argv.index("--")
    parts, libraries = sys.argv[1:split], sys.argv[split + 1:]
    if not parts or not libraries:
        sys.exit(__doc__)
    host = host_symbols(libraries)
    faults = []
    for part in parts:
        # Every definition counts here, local ones too: a copy need not be exported.
        copies = symbols(["--defined-only", part], DEFINED) & host
        if copies:
            faults.append(f"{os.path.basename(part)} holds {len(copies)} of the host's symbols:\n" + listed(copies))
    if faults:
        sys.exit("\n".join(faults))
    print(f"{len(parts)} parts hold none of the {len(host)} symbols of the host's libraries")


if __name__ == "__main__":
    main()
