"""The generated application as a person uses it, under a virtual X server: PersonDriver types into
the mail dialog and presses its keys and buttons, the real sender sends to the recording SMTP server,
and what arrives is read with Python's strict mail parser."""
import concurrent.futures
import os
import subprocess
import sys
import threading

import project
import smtp_session
from smtp_session import RecordingServer
from virtual_screen import VirtualScreen

SCREEN = "1600x1200x24"
# A case takes a few seconds; one still running after this is stopped, and what it printed so far
# is shown.
CASE_DEADLINE = 240
NAME = "Ann :-) Smith"
# The typed message ends the body, after the custom fields' lines.
BODY = "Hello there,\r\nthe second line."
REFUSED = 'The server replied "550 5.1.1 recipient refused".'

# name: (project, server options (None: a port where nothing listens), properties, driver
#        arguments, connections the server should have recorded (None: not counted))
CASES = {
    "sent, the headers a strict parser takes": ("retry", (), {}, ["send", "sent", ""], 1),
    "refused recipient, shown again": ("retry", ("--refuse", "rcpt"), {}, ["send", "failed", REFUSED], 1),
    "no recipient, shown again": ("retry", (), {}, ["send", "failed", "No recipient.", ""], 0),
    "no server, shown again": ("no-retry", None, {}, ["send", "failed", "Could not connect to {where}."],
                               None),
    "no answer, shown again": ("no-retry", ("--silent",), {"proxySmtpTimeout": "2"},
                               ["send", "failed", "No answer within 2 seconds."], 1),
    "no server, retry announced, Exit asks": ("retry", None, {},
                                              ["send", "retry", "Could not connect to {where}."], None),
    "the window answers while the send waits": ("no-retry", ("--silent",), {"proxySmtpTimeout": "600"},
                                                ["busy"], None),
    "Tab and Shift+Tab walk the focus list": ("retry", (), {}, ["tab"], 0),
}
PROJECTS = {"retry": {}, "no-retry": {"Retry": None}}


def BuildProject(tw_expand, root, name):
    entries = project.Changed(project.ReadDict(), {**project.Kind("Main"), **PROJECTS[name]})
    return project.Build(entries, os.path.join(root, name), tw_expand,
                         [os.path.join(project.DRIVERS, "PersonDriver.java")])


def RunDriver(classes, port, properties, arguments, on_waiting):
    """Runs PersonDriver under its own X server; calls on_waiting when it prints WAITING.
    Returns (exit status, what it printed)."""
    where = f"127.0.0.1:{port}"
    defines = [f"-D{key}={value}" for key, value in
               {"proxySmtpSet": "true", "proxySmtpHost": "127.0.0.1", "proxySmtpPort": str(port),
                **properties}.items()]
    command = ["java", *defines, "-cp", classes, "PersonDriver",
               *(argument.format(where=where) for argument in arguments)]
    with VirtualScreen(SCREEN) as env:
        driver = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                  env=env)
        stop = threading.Timer(CASE_DEADLINE, driver.kill)
        stop.start()
        lines = []
        for line in driver.stdout:
            lines.append(line)
            if line.strip() == "WAITING":
                on_waiting()
        status = driver.wait()
        stop.cancel()
    return status, "".join(lines)


def MessageProblems(case, record):
    """What a strict mail parser finds wrong with the message the person sent."""
    errors = [f"{case}: {problem}" for problem in smtp_session.StrictProblems(record, "example.com")]
    addresses, comments, problems = smtp_session.FromParts(record)
    if (addresses, comments, problems) != (["ann@example.com"], [NAME], []):
        errors.append(f"{case}: From read as {addresses} with comments {comments}: {problems}")
    _, body = smtp_session.Message(record)
    if not body.endswith(BODY):
        errors.append(f"{case}: body {body!r}")
    return errors


def RunCase(classes, workdir, case, server_options, properties, arguments, want_connections):
    errors = []
    if server_options is None:
        status, output = RunDriver(classes, smtp_session.FreePort(), properties, arguments, lambda: None)
        connections = []
    else:
        server = RecordingServer(os.path.join(workdir, "store"), *server_options)
        with server:
            status, output = RunDriver(classes, server.port, properties, arguments, server.Stop)
        connections = server.Connections()
    if status != 0 or "FAIL" in output or ("EXITING" in output) == (arguments[0] == "tab"):
        errors.append(f"{case}: the driver ended with {status}:\n{output}")
    if want_connections is not None and len(connections) != want_connections:
        errors.append(f"{case}: {len(connections)} connections, want {want_connections}")
    elif arguments[:2] == ["send", "sent"]:
        errors += MessageProblems(case, connections[0])
    return errors


def main():
    tw_expand = sys.argv[1]
    root = project.TempDir("tw-java-person-")
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        builds = {name: pool.submit(BuildProject, tw_expand, root, name) for name in PROJECTS}
        classes = {name: job.result() for name, job in builds.items()}
        errors = project.RunCases(pool, root, [
            (case, lambda workdir, case=case, name=name, details=details:
             RunCase(classes[name], workdir, case, *details))
            for case, (name, *details) in CASES.items()])
    for error in errors:
        print(error)
    return project.Finish(root, errors, "cases")


if __name__ == "__main__":
    sys.exit(main())
