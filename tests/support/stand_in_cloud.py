#!/usr/bin/env python3
"""Stand-in cloud for the kit's tests: HTTP and HTTPS on 127.0.0.1, scripted per test.

Started by the C++ fixture (stand_in_cloud.h) with --dir DIR; writes its certificates there,
prints one JSON line with its ports and ends when its standard input closes. The fixture steers
it through the /__standin/ paths of the control listener; those requests are not recorded.
"""
import argparse
import base64
import gzip
import hashlib
import http
import itertools
import json
import os
import socket
import socketserver
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

CONTROL = "/__standin/"


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.routes = {}  # (method, path) -> {"replies": [...], "served": n}
        self.requests = []
        self.objects = {}  # key -> bytes
        self.buckets = {}  # prefix -> {"etag": mode}
        self.active = 0
        self.max_active = 0
        self.connections = 0

    def opened(self):
        with self.lock:
            self.active += 1
            self.connections += 1
            self.max_active = max(self.max_active, self.active)

    def closed(self):
        with self.lock:
            self.active -= 1

    def next_reply(self, method, path):
        with self.lock:
            for key in ((method, path), ("*", path)):
                route = self.routes.get(key)
                if route is None:
                    for (m, p), r in self.routes.items():
                        if m in (method, "*") and p.endswith("*") and path.startswith(p[:-1]):
                            route = r
                            break
                if route is not None:
                    replies = route["replies"]
                    reply = replies[min(route["served"], len(replies) - 1)]
                    route["served"] += 1
                    return reply
        return None

    def bucket_of(self, path):
        with self.lock:
            for prefix, bucket in self.buckets.items():
                if path.startswith(prefix):
                    return bucket
        return None


STATE = State()


def body_of(reply):
    if "body_b64" in reply:
        return base64.b64decode(reply["body_b64"])
    if "repeat" in reply:
        return reply["repeat"]["byte"].encode("latin-1") * int(reply["repeat"]["count"])
    return reply.get("body", "").encode("utf-8")


class Handler(socketserver.StreamRequestHandler):
    def setup(self):
        self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.request.settimeout(30)
        if self.server.counted:
            STATE.opened()
        if isinstance(self.request, ssl.SSLSocket):
            self.request.do_handshake()
        super().setup()

    def finish(self):
        try:
            super().finish()
        except OSError:
            pass
        if self.server.counted:
            STATE.closed()

    def handle(self):
        try:
            while self.handle_one():
                pass
        except (OSError, ValueError, ssl.SSLError):
            pass

    def read_body(self, fields):
        if fields.get("expect", "").lower() == "100-continue":
            self.wfile.write(b"HTTP/1.1 100 Continue\r\n\r\n")
        if "chunked" in fields.get("transfer-encoding", "").lower():
            body = b""
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip(), 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    return body
                body += self.rfile.read(size)
                self.rfile.readline()
        return self.rfile.read(int(fields.get("content-length", "0") or 0))

    def handle_one(self):
        line = self.rfile.readline(65537)
        if not line:
            return False
        method, target, _ = line.decode("latin-1").rstrip("\r\n").split(" ", 2)
        raw, headers = [], []
        while True:
            h = self.rfile.readline(65537)
            if h in (b"\r\n", b"\n", b""):
                break
            text = h.decode("latin-1").rstrip("\r\n")
            raw.append(text)
            name, _, value = text.partition(":")
            headers.append([name, value.strip(" \t")])
        fields = {n.lower(): v for n, v in headers}
        body = self.read_body(fields)
        path = urllib.parse.urlsplit(target).path
        if path.startswith(CONTROL):
            return self.control(method, path[len(CONTROL):], target, body)
        with STATE.lock:
            STATE.requests.append({
                "method": method, "target": target, "headers": headers, "raw_headers": raw,
                "body_b64": base64.b64encode(body).decode(), "listener": self.server.name,
            })
        reply = STATE.next_reply(method, path)
        if reply is None:
            bucket = STATE.bucket_of(path)
            reply = self.object_store(method, path, body, bucket) if bucket is not None else {
                "status": 404, "content_type": "text/plain", "body": "no route"}
        return self.send_reply(method, reply)

    def object_store(self, method, key, body, bucket):
        def etag(data):
            mode = bucket.get("etag", "md5")
            if mode == "none":
                return []
            value = hashlib.md5(data).hexdigest() if mode == "md5" else mode
            return [["ETag", '"%s"' % value]]
        with STATE.lock:
            if method == "PUT":
                STATE.objects[key] = body
                return {"status": 200, "headers": etag(body)}
            data = STATE.objects.get(key)
        if data is None or method not in ("GET", "HEAD"):
            return {"status": 404 if data is None else 405}
        return {"status": 200, "headers": etag(data), "body_b64": base64.b64encode(data).decode(),
                "content_type": "application/octet-stream"}

    def control(self, method, what, target, body):
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(target).query)
        answer = {}
        if what == "route":
            spec = json.loads(body)
            with STATE.lock:
                STATE.routes[(spec.get("method", "*"), spec["path"])] = {
                    "replies": spec["replies"], "served": 0}
        elif what == "bucket":
            spec = json.loads(body)
            with STATE.lock:
                STATE.buckets[spec["prefix"]] = spec
        elif what == "reset":
            with STATE.lock:
                STATE.routes.clear()
                STATE.requests.clear()
                STATE.objects.clear()
                STATE.buckets.clear()
                STATE.max_active = STATE.active
                STATE.connections = 0
        elif what == "requests":
            with STATE.lock:
                answer = {"requests": list(STATE.requests)}
        elif what == "stats":
            with STATE.lock:
                answer = {"active": STATE.active, "max_active": STATE.max_active,
                          "connections": STATE.connections}
        elif what == "object":
            key = query["key"][0]
            with STATE.lock:
                if method == "PUT":
                    STATE.objects[key] = body
                else:
                    data = STATE.objects.get(key)
                    answer = {"found": data is not None,
                              "body_b64": base64.b64encode(data or b"").decode()}
        else:
            return self.send_reply(method, {"status": 404})
        return self.send_reply(method, {"status": 200, "content_type": "application/json",
                                        "body": json.dumps(answer)})

    def send_reply(self, method, reply):
        if reply.get("no_tls_close"):
            self.request.no_tls_close = True
        if reply.get("delay_ms"):
            time.sleep(reply["delay_ms"] / 1000.0)
        if reply.get("garbage"):
            self.wfile.write(b"\x00\xff\x16 this is no HTTP reply \xfe\r\n\r\n")
            return False
        if "raw_b64" in reply:
            self.stream(reply, [base64.b64decode(reply["raw_b64"])])
            return False
        status = int(reply.get("status", 200))
        try:
            reason = http.HTTPStatus(status).phrase
        except ValueError:
            reason = "Status"
        endless = reply.get("endless")
        body = b"" if endless else body_of(reply)
        head = ["HTTP/1.1 %d %s" % (status, reason)]
        if reply.get("content_type"):
            head.append("Content-Type: " + reply["content_type"])
        if reply.get("gzip"):
            body = gzip.compress(body, mtime=0)  # the same bytes every time
            head.append("Content-Encoding: gzip")
        for name, value in reply.get("headers", []):
            head.append("%s: %s" % (name, value))
        # Without a length the body ends with the connection.
        delimited = endless or reply.get("no_length")
        if not delimited:
            head.append("Content-Length: %d" % len(body))
        if reply.get("close") or delimited:
            head.append("Connection: close")
        data = ("\r\n".join(head) + "\r\n\r\n").encode("latin-1")
        if method == "HEAD":
            chunks = [data]
        elif endless:
            filler = reply.get("repeat_byte", "x").encode("latin-1") * 65536
            chunks = itertools.chain([data], itertools.repeat(filler))
        else:
            cut = reply.get("cut_after")
            # One write, so that a small reply leaves in one segment.
            chunks = [data + (body if cut is None else body[:int(cut)])]
        self.stream(reply, chunks)
        if delimited:
            return False
        return not reply.get("close") and reply.get("cut_after") is None

    def stream(self, reply, chunks):
        trickle = reply.get("trickle")
        if not trickle:
            for chunk in chunks:
                self.wfile.write(chunk)
            return
        size, pause = int(trickle["bytes"]), trickle["ms"] / 1000.0
        pending = b""
        for chunk in chunks:
            pending += chunk
            while len(pending) >= size:
                self.wfile.write(pending[:size])
                pending = pending[size:]
                time.sleep(pause)
        if pending:
            self.wfile.write(pending)


