#!/usr/bin/env python3
"""The web interface under the attacks of slow, idle and rotating clients, at
the server's defaults, on loopback: a `hbkserver -console` of its own, and
attackers on several loopback addresses (127.0.0.2 and up). For each attack
it prints what a fresh client of another address met meanwhile: how many of
its requests were answered, and their median and longest wait.

- header trickle: every connection sends one header byte every 5 s;
- body trickle: whole headers of a form post, then one body byte every 5 s;
- idle keep-alive: one request, its reply read, then the connection idles;
- slow reader: a small segment size (TCP_MAXSEG 88), 16 pipelined GETs of
  the login page, then 1 KB of the replies read every 5 s;
each from 4 addresses x 64 connections and from 30 addresses x 9 (the web
server holds 256). A connection the server closes is opened again at once.

The password flood: 200 addresses (127.0.1.x) posting five wrong passwords
a minute each to the web login, without waiting for the answers; meanwhile
the fresh client asks for the login page twice a second and the right login
is posted from 127.0.0.251 every 2 s.

Then the login: five wrong passwords from one address, and the right one
from that address and from another; a forged Host and Origin; a chunked post
of 100 MB to /login.

The rotating rows: 1,000 addresses (127.0.2.1 and up), 200 connections at
once, each posting one wrong password and replaced from the next address as
soon as it is answered, for one name ("webadmin") or each for a name of its
own; meanwhile the user whose browser logged in before (its device cookie)
logs in once a second, and so does a never-seen address without one (served,
or told how long to wait). On the control port: 1,000 addresses, 200 at
once, each opening TLS and giving up after 2 s (before it keeps no pace),
while the administrator, who logged in from its address before, runs
`harbrook -server_status` (one try each). `--https` runs the web rows over
TLS (the slow clients and the password flood too, each connection's
handshake done before its attack begins); `--only rotating` runs these rows alone, `--only slow` the rows of
slow clients alone; `--check` (with the rotating rows) fails unless the
known user and the administrator got in every time and every fresh login
was served or told how long to wait (the test suite's short run).

The crowd rows: 1,000 addresses over 127.0.0.0/8 (127.20.0.1 and up, each
of a /24 of its own), one connection each, opened again as soon as the
server closes it: silent (nothing sent), half a handshake (half a TLS
ClientHello; over HTTP half a request line) or never reading (16 pipelined
GETs of the login page, nothing read); meanwhile a fresh client asks for the
login page twice a second and the known browser logs in once a second, and
each is to be served within 2 s (more by the time the server's threads
waited for a processor); `--only crowd` runs these rows alone, `--kinds`
names which. One IPv6 /64 is skipped: the loopback interface holds only ::1.

The server's memory, sampled from /proc ten times a second: each attack
row ends with its resident size (VmRSS) and its private dirty pages
(Private_Dirty of smaps_rollup), in MB, before the attack, at its peak and
8 s after it ended ("start/peak/end"), and a closing line gives them over
the whole run of slow clients and over the rotating rows (--check does not
wait for the end and prints none).

    python3 bench/run_web_attacks.py [build/release/bin] [--seconds 25] [--https] [--only rotating|slow|crowd]
        [--kinds silent,half,reader] [--check]
"""
import argparse
import http.client
import os
import re
import select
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
from run_web import free_port, server_places, wait_port, web_login_file  # noqa: E402

TRICKLE_SECONDS = 5.0
SETTLE_SECONDS = 8.0  # after an attack, before its memory's "end"


def read_memory(pid):
    """(VmRSS, Private_Dirty) of the process in MB, or None once it is gone."""
    try:
        with open("/proc/%d/status" % pid) as status:
            rss = next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))
        with open("/proc/%d/smaps_rollup" % pid) as rollup:
            dirty = next(int(line.split()[1]) for line in rollup if line.startswith("Private_Dirty:"))
    except (OSError, StopIteration, ValueError):
        return None
    return rss / 1024.0, dirty / 1024.0


