#!/usr/bin/env python3
"""The web interface beside crowds of connections that speak as browsers do,
on loopback only, at the server's defaults: a `hbkserver -console` of its
own, and attackers on 127.0.0.0/8, each address of a /24 of its own
(127.20.0.1, 127.20.1.1, ...), over HTTP or HTTPS (--https).

Each row holds N connections at once, each opened from the next of A
addresses and opened again from the next one as soon as the server closes
it:
- get: one complete GET of the login page at once, its reply never read;
- idle: one GET, its reply read, the connection kept alive (a browser's);
- trickle: the request line at once (over HTTPS after the handshake), then
  a header byte every 400 ms;
- silent: nothing (over HTTPS no handshake either);
each kind first with 250 connections (the control), then as the rows say
(1,000 and 10,000 addresses); the rows "memory" (10,000 idle), "silent"
and "trickle10k" (5,000 and 10,000) hold the most. Meanwhile a fresh client (a new address every
0.5 s) asks for the login page, and the browser that logged in before (its
device cookie) logs in every 3 s: each is to be served, or told to wait
("503" with Retry-After), within 2 s, never closed without an answer. A row
gives the fresh clients served + told to wait / asked, those closed
unanswered, the known browser's logins within 2 s / tried, the attackers'
connections opened in all, and the server's memory (VmRSS and
Private_Dirty, MB, before the row and at its peak; the peak's cost of one
connection in KB).

Then the owner's new device beside a password flood: 200 posts at once of
wrong passwords for the name from 1,000 rotating addresses (127.0.2.1 and
up), while the owner, from an address and a browser never seen (no device
cookie), posts the right password, and on "429" waits exactly the
Retry-After it is told and posts again with the cookies it was given: in
within 60 s, three trials.

    python3 bench/run_web_capacity.py [build/release/bin] [--https] [--seconds 30]
        [--rows get,idle,trickle,memory,silent,trickle10k] [--trials 3] [--peer]

--peer (over HTTP) adds the row of the peer, Python's threading HTTP/1.1
server (a thread a connection), under the 1,000 connections over 10,000
addresses that never read.

One IPv6 /48 is skipped: the loopback interface holds only ::1.
"""
import argparse
import http.client
import multiprocessing
import os
import re
import resource
import selectors
import shutil
import signal
import socket
import ssl
import statistics
import subprocess
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_web_attacks as attacks  # noqa: E402
from run_web import wait_port  # noqa: E402

NAME, PASSWORD = "webadmin", "right password"


