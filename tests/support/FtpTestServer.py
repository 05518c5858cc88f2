#!/usr/bin/python3
"""A real FTP server for the tests: pyftpdlib on 127.0.0.1, one user with full rights.

Usage: FtpTestServer.py --home DIR --user NAME   (password in $DT_FTP_PASSWORD)
Prints "PORT <n>" once it accepts connections.

ASCII uploads are stored byte for byte as they crossed the wire (pyftpdlib would turn CRLF
into LF on this platform), so the tests can see the line ends the client sent.
"""
import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


class WireBytesDTPHandler(DTPHandler):
    def enable_receiving(self, type, cmd):
        super().enable_receiving(type, cmd)
        self._data_wrapper = None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--home", required=True)
    parser.add_argument("--user", required=True)
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, os.environ["DT_FTP_PASSWORD"], args.home, perm="elradfmwMT")

    handler = FTPHandler
    handler.authorizer = authorizer
    handler.dtp_handler = WireBytesDTPHandler
    handler.encoding = "utf-8"
    # A refused login answers at once; the tests try wrong passwords on purpose.
    handler.auth_failed_timeout = 0

    logging.basicConfig(stream=sys.stderr, level=logging.INFO)
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