class Memory(threading.Thread):
    """Samples the server's memory ten times a second; span(begun) gives
    each figure's (start, peak, end) from the sample taken at begun (a
    now() of before) to the one taken now."""

    def __init__(self, pid):
        super().__init__(daemon=True)
        self.pid = pid
        self.lock = threading.Lock()
        self.samples = []
        self.stop = threading.Event()
        self.now()

    def now(self):
        sample = read_memory(self.pid)
        with self.lock:
            if sample is not None:
                self.samples.append(sample)
            return len(self.samples) - 1

    def run(self):
        while not self.stop.wait(0.1):
            sample = read_memory(self.pid)
            if sample is None:
                return
            with self.lock:
                self.samples.append(sample)

    def span(self, begun):
        end = self.now()
        with self.lock:
            taken = self.samples[max(begun, 0):end + 1] or [(0.0, 0.0)]
        return tuple((taken[0][i], max(sample[i] for sample in taken), taken[-1][i]) for i in range(2))


MEMORY = None  # the server's sampler


def memory_text(span):
    return "  ".join("%5.1f/%5.1f/%5.1f" % figures for figures in span)


class Attacker(threading.Thread):
    """The connections of one address, kept open and fed as the attack says."""

    def __init__(self, address, port, count, kind, stop):
        super().__init__(daemon=True)
        self.address, self.port, self.count, self.kind, self.stop = address, port, count, kind, stop
        self.opened = 0
        self.host = "127.0.0.1:%d" % port

    def open_one(self):
        sock = socket.socket()
        if self.kind == "reader":
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, 88)
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        sock.bind((self.address, 0))
        sock.settimeout(5)
        try:
            sock.connect(("127.0.0.1", self.port))
            if TLS:
                sock = TLS.wrap_socket(sock, server_hostname="127.0.0.1")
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
            elif self.kind == "reader":
                sock.sendall(("GET /login HTTP/1.1\r\nHost: %s\r\n\r\n" % self.host).encode() * 16)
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
            if self.kind == "reader":
                # Reads only when its turn comes; a reset tells the close.
                ready = socks if time.time() >= next_byte else []
            for sock in ready:
                try:
                    gone = not sock.recv(1024 if self.kind == "reader" else 65536)
                except (BlockingIOError, ssl.SSLWantReadError, ssl.SSLWantWriteError):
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
            if self.kind == "reader" and time.time() >= next_byte:
                next_byte = time.time() + TRICKLE_SECONDS
            elif self.kind not in ("idle", "reader") and time.time() >= next_byte:
                for sock in list(socks):
                    try:
                        sock.send(b"x" if self.kind == "body" else b"E")
                    except (BlockingIOError, ssl.SSLWantReadError, ssl.SSLWantWriteError):
                        pass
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
            connection = web_connection(port, "127.0.0.250", timeout=20)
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


def settled_span(begun):
    """The memory since begun, its end SETTLE_SECONDS after the attack."""
    time.sleep(SETTLE_SECONDS)
    return MEMORY.span(begun)


def settled_memory(begun):
    return memory_text(settled_span(begun))


def attack(port, kind, addresses, per_address, seconds):
    begun = MEMORY.now()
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
    print("%-16s %3d x %-3d %9d %9d/%-4d %10.1f %11.1f  %s" %
          (kind, addresses, per_address, opened, answered, answered + missed, median, longest,
           settled_memory(begun)))