def attacker_address(i):
    """The i-th attacking address: 127.A.B.1, a /24 of its own."""
    return "127.%d.%d.1" % (20 + i // 250, i % 250)


def crowd(port, kind, count, addresses, first, stop, opened, secure):
    """count connections of the kind at once, each from the next address
    (first, first + 1, ... modulo addresses), opened again when closed."""
    host = "127.0.0.1:%d" % port
    line = ("GET /login HTTP/1.1\r\nHost: %s\r\n" % host).encode()
    whole = line + b"\r\n"
    context = None
    if secure:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
    selector = selectors.DefaultSelector()
    slots = {}  # fd -> [socket, phase, next byte time]
    nexts = {"address": first}

    def open_one():
        sock = socket.socket()
        if kind == "get":
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        sock.setblocking(False)
        try:
            sock.bind((attacker_address(nexts["address"] % addresses), 0))
            nexts["address"] += 1
            sock.connect_ex(("127.0.0.1", port))
        except OSError:
            sock.close()
            return
        slots[sock.fileno()] = [sock, "connecting", 0.0]
        selector.register(sock, selectors.EVENT_WRITE, sock.fileno())
        opened.value += 1

    def close(fd):
        sock = slots.pop(fd)[0]
        try:
            selector.unregister(sock)
        except (KeyError, ValueError):
            pass
        sock.close()

    def speak(fd):
        slot = slots[fd]
        sock = slot[0]
        if kind != "silent":
            sock.send(line if kind == "trickle" else whole)
        slot[1] = "open"
        slot[2] = time.time() + 0.4
        if kind in ("get", "silent"):
            # Never read: only its socket's state tells the close.
            selector.unregister(sock)
        else:
            selector.modify(sock, selectors.EVENT_READ, fd)

    def advance(fd):
        slot = slots[fd]
        sock, phase = slot[0], slot[1]
        try:
            if phase == "connecting":
                if sock.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR):
                    return close(fd)
                if context and kind != "silent":
                    slot[0] = context.wrap_socket(sock, server_hostname="127.0.0.1", do_handshake_on_connect=False)
                    slot[1] = "handshake"
                    selector.modify(slot[0], selectors.EVENT_READ | selectors.EVENT_WRITE, fd)
                    return advance(fd)
                return speak(fd)
            if phase == "handshake":
                sock.do_handshake()
                return speak(fd)
            if not sock.recv(65536):
                close(fd)
        except (ssl.SSLWantReadError, ssl.SSLWantWriteError, BlockingIOError):
            pass
        except OSError:
            close(fd)

    last_look = 0.0
    while not stop.is_set():
        while len(slots) < count and not stop.is_set():
            before = len(slots)
            open_one()
            if len(slots) == before:
                break
        for key, _ in selector.select(0.05):
            if key.data in slots:
                advance(key.data)
        now = time.time()
        if kind == "trickle":
            for fd, slot in list(slots.items()):
                if slot[1] == "open" and now >= slot[2]:
                    slot[2] = now + 0.4
                    try:
                        slot[0].send(b"X")
                    except (ssl.SSLWantReadError, ssl.SSLWantWriteError, BlockingIOError):
                        pass
                    except OSError:
                        close(fd)
        if kind in ("get", "silent") and now - last_look > 0.25:
            last_look = now
            for fd, slot in list(slots.items()):
                if slot[1] == "open" and attacks.tcp_state(slot[0]) != 1:
                    close(fd)
    for fd in list(slots):
        close(fd)


