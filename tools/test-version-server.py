#!/usr/bin/python3
"""FTP server for tools/test-version.sh (Debian's python3-pyftpdlib).

Listens on 127.0.0.1 only, with one account (read-only) whose home is ROOT,
writes its port to PORT_FILE once it listens, and stops on SIGTERM or after
--lifetime seconds at the latest. The password comes in the environment
(KALTOR_FTP_PASSWORD), never on the command line.
"""
import argparse
import logging
import os
import signal

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--lifetime", type=int, default=600)
    args = parser.parse_args()

    logging.basicConfig(filename=args.log, level=logging.INFO)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, os.environ["KALTOR_FTP_PASSWORD"], args.root, perm="elr")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.timeout = 30
    server = FTPServer(("127.0.0.1", 0), handler)
    port = server.address[1]

    def stop(*_):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGALRM, stop)
    signal.alarm(args.lifetime)
    with open(args.port_file + ".tmp", "w") as f:
        f.write(str(port))
    os.rename(args.port_file + ".tmp", args.port_file)
    server.serve_forever(timeout=0.5, blocking=True, handle_exit=True)


if __name__ == "__main__":
    main()
