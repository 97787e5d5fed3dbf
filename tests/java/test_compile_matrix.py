"""Every project kind with every field set that matters compiles with javac."""
import concurrent.futures
import os
import sys

import project
from field_sets import FIELD_SETS

KINDS = ("Main", "Applet", "AppletBased", "Component")


def CompileOne(tw_expand, root, kind, name, changes):
    entries = project.Changed(project.ReadDict(), {**project.Kind(kind), **changes})
    directory = os.path.join(root, f"{kind}-{name}")
    sources = project.Generate(entries, directory, tw_expand)
    ok, diagnostics = project.Javac(sources, os.path.join(directory, "classes"))
    return f"{kind}/{name}", ok, diagnostics


def main():
    tw_expand = sys.argv[1]
    root = project.TempDir("tw-java-matrix-")
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        jobs = [pool.submit(CompileOne, tw_expand, root, kind, name, changes)
                for kind in KINDS for name, changes in FIELD_SETS.items()]
        results = [job.result() for job in jobs]
    failures = [(case, diagnostics) for case, ok, diagnostics in results if not ok]
    for case, diagnostics in failures:
        print(f"FAIL {case}:\n{diagnostics}")
    print(f"{len(results) - len(failures)} of {len(results)} projects compile")
    return project.Finish(root, failures, "projects")


if __name__ == "__main__":
    sys.exit(main())