def password_flood(port, seconds):
    """200 addresses x 5 wrong posts a minute at the web login, beside the
    fresh client's GET /login and the right login every 2 s."""
    begun = MEMORY.now()
    connection = web_connection(port, "127.0.1.250", timeout=20)
    connection.request("GET", "/login")
    page = connection.getresponse().read().decode()
    connection.close()
    token = re.search(r"name='token' value='([^']+)'", page).group(1)
    body = urllib.parse.urlencode({"token": token, "username": "webadmin", "password": "wrong"})
    request = ("POST /login HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\nContent-Type: "
               "application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n%s" % (port, len(body), body)).encode()
    stop = threading.Event()
    counts = {"sent": 0, "429": 0}

    def flood():
        socks, sent, start = [], 0, time.time()
        while not stop.is_set():
            if time.time() >= start + sent * 0.06:  # 1,000 a minute
                sock = socket.socket()
                try:
                    sock.bind(("127.0.1.%d" % (1 + sent % 200), 0))
                    sock.settimeout(5)
                    sock.connect(("127.0.0.1", port))
                    if TLS:
                        sock = TLS.wrap_socket(sock, server_hostname="127.0.0.1")
                    sock.sendall(request)
                    sock.setblocking(False)
                    socks.append(sock)
                except OSError:
                    sock.close()
                sent += 1
            ready, _, _ = select.select(socks, [], [], 0.01) if socks else ([], [], [])
            for sock in ready:
                try:
                    part = sock.recv(65536)
                except (BlockingIOError, ssl.SSLWantReadError, ssl.SSLWantWriteError):
                    continue
                except OSError:
                    part = b""
                if part.startswith(b"HTTP/1.1 429"):
                    counts["429"] += 1
                if not part or part.startswith(b"HTTP/"):
                    socks.remove(sock)
                    sock.close()
            if not socks:
                time.sleep(0.01)
        counts["sent"] = sent
        for sock in socks:
            sock.close()

    logins = []

    def admin():
        while not stop.is_set():
            begun = time.perf_counter()
            try:
                status, _, _, _ = login(port, "127.0.0.251", "webadmin", "right password")
                logins.append((status, time.perf_counter() - begun))
            except (OSError, http.client.HTTPException, AttributeError):
                logins.append((0, time.perf_counter() - begun))
            stop.wait(max(0.0, 2.0 - (time.perf_counter() - begun)))

    threads = [threading.Thread(target=flood, daemon=True), threading.Thread(target=admin, daemon=True)]
    for thread in threads:
        thread.start()
    time.sleep(2)
    waits, missed = fresh_client(port, seconds)
    stop.set()
    for thread in threads:
        thread.join(30)
    answered = len(waits)
    median = statistics.median(waits) * 1000 if waits else float("nan")
    longest = max(waits) * 1000 if waits else float("nan")
    print("%-16s %3d x %-3s %9d %9d/%-4d %10.1f %11.1f  %s" %
          ("password flood", 200, "5/m", counts["sent"], answered, answered + missed, median, longest,
           settled_memory(begun)))
    good = [took for status, took in logins if status == 303]
    print("  right login from 127.0.0.251 during it: %d of %d logged in, median %.0f ms, longest %.0f ms; "
          "flood posts answered 429 at once: %d of %d" %
          (len(good), len(logins), statistics.median(good) * 1000 if good else float("nan"),
           max(took for _, took in logins) * 1000 if logins else float("nan"), counts["429"], counts["sent"]))


TLS = None  # the client context when the web server speaks HTTPS
CHECK = False  # --check: the short run of the test suite


def web_connection(port, source, timeout=60):
    if TLS:
        return http.client.HTTPSConnection("127.0.0.1", port, timeout=timeout, source_address=(source, 0), context=TLS)
    return http.client.HTTPConnection("127.0.0.1", port, timeout=timeout, source_address=(source, 0))


