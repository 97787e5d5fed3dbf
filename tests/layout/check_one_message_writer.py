#!/usr/bin/env python3
"""Fails when code of the host outside host/base/Messages spells the messages' prefix
("tidewell: ") in a string: every message form is written by Messages."""
import os
import re
import sys

PREFIX = re.compile(r'"tidewell: ')


def main():
    host = os.path.join(sys.argv[1], "host")
    allowed = {os.path.join(host, "base", name) for name in ("Messages.h", "Messages.cpp")}
    faults = []
    for root, _, names in os.walk(host):
        for name in sorted(names):
            path = os.path.join(root, name)
            if not name.endswith((".cpp", ".h")) or path in allowed:
                continue
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    if not line.lstrip().startswith("//") and PREFIX.search(line):
                        faults.append(f"{os.path.relpath(path, sys.argv[1])}:{number}: {line.strip()}")
    if faults:
        sys.exit("the messages' prefix is spelled outside host/base/Messages:\n" + "\n".join(faults))


if __name__ == "__main__":
    main()
