#!/usr/bin/env python3
"""Fails when the program exports a symbol of the host's libraries that no part uses, or does
not export one a part needs: the program gives the parts the host's code, and nothing more.
Usage: check_program_exports.py PROGRAM PART... -- HOST_LIBRARY..."""
import os
import sys

from symbols import DEFINED_GLOBAL, host_symbols, listed, symbols


def main():
    split = sys.argv.index("--")
    program, parts, libraries = sys.argv[1], sys.argv[2:split], sys.argv[split + 1:]
    if not parts or not libraries:
        sys.exit(__doc__)
    host = host_symbols(libraries)
    used = symbols(["-D", "--undefined-only", *parts], "U") & host
    exported = symbols(["-D", "--defined-only", program], DEFINED_GLOBAL) & host
    faults = []
    for names, what in ((exported - used, "exports, which no part uses"),
                        (used - exported, "does not export, which a part uses")):
        if names:
            faults.append(f"{os.path.basename(program)} {what}, {len(names)} of the host's symbols:\n" + listed(names))
    if faults:
        sys.exit("\n".join(faults))
    print(f"{os.path.basename(program)} exports the {len(exported)} symbols of the host the parts use, and no others")


if __name__ == "__main__":
    main()
