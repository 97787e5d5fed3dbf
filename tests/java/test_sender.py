"""The generated SmtpMail against a real SMTP server reached through the proxy properties."""
import concurrent.futures
import os
import re
import socket
import subprocess
import sys
import time

import project
import smtp_session
from smtp_session import RecordingServer

FROM = "<jo@example.com> (Jo Bloggs)"
TO = "friend@example.com"
SUBJECT = "Status report"
BODY = ".starts with a dot\n.\n..\nbare LF\rbare CR\r\nCR LF\nlast line without end"
# Text as typed: a 2,000-character line, a line of one ".", "=" signs, trailing blanks, tabs,
# letters outside ASCII and characters outside the BMP.
LONG_LINE = ("Grüße aus Köln, 東京 and 😀 = fine; " * 60)[:2000]
TYPED_BODY = (LONG_LINE + "\n.\na = b == c=\ntrailing blanks   \ntab\tinside\t\n\tlead\n"
              "ÆØÅ æøå Ωμέγα\n𝄞 clef 😀\r\n\r\nlast=")
TYPED_SUBJECT = "Grüße: 😀 status of the Ωμέγα project, part two of three 東京"
TYPED_FROM = "<jo@example.com> (Jöns Ångström 😀)"
# A comment must quote its parentheses and backslashes.
QUOTED_FROM = "<jo@example.com> (Ann :-) Smith \\ (Sales))"
LONG_SUBJECT = " ".join(["word"] * 300)
# Why Send failed: the server's reply as it sent it, or what happened.
REPLIED = 'The server replied "{}".'
CLOSED = "The server closed the connection."
NOT_SMTP = 'The server\'s answer "{}" is not SMTP.'
NO_CONNECTION = "Could not connect to 127.0.0.1:{port}."
NO_PROXY = "proxySmtpSet is true, but proxySmtpHost or a number in proxySmtpPort is missing."
RETRY_NOTE = re.compile(r" Retrying at \d\d:\d\d, then every 5 minutes: do not send it again\.")

# How long the late connection may take to come, and then to be closed.
LATE_DEADLINE = 120

# Headers whose length tells a wrong fold or a long encoded word.
MAX_LINE = 998
MAX_WORD = 75
MAX_QUOTED_LINE = 76


def Proxy(port, **more):
    return {"proxySmtpSet": "true", "proxySmtpHost": "127.0.0.1", "proxySmtpPort": str(port),
            **more}


def Fields(mail_from=FROM, mail_to=TO, subject=SUBJECT, body=BODY):
    return (mail_from, mail_to, "unused.invalid", subject, body)


def WireProblems(case, raw):
    """What is wrong with the connection's bytes as SMTP and MIME want them."""
    errors = []
    if any(ord(ch) > 127 for ch in raw):
        errors.append(f"{case}: bytes outside ASCII on the wire")
    if raw.replace("\r\n", "").count("\n") or raw.replace("\r\n", "").count("\r"):
        errors.append(f"{case}: a line end other than CR LF on the wire")
    if "QUIT" in raw:
        errors.append(f"{case}: QUIT sent")
    if not raw.endswith("\r\n.\r\n") or raw.count("\r\n.\r\n") != 1:
        errors.append(f"{case}: data not ended by exactly one CR LF . CR LF: {raw[-20:]!r}")
    head, _, body = raw.partition("\r\n\r\n")
    if max(map(len, raw.split("\r\n"))) > MAX_LINE:
        errors.append(f"{case}: a line over {MAX_LINE} octets")
    words = re.findall(r"=\?[^?]*\?[bBqQ]\?[^?]*\?=", head)
    if any(len(word) > MAX_WORD for word in words):
        errors.append(f"{case}: an encoded word over {MAX_WORD} characters")
    # Dot-stuffing may add one character to a line of the encoded body.
    if any(len(line) > MAX_QUOTED_LINE + line.startswith("..") for line in body.split("\r\n")):
        errors.append(f"{case}: a quoted-printable line over {MAX_QUOTED_LINE} characters")
    return errors


def WhyProblems(case, result, why, port=None):
    """What is wrong with Send's failure text: the reason, followed by when the retry comes
    exactly when a retry thread runs."""
    want = why.format(port=port)
    got = result.why or ""
    note = got[len(want):]
    if got.startswith(want) and (RETRY_NOTE.fullmatch(note) if result.retry_threads else not note):
        return []
    return [f"{case}: failure text {got!r}, want {want!r}"
            + (" and when the retry comes" if result.retry_threads else "")]


