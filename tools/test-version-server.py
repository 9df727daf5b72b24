#!/usr/bin/python3
"""FTP server for tools/test-version.sh (Debian's python3-pyftpdlib).

Listens on 127.0.0.1 only, with one account (read-only) whose home is ROOT,
writes its port to PORT_FILE once it listens, and stops on SIGTERM or after
--lifetime seconds at the latest. The password comes in the environment
(KALTOR_FTP_PASSWORD), never on the command line.

Plain, it refuses AUTH TLS as an old server (or someone between client and
server stripping TLS) would. With --tls CERT KEY it is an FTPS server that
takes no command but AUTH and QUIT before TLS, and protected data connections
only (python3-openssl). --anonymous also lets anonymous FTP read ROOT.
--commands FILE notes the verb of every command the server receives, one a
line, so a test can tell whether a USER or PASS reached it.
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
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--anonymous", action="store_true")
    parser.add_argument("--commands")
    args = parser.parse_args()

    logging.basicConfig(filename=args.log, level=logging.INFO)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, os.environ["KALTOR_FTP_PASSWORD"], args.root, perm="elr")
    if args.anonymous:
        authorizer.add_anonymous(args.root, perm="elr")

    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler

        base = TLS_FTPHandler
    else:
        base = FTPHandler

    commands = args.commands

    class Handler(base):
        def pre_process_command(self, line, cmd, arg):
            if commands:
                # The verb only: a password never goes into the file.
                with open(commands, "a") as f:
                    f.write(cmd.upper() + "\n")
            return super().pre_process_command(line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.timeout = 30
    if args.tls:
        Handler.certfile = args.tls[0]
        Handler.keyfile = args.tls[1]
        Handler.tls_control_required = True
        Handler.tls_data_required = True
        from pyftpdlib.handlers import TLS_DTPHandler

        class DataHandler(TLS_DTPHandler):
            # pyftpdlib 1.5.7 drops a data connection whose TLS handshake begins before
            # the transfer command, as libcurl's does (fixed in later pyftpdlib).
            def readable(self):
                return self._ssl_accepting or super().readable()

        Handler.dtp_handler = DataHandler
    server = FTPServer(("127.0.0.1", 0), Handler)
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
