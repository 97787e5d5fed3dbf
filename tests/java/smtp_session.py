"""Runs the recording SMTP server and the send driver together, for the sender tests."""
import email
import email.header
import glob
import json
import os
import re
import socket
import subprocess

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


def Send(classes, properties, fields, retry, workdir, *options):
    """Runs SendDriver with fields (sender, recipient, host, subject, body) and its options;
    returns (sent, retry_threads, other_threads, stderr, run_ended)."""
    fields_path = os.path.join(workdir, "fields")
    with open(fields_path, "w", encoding="utf-8", newline="") as file:
        file.write("\0".join(fields))
    defines = [f"-D{key}={value}" for key, value in properties.items()]
    if "deny-properties" in options:
        defines.append("-Djava.security.manager=allow")
    result = subprocess.run(
        ["java", *defines, "-cp", classes, "SendDriver", fields_path, str(retry), *options],
        capture_output=True, text=True, timeout=120)
    lines = dict(line.split(" ", 1) for line in result.stdout.splitlines() if " " in line)
    if result.returncode not in (0, 1) or "SENT" not in lines:
        raise RuntimeError(f"SendDriver failed ({result.returncode}): {result.stderr}")
    return (lines["SENT"] == "true", int(lines["RETRY_THREADS"]), int(lines["OTHER_THREADS"]),
            result.stderr, lines.get("RUN_ENDED") == "true")


def BuildSender(tw_expand, directory):
    """The generated project compiled with the send driver; returns the classes folder."""
    return project.Build(project.ReadDict(), directory, tw_expand,
                         [os.path.join(project.DRIVERS, "SendDriver.java")])


def Decoded(value):
    """A header value unfolded and with its encoded words decoded."""
    parts = email.header.decode_header(re.sub(r"\r?\n(?=[ \t])", "", value))
    return "".join(part.decode(charset or "ascii") if isinstance(part, bytes) else part
                   for part, charset in parts)


def Message(record):
    """The recorded message: its decoded headers by name and its decoded body."""
    message = email.message_from_bytes(record["data"].encode("latin-1"))
    headers = {name: Decoded(value) for name, value in message.items()}
    return headers, message.get_payload(decode=True).decode("utf-8")