def CommentName(mail_from):
    """The name in the closing comment of a sender text, as typed."""
    close = mail_from.find(">")
    return [mail_from[mail_from.index("(", close) + 1:-1]] if "(" in mail_from[close:] else []


def Delivery(classes, workdir, case, fields, mail_from_address, *server_options):
    mail_from, mail_to, _, subject, body = fields
    with RecordingServer(os.path.join(workdir, "store"), *server_options) as server:
        result = smtp_session.Send(classes, Proxy(server.port), fields, 5, workdir)
    errors = [] if result.sent else [f"{case}: Send returned false: {result.why}"]
    connections = server.Connections()
    if len(connections) != 1:
        return errors + [f"{case}: {len(connections)} connections, want 1"]
    record = connections[0]
    errors += WireProblems(case, record["raw"])
    if record.get("mail_from") != mail_from_address:
        errors.append(f"{case}: envelope sender {record.get('mail_from')!r}")
    if record.get("rcpt_tos") != [mail_to]:
        errors.append(f"{case}: recipients {record.get('rcpt_tos')!r}")
    if errors:
        return errors
    headers, got_body = smtp_session.Message(record)
    want = {"MIME-Version": "1.0", "Content-Type": "text/plain; charset=UTF-8",
            "Content-Transfer-Encoding": "quoted-printable", "To": mail_to, "Subject": subject}
    for name, value in want.items():
        got = headers.get(name)
        if got != value:
            errors.append(f"{case}: {name} arrived as {got!r}, want {value!r}")
    addresses, comments, problems = smtp_session.FromParts(record)
    if (addresses, comments, problems) != ([mail_from_address], CommentName(mail_from), []):
        errors.append(f"{case}: From read as {addresses} with comments {comments}: {problems}")
    errors += [f"{case}: {problem}" for problem in smtp_session.StrictProblems(record, "example.com")]
    want_body = re.sub(r"\r\n|\r|\n", "\r\n", body)
    if got_body != want_body:
        errors.append(f"{case}: body arrived as {got_body[:200]!r}, want {want_body[:200]!r}")
    if result.retry_threads or result.other_threads:
        errors.append(f"{case}: {result.retry_threads} retry and {result.other_threads} other threads "
                      "after a success")
    return errors


# The command each stage's reply answers; nothing after a failed stage may be sent.
COMMAND_AFTER = {"greeting": "HELO ", "helo": "MAIL FROM:", "mail": "RCPT TO:",
                 "rcpt": "DATA", "data": "To:", "end": None}


def Failure(classes, workdir, case, stage, want_threads, why, server_options, properties=None):
    """An attempt that the server makes fail at `stage`, with a retry interval of 5 minutes:
    a retry thread only for what a retry can fix."""
    with RecordingServer(os.path.join(workdir, "store"), *server_options) as server:
        result = smtp_session.Send(classes, Proxy(server.port, **(properties or {})), Fields(), 5,
                                   workdir)
    errors = [f"{case}: Send returned true"] if result.sent else []
    if (result.retry_threads, result.other_threads) != (want_threads, 0) or "Exception" in result.stderr:
        errors.append(f"{case}: {result.retry_threads} retry threads (want {want_threads}), "
                      f"{result.other_threads} other threads, stderr {result.stderr!r}")
    errors += WhyProblems(case, result, why)
    raw = "".join(record["raw"] for record in server.Connections())
    following = COMMAND_AFTER[stage]
    if following and following in raw:
        errors.append(f"{case}: {following!r} sent after the failed stage")
    return errors


def RetryLoopEnds(classes, workdir, case):
    """The retry loop ends on a 5xx reply: two closed connections, then a refused recipient."""
    with RecordingServer(os.path.join(workdir, "store"), "--first-closed", "2",
                         "--refuse", "rcpt") as server:
        result = smtp_session.Send(classes, Proxy(server.port), Fields(), 0, workdir, "then-run")
    errors = [f"{case}: Send returned true"] if result.sent else []
    attempts = len(server.Connections())
    if not result.run_ended or attempts != 3:
        errors.append(f"{case}: loop ended {result.run_ended} after {attempts} attempts, want 3; "
                      f"{result.stderr!r}")
    return errors


