#!/usr/bin/python3
"""Loopback update server for the tests: HTTPS on one port and plain HTTP on another,
both bound to the given loopback address with ports chosen by the system.

Routes come from a JSON file that is read again for every request, so a test can change
what is served while the server runs:
    { "/path": { "file": "/abs/file" | "body": "text" | "generate": <bytes>, "status": 200,
                 "delimit": "length" | "chunked" | "close", "cut": false, "truncate": false,
                 "delayMs": 0, "stallMs": 0, "redirect": "http://..." } }
"delimit" says how the end of the body is marked: its declared length, chunked encoding, or
the end of the connection (closed with TLS close-notify). "cut" sends half the body and drops
the connection without close-notify (and without the last chunk); "truncate" is the same for a
declared length. "generate" makes a body of that many bytes on the fly.

Each request's path is appended to the request log; for bodies sent in pieces, "<path>
<bytes sent>" is appended to the sent log once the sending ends. Prints "READY <https> <http>"
when up, and exits when the process that started it has gone."""

import http.server
import json
import os
import socket
import ssl
import sys
import threading
import time

address, cert, key, routes_file, log_file, sent_file = sys.argv[1:7]
log_lock = threading.Lock()
PATTERN = bytes(range(256)) * 256


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.path.split("?", 1)[0]

        with log_lock, open(log_file, "a") as log:
            log.write(path + "\n")

        try:
            with open(routes_file) as f:
                routes = json.load(f)
        except (OSError, ValueError):
            routes = {}

        route = routes.get(path)

        if route is None:
            self.reply(404, b"<html><body>Not found</body></html>")
            return

        time.sleep(route.get("delayMs", 0) / 1000.0)

        if "redirect" in route:
            self.send_response(route.get("status", 302))
            self.send_header("Location", route["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return

        if "file" in route:
            with open(route["file"], "rb") as f:
                body = f.read()
        else:
            body = route.get("body", "").encode("utf-8")

        status = route.get("status", 200)

        if any(k in route for k in ("truncate", "cut", "delimit", "generate")):
            self.send_in_pieces(path, route, status, body)
            return

        stall = route.get("stallMs", 0)

        if stall > 0:
            # Headers and a first piece, then silence.
            self.send_response(status)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 4])
            self.wfile.flush()
            time.sleep(stall / 1000.0)
            self.close_connection = True
            return

        self.reply(status, body)

    def send_in_pieces(self, path, route, status, body):
        total = route.get("generate", len(body))
        cut = route.get("cut", False) or route.get("truncate", False)
        delimit = route.get("delimit", "length")
        end = total // 2 if cut else total

        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")

        if delimit == "chunked":
            self.send_header("Transfer-Encoding", "chunked")
        elif delimit == "close":
            self.send_header("Connection", "close")
        else:
            self.send_header("Content-Length", str(total))

        self.end_headers()
        sent = 0

        # A stall sends a quarter of the body in its framing, then falls silent.
        stall = route.get("stallMs", 0)

        if stall > 0:
            end = end // 4

        try:
            while sent < end:
                if "generate" in route:
                    piece = PATTERN[: min(len(PATTERN), end - sent)]
                else:
                    piece = body[sent:end]

                if delimit == "chunked":
                    self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
                else:
                    self.wfile.write(piece)

                sent += len(piece)

            self.wfile.flush()

            if stall > 0:
                time.sleep(stall / 1000.0)
                self.close_connection = True
            elif cut:
                # Gone without TLS close-notify: the client cannot tell this from an end.
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
            elif delimit == "chunked":
                self.wfile.write(b"0\r\n\r\n")
            elif delimit == "close":
                self.close_connection = True

                if isinstance(self.connection, ssl.SSLSocket):
                    self.connection.settimeout(5)
                    self.connection.unwrap()
        except (OSError, ValueError):
            self.close_connection = True

        with log_lock, open(sent_file, "a") as log:
            log.write("%s %d\n" % (path, sent))

    def reply(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = False


secure = Server((address, 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
# The handshake happens in the request's own thread, so a silent client blocks nobody.
secure.socket = context.wrap_socket(secure.socket, server_side=True, do_handshake_on_connect=False)

plain = Server((address, 0), Handler)

for server in (secure, plain):
    threading.Thread(target=server.serve_forever, daemon=True).start()

print("READY %d %d" % (secure.server_address[1], plain.server_address[1]), flush=True)

# Ends when the test kills us, or when the test process has gone.
parent = os.getppid()

while os.getppid() == parent:
    time.sleep(0.5)
