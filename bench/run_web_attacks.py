#!/usr/bin/env python3
"""The web interface under the attacks of slow, idle and rotating clients, at
the server's defaults, on loopback: a `hbkserver -console` of its own, and
attackers on several loopback addresses (127.0.0.2 and up). For each attack
it prints what a fresh client of another address met meanwhile: how many of
its requests were answered, and their median and longest wait.

- header trickle: every connection sends one header byte every 5 s;
- body trickle: whole headers of a form post, then one body byte every 5 s;
- idle keep-alive: one request, its reply read, then the connection idles;
each from 4 addresses x 64 connections and from 30 addresses x 9 (the web
server holds 256). A connection the server closes is opened again at once.

Then the login: five wrong passwords from one address, and the right one
from that address and from another; a forged Host and Origin; a chunked post
of 100 MB to /login.

    python3 bench/run_web_attacks.py [build/release/bin] [--seconds 25]
"""
import argparse
import http.client
import os
import re
import select
import signal
import socket
import statistics
import subprocess
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_web import free_port, server_places, wait_port, web_login_file  # noqa: E402

TRICKLE_SECONDS = 5.0


class Attacker(threading.Thread):
    """The connections of one address, kept open and fed as the attack says."""

    def __init__(self, address, port, count, kind, stop):
        super().__init__(daemon=True)
        self.address, self.port, self.count, self.kind, self.stop = address, port, count, kind, stop
        self.opened = 0
        self.host = "127.0.0.1:%d" % port

    def open_one(self):
        sock = socket.socket()
        sock.bind((self.address, 0))
        sock.settimeout(5)
        try:
            sock.connect(("127.0.0.1", self.port))
            if self.kind == "body":
                sock.sendall(("POST /login HTTP/1.1\r\nHost: %s\r\nContent-Type: application/x-www-form-urlencoded"
                              "\r\nContent-Length: 100000\r\n\r\n" % self.host).encode())
            elif self.kind == "idle":
                sock.sendall(("GET /login HTTP/1.1\r\nHost: %s\r\n\r\n" % self.host).encode())
                reply = b""
                while b"</html>" not in reply.lower():
                    part = sock.recv(65536)
                    if not part:
                        break
                    reply += part
            else:
                sock.sendall(b"G")
        except OSError:
            sock.close()
            return None
        sock.setblocking(False)
        self.opened += 1
        return sock

    def run(self):
        socks = [s for s in (self.open_one() for _ in range(self.count)) if s]
        next_byte = time.time() + TRICKLE_SECONDS
        while not self.stop.is_set():
            ready, _, _ = select.select(socks, [], [], 0.2) if socks else ([], [], [])
            for sock in ready:
                try:
                    gone = not sock.recv(65536)
                except BlockingIOError:
                    gone = False
                except OSError:
                    gone = True
                if gone:
                    socks.remove(sock)
                    sock.close()
            while len(socks) < self.count and not self.stop.is_set():
                sock = self.open_one()
                if not sock:
                    break
                socks.append(sock)
            if self.kind != "idle" and time.time() >= next_byte:
                for sock in list(socks):
                    try:
                        sock.send(b"x" if self.kind == "body" else b"E")
                    except OSError:
                        socks.remove(sock)
                        sock.close()
                next_byte = time.time() + TRICKLE_SECONDS
        for sock in socks:
            sock.close()


def fresh_client(port, seconds):
    """A client of its own address asking for the login page twice a second."""
    waits, missed = [], 0
    end = time.time() + seconds
    while time.time() < end:
        begun = time.perf_counter()
        try:
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=20,
                                                    source_address=("127.0.0.250", 0))
            connection.request("GET", "/login")
            response = connection.getresponse()
            response.read()
            connection.close()
            if response.status == 200:
                waits.append(time.perf_counter() - begun)
            else:
                missed += 1
        except (OSError, http.client.HTTPException):
            missed += 1
        time.sleep(max(0.0, 0.5 - (time.perf_counter() - begun)))
    return waits, missed


def attack(port, kind, addresses, per_address, seconds):
    stop = threading.Event()
    attackers = [Attacker("127.0.0.%d" % (2 + i), port, per_address, kind, stop) for i in range(addresses)]
    for attacker in attackers:
        attacker.start()
    time.sleep(2)  # every connection opened
    waits, missed = fresh_client(port, seconds)
    stop.set()
    for attacker in attackers:
        attacker.join()
    opened = sum(a.opened for a in attackers)
    answered = len(waits)
    median = statistics.median(waits) * 1000 if waits else float("nan")
    longest = max(waits) * 1000 if waits else float("nan")
    print("%-16s %3d x %-3d %9d %9d/%-4d %10.1f %11.1f" %
          (kind, addresses, per_address, opened, answered, answered + missed, median, longest))


