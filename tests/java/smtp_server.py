"""A recording SMTP server on a free loopback port, for the generated sender.

Usage: smtp_server.py STORE_DIR [--refuse STAGE [--code CODE]] [--close STAGE] [--multiline]
                      [--helo-reply LINE] [--greet LINE | --silent]

Prints "PORT N" on standard output once it listens and serves until SIGTERM or SIGINT. Each connection is written to STORE_DIR/connection-K.json when it ends:
the raw bytes the client sent (as Latin-1 text), the HELO name, the envelope sender and
recipients and the message data as the server took it. Stages:
  --refuse helo|mail|rcpt|data|end   answer that stage with a 5xx reply
  --close greeting|helo|mail|rcpt|data|end   drop the connection instead of answering
  --code CODE   the reply code of --refuse (default 5xx); a 4xx code defers
  --multiline   answer HELO and MAIL FROM with multi-line replies
  --helo-reply LINE   answer HELO with this line as it is
  --greet LINE  greet with this line, then answer nothing (no SMTP session)
  --silent      accept connections and never answer
  --first-closed N   drop the first N connections at once, then serve as the other options say
"""
import argparse
import asyncio
import json
import os
import signal

from aiosmtpd.smtp import SMTP

STAGES = ("greeting", "helo", "mail", "rcpt", "data", "end")


def WriteRecord(store, number, record):
    """Writes what connection `number` recorded, whole or not at all."""
    path = os.path.join(store, f"connection-{number}.json")
    with open(path + ".tmp", "w", encoding="utf-8") as file:
        json.dump(record, file, indent=1)
    os.replace(path + ".tmp", path)


class Recorder:
    """The aiosmtpd handler: records the envelope and refuses or closes where asked."""

    def __init__(self, options):
        self.options = options

    def _Stop(self, server, stage):
        if self.options.close == stage:
            server.transport.close()
            return True
        return False

    def Refusal(self, stage, default_code, text):
        if self.options.refuse != stage:
            return None
        return f"{self.options.code or default_code} {text}"

    async def handle_HELO(self, server, session, envelope, hostname):
        server.record["helo"] = hostname
        if self._Stop(server, "helo"):
            return "221 closing"
        if refusal := self.Refusal("helo", "550", "HELO refused"):
            return refusal
        if self.options.helo_reply:
            return self.options.helo_reply
        session.host_name = hostname
        return "250-recorder\r\n250 pleased to meet you" if self.options.multiline else "250 recorder"

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        server.record["mail_from"] = address
        if self._Stop(server, "mail"):
            return "221 closing"
        if refusal := self.Refusal("mail", "550", "sender refused"):
            return refusal
        envelope.mail_from = address
        return "250-sender\r\n250 OK" if self.options.multiline else "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        server.record.setdefault("rcpt_tos", []).append(address)
        if self._Stop(server, "rcpt"):
            return "221 closing"
        if refusal := self.Refusal("rcpt", "550", "5.1.1 recipient refused"):
            return refusal
        envelope.rcpt_tos.append(address)
        return "251 will forward"

    async def handle_DATA(self, server, session, envelope):
        server.record["data"] = envelope.content.decode("latin-1")
        if self._Stop(server, "end"):
            return "221 closing"
        if refusal := self.Refusal("end", "554", "message refused"):
            return refusal
        return "250 stored"


class RecordingSmtp(SMTP):
    """An SMTP session that keeps the raw input and can refuse or drop the DATA command."""

    def __init__(self, handler, store, number):
        super().__init__(handler, decode_data=False, hostname="recorder")
        self.store, self.number = store, number
        self.raw = bytearray()
        self.record = {}

    def connection_made(self, transport):
        super().connection_made(transport)
        options = self.event_handler.options
        if options.close == "greeting" or self.number <= options.first_closed:
            transport.close()

    def data_received(self, data):
        self.raw += data
        super().data_received(data)

    async def smtp_DATA(self, arg):
        options = self.event_handler.options
        if options.close == "data":
            self.transport.close()
            return
        if options.refuse == "data":
            await self.push(self.event_handler.Refusal("data", "554", "no data today"))
            return
        await super().smtp_DATA(arg)

    def connection_lost(self, error):
        self.record["raw"] = self.raw.decode("latin-1")
        WriteRecord(self.store, self.number, self.record)
        super().connection_lost(error)


class Mute(asyncio.Protocol):
    """A connection that is greeted with a given line, or not at all, and never answered."""

    def __init__(self, options, store, number):
        self.options, self.store, self.number = options, store, number
        self.raw = bytearray()

    def connection_made(self, transport):
        if self.options.greet:
            transport.write(self.options.greet.encode("latin-1") + b"\r\n")

    def data_received(self, data):
        self.raw += data

    def connection_lost(self, error):
        WriteRecord(self.store, self.number, {"raw": self.raw.decode("latin-1")})


async def Serve(options):
    loop = asyncio.get_running_loop()
    handler = Recorder(options)
    count = 0

    def NewSession():
        nonlocal count
        count += 1
        if options.greet or options.silent:
            return Mute(options, options.store, count)
        return RecordingSmtp(handler, options.store, count)

    server = await loop.create_server(NewSession, "127.0.0.1", 0)
    print(f"PORT {server.sockets[0].getsockname()[1]}", flush=True)
    stopped = loop.create_future()
    for signal_number in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(signal_number,
                                lambda: stopped.done() or stopped.set_result(None))
    await stopped
    server.close()
    await server.wait_closed()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("store")
    parser.add_argument("--refuse", choices=STAGES[1:])
    parser.add_argument("--close", choices=STAGES)
    parser.add_argument("--code")
    parser.add_argument("--multiline", action="store_true")
    parser.add_argument("--helo-reply")
    parser.add_argument("--greet")
    parser.add_argument("--silent", action="store_true")
    parser.add_argument("--first-closed", type=int, default=0)
    options = parser.parse_args()
    os.makedirs(options.store, exist_ok=True)
    asyncio.run(Serve(options))


if __name__ == "__main__":
    main()
