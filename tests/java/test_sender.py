"""The generated SmtpMail against a real SMTP server reached through the proxy properties."""
import concurrent.futures
import os
import sys

import project
import smtp_session
from smtp_session import RecordingServer

FROM = "<jo@example.com> (Jo Bloggs)"
TO = "friend@example.com"
SUBJECT = "Status report"
BODY = ".starts with a dot\n.\n..\nbare LF\rbare CR\r\nCR LF\nlast line without end"
# Each body as given to Send, as it must go over the wire before the final ".", and as the
# server takes it.
BODIES = {
    "mixed": (BODY,
              "..starts with a dot\r\n..\r\n...\r\nbare LF\r\nbare CR\r\nCR LF\r\n"
              "last line without end\r\n",
              ".starts with a dot\r\n.\r\n..\r\nbare LF\r\nbare CR\r\nCR LF\r\n"
              "last line without end\r\n"),
    "ends with CR LF": ("one line\r\n", "one line\r\n", "one line\r\n"),
    "empty": ("", "", ""),
}


def Headers(mail_from):
    return f"To:\t{TO}\r\nFrom:\t{mail_from}\r\nSubject:\t{SUBJECT}\r\n\r\n"


# The command each stage's reply answers; nothing after a failed stage may be sent.
COMMAND_AFTER = {"greeting": "HELO ", "helo": "MAIL FROM:", "mail": "RCPT TO:",
                 "rcpt": "DATA", "data": "To:", "end": None}


def Proxy(port):
    return {"proxySmtpSet": "true", "proxySmtpHost": "127.0.0.1", "proxySmtpPort": str(port)}


def CheckDelivered(case, connections, mail_from_address):
    errors = []
    if len(connections) != 1:
        return [f"{case}: {len(connections)} connections, want 1"]
    record = connections[0]
    raw = record["raw"]
    if record.get("mail_from") != mail_from_address:
        errors.append(f"{case}: envelope sender {record.get('mail_from')!r}")
    if record.get("rcpt_tos") != [TO]:
        errors.append(f"{case}: recipients {record.get('rcpt_tos')!r}")
    if not raw.endswith("\r\n.\r\n") or raw.count("\r\n.\r\n") != 1:
        errors.append(f"{case}: data not ended by exactly one CR LF . CR LF: {raw[-20:]!r}")
    if raw.replace("\r\n", "").count("\n") or raw.replace("\r\n", "").count("\r"):
        errors.append(f"{case}: a line end other than CR LF on the wire")
    if "QUIT" in raw:
        errors.append(f"{case}: QUIT sent")
    if f"MAIL FROM:<{mail_from_address}>\r\n" not in raw:
        errors.append(f"{case}: MAIL FROM line wrong in {raw[:120]!r}")
    return errors


def Delivery(classes, workdir, case, mail_from, mail_from_address, body, *server_options):
    body, wire_body, taken_body = BODIES[body]
    with RecordingServer(os.path.join(workdir, "store"), *server_options) as server:
        sent, threads, _ = smtp_session.Send(classes, Proxy(server.port), mail_from, TO,
                                             "unused.invalid", 0, SUBJECT, body, workdir)
    errors = [] if sent else [f"{case}: Send returned false"]
    connections = server.Connections()
    errors += CheckDelivered(case, connections, mail_from_address)
    if not errors:
        record = connections[0]
        if record["data"] != Headers(mail_from) + taken_body:
            errors.append(f"{case}: message taken as {record['data']!r}")
        if not record["raw"].endswith(Headers(mail_from) + wire_body + ".\r\n"):
            errors.append(f"{case}: data on the wire {record['raw']!r}")
    if threads:
        errors.append(f"{case}: {threads} retry threads after a success")
    return errors


def Failure(classes, workdir, case, option, stage):
    with RecordingServer(os.path.join(workdir, "store"), option, stage) as server:
        sent, threads, stderr = smtp_session.Send(classes, Proxy(server.port), FROM, TO,
                                                  "unused.invalid", 0, SUBJECT, BODY, workdir)
    errors = [f"{case}: Send returned true"] if sent else []
    if threads or stderr:
        errors.append(f"{case}: threads {threads}, stderr {stderr!r}")
    raw = "".join(record["raw"] for record in server.Connections())
    following = COMMAND_AFTER[stage]
    if following and following in raw:
        errors.append(f"{case}: {following!r} sent after the failed stage")
    return errors


