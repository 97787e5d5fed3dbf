"""Every project kind with every field set that matters compiles with every JDK of the machine;
only the applet uses what a JDK removed (java.applet, gone from JDK 26 on)."""
import concurrent.futures
import os
import sys

import project
from field_sets import FIELD_SETS

KINDS = ("Main", "Applet", "AppletBased", "Component")
# The first JDK without the java.applet package.
NO_APPLET_FROM = 26
FLAGS = ["-nowarn", "-Xlint:-deprecation", "-Xlint:removal", "-encoding", "UTF-8"]


def CompileOne(tw_expand, root, javac, version, kind, name, changes):
    """Why the project fails what it must do with this JDK, or None."""
    entries = project.Changed(project.ReadDict(), {**project.Kind(kind), **changes})
    directory = os.path.join(root, f"jdk{version}-{kind}-{name}")
    sources = project.Generate(entries, directory, tw_expand)
    ok, diagnostics = project.Javac(sources, os.path.join(directory, "classes"), javac, FLAGS)
    if kind == "Applet" and version >= NO_APPLET_FROM:
        return None if not ok and "java.applet" in diagnostics else (
            f"the applet compiled or failed without naming java.applet:\n{diagnostics}")
    if not ok:
        return diagnostics
    if kind != "Applet" and "[removal]" in diagnostics:
        return f"uses an API marked for removal:\n{diagnostics}"
    return None


def main():
    tw_expand = sys.argv[1]
    root = project.TempDir("tw-java-matrix-")
    jdks = project.Jdks()
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        jobs = {(version, kind, name): pool.submit(CompileOne, tw_expand, root, javac, version,
                                                   kind, name, changes)
                for javac, version in jdks for kind in KINDS
                for name, changes in FIELD_SETS.items()}
        results = {case: job.result() for case, job in jobs.items()}
    failures = {case: problem for case, problem in results.items() if problem}
    for (version, kind, name), problem in failures.items():
        print(f"FAIL JDK {version} {kind}/{name}:\n{problem}")
    print(f"{len(results) - len(failures)} of {len(results)} projects as expected with JDKs "
          + ", ".join(str(version) for _, version in jdks))
    return project.Finish(root, failures, "projects")


if __name__ == "__main__":
    sys.exit(main())
