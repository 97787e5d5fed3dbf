"""The symbols of built objects, as the layout checks read them with nm, and their listing."""
import subprocess

# Code and data; weak and unique definitions (inline functions, templates) may be anyone's.
DEFINED = "TtDdBbRr"
DEFINED_GLOBAL = "TDBR"


def symbols(arguments, types):
    """The mangled names nm lists for `arguments` with a type among `types`."""
    run = subprocess.run(["nm", "--format=posix", *arguments], capture_output=True, text=True, check=True)
    return {fields[0] for fields in map(str.split, run.stdout.splitlines()) if len(fields) >= 2 and fields[1] in types}


def host_symbols(libraries):
    """The code and data the host's libraries define for others."""
    return symbols(["--defined-only", "--extern-only", *libraries], DEFINED_GLOBAL)


def listed(names, most=20):
    """The first `most` of `names`, sorted and demangled, one a line, with how many more there are."""
    shown = sorted(names)[:most]
    run = subprocess.run(["c++filt"], input="\n".join(shown), capture_output=True, text=True, check=True)
    more = f"\n  … and {len(names) - most} more" if len(names) > most else ""
    return "  " + "\n  ".join(run.stdout.splitlines()) + more
