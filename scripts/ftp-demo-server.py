#!/usr/bin/python3
"""The e-invoice service centre of the demo: a pyftpdlib FTP server on 127.0.0.1.

Usage: ftp-demo-server.py --config DIR/dt.ini --root FTPROOT [--pidfile FILE]

Reads the account (eFTPACC, eFTPPWD), the port (eFTPPort), the base directory (eFTPPath,
backslash-separated) and the message version (eMIG) from the demo configuration, makes
FTPROOT/<base>/<type>/SRC for the five message types of that version (the program creates
nothing on the server), and serves FTPROOT to that one account until it is stopped.
Prints "READY <port>" once it accepts connections.
"""
import argparse
import configparser
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

TYPES = {
    "3.1": ["C0401", "C0501", "C0701", "D0401", "D0501"],
    "4.1": ["F0401", "F0501", "F0701", "G0401", "G0501"],
}


def read_config(path):
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    with open(path, encoding="utf-8-sig") as f:
        parser.read_file(f)
    # configparser compares key names without regard to case, as the program does.
    section = next(s for s in parser.sections() if s.upper() == "DT")
    return parser[section]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--config", required=True)
    ap.add_argument("--root", required=True)
    ap.add_argument("--pidfile")
    args = ap.parse_args()

    dt = read_config(args.config)
    user = dt.get("eFTPACC", "").strip()
    password = dt.get("eFTPPWD", "").strip()
    port = int(dt.get("eFTPPort", "21").strip() or "21")
    version = dt.get("eMIG", "3.1").strip() or "3.1"
    base = [p.strip() for p in dt.get("eFTPPath", "").split("\\") if p.strip()]

    for message_type in TYPES[version]:
        os.makedirs(os.path.join(args.root, *base, message_type, "SRC"), exist_ok=True)

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, args.root, perm="elradfmw")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.encoding = "utf-8"
    handler.banner = "demo e-invoice service centre"

    logging.basicConfig(stream=sys.stderr, level=logging.WARNING)
    server = FTPServer(("127.0.0.1", port), handler)
    if args.pidfile:
        with open(args.pidfile, "w") as f:
            f.write("%d\n" % os.getpid())
    print("READY %d" % server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
