#!/usr/bin/python3
"""SMTP server for tools/test-email.sh (Debian's python3-aiosmtpd).

Listens on 127.0.0.1 only, writes each accepted message to SPOOL/NNNN.eml (the
bytes as received after DATA) and SPOOL/NNNN.env (the envelope sender and
recipients, one a line), refuses the recipients refuse550@... and refuse553@...
with those reply codes, writes its port to PORT_FILE once it listens, and stops
on SIGTERM or after --lifetime seconds at the latest.
"""
import argparse
import asyncio
import os
import signal
import socket
import threading

from aiosmtpd.controller import Controller


class SpoolHandler:
    def __init__(self, spool):
        self.spool = spool
        self.count = 0
        self.lock = threading.Lock()

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        local = address.split("@", 1)[0].lower()
        if local == "refuse550":
            return "550 5.1.1 Mailbox unavailable"
        if local == "refuse553":
            return "553 5.1.3 Mailbox name not allowed"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            base = os.path.join(self.spool, "%04d" % self.count)
        with open(base + ".env.tmp", "w") as env:
            env.write(envelope.mail_from + "\n")
            for rcpt in envelope.rcpt_tos:
                env.write(rcpt + "\n")
        with open(base + ".eml.tmp", "wb") as eml:
            eml.write(envelope.original_content)
        os.rename(base + ".env.tmp", base + ".env")
        os.rename(base + ".eml.tmp", base + ".eml")
        return "250 Message accepted for delivery"


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--spool", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--lifetime", type=int, default=600)
    args = parser.parse_args()

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    port = free_port()
    controller = Controller(SpoolHandler(args.spool), hostname="127.0.0.1", port=port)
    controller.start()
    try:
        with open(args.port_file + ".tmp", "w") as f:
            f.write(str(port))
        os.rename(args.port_file + ".tmp", args.port_file)
        stop.wait(args.lifetime)
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
