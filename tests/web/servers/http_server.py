#!/usr/bin/python3
"""A local HTTP server for the web tests: serves the files of a folder, plus a few
scripted replies. Listens on 127.0.0.1 at a port of the system's choosing and prints
that port as its first line."""

import http.server
import os
import select
import sys
import time
import urllib.parse

import parent_watch


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."

    def log_message(self, *args):
        pass

    def reply(self, status, body, length=True, headers=()):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        for name, value in headers:
            self.send_header(name, value)
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/echo-agent.htm":
            agent = self.headers.get("User-Agent", "")
            return self.reply(200, ("<html>" + agent + "</html>").encode())
        if path == "/nolength.htm":
            return self.reply(200, b"<a href=x.syx>x</a>" * 100, length=False)
        if path == "/empty.htm":
            return self.reply(200, b"")
        if path.endswith("/error500.htm") or path.endswith("/error500.syx"):
            return self.reply(500, b"<html><a href=oops.syx>Oops</a></html>")
        if path == "/forbidden.zip":
            return self.reply(403, b"<html>Forbidden</html>")
        if path == "/moved.htm":
            return self.reply(302, b"", headers=[("Location", "/dir/page.htm")])
        if path == "/tofile.htm":
            return self.reply(302, b"", headers=[("Location", "file:///etc/passwd")])
        if path == "/toftp.syx":
            return self.reply(302, b"", headers=[("Location", "ftp://127.0.0.1:1/x.syx")])
        if path == "/loop.htm":
            return self.reply(302, b"", headers=[("Location", "/loop.htm")])
        if path == "/big-announced.syx":
            return self.reply(200, b"\0" * 300000)
        if path == "/big-unannounced.syx":
            return self.reply(200, b"\0" * 300000, length=False)
        if path in ("/excess.htm", "/excess-later.htm"):
            # A reply longer than the length it announces: what follows would be read
            # as the start of the next reply on the connection.
            body = b"<a href=x.syx>x</a>"
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if path == "/excess.htm":
                self.wfile.write(body + b"GARBAGE AFTER THE BODY\r\n")
            else:
                self.wfile.write(body)
                self.wfile.flush()
                time.sleep(0.3)
                self.wfile.write(b"GARBAGE LATER\r\n")
                self.wfile.flush()
                # Tells the test that the rest has been sent (?mark=<file>).
                query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
                for mark in query.get("mark", []):
                    open(mark, "w").close()
            return
        if path == "/many.htm":
            # A file link whose text is a 40 KB inline picture, one named with a
            # direction override, then 10,000 page links and 10,000 file links.
            picture = '<img src="data:image/png;base64,' + "Q" * 40960 + '">'
            page = ['<html><head><title>Many</title></head><body>',
                    '<a href="big.syx">' + picture + '</a>',
                    '<a href="rlo.syx">\u202Eexe.syx</a>']
            for i in range(10000):
                page.append('<a href="p%d.htm">Page %d</a><a href="f%d.syx">File %d</a>'
                            % (i, i, i, i))
            return self.reply(200, "".join(page).encode())
        if path == "/trickle.htm":
            # One byte a second of the 20 it announces.
            self.send_response(200)
            self.send_header("Content-Length", "20")
            self.end_headers()
            try:
                for _ in range(20):
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(1)
            except OSError:
                pass
            return
        if path == "/held.syx":
            # The first 100 of the 100 000 bytes it announces; the rest only where the
            # client has not let go of the connection 20 s later, when the mark
            # (?mark=<file>) is made as the rest starts to go.
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            try:
                self.wfile.write(b"\xf0" * 100)
                self.wfile.flush()
                let_go, _, _ = select.select([self.connection], [], [], 20)
                if let_go:
                    return
                for mark in query.get("mark", []):
                    open(mark, "w").close()
                self.wfile.write(b"\xf0" * 99900)
                self.wfile.flush()
            except OSError:
                pass
            return
        if path == "/slow.syx":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            try:
                for _ in range(1000):
                    self.wfile.write(b"\xf0" * 100)
                    self.wfile.flush()
                    time.sleep(0.05)
            except OSError:
                pass
            return
        full = os.path.join(self.root, urllib.parse.unquote(path).lstrip("/"))
        if os.path.isfile(full):
            with open(full, "rb") as f:
                return self.reply(200, f.read())
        return self.reply(404, b"<html>Not here</html>")


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A client that drops a connection it will not use again is no fault.
        if isinstance(sys.exc_info()[1], ConnectionError):
            return
        super().handle_error(request, client_address)


def main():
    Handler.root = sys.argv[1]
    server = Server(("127.0.0.1", 0), Handler)
    parent_watch.exit_with_parent()
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
