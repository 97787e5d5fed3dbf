#!/usr/bin/env python3
"""Fails when code of the host outside host/base/Messages spells the messages' prefix
("tidewell: ") in a string, or when a command (host/app/*Command.cpp) writes to a stream itself:
every message form is written by Messages, and a command says what it has to say through its
report."""
import glob
import os
import re
import sys

PREFIX = re.compile(r'"tidewell: ')
STREAM_WRITE = re.compile(r'\b(err|out|std::cerr|std::cout)\s*<<')


def faults_in(path, pattern, root):
    faults = []
    with open(path, encoding="utf-8") as source:
        for number, line in enumerate(source, 1):
            if not line.lstrip().startswith("//") and pattern.search(line):
                faults.append(f"{os.path.relpath(path, root)}:{number}: {line.strip()}")
    return faults


def main():
    root = sys.argv[1]
    host = os.path.join(root, "host")
    allowed = {os.path.join(host, "base", name) for name in ("Messages.h", "Messages.cpp")}
    faults = []
    for folder, _, names in os.walk(host):
        for name in sorted(names):
            path = os.path.join(folder, name)
            if name.endswith((".cpp", ".h")) and path not in allowed:
                faults += faults_in(path, PREFIX, root)
    if faults:
        sys.exit("the messages' prefix is spelled outside host/base/Messages:\n" + "\n".join(faults))
    for path in sorted(glob.glob(os.path.join(host, "app", "**", "*Command.cpp"), recursive=True)):
        faults += faults_in(path, STREAM_WRITE, root)
    if faults:
        sys.exit("a command writes to a stream instead of its report:\n" + "\n".join(faults))


if __name__ == "__main__":
    main()
