"""The test that starts a server holds the write end of the server's standard input
and never writes to it. When that test ends in any way, a crash included, the pipe
closes and the server ends with it instead of running on."""

import os
import sys
import threading


def exit_with_parent():
    def watch():
        sys.stdin.buffer.read()
        os._exit(0)

    threading.Thread(target=watch, daemon=True).start()