class Server(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 128

    def __init__(self, name, context, counted=True):
        self.name = name
        self.context = context
        self.counted = counted
        super().__init__(("127.0.0.1", 0), Handler)

    def get_request(self):
        sock, address = self.socket.accept()
        if self.context is not None:
            sock = self.context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, address

    def shutdown_request(self, request):
        # A TLS connection the server ends closes with close_notify, unless the reply asks for
        # the bare TCP close a cut connection gives. The peer's close_notify is not waited for.
        if isinstance(request, ssl.SSLSocket) and not getattr(request, "no_tls_close", False):
            try:
                request.settimeout(0)
                request.unwrap()
            except (OSError, ValueError):
                pass
        super().shutdown_request(request)

    def handle_error(self, request, client_address):
        pass  # a client that gives up (an untrusted certificate) is part of the tests


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(d):
    """The test CA, two certificates it issues and one self-signed; EC keys, one call each."""
    def certificate(name, subject, extensions, issuer=None):
        key = os.path.join(d, name + ".key")
        crt = os.path.join(d, name + ".crt")
        args = ["req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                "-nodes", "-keyout", key, "-out", crt, "-days", "2", "-subj", subject]
        if issuer is not None:
            args += ["-CA", issuer[0], "-CAkey", issuer[1]]
        for extension in extensions:
            args += ["-addext", extension]
        openssl(*args)
        return crt, key

    ca = certificate("ca", "/CN=Kit Test CA", [
        "basicConstraints=critical,CA:TRUE", "keyUsage=critical,keyCertSign,cRLSign"])
    leaf = ["basicConstraints=CA:FALSE", "extendedKeyUsage=serverAuth"]
    return {
        "ca": ca[0],
        "https": certificate("server", "/CN=stand-in",
                             ["subjectAltName=DNS:localhost,IP:127.0.0.1"] + leaf, ca),
        "https_wrong_name": certificate("wrong", "/CN=wrong.invalid",
                                        ["subjectAltName=DNS:wrong.invalid"] + leaf, ca),
        "https_untrusted": certificate("untrusted", "/CN=localhost",
                                       ["subjectAltName=DNS:localhost,IP:127.0.0.1"] + leaf),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    args = parser.parse_args()
    certificates = make_certificates(args.dir)
    # The fixture steers through its own listener, which the connection counts leave out.
    servers = {"control": Server("control", None, counted=False), "http": Server("http", None)}
    for name in ("https", "https_wrong_name", "https_untrusted"):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(*certificates[name])
        servers[name] = Server(name, context)
    for server in servers.values():
        threading.Thread(target=server.serve_forever, daemon=True).start()
    ports = {name: server.server_address[1] for name, server in servers.items()}
    ports["ca"] = certificates["ca"]
    print(json.dumps(ports), flush=True)
    # The fixture holds our standard input open; when it ends, so do we.
    sys.stdin.buffer.read()
    os._exit(0)


if __name__ == "__main__":
    main()
