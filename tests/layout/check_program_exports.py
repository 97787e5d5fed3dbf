#!/usr/bin/env python3
"""Fails when the program exports a symbol of the host's libraries that no part uses, or does
not export one a part needs: the program gives the parts the host's code, and nothing more.
Usage: check_program_exports.py PROGRAM PART... -- HOST_LIBRARY..."""
import os
import subprocess
import sys


def symbols(arguments, types):
    """The names nm lists for `arguments` with a type among `types`."""
    run = subprocess.run(["nm", "--format=posix", *arguments], capture_output=True, text=True, check=True)
    return {fields[0] for fields in map(str.split, run.stdout.splitlines()) if len(fields) >= 2 and fields[1] in types}


def demangled(names):
    run = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True)
    return run.stdout.splitlines()


def main():
    split = sys.argv.index("--")
    program, parts, libraries = sys.argv[1], sys.argv[2:split], sys.argv[split + 1:]
    if not parts or not libraries:
        sys.exit(__doc__)
    # Code and data the host defines; weak and unique definitions (inline functions, templates)
    # may be anyone's.
    host = symbols(["--defined-only", "--extern-only", *libraries], "TDBR")
    used = symbols(["-D", "--undefined-only", *parts], "U") & host
    exported = symbols(["-D", "--defined-only", program], "TDBR") & host
    faults = []
    for names, what in ((exported - used, "exports, which no part uses"),
                        (used - exported, "does not export, which a part uses")):
        if names:
            shown = demangled(sorted(names)[:20])
            more = f"\n  … and {len(names) - 20} more" if len(names) > 20 else ""
            faults.append(f"{os.path.basename(program)} {what}, {len(names)} of the host's symbols:\n  "
                          + "\n  ".join(shown) + more)
    if faults:
        sys.exit("\n".join(faults))
    print(f"{os.path.basename(program)} exports the {len(exported)} symbols of the host the parts use, and no others")


if __name__ == "__main__":
    main()