def rotating_address(i):
    i %= 1000
    return "127.0.%d.%d" % (2 + i // 250, 1 + i % 250)


def rotating_login_flood(port, seconds, own_names, known):
    """1,000 rotating addresses, 200 posts at once, one wrong password each;
    the known device (known: its cookie and a form token) and a fresh
    address log in once a second meanwhile."""
    device, token = known["device"], known["token"]
    stop = threading.Event()
    counter = {"next": 0, "sent": 0, "checked": 0, "429": 0, "other": 0}
    lock = threading.Lock()

    def poster():
        while not stop.is_set():
            with lock:
                i = counter["next"]
                counter["next"] += 1
            name = "guess%d" % (i % 1000) if own_names else "webadmin"
            body = urllib.parse.urlencode({"token": token, "username": name, "password": "wrong guess"})
            request = ("POST /login HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\nContent-Type: "
                       "application/x-www-form-urlencoded\r\nContent-Length: %d\r\n\r\n%s" %
                       (port, len(body), body)).encode()
            sock = socket.socket()
            reply = b""
            try:
                sock.bind((rotating_address(i), 0))
                sock.settimeout(30)
                sock.connect(("127.0.0.1", port))
                if TLS:
                    sock = TLS.wrap_socket(sock, server_hostname="127.0.0.1")
                sock.sendall(request)
                while len(reply) < 12:
                    part = sock.recv(4096)
                    if not part:
                        break
                    reply += part
            except OSError:
                pass
            finally:
                sock.close()
            with lock:
                counter["sent"] += 1
                if reply.startswith(b"HTTP/1.1 429"):
                    counter["429"] += 1
                elif reply.startswith(b"HTTP/1.1 200"):
                    counter["checked"] += 1
                else:
                    counter["other"] += 1

    results = {"known": [], "fresh": []}

    def user(kind):
        n = 0
        while not stop.is_set():
            begun = time.perf_counter()
            n += 1
            try:
                if kind == "known":
                    status, _, retry, said = login(port, "127.0.0.%d" % (100 + n % 100), "webadmin",
                                                   "right password", device=device)
                else:
                    status, _, retry, said = login(port, "127.0.6.%d" % (1 + n % 250), "webadmin",
                                                   "right password")
            except (OSError, http.client.HTTPException, AttributeError) as error:
                status, retry, said = 0, None, "(%s: %s)" % (type(error).__name__, error)
            results[kind].append((status, retry, said, time.perf_counter() - begun))
            stop.wait(max(0.0, 1.0 - (time.perf_counter() - begun)))

    threads = [threading.Thread(target=poster, daemon=True) for _ in range(200)]
    for thread in threads:
        thread.start()
    time.sleep(2)
    users = [threading.Thread(target=user, args=(kind,), daemon=True) for kind in ("known", "fresh")]
    for thread in users:
        thread.start()
    time.sleep(seconds)
    stop.set()
    for thread in users + threads:
        thread.join(60)
    results.update(counter)
    results["seconds"] = seconds + 2
    return results


def print_rotating_web(kind, results):
    if "error" in results:
        print("%-26s %s" % (kind, results["error"]))
        return
    known = results["known"]
    served = [took for status, _, _, took in known if status == 303]
    fresh = results["fresh"]
    fresh_served = sum(1 for status, _, _, _ in fresh if status == 303)
    told = sum(1 for status, retry, said, _ in fresh if status == 429 and retry and "try again in" in said)
    print("%-26s 1000 / 200 %8d %6d/min %9s %10.0f %11.0f %12s" % (
        kind, results["sent"], results["checked"] * 60 / results["seconds"], "%d/%d" % (len(served), len(known)),
        statistics.median(served) * 1000 if served else float("nan"),
        max(took for _, _, _, took in known) * 1000 if known else float("nan"),
        "%d+%d/%d" % (fresh_served, told, len(fresh))))


def rotating_control_port(bin_dir, env, port, seconds):
    """1,000 rotating addresses, 200 TLS connections at once that give up
    after 2 s; the administrator's -server_status meanwhile."""
    def status():
        run_env = dict(env, HARBROOK_CONNECT_RETRY_SECONDS="0")
        begun = time.perf_counter()
        done = subprocess.run([bin_dir + "/harbrook", "-server_status", "-host", "127.0.0.1", "-port", str(port),
                               "-user", "admin"], env=run_env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, timeout=120)
        return done.returncode, time.perf_counter() - begun, done.stdout.decode(errors="replace")

    first = status()
    if first[0] != 0:
        return {"error": "the first -server_status failed: " + first[2][-300:]}
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    stop = threading.Event()
    counter = {"next": 0}
    lock = threading.Lock()

    def stranger():
        while not stop.is_set():
            with lock:
                i = counter["next"]
                counter["next"] += 1
            sock = socket.socket()
            try:
                sock.bind((rotating_address(i), 0))
                sock.settimeout(5)
                sock.connect(("127.0.0.1", port))
                sock = context.wrap_socket(sock)
                stop.wait(2)
            except OSError:
                pass
            finally:
                sock.close()

    threads = [threading.Thread(target=stranger, daemon=True) for _ in range(200)]
    for thread in threads:
        thread.start()
    time.sleep(2)
    runs = []
    end = time.time() + seconds
    while time.time() < end:
        runs.append(status())
    stop.set()
    for thread in threads:
        thread.join(30)
    return {"runs": runs, "opened": counter["next"]}


def print_rotating_control(results):
    if "error" in results:
        print("%-26s %s" % ("control port", results["error"]))
        return
    runs = results["runs"]
    good = [took for code, took, _ in runs if code == 0]
    print("%-26s 1000 / 200 %8d %10s %9s %10.0f %11.0f" % (
        "control port, TLS held 2 s", results["opened"], "", "%d/%d" % (len(good), len(runs)),
        statistics.median(good) * 1000 if good else float("nan"),
        max(took for _, took, _ in runs) * 1000 if runs else float("nan")))
    failed = [output for code, _, output in runs if code != 0]
    if failed:
        print("  first failure: " + failed[0].strip().splitlines()[-1])


def crowd_address(i):
    """The i-th of 1,000 attacking addresses over 127.0.0.0/8, each of a /24
    of its own (127.20.0.1 and up)."""
    return "127.%d.%d.1" % (20 + i // 250, i % 250)


def half_hello():
    """The first half of a TLS ClientHello."""
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    incoming, outgoing = ssl.MemoryBIO(), ssl.MemoryBIO()
    tls = context.wrap_bio(incoming, outgoing, server_hostname="127.0.0.1")
    try:
        tls.do_handshake()
    except ssl.SSLWantReadError:
        pass
    hello = outgoing.read()
    return hello[:len(hello) // 2]


def tcp_state(sock):
    """The kernel's TCP state of the socket (1: established)."""
    try:
        return sock.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 8)[0]
    except OSError:
        return 0


def crowd_worker(port, kind, addresses, stop, opened, secure):
    """The connections of the addresses, one each, opened again as soon as
    the server closes them: "silent" sends nothing, "half" half a TLS
    ClientHello (over HTTP half a request line), "reader" 16 pipelined GETs
    of the login page and never reads (over HTTPS after its handshake)."""
    import selectors
    payload = {"silent": b"", "half": half_hello() if secure else b"GET /login HT",
               "reader": ("GET /login HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port).encode() * 16}[kind]
    context = None
    if secure and kind == "reader":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        context.check_hostname = False
        context.verify_mode = ssl.CERT_NONE
    selector = selectors.DefaultSelector()
    slots = {}  # address -> [socket, phase]

    def close(address):
        sock = slots.pop(address, [None])[0]
        if sock is not None:
            try:
                selector.unregister(sock)
            except (KeyError, ValueError):
                pass
            sock.close()

    def open_one(address):
        sock = socket.socket()
        if kind == "reader":
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        sock.setblocking(False)
        try:
            sock.bind((address, 0))
            sock.connect_ex(("127.0.0.1", port))
        except OSError:
            sock.close()
            return
        slots[address] = [sock, "connecting"]
        selector.register(sock, selectors.EVENT_WRITE, address)
        opened.value += 1

    def opened_now(sock, address):
        slots[address][1] = "open"
        if kind == "reader":
            # Never reads: only its end's state tells the close.
            selector.unregister(sock)
        else:
            selector.modify(sock, selectors.EVENT_READ, address)

    def advance(address):
        sock, phase = slots[address]
        try:
            if phase == "connecting":
                if sock.getsockopt(socket.SOL_SOCKET, socket.SO_ERROR):
                    return close(address)
                if context:
                    sock = context.wrap_socket(sock, server_hostname="127.0.0.1", do_handshake_on_connect=False)
                    slots[address] = [sock, "handshake"]
                    selector.modify(sock, selectors.EVENT_READ | selectors.EVENT_WRITE, address)
                    return advance(address)
                if payload:
                    sock.send(payload)
                opened_now(sock, address)
            elif phase == "handshake":
                sock.do_handshake()
                sock.send(payload)
                opened_now(sock, address)
            elif kind != "reader":
                if not sock.recv(4096):
                    close(address)
        except (ssl.SSLWantReadError, ssl.SSLWantWriteError, BlockingIOError):
            pass
        except OSError:
            close(address)

    last_look = 0.0
    while not stop.is_set():
        for address in addresses:
            if address not in slots:
                open_one(address)
        for key, _ in selector.select(0.05):
            if key.data in slots:
                advance(key.data)
        if time.time() - last_look > 0.25:
            last_look = time.time()
            for address in list(slots):
                if slots[address][1] == "open" and tcp_state(slots[address][0]) != 1:
                    close(address)
    for address in list(slots):
        close(address)


def crowd_process(port, kind, count, stop, opened, secure):
    """The attack's connections, in a process of its own so that the
    measuring clients share no interpreter lock with them."""
    workers = []
    addresses = [crowd_address(i) for i in range(count)]
    for n in range(8):
        worker = threading.Thread(target=crowd_worker, args=(port, kind, addresses[n::8], stop, opened, secure),
                                  daemon=True)
        worker.start()
        workers.append(worker)
    for worker in workers:
        worker.join()


def cpu_wait_seconds(pid):
    """How long the process's threads have waited for a processor (their
    schedstat), in seconds."""
    total = 0
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            try:
                with open("/proc/%d/task/%s/schedstat" % (pid, task)) as stat:
                    total += int(stat.read().split()[1])
            except (OSError, ValueError, IndexError):
                pass
    except OSError:
        pass
    return total / 1e9


def crowd_attack(port, kind, seconds, known, server_pid, count=1000):
    """The crowd of one kind, 1,000 addresses of one connection each, while
    a fresh client asks for the login page twice a second and the known
    browser logs in once a second; each is served within 2 s (more by the
    time the server's threads waited for a processor)."""
    import multiprocessing
    begun = MEMORY.now()
    stop = multiprocessing.Event()
    opened = multiprocessing.Value("i", 0, lock=False)
    attackers = multiprocessing.Process(target=crowd_process, args=(port, kind, count, stop, opened, bool(TLS)),
                                        daemon=True)
    attackers.start()
    time.sleep(3)  # the connections opened and the pool full
    fresh, browser = [], []

    def timed(action):
        waited = cpu_wait_seconds(server_pid)
        start = time.perf_counter()
        why = ""
        try:
            ok = action()
            why = "" if ok else "refused"
        except (OSError, http.client.HTTPException, AttributeError) as error:
            ok, why = False, "%s: %s" % (type(error).__name__, error)
        took = time.perf_counter() - start
        return ok, took, 2.0 + cpu_wait_seconds(server_pid) - waited, why

    def fresh_get():
        connection = web_connection(port, "127.0.0.250", timeout=20)
        connection.request("GET", "/login")
        response = connection.getresponse()
        response.read()
        connection.close()
        return response.status == 200

    def browser_login():
        n = len(browser)
        status, _, _, _ = login(port, "127.0.0.%d" % (100 + n % 100), "webadmin", "right password",
                                device=known["device"])
        return status == 303

    def run(action, into, every):
        end = time.time() + seconds
        while time.time() < end:
            start = time.time()
            into.append(timed(action))
            time.sleep(max(0.0, every - (time.time() - start)))

    users = [threading.Thread(target=run, args=(fresh_get, fresh, 0.5), daemon=True),
             threading.Thread(target=run, args=(browser_login, browser, 1.0), daemon=True)]
    for user in users:
        user.start()
    for user in users:
        user.join()
    stop.set()
    attackers.join(30)
    if attackers.is_alive():
        attackers.terminate()
    return {"kind": kind, "count": count, "opened": opened.value, "fresh": fresh, "browser": browser,
            "memory": settled_memory(begun) if not CHECK else ""}


def crowd_text(results):
    def part(runs):
        served = [took for ok, took, bound, _ in runs if ok and took <= bound]
        slow = sum(1 for ok, took, bound, _ in runs if ok and took > bound)
        return "%3d+%d/%-3d %6.0f %6.0f" % (
            len(served), slow, len(runs),
            statistics.median(took for _, took, _, _ in runs) * 1000 if runs else float("nan"),
            max(took for _, took, _, _ in runs) * 1000 if runs else float("nan"))
    return "%-22s %5d %8d  %s   %s  %s" % ("%s, 1 each" % results["kind"], results["count"], results["opened"],
                                          part(results["fresh"]), part(results["browser"]), results["memory"])


def crowd_failures(results):
    failed = []
    for who in ("fresh", "browser"):
        runs = results[who]
        late = [(took, bound, why or "served late") for ok, took, bound, why in runs if not ok or took > bound]
        if not runs or late:
            failed.append("%s crowd: the %s got %d of %d served within 2 s (first miss: %s)" % (
                results["kind"], "fresh client" if who == "fresh" else "known browser", len(runs) - len(late),
                len(runs), "after %.1f s, bound %.1f s, %s" % late[0] if late else "none ran"))
    return failed


def crowd(args, web_port, server_pid):
    """The crowd rows: silent, half-handshake and never-reading connections
    from 1,000 addresses, one each; what --check finds wrong in them."""
    print("\ncrowds of 1,000 addresses over 127.0.0.0/8 (%s, %.0f s each): fresh GET /login twice a second and the "
          "known browser's login once a second, served within 2 s + late / tried, median and longest ms; load %s" %
          ("HTTPS" if TLS else "HTTP", args.seconds, open("/proc/loadavg").read().split()[0]))
    print("%-22s %5s %8s  %-10s %6s %6s   %-10s %6s %6s" % ("attack", "addr", "opened", "fresh", "median", "worst",
                                                          "browser", "median", "worst"))
    device = {}
    status, _, _, _ = login(web_port, "127.0.0.252", "webadmin", "right password", keep=device)
    if status != 303 or "device" not in device:
        return ["the first web login failed (%s)" % status]
    failed = []
    for kind in args.kinds.split(","):
        results = crowd_attack(web_port, kind, args.seconds, device, server_pid)
        print(crowd_text(results))
        failed += crowd_failures(results)
    print("%-22s skipped: the loopback interface holds only ::1; a /64 of addresses needs them added to lo in a "
          "network namespace of its own" % "one IPv6 /64")
    return failed


def login(port, source, name, password, headers=None, device=None, keep=None):
    connection = web_connection(port, source)
    connection.request("GET", "/login")
    response = connection.getresponse()
    page = response.read().decode()
    token = re.search(r"name='token' value='([^']+)'", page).group(1)
    cookie = response.getheader("Set-Cookie")
    body = urllib.parse.urlencode({"token": token, "username": name, "password": password})
    sent = {"Content-Type": "application/x-www-form-urlencoded"}
    cookies = [cookie.split(";")[0]] if cookie else []
    if device:
        cookies.append(device)
    if cookies:
        sent["Cookie"] = "; ".join(cookies)
    sent.update(headers or {})
    begun = time.perf_counter()
    try:
        connection.request("POST", "/login", body, sent)
        response = connection.getresponse()
    except (ConnectionError, ssl.SSLEOFError, ssl.SSLZeroReturnError):
        # The server closed the kept-open connection before the post came
        # (a busy server keeps an idle one 2 s): a browser sends it again,
        # once, on a new connection.
        connection.close()
        connection = web_connection(port, source)
        connection.request("POST", "/login", body, sent)
        response = connection.getresponse()
    text = response.read().decode(errors="replace")
    took = (time.perf_counter() - begun) * 1000
    said = re.search(r"The login is delayed[^<]*|The login of this name[^<]*|The server is checking[^<]*", text)
    if keep is not None:
        keep["token"] = token
        for header, value in response.getheaders():
            if header.lower() == "set-cookie" and value.startswith("hbk_device="):
                keep["device"] = value.split(";")[0]
    connection.close()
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


def start_server(bin_dir, prefix, https):
    """A `hbkserver -console` of its own on loopback, its web login
    "webadmin" ("right password"), over HTTPS with a certificate of its own
    (TLS then the clients' context): its directory, environment, process,
    log file and web and control ports."""
    global TLS
    places, env = server_places(prefix)
    env.update({"HARBROOK_BIND_ADDRESS": "127.0.0.1", "HARBROOK_ADMIN_PASSWORD": "Bench-Attack-Pa55",
                "HARBROOK_SERVER_PASSWORD": "Bench-Attack-Pa55"})
    web_login_file(places + "/config/Harbrook/web_login", "webadmin", "right password")
    web_port, control_port = free_port(), free_port()
    command = [bin_dir + "/hbkserver", "-console", "-control_port", str(control_port),
               "-web_server_port", str(web_port)]
    if https:
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                        "-days", "2", "-subj", "/CN=127.0.0.1", "-keyout", places + "/conf/web.key",
                        "-out", places + "/conf/web.crt"], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        command += ["-web_cert_file", places + "/conf/web.crt", "-web_key_file", places + "/conf/web.key"]
        TLS = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
        TLS.check_hostname = False
        TLS.verify_mode = ssl.CERT_NONE
    log = open(places + "/server.log", "w")
    server = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    return places, env, server, log, web_port, control_port


def main():
    parser = argparse.ArgumentParser()
    build = os.environ.get("HBK_BUILD", "build/release")
    parser.add_argument("bin", nargs="?", default=os.path.join(build, "bin"))
    parser.add_argument("--seconds", type=float, default=25.0)
    parser.add_argument("--https", action="store_true")
    parser.add_argument("--only", choices=["rotating", "slow", "crowd"])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--kinds", default="silent,half,reader")
    args = parser.parse_args()
    global CHECK
    CHECK = args.check
    bin_dir = os.path.abspath(args.bin)
    if not os.access(os.path.join(bin_dir, "hbkserver"), os.X_OK):
        sys.exit(f"no hbkserver in {bin_dir}: make the release tree with bash scripts/run.sh (or set HBK_BUILD)")
    places, env, server, log, web_port, control_port = start_server(bin_dir, "hbk-web-attacks-", args.https)
    global MEMORY
    # The server's directory goes at the end, but for a run that failed
    # (its log kept, and said where).
    kept = True
    try:
        wait_port(web_port)
        wait_port(control_port)
        MEMORY = Memory(server.pid)
        MEMORY.start()
        if args.only in ("rotating", "crowd"):
            if args.only == "rotating":
                failed = rotating(args, bin_dir, env, web_port, control_port)
            else:
                failed = crowd(args, web_port, server.pid)
            if args.check and failed:
                print("\n".join(failed))
                print("the server's log: %s/server.log" % places)
                sys.exit(1)
            kept = False
            return
        print("fresh client: GET /login from 127.0.0.250 twice a second for %.0f s during each attack" % args.seconds)
        print("server memory, MB start/peak/end (%.0f s after the attack): VmRSS, Private_Dirty" % SETTLE_SECONDS)
        print("%-16s %-9s %9s %14s %10s %11s  %-17s  %-17s" % ("attack", "addresses", "opened", "answered",
                                                              "median ms", "longest ms", "VmRSS MB", "dirty MB"))
        begun = MEMORY.now()
        for kind in ("header", "body", "idle", "reader"):
            for addresses, per_address in ((4, 64), (30, 9)):
                attack(web_port, kind, addresses, per_address, args.seconds)
        print("%-62s  %s" % ("slow clients, all eight rows (%s)" % ("HTTPS" if TLS else "HTTP"),
                             memory_text(MEMORY.span(begun))))
        if args.only == "slow":
            kept = False
            return

        password_flood(web_port, args.seconds)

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
        rotating(args, bin_dir, env, web_port, control_port)
        crowd(args, web_port, server.pid)
        kept = False
    finally:
        server.send_signal(signal.SIGTERM)
        server.wait(30)
        log.close()
        if not kept:
            shutil.rmtree(places, ignore_errors=True)


def rotating(args, bin_dir, env, web_port, control_port):
    """The rotating rows; what --check finds wrong in them."""
    print("\nrotating addresses (%s, %.0f s each): the known device's logins, a fresh address's logins "
          "(served + told how long to wait / tried)" % ("HTTPS" if TLS else "HTTP", args.seconds))
    print("%-26s %-10s %8s %10s %9s %10s %11s %12s" % ("attack", "addresses", "posts", "checked", "known in",
                                                      "median ms", "longest ms", "fresh"))
    failed = []
    begun = MEMORY.now()
    device = {}
    status, _, _, _ = login(web_port, "127.0.0.252", "webadmin", "right password", keep=device)
    if status != 303 or "device" not in device:
        return ["the first web login failed (%s)" % status]
    for own_names in (False, True):
        kind = "web login, own names" if own_names else "web login, one name"
        results = rotating_login_flood(web_port, args.seconds, own_names, device)
        print_rotating_web(kind, results)
        if "error" in results:
            failed.append(kind + ": " + results["error"])
            continue
        known = results["known"]
        if not known or any(status != 303 for status, _, _, _ in known):
            failed.append("%s: the known device got in %d of %d times (%s)" % (
                kind, sum(1 for status, _, _, _ in known if status == 303), len(known),
                "; ".join("%s %s" % (status, said) for status, _, said, _ in known if status != 303)))
        # Guesses at one name from new devices: the bound (5), one after
        # each back-off (a minute) and one every 5 s beside it (on the
        # guard's clock of whole seconds, a slot may open after 4 s, and one
        # is open as the run starts and as it ends), however many addresses
        # make them.
        if not own_names and results["checked"] > 5 + 1 + int(results["seconds"] / 60) + 2 + int(results["seconds"] / 4):
            failed.append("%s: %d guesses at the name were checked" % (kind, results["checked"]))
        for status, retry, said, _ in results["fresh"]:
            if status != 303 and not (status == 429 and retry and "try again in" in said):
                failed.append("%s: a fresh login got %s %s" % (kind, status, said))
                break
    results = rotating_control_port(bin_dir, env, control_port, args.seconds)
    print_rotating_control(results)
    if "error" in results:
        failed.append("control port: " + results["error"])
    elif not results["runs"] or any(code != 0 for code, _, _ in results["runs"]):
        failed.append("control port: the administrator got in %d of %d times" % (
            sum(1 for code, _, _ in results["runs"] if code == 0), len(results["runs"])))
    if not args.check:
        print("server memory over the rotating rows, MB start/peak/end (%.0f s after): VmRSS %s, Private_Dirty %s" % (
            (SETTLE_SECONDS,) + tuple("%.1f/%.1f/%.1f" % figures for figures in settled_span(begun))))
    return failed


if __name__ == "__main__":
    main()
