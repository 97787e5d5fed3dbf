"""Runs the recording SMTP server and the send driver together, for the sender tests."""
import collections
import datetime
import email
import email.header
import email.policy
import glob
import json
import os
import re
import socket
import subprocess
from email import _header_value_parser as header_parser

import project

SERVER = os.path.join(project.HERE, "smtp_server.py")
PYTHON = "/usr/bin/python3"


class RecordingServer:
    """smtp_server.py as a context manager; Connections() gives what it recorded."""

    def __init__(self, store, *options):
        self.store = store
        self.command = [PYTHON, SERVER, store, *options]

    def __enter__(self):
        self.process = subprocess.Popen(self.command, stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if not line.startswith("PORT "):
            self.process.kill()
            raise RuntimeError(f"smtp_server.py did not start: {line!r}")
        self.port = int(line.split()[1])
        return self

    def __exit__(self, *exc):
        self.Stop()

    def Stop(self):
        """Ends the server, which closes its connections."""
        self.process.terminate()
        self.process.wait(timeout=10)

    def Connections(self):
        paths = sorted(glob.glob(os.path.join(self.store, "connection-*.json")))
        result = []
        for path in paths:
            with open(path, encoding="utf-8") as file:
                result.append(json.load(file))
        return result


class FullListener:
    """A loopback listener that never accepts, with its accept queue filled: the kernel drops
    every further SYN, so a connection to it neither comes nor fails until the client's own SYN
    retries run out (minutes)."""

    def __enter__(self):
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(0)
        self.port = self.listener.getsockname()[1]
        self.held = []
        while not self.Full():
            if len(self.held) == 8:
                raise RuntimeError(f"the accept queue of port {self.port} never filled")
            client = socket.create_connection(("127.0.0.1", self.port), timeout=30)
            self.held.append(client)
        return self

    def __exit__(self, *exc):
        for client in self.held:
            client.close()
        self.listener.close()

    def AcceptLate(self, deadline):
        """Makes room in the queue by accepting what it holds, then gives the next connection,
        which the kernel lets in at its next SYN; None when none comes within deadline seconds."""
        held = {client.getsockname() for client in self.held}
        self.listener.settimeout(deadline)
        try:
            while True:
                connection, peer = self.listener.accept()
                if peer not in held:
                    return connection
                connection.close()
        except socket.timeout:
            return None

    def Full(self):
        """True when the kernel holds more finished connections than the backlog allows, as
        /proc/net/tcp shows a listener: rx_queue the connections waiting, tx_queue the backlog."""
        with open("/proc/net/tcp", encoding="ascii") as table:
            for line in table.readlines()[1:]:
                fields = line.split()
                local, state, queues = fields[1], fields[3], fields[4]
                if state == "0A" and int(local.split(":")[1], 16) == self.port:
                    backlog, waiting = (int(number, 16) for number in queues.split(":"))
                    return waiting > backlog
        raise RuntimeError(f"no listener on port {self.port} in /proc/net/tcp")


def FreePort():
    """A loopback port where nothing listens."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


# What one run of SendDriver saw: whether Send delivered, the live threads named SmtpMail and
# the other ones whose name starts so, its standard error, whether the retry loop ended (then-run)
# and why the message was not sent (FailureText).
Sent = collections.namedtuple("Sent", "sent retry_threads other_threads stderr run_ended why")


def SendCommand(classes, properties, fields, retry, workdir, *options):
    """The command that runs SendDriver with fields (sender, recipient, host, subject, body)."""
    fields_path = os.path.join(workdir, "fields")
    with open(fields_path, "w", encoding="utf-8", newline="") as file:
        file.write("\0".join(fields))
    defines = [f"-D{key}={value}" for key, value in properties.items()]
    if "deny-properties" in options:
        defines.append("-Djava.security.manager=allow")
    return ["java", *defines, "-cp", classes, "SendDriver", fields_path, str(retry), *options]


def Send(classes, properties, fields, retry, workdir, *options):
    """Runs SendDriver with fields and its options; returns what it saw as a Sent."""
    result = subprocess.run(SendCommand(classes, properties, fields, retry, workdir, *options),
                            capture_output=True, text=True, timeout=120)
    lines = dict(line.split(" ", 1) for line in result.stdout.splitlines() if " " in line)
    if result.returncode not in (0, 1) or "SENT" not in lines:
        raise RuntimeError(f"SendDriver failed ({result.returncode}): {result.stderr}")
    return Sent(lines["SENT"] == "true", int(lines["RETRY_THREADS"]), int(lines["OTHER_THREADS"]),
                result.stderr, lines.get("RUN_ENDED") == "true", lines.get("WHY"))


def BuildSender(tw_expand, directory):
    """The generated project compiled with the send driver; returns the classes folder."""
    return project.Build(project.ReadDict(), directory, tw_expand,
                         [os.path.join(project.DRIVERS, "SendDriver.java")])


def Unfolded(value):
    return re.sub(r"\r?\n(?=[ \t])", "", value)


def Decoded(value):
    """A header value unfolded and with its encoded words decoded."""
    parts = email.header.decode_header(Unfolded(value))
    return "".join(part.decode(charset or "ascii") if isinstance(part, bytes) else part
                   for part, charset in parts)


def Message(record):
    """The recorded message: its decoded headers by name and its decoded body."""
    message = email.message_from_bytes(record["data"].encode("latin-1"))
    headers = {name: Decoded(value) for name, value in message.items()}
    return headers, message.get_payload(decode=True).decode("utf-8")


def Tokens(token):
    yield token
    if isinstance(token, list):
        for inner in token:
            yield from Tokens(inner)


def FromParts(record):
    """The From header as a mail reader parses it: its addresses, the texts of its comments
    (quoting undone, encoded words decoded) and what the parser found wrong."""
    raw = email.message_from_bytes(record["data"].encode("latin-1"))["From"]
    address_list, rest = header_parser.get_address_list(Unfolded(raw).strip())
    comments = [Decoded(token.content) for token in Tokens(address_list)
                if isinstance(token, header_parser.Comment)]
    problems = list(address_list.all_defects) + ([f"left over: {rest!r}"] if rest else [])
    return [mailbox.addr_spec for mailbox in address_list.all_mailboxes], comments, problems


MESSAGE_ID = re.compile(r"<[A-Za-z0-9.]+@([A-Za-z0-9-]+(\.[A-Za-z0-9-]+)*)>")


def StrictProblems(record, message_id_domain=None):
    """What Python's strict mail parser finds wrong with the recorded message: a header it flags,
    no Date or one far from now, no Message-ID or one not at message_id_domain (when given)."""
    try:
        message = email.message_from_bytes(record["data"].encode("latin-1"), policy=email.policy.strict)
        headers = {name: message[name] for name in message.keys()}
    except Exception as error:
        return [f"the strict parser refuses the message: {error}"]
    problems = [f"{name}: {header.defects}" for name, header in headers.items() if header.defects]
    date, message_id = headers.get("Date"), headers.get("Message-ID")
    if date is None:
        problems.append("no Date")
    elif abs(datetime.datetime.now(datetime.timezone.utc) - date.datetime) > datetime.timedelta(minutes=10):
        problems.append(f"Date {date} is not now")
    match = MESSAGE_ID.fullmatch(str(message_id)) if message_id is not None else None
    if not match or message_id_domain and match.group(1) != message_id_domain:
        problems.append(f"Message-ID {message_id}")
    return problems