def NoServer(classes, workdir, case, properties, subject, retry, want_threads):
    sent, threads, stderr = smtp_session.Send(classes, properties, FROM, TO, "unused.invalid",
                                              retry, subject, BODY, workdir)
    errors = [f"{case}: Send returned true"] if sent else []
    if threads != want_threads:
        errors.append(f"{case}: {threads} retry threads, want {want_threads}")
    if "Exception" in stderr:
        errors.append(f"{case}: exception left the class: {stderr}")
    return errors


def RefusedBeforeConnecting(classes, workdir, case, mail_from, mail_to, subject):
    with RecordingServer(os.path.join(workdir, "store")) as server:
        sent, threads, _ = smtp_session.Send(classes, Proxy(server.port), mail_from, mail_to,
                                             "unused.invalid", 5, subject, BODY, workdir)
    errors = [f"{case}: Send returned true"] if sent else []
    if server.Connections() or threads:
        errors.append(f"{case}: connected or retrying for a line break in a header")
    return errors


def Cases():
    dead = smtp_session.FreePort()
    cases = {
        "delivered": (Delivery, FROM, "jo@example.com", "mixed"),
        "bare sender": (Delivery, "jo@example.com", "jo@example.com", "mixed"),
        "multi-line replies": (Delivery, FROM, "jo@example.com", "mixed", "--multiline"),
        "body ending in CR LF": (Delivery, FROM, "jo@example.com", "ends with CR LF"),
        "empty body": (Delivery, FROM, "jo@example.com", "empty"),
    }
    for stage in ("helo", "mail", "rcpt", "data", "end"):
        cases[f"refused at {stage}"] = (Failure, "--refuse", stage)
    for stage in ("greeting", "mail", "data", "end"):
        cases[f"closed at {stage}"] = (Failure, "--close", stage)
    cases.update({
        "nothing listens, no retry": (NoServer, Proxy(dead), SUBJECT, 0, 0),
        "nothing listens, retry": (NoServer, Proxy(dead), SUBJECT, 5, 1),
        "proxy without port": (NoServer, {"proxySmtpSet": "true", "proxySmtpHost": "127.0.0.1"},
                               SUBJECT, 0, 0),
        "proxy port not a number": (NoServer, {**Proxy(dead), "proxySmtpPort": "twenty"},
                                    SUBJECT, 0, 0),
        "proxy without host": (NoServer, {"proxySmtpSet": "true", "proxySmtpPort": str(dead)},
                               SUBJECT, 0, 0),
        "proxy port out of range": (NoServer, {**Proxy(dead), "proxySmtpPort": "65536"},
                                    SUBJECT, 0, 0),
        "line break in subject": (RefusedBeforeConnecting, FROM, TO, "Hi\r\nBcc: x@example.com"),
        "line break in recipient": (RefusedBeforeConnecting, FROM, TO + "\n", SUBJECT),
        "line break in sender": (RefusedBeforeConnecting, "<a@b>\rX", TO, SUBJECT),
    })
    return cases


def main():
    tw_expand = sys.argv[1]
    root = project.TempDir("tw-java-sender-")
    classes = smtp_session.BuildSender(tw_expand, os.path.join(root, "project"))
    errors = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        jobs = {}
        for number, (case, (check, *args)) in enumerate(Cases().items()):
            workdir = os.path.join(root, f"case-{number}")
            os.makedirs(workdir)
            jobs[case] = pool.submit(check, classes, workdir, case, *args)
        for case, job in jobs.items():
            case_errors = job.result()
            errors += case_errors
            print(("FAIL " if case_errors else "ok   ") + case)
    for error in errors:
        print(error)
    return project.Finish(root, errors, "cases")


if __name__ == "__main__":
    sys.exit(main())
