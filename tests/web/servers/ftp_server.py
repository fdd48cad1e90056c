#!/usr/bin/python3
"""A local anonymous, read-only FTP server for the web tests over the files of a
folder. Listens on 127.0.0.1 at a port of the system's choosing and prints that port
as its first line."""

import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

import parent_watch


def main():
    logging.disable(logging.CRITICAL)
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(sys.argv[1], perm="elr")
    handler = FTPHandler
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    parent_watch.exit_with_parent()
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
