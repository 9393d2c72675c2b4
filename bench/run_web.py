#!/usr/bin/env python3
"""Times the web interface on loopback: requests per second and latency
(median, 99th percentile) of the style sheet, the status page and the
"commands" feed with a few hundred saved commands, from 1 and 8 clients
on keep-alive connections, beside Python's own http.server serving the same
style sheet (a plain static file server as the floor of a request's cost),
and the cost of one login (its PBKDF2 check).

    python3 bench/run_web.py [build/release/bin] [--commands N] [--seconds S]
"""
import argparse
import hashlib
import hmac
import http.client
import os
import re
import secrets
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../tests/support"))
from loopback_port import free_port  # noqa: E402


def web_login_file(path, name, password, iterations=600000):
    salt = secrets.token_bytes(16)
    salted = hashlib.pbkdf2_hmac("sha256", password.encode(), salt, iterations)
    client = hmac.new(salted, b"Client Key", hashlib.sha256).digest()
    server = hmac.new(salted, b"Server Key", hashlib.sha256).digest()
    with open(path, "w") as out:
        out.write("harbrook-web-login 1\n%s\npbkdf2-sha256$%d$%s$%s$%s\n" %
                  (name, iterations, salt.hex(), hashlib.sha256(client).hexdigest(), server.hex()))
    os.chmod(path, 0o600)


def server_places(prefix):
    """A temporary directory holding a server's configuration, state and key
    of its own, and the environment that points the programs at it."""
    places = tempfile.mkdtemp(prefix=prefix)
    env = dict(os.environ)
    env.update({"XDG_CONFIG_HOME": places + "/config", "HOME": places + "/home",
                "HARBROOK_STATE_DIR": places + "/state", "HARBROOK_CONF_DIR": places + "/conf",
                "HARBROOK_KEY_FILE": places + "/conf/key"})
    for sub in ("conf", "home", "config/Harbrook"):
        os.makedirs(os.path.join(places, sub), exist_ok=True)
    with open(places + "/conf/key", "w") as key:
        key.write(secrets.token_hex(16) + "\n")
    os.chmod(places + "/conf/key", 0o600)
    return places, env


def wait_port(port, seconds=60):
    end = time.time() + seconds
    while time.time() < end:
        try:
            with socket.create_connection(("127.0.0.1", port), 0.5):
                return
        except OSError:
            time.sleep(0.1)
    raise RuntimeError("nothing listens on %d" % port)


def run_clients(port, target, headers, clients, seconds):
    latencies = []
    lock = threading.Lock()
    stop = time.time() + seconds

    def client():
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        mine = []
        while time.time() < stop:
            start = time.perf_counter()
            connection.request("GET", target, headers=headers)
            response = connection.getresponse()
            response.read()
            if response.status != 200:
                raise RuntimeError("%s answered %d" % (target, response.status))
            mine.append(time.perf_counter() - start)
        connection.close()
        with lock:
            latencies.extend(mine)

    threads = [threading.Thread(target=client) for _ in range(clients)]
    began = time.time()
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    elapsed = time.time() - began
    latencies.sort()
    return (len(latencies) / elapsed, statistics.median(latencies) * 1000,
            latencies[int(len(latencies) * 0.99) - 1] * 1000)


