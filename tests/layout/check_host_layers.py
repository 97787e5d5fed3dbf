#!/usr/bin/env python3
"""Fails when a file of the host includes a folder of the host that is not below its own: the
folders are layers in the order host/CMakeLists.txt adds them (lowest first), and each may
include only itself and the folders added before it. Of the rest of the repository, the host
includes only the platform and the resources the module and the host share.
Usage: check_host_layers.py SOURCE_ROOT"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SUBDIRECTORY = re.compile(r"^\s*add_subdirectory\(\s*(\w+)\s*\)", re.M)
SHARED_FOLDERS = ("platform", "resources")


def layers(host):
    """The host's folders in the order host/CMakeLists.txt adds them."""
    with open(os.path.join(host, "CMakeLists.txt"), encoding="utf-8") as listing:
        order = SUBDIRECTORY.findall(listing.read())
    on_disk = sorted(name for name in os.listdir(host) if os.path.isdir(os.path.join(host, name)))
    missing = [name for name in on_disk if name not in order]
    if missing:
        sys.exit(f"host/CMakeLists.txt does not add {', '.join(missing)}: every folder of the host has its place "
                 "in the order")
    return order


def sources(folder):
    for root, _, names in os.walk(folder):
        for name in sorted(names):
            if name.endswith((".h", ".cpp", ".def", ".inc")):
                yield os.path.join(root, name)


def main():
    root = os.path.realpath(sys.argv[1])
    host = os.path.join(root, "host")
    order = layers(host)
    faults = []
    for rank, folder in enumerate(order):
        allowed = set(order[:rank + 1])
        for path in sources(os.path.join(host, folder)):
            with open(path, encoding="utf-8") as source:
                included = INCLUDE.findall(source.read())
            shown = os.path.relpath(path, root)
            for name in included:
                top, _, rest = name.partition("/")
                if top == "host":
                    layer = rest.partition("/")[0]
                    if layer not in allowed:
                        faults.append(f"{shown} includes {name}: host/{layer} is not below host/{folder}")
                elif os.path.isdir(os.path.join(root, top)) and top not in SHARED_FOLDERS:
                    faults.append(f"{shown} includes {name}: the host includes only itself, "
                                  + " and ".join(f"{shared}/" for shared in SHARED_FOLDERS))
    if faults:
        sys.exit("\n".join(faults))
    print(f"the host's folders include only those below them: {' < '.join(order)}")


if __name__ == "__main__":
    main()