def NoServer(classes, workdir, case, properties, retry, want_threads, why, *options):
    result = smtp_session.Send(classes, properties, Fields(), retry, workdir, *options)
    errors = [f"{case}: Send returned true"] if result.sent else []
    if result.retry_threads != want_threads:
        errors.append(f"{case}: {result.retry_threads} retry threads, want {want_threads}")
    if "Exception" in result.stderr:
        errors.append(f"{case}: exception left the class: {result.stderr}")
    return errors + WhyProblems(case, result, why, properties.get("proxySmtpPort"))


def ConnectionNeverComes(classes, workdir, case):
    """A server whose accept queue is full: the connection is given up at proxySmtpTimeout (2 s)
    and retried later, instead of Send waiting minutes for the SYN retries to run out."""
    with smtp_session.FullListener() as listener:
        started = time.monotonic()
        result = smtp_session.Send(classes, Proxy(listener.port, proxySmtpTimeout="2"), Fields(), 5,
                                   workdir)
        took = time.monotonic() - started
        still_full = listener.Full()
    errors = [f"{case}: Send returned true"] if result.sent else []
    if result.retry_threads != 1 or "Exception" in result.stderr:
        errors.append(f"{case}: {result.retry_threads} retry threads, want 1; stderr {result.stderr!r}")
    errors += WhyProblems(case, result, f"Could not connect to 127.0.0.1:{listener.port} within 2 seconds.")
    if not still_full:
        errors.append(f"{case}: the accept queue was not full all along")
    # At least the timeout; the SYN retries alone would take over two minutes.
    if not 2 <= took < 60:
        errors.append(f"{case}: the driver took {took:.1f} s, want the 2 s timeout and a little")
    return errors


def LateConnectionClosed(classes, workdir, case):
    """A connection that comes after Send gave up waiting for it (the listener's full queue holds
    it back until then) is closed at once, and nothing is sent on it."""
    with smtp_session.FullListener() as listener:
        command = smtp_session.SendCommand(classes, Proxy(listener.port, proxySmtpTimeout="2"),
                                           Fields(), 0, workdir, "then-hold")
        driver = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            said = driver.stdout.readline()
            late = listener.AcceptLate(LATE_DEADLINE) if said == "SENT false\n" else None
            if late is None:
                return [f"{case}: Send said {said!r}, and no connection came after it"]
            with late:
                late.settimeout(LATE_DEADLINE)
                late.sendall(b"220 late\r\n")
                try:
                    received = late.recv(1024)
                except ConnectionResetError:
                    received = b""
                except socket.timeout:
                    return [f"{case}: the late connection was left open"]
            return [f"{case}: sent {received!r} on the late connection"] if received else []
        finally:
            driver.stdin.close()
            driver.wait(timeout=LATE_DEADLINE)


def RefusedBeforeConnecting(classes, workdir, case, fields, why, *options):
    with RecordingServer(os.path.join(workdir, "store")) as server:
        result = smtp_session.Send(classes, Proxy(server.port), fields, 5, workdir, *options)
    errors = [f"{case}: Send returned true"] if result.sent else []
    if server.Connections() or result.retry_threads:
        errors.append(f"{case}: connected or retrying")
    if "Exception" in result.stderr:
        errors.append(f"{case}: exception left the class: {result.stderr}")
    return errors + WhyProblems(case, result, why)