def burst(port, target, headers, clients):
    """Clients of one address that each hold a keep-alive connection open and
    ask for the page at once: how many got the page, how many were told to
    come back (503 with Retry-After) and how many found their connection
    closed."""
    results = []
    lock = threading.Lock()
    ready = threading.Barrier(clients)
    held = []

    def client():
        connection = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        try:
            connection.connect()
            ready.wait()
            connection.request("GET", target, headers=headers)
            response = connection.getresponse()
            response.read()
            outcome = "page" if response.status == 200 else \
                "busy" if response.status == 503 and response.getheader("Retry-After") else "other"
        except (OSError, http.client.HTTPException, threading.BrokenBarrierError):
            outcome = "closed"
        with lock:
            results.append(outcome)
            held.append(connection)

    threads = [threading.Thread(target=client) for _ in range(clients)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for connection in held:
        connection.close()
    return results.count("page"), results.count("busy"), results.count("closed") + results.count("other")


def main():
    parser = argparse.ArgumentParser()
    build = os.environ.get("HBK_BUILD", "build/release")
    parser.add_argument("bin", nargs="?", default=os.path.join(build, "bin"))
    parser.add_argument("--commands", type=int, default=300)
    parser.add_argument("--seconds", type=float, default=3.0)
    args = parser.parse_args()
    checkout = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    bin_dir = os.path.join(checkout, args.bin) if args.bin == os.path.join(build, "bin") else args.bin
    bin_dir = os.path.abspath(bin_dir)
    for program in ("harbrook", "hbkserver"):
        if not os.access(os.path.join(bin_dir, program), os.X_OK):
            sys.exit(f"no {program} in {bin_dir}: make the release tree with bash scripts/run.sh (or set HBK_BUILD)")
    places, env = server_places("hbk-web-bench-")
    os.makedirs(os.path.join(places, "tree"))
    commands = places + "/commands"
    os.makedirs(commands)
    for index in range(args.commands):
        with open("%s/c%04d.xml" % (commands, index), "w") as out:
            out.write("<analyze name='Analysis %04d'><inputs mode='SAVED-LIST'><dir>%s/tree</dir></inputs>"
                      "</analyze>\n" % (index, places))
    for name in sorted(os.listdir(commands)):
        subprocess.run([bin_dir + "/harbrook", "-import_command", "-xml", os.path.join(commands, name)], env=env,
                       check=True, stdout=subprocess.DEVNULL)
    web_login_file(places + "/config/Harbrook/web_login", "bench", "bench password")
    web_port, control_port, static_port = free_port(), free_port(), free_port()
    server = subprocess.Popen([bin_dir + "/hbkserver", "-console", "-control_port", str(control_port),
                               "-web_server_port", str(web_port)], env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    web_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "web")
    static = subprocess.Popen([sys.executable, "-m", "http.server", str(static_port), "--bind", "127.0.0.1",
                               "--directory", web_dir], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_port(web_port)
        wait_port(static_port)
        connection = http.client.HTTPConnection("127.0.0.1", web_port, timeout=10)
        connection.request("GET", "/login")
        page = connection.getresponse().read().decode()
        token = re.search(r"name='token' value='([^']+)'", page).group(1)
        body = urllib.parse.urlencode({"token": token, "username": "bench", "password": "bench password"})
        start = time.perf_counter()
        connection.request("POST", "/login", body, {"Content-Type": "application/x-www-form-urlencoded"})
        response = connection.getresponse()
        response.read()
        login_ms = (time.perf_counter() - start) * 1000
        sid = re.search(r"sid=([0-9a-f]{32})", response.getheader("Location")).group(1)
        cookie = {"Cookie": "hbk_sid=" + sid}
        print("commands: %d; one login (PBKDF2-SHA256, 600000 iterations): %.0f ms" % (args.commands, login_ms))
        print("%-34s %8s %12s %10s %10s" % ("request", "clients", "requests/s", "p50 ms", "p99 ms"))
        rows = [("python3 http.server: harbrook.css", static_port, "/harbrook.css", {}),
                ("hbkserver: resources/harbrook.css", web_port, "/resources/harbrook.css", {}),
                ("hbkserver: status page", web_port, "/status?sid=" + sid, cookie),
                ("hbkserver: commands feed", web_port, "/commands?sid=" + sid, cookie)]
        for name, port, target, headers in rows:
            for clients in (1, 8):
                rate, p50, p99 = run_clients(port, target, headers, clients, args.seconds)
                print("%-34s %8d %12.0f %10.2f %10.2f" % (name, clients, rate, p50, p99))
        print("\nkeep-alive clients of one address asking for the status page at once")
        print("%8s %8s %18s %8s" % ("clients", "pages", "503 Retry-After", "closed"))
        for clients in (50, 100):
            pages, busy, closed = burst(web_port, "/status?sid=" + sid, cookie, clients)
            print("%8d %8d %18d %8d" % (clients, pages, busy, closed))
    finally:
        server.send_signal(signal.SIGTERM)
        static.terminate()
        server.wait(30)
        static.wait(30)
        shutil.rmtree(places, ignore_errors=True)


if __name__ == "__main__":
    main()