def login(port, source, name, password, headers=None):
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=20, source_address=(source, 0))
    connection.request("GET", "/login")
    response = connection.getresponse()
    page = response.read().decode()
    token = re.search(r"name='token' value='([^']+)'", page).group(1)
    cookie = response.getheader("Set-Cookie")
    body = urllib.parse.urlencode({"token": token, "username": name, "password": password})
    sent = {"Content-Type": "application/x-www-form-urlencoded"}
    if cookie:
        sent["Cookie"] = cookie.split(";")[0]
    sent.update(headers or {})
    begun = time.perf_counter()
    connection.request("POST", "/login", body, sent)
    response = connection.getresponse()
    text = response.read().decode(errors="replace")
    took = (time.perf_counter() - begun) * 1000
    said = re.search(r"The login is delayed[^<]*", text)
    return response.status, took, response.getheader("Retry-After"), said.group(0) if said else ""


def raw_status(port, request, stream_bytes=0):
    sock = socket.create_connection(("127.0.0.1", port), 30)
    begun = time.perf_counter()
    sock.sendall(request)
    sock.setblocking(False)
    sent, reply = 0, b""
    chunk = b"%x\r\n%s\r\n" % (65536, b"a" * 65536)
    while b"\r\n" not in reply and time.perf_counter() - begun < 30:
        ready_read, ready_write, _ = select.select([sock], [sock] if sent < stream_bytes else [], [], 0.5)
        if ready_read:
            part = sock.recv(4096)
            if not part:
                break
            reply += part
        elif ready_write:
            try:
                sent += sock.send(chunk)
            except OSError:
                break
    sock.close()
    took = (time.perf_counter() - begun) * 1000
    return (reply.split(b"\r\n")[0].decode(errors="replace") or "(closed, no answer)"), took, sent


def main():
    parser = argparse.ArgumentParser()
    build = os.environ.get("HBK_BUILD", "build/release")
    parser.add_argument("bin", nargs="?", default=os.path.join(build, "bin"))
    parser.add_argument("--seconds", type=float, default=25.0)
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin)
    if not os.access(os.path.join(bin_dir, "hbkserver"), os.X_OK):
        sys.exit(f"no hbkserver in {bin_dir}: make the release tree with bash scripts/run.sh (or set HBK_BUILD)")
    places, env = server_places("hbk-web-attacks-")
    web_login_file(places + "/config/Harbrook/web_login", "webadmin", "right password")
    web_port, control_port = free_port(), free_port()
    server = subprocess.Popen([bin_dir + "/hbkserver", "-console", "-control_port", str(control_port),
                               "-web_server_port", str(web_port)], env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_port(web_port)
        print("fresh client: GET /login from 127.0.0.250 twice a second for %.0f s during each attack" % args.seconds)
        print("%-16s %-9s %9s %14s %10s %11s" % ("attack", "addresses", "opened", "answered", "median ms",
                                                  "longest ms"))
        for kind in ("header", "body", "idle"):
            for addresses, per_address in ((4, 64), (30, 9)):
                attack(web_port, kind, addresses, per_address, args.seconds)

        print("\nthe web login 'webadmin' after five wrong passwords from 127.0.0.2")
        for _ in range(5):
            login(web_port, "127.0.0.2", "webadmin", "wrong")
        for source in ("127.0.0.3", "127.0.0.2"):
            status, took, retry, said = login(web_port, source, "webadmin", "right password")
            print("  right password from %s: %d in %.0f ms%s%s" % (
                source, status, took, ", Retry-After %s" % retry if retry else "", ", \"%s\"" % said if said else ""))

        print("\nforged names")
        status, _, _ = raw_status(web_port, b"GET /login HTTP/1.1\r\nHost: evil.example\r\n\r\n")
        print("  GET /login, Host: evil.example: %s" % status)
        form = b"username=webadmin&password=right+password"
        status, _, _ = raw_status(web_port, b"POST /login HTTP/1.1\r\nHost: evil.example\r\nOrigin: http://evil.example"
                                  b"\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n%s"
                                  % (len(form), form))
        print("  POST /login, Host and Origin evil.example: %s" % status)
        status, took, sent = raw_status(
            web_port, ("POST /login HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nContent-Type: application/x-www-form-urlencoded"
                       "\r\nTransfer-Encoding: chunked\r\n\r\n" % web_port).encode(), 100 * 1024 * 1024)
        print("  chunked POST /login of 100 MB: %s after %.0f ms, %.1f MB sent" % (status, took, sent / 1e6))
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait(30)


if __name__ == "__main__":
    main()