def Cases():
    dead = smtp_session.FreePort()
    cases = {
        "delivered": (Delivery, Fields(), "jo@example.com"),
        "name quoted in its comment": (Delivery, Fields(mail_from=QUOTED_FROM), "jo@example.com"),
        "bare sender": (Delivery, Fields(mail_from="jo@example.com"), "jo@example.com"),
        "multi-line replies": (Delivery, Fields(), "jo@example.com", "--multiline"),
        "body ending in CR LF": (Delivery, Fields(body="one line\r\n"), "jo@example.com"),
        "empty body": (Delivery, Fields(body=""), "jo@example.com"),
        "text as typed": (Delivery, Fields(mail_from=TYPED_FROM, subject=TYPED_SUBJECT,
                                           body=TYPED_BODY), "jo@example.com"),
        "long subject folded": (Delivery, Fields(subject=LONG_SUBJECT), "jo@example.com"),
        "long subject without blanks": (Delivery, Fields(subject="x" * 1200), "jo@example.com"),
    }
    refusals = {"helo": "550 HELO refused", "mail": "550 sender refused",
                "rcpt": "550 5.1.1 recipient refused", "data": "554 no data today",
                "end": "554 message refused"}
    for stage, reply in refusals.items():
        cases[f"refused at {stage}"] = (Failure, stage, 0, REPLIED.format(reply), ("--refuse", stage))
    cases["deferred at rcpt"] = (Failure, "rcpt", 1, REPLIED.format("451 5.1.1 recipient refused"),
                                 ("--refuse", "rcpt", "--code", "451"))
    for stage in ("greeting", "mail", "data", "end"):
        cases[f"closed at {stage}"] = (Failure, stage, 1, CLOSED, ("--close", stage))
    line_break = "A line break in the subject or an address."
    not_ascii = "An address is not ASCII."
    missing = "A text of the message is missing."
    cases.update({
        "greeted with 554": (Failure, "greeting", 0, REPLIED.format("554 no service"),
                             ("--greet", "554 no service")),
        "greeted with 421": (Failure, "greeting", 1, REPLIED.format("421 busy"), ("--greet", "421 busy")),
        "greeted with 2200": (Failure, "greeting", 1, NOT_SMTP.format("2200 almost"),
                              ("--greet", "2200 almost")),
        "HELO answered 2500": (Failure, "helo", 1, NOT_SMTP.format("2500 almost"),
                               ("--helo-reply", "2500 almost")),
        "retry loop ends on a 5xx": (RetryLoopEnds,),
        "no answer in time": (Failure, "greeting", 1, "No answer within 1 second.", ("--silent",),
                              {"proxySmtpTimeout": "1"}),
        "connection never comes": (ConnectionNeverComes,),
        "connection after the deadline closed": (LateConnectionClosed,),
        "nothing listens, no retry": (NoServer, Proxy(dead), 0, 0, NO_CONNECTION),
        "nothing listens, retry": (NoServer, Proxy(dead), 5, 1, NO_CONNECTION),
        "proxy without port": (NoServer, {"proxySmtpSet": "true", "proxySmtpHost": "127.0.0.1"},
                               5, 0, NO_PROXY),
        "proxy port not a number": (NoServer, {**Proxy(dead), "proxySmtpPort": "twenty"}, 5, 0,
                                    NO_PROXY),
        "proxy without host": (NoServer, {"proxySmtpSet": "true", "proxySmtpPort": str(dead)},
                               5, 0, NO_PROXY),
        "proxy port out of range": (NoServer, {**Proxy(dead), "proxySmtpPort": "65536"}, 5, 0,
                                    "Port 65536 is not from 1 to 65535."),
        "properties forbidden": (NoServer, Proxy(dead), 5, 0,
                                 "The run time does not allow it (java.lang.SecurityException: "
                                 "no proxySmtpSet).", "deny-properties"),
        "line break in subject": (RefusedBeforeConnecting,
                                  Fields(subject="Hi\r\nBcc: x@example.com"), line_break),
        "line break in recipient": (RefusedBeforeConnecting, Fields(mail_to=TO + "\n"), line_break),
        "line break in sender": (RefusedBeforeConnecting, Fields(mail_from="<a@b>\rX"), line_break),
        "empty recipient": (RefusedBeforeConnecting, Fields(mail_to=""), "No recipient."),
        "recipient not ASCII": (RefusedBeforeConnecting, Fields(mail_to="jö@example.com"), not_ascii),
        "sender address not ASCII": (RefusedBeforeConnecting,
                                     Fields(mail_from="<jö@example.com> (Jo)"), not_ascii),
        "null subject": (RefusedBeforeConnecting, Fields(), missing, "null-subject"),
        "null body": (RefusedBeforeConnecting, Fields(), missing, "null-body"),
    })
    return cases


def main():
    tw_expand = sys.argv[1]
    root = project.TempDir("tw-java-sender-")
    classes = smtp_session.BuildSender(tw_expand, os.path.join(root, "project"))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        errors = project.RunCases(pool, root, [
            (case, lambda workdir, case=case, check=check, args=args: check(classes, workdir, case, *args))
            for case, (check, *args) in Cases().items()])
    for error in errors:
        print(error)
    return project.Finish(root, errors, "cases")


if __name__ == "__main__":
    sys.exit(main())