def crowd_process(port, kind, count, addresses, stop, opened, secure):
    """The crowd in a process of its own, over eight threads, so that the
    measuring clients share no interpreter lock with it."""
    parts = 8 if count >= 64 else 1
    workers = [threading.Thread(target=crowd, args=(port, kind, count // parts + (n < count % parts), addresses,
                                                    n * (addresses // parts), stop, opened, secure), daemon=True)
               for n in range(parts)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()


class Fresh:
    """A fresh client's requests: each from a new address (127.250.x.y)."""

    def __init__(self):
        self.n = 0

    def __call__(self, port):
        self.n += 1
        source = "127.250.%d.%d" % (self.n // 250 % 250, 1 + self.n % 250)
        connection = attacks.web_connection(port, source, timeout=10)
        try:
            connection.request("GET", "/login")
            response = connection.getresponse()
            response.read()
        except (OSError, http.client.HTTPException):
            return "closed"
        finally:
            connection.close()
        if response.status == 200:
            return "served"
        if response.status == 503 and response.getheader("Retry-After"):
            return "wait"
        return "status %d" % response.status


def measure(action, server_pid):
    """What the action gave, how long it took, and its bound: 2 s, and the
    time the server's threads waited for a processor meanwhile."""
    waited = attacks.cpu_wait_seconds(server_pid)
    begun = time.perf_counter()
    try:
        result = action()
    except (OSError, http.client.HTTPException, AttributeError) as error:
        result = "error %s" % type(error).__name__
    return result, time.perf_counter() - begun, 2.0 + attacks.cpu_wait_seconds(server_pid) - waited


def row(port, kind, count, addresses, seconds, device, memory, baseline, server_pid, label=None):
    stop = multiprocessing.Event()
    opened = multiprocessing.Value("i", 0, lock=False)
    begun = memory.now()
    process = multiprocessing.Process(target=crowd_process,
                                      args=(port, kind, count, addresses, stop, opened, bool(attacks.TLS)),
                                      daemon=True)
    process.start()
    # The crowd in place (every connection opened once), at most 40 s.
    end = time.time() + 40
    while opened.value < count and time.time() < end:
        time.sleep(0.2)
    time.sleep(2)
    fresh, browser = [], []
    ask = Fresh()

    def browser_login():
        status, _, _, _ = attacks.login(port, "127.0.0.%d" % (100 + len(browser) % 100), NAME, PASSWORD,
                                        device=device)
        return "served" if status == 303 else "status %d" % status

    def run(action, into, every):
        finish = time.time() + seconds
        while time.time() < finish:
            start = time.time()
            into.append(measure(action, server_pid))
            time.sleep(max(0.0, every - (time.time() - start)))

    users = [threading.Thread(target=run, args=(lambda: ask(port), fresh, 0.5), daemon=True)]
    if device:
        users.append(threading.Thread(target=run, args=(browser_login, browser, 3.0), daemon=True))
    for user in users:
        user.start()
    for user in users:
        user.join()
    rss, dirty = memory.span(begun)
    stop.set()
    process.join(30)
    if process.is_alive():
        process.terminate()
    served = sum(1 for result, took, _ in fresh if result == "served" and took <= 2.0)
    told = sum(1 for result, took, _ in fresh if result == "wait" and took <= 2.0)
    # Past 2 s, but within the time the server waited for a processor.
    late = sum(1 for result, took, bound in fresh if result in ("served", "wait") and 2.0 < took <= bound)
    closed = sum(1 for result, _, _ in fresh if result in ("closed",) or result.startswith("error"))
    known = sum(1 for result, took, _ in browser if result == "served" and took <= 2.0)
    known_late = sum(1 for result, took, bound in browser if result == "served" and 2.0 < took <= bound)
    worst = max((took for _, took, _ in fresh), default=float("nan")) * 1000
    per = (rss[1] - baseline) * 1024 / count if count else float("nan")
    print("%-8s %6d / %-6d %4d+%d+%d/%-3d %6d %8.0f %6d+%d/%-3d %9d  %7.1f %7.1f %7.1f %6.1f" % (
        label or kind, count, addresses, served, told, late, len(fresh), closed, worst, known, known_late, len(browser),
        opened.value, rss[0], rss[1], dirty[1], per), flush=True)
    return {"kind": kind, "count": count, "addresses": addresses, "fresh": fresh, "browser": browser}


PEER = r"""
import http.server, sys
PAGE = b"<!DOCTYPE html>\n<html><body><form method='POST' action='login'>" + b"x" * 3000 + b"</form></body></html>\n"
class Page(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(PAGE)))
        self.end_headers()
        self.wfile.write(PAGE)
    def log_message(self, *args):
        pass
http.server.ThreadingHTTPServer.request_queue_size = 4096
http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Page).serve_forever()
"""


def peer_row(seconds):
    """The peer: Python's threading HTTP/1.1 server (a thread a
    connection) serving a page of the login page's size, under 1,000
    connections over 10,000 addresses that send one GET each and never
    read, beside the fresh client."""
    port = attacks.free_port()
    # Its lines of each connection the crowd resets go nowhere.
    peer = subprocess.Popen([sys.executable, "-c", PEER, str(port)], stdin=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        wait_port(port)
        memory = attacks.Memory(peer.pid)
        memory.start()
        baseline = attacks.read_memory(peer.pid)[0]
        saved, attacks.TLS = attacks.TLS, None
        try:
            row(port, "get", 1000, 10000, seconds, None, memory, baseline, peer.pid, "peer get")
        finally:
            attacks.TLS = saved
    finally:
        peer.terminate()
        peer.wait(30)


def flood_process(port, token, stop, posts, secure):
    """200 posts at once of wrong passwords for the name, each from the next
    of 1,000 addresses (127.0.2.1 and up)."""
    body = urllib.parse.urlencode({"token": token, "username": NAME, "password": "wrong guess"})
    request = ("POST /login HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\nContent-Type: "
               "application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n%s" % (port, len(body), body)).encode()
    lock = threading.Lock()
    state = {"next": 0}
    context = None
    if secure:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE

    def poster():
        while not stop.is_set():
            with lock:
                i = state["next"]
                state["next"] += 1
            sock = socket.socket()
            try:
                sock.bind((attacks.rotating_address(i), 0))
                sock.settimeout(30)
                sock.connect(("127.0.0.1", port))
                if context:
                    sock = context.wrap_socket(sock, server_hostname="127.0.0.1")
                sock.sendall(request)
                sock.recv(64)
            except OSError:
                pass
            finally:
                sock.close()
            with lock:
                posts.value += 1

    threads = [threading.Thread(target=poster, daemon=True) for _ in range(200)]
    for thread in threads:
        thread.start()
    stop.wait()
    for thread in threads:
        thread.join(30)


def owner_trial(port, source, limit=60.0):
    """The owner's new device: the right password, posted again with the
    cookies given after waiting each Retry-After it is told. Seconds to get
    in (None past the limit) and the posts it made."""
    begun = time.perf_counter()
    connection = attacks.web_connection(port, source)
    connection.request("GET", "/login")
    response = connection.getresponse()
    page = response.read().decode()
    connection.close()
    token = re.search(r"name='token' value='([^']+)'", page).group(1)
    cookies = {}

    def keep(response):
        for header, value in response.getheaders():
            if header.lower() == "set-cookie":
                name, _, rest = value.partition("=")
                cookies[name] = rest.split(";")[0]

    keep(response)
    body = urllib.parse.urlencode({"token": token, "username": NAME, "password": PASSWORD})
    posts = 0
    while time.perf_counter() - begun < limit:
        headers = {"Content-Type": "application/x-www-form-urlencoded"}
        if cookies:
            headers["Cookie"] = "; ".join("%s=%s" % item for item in cookies.items())
        connection = attacks.web_connection(port, source)
        try:
            connection.request("POST", "/login", body, headers)
            response = connection.getresponse()
            response.read()
        except (OSError, http.client.HTTPException):
            connection.close()
            time.sleep(1)
            continue
        connection.close()
        posts += 1
        keep(response)
        if response.status == 303:
            return time.perf_counter() - begun, posts
        wait = response.getheader("Retry-After")
        time.sleep(float(wait) if wait else 1.0)
    return None, posts


def owner_rows(port, trials):
    connection = attacks.web_connection(port, "127.0.1.250")
    connection.request("GET", "/login")
    page = connection.getresponse().read().decode()
    connection.close()
    token = re.search(r"name='token' value='([^']+)'", page).group(1)
    flooded = multiprocessing.Value("i", 0, lock=False)
    stop = multiprocessing.Event()
    flood = multiprocessing.Process(target=flood_process, args=(port, token, stop, flooded, bool(attacks.TLS)),
                                    daemon=True)
    flood.start()
    time.sleep(5)
    results = []
    begun = time.time()
    for trial in range(trials):
        took, posts = owner_trial(port, "127.0.7.%d" % (10 + trial))
        results.append((took, posts))
    seconds = time.time() - begun
    stop.set()
    flood.join(60)
    if flood.is_alive():
        flood.terminate()
    print("\nthe owner's new device beside a password flood (200 at once over 1,000 addresses, %.0f posts a second)" %
          (flooded.value / (seconds + 5)))
    for n, (took, posts) in enumerate(results):
        print("  trial %d: %s after %d posts" % (n + 1, "in after %.1f s" % took if took is not None
                                                 else "not in within 60 s", posts))
    return results


def main():
    parser = argparse.ArgumentParser()
    build = os.environ.get("HBK_BUILD", "build/release")
    parser.add_argument("bin", nargs="?", default=os.path.join(build, "bin"))
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--https", action="store_true")
    parser.add_argument("--rows", default="get,idle,trickle,memory,silent,trickle10k")
    parser.add_argument("--trials", type=int, default=3)
    parser.add_argument("--peer", action="store_true", help="over HTTP: the peer server's row too")
    args = parser.parse_args()
    # Ten thousand connections and more: as many files as the system lets
    # this process (and the server it starts) have.
    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    bin_dir = os.path.abspath(args.bin)
    if not os.access(os.path.join(bin_dir, "hbkserver"), os.X_OK):
        sys.exit(f"no hbkserver in {bin_dir}: make the release tree with bash scripts/run.sh (or set HBK_BUILD)")
    places, _, server, log, web_port, _ = attacks.start_server(bin_dir, "hbk-web-capacity-", args.https)
    kept = True
    try:
        wait_port(web_port)
        memory = attacks.Memory(server.pid)
        memory.start()
        device = {}
        status, _, _, _ = attacks.login(web_port, "127.0.0.252", NAME, PASSWORD, keep=device)
        if status != 303 or "device" not in device:
            sys.exit("the first web login failed (%s)" % status)
        baseline = attacks.read_memory(server.pid)[0]
        print("%s, %.0f s a row: fresh GET /login from a new address every 0.5 s (served + told to wait within 2 s + "
              "either later but within the time the server's threads waited for a processor / asked, closed "
              "unanswered, slowest ms), the known browser's login every 3 s (within 2 s + within the processor's "
              "wait / tried); "
              "server memory MB (VmRSS before, peak; Private_Dirty peak; KB a connection at the peak over %.1f MB); "
              "load %s" % ("HTTPS" if args.https else "HTTP", args.seconds, baseline,
                           open("/proc/loadavg").read().split()[0]))
        print("%-8s %15s %-11s %6s %8s %-10s %9s  %7s %7s %7s %6s" % (
            "attack", "conns / addrs", "fresh", "closed", "slowest", "browser", "opened", "rss0", "rss", "dirty",
            "KB/c"))
        plan = {"get": [(250, 10000), (350, 10000), (400, 10000), (500, 10000), (1000, 1000), (1000, 10000)],
                "idle": [(250, 10000), (1000, 10000)],
                "trickle": [(250, 10000), (1000, 10000)] if not args.https else [(250, 5000), (1000, 5000)],
                "memory": [(10000, 10000)],
                "silent": [(250, 10000), (5000, 10000), (10000, 10000)],
                "trickle10k": [(5000, 10000), (10000, 10000)]}
        results = []
        for name in [name for name in args.rows.split(",") if name]:
            for count, addresses in plan[name]:
                kind = {"memory": "idle", "trickle10k": "trickle"}.get(name, name)
                results.append(row(web_port, kind, count, addresses, args.seconds, device["device"], memory, baseline,
                                   server.pid))
                time.sleep(3)
        print("%-8s %15s  skipped: the loopback interface holds only ::1" % ("get", "400 / one /48"))
        if args.peer and not args.https:
            peer_row(args.seconds)
        owner = owner_rows(web_port, args.trials) if args.trials else []
        with open(places + "/server.log") as text:
            lines = text.read().count("\n")
        print("server log: %d lines" % lines)
        failed = [r for r in results
                  if any(not (res in ("served", "wait") and took <= bound) for res, took, bound in r["fresh"])
                  or any(not (res == "served" and took <= bound) for res, took, bound in r["browser"])]
        failed_owner = [t for t, _ in owner if t is None or t > 60]
        print("rows short of the bar (2 s and the processor's wait): %d of %d; owner trials not in within 60 s: "
              "%d of %d" % (len(failed), len(results), len(failed_owner), len(owner)))
        kept = False
    finally:
        server.send_signal(signal.SIGTERM)
        try:
            server.wait(30)
        except subprocess.TimeoutExpired:
            server.kill()
        log.close()
        if not kept:
            shutil.rmtree(places, ignore_errors=True)
        else:
            print("the server's directory: %s" % places)


if __name__ == "__main__":
    main()
