#!/usr/bin/env python3
"""Kill -9 matrix of the server: nothing acknowledged is lost.

A loopback `hbkserver -console` of one user is killed (SIGKILL) at a random
moment while utility processes submit saved commands to it, import commands
into it, rename and delete them, and import, rename and delete commands in
the same user's configuration themselves (the utility's own save of the file
the server writes too), also commands the other program made. After each
kill the server is started again and every acknowledgement is checked:

- a task the utility was told was submitted ("command submitted as task - N")
  is listed by the restarted server under its number;
- a command the server said it imported is there, and one it said it renamed
  is there under its new name only;
- a command the utility imported itself ("imported as") is there too;
- a command either program said it deleted is gone, and one the utility
  renamed is there under its new name only;
- no two entries of the server's list share one id (one command file).

The places are a temporary directory; the programs come from HBK_BUILD
(default build/release); nothing is built. Bounded: --kills rounds, each with
its workers stopped and a time limit on every program run.

    python3 scripts/kill_matrix.py [--kills 100] [--seed 1] [--keep]
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../tests/support"))
from loopback_port import free_port  # noqa: E402

RUN_LIMIT = 60  # seconds, any one program run


class Matrix:
    def __init__(self, args):
        build = os.environ.get("HBK_BUILD", "build/release")
        self.cli = os.path.abspath(os.path.join(build, "bin", "harbrook"))
        self.server_program = os.path.abspath(os.path.join(build, "bin", "hbkserver"))
        for program in (self.cli, self.server_program):
            if not os.access(program, os.X_OK):
                sys.exit("No %s: build the release tree first." % program)
        self.rng = random.Random(args.seed)
        self.dir = tempfile.mkdtemp(prefix="hbk_killmatrix.")
        self.keep = args.keep
        # The workers of a round: s submits, i imports, r imports and renames,
        # l imports with the utility itself, d imports and deletes, u renames
        # and deletes with the utility itself, x renames with the utility
        # what the server imported and deletes on the server what the
        # utility imported.
        self.workers = args.workers
        for sub in ("home", "config", "state", "conf", "tree", "xml"):
            os.makedirs(os.path.join(self.dir, sub))
        for d in range(5):
            os.makedirs(os.path.join(self.dir, "tree", "d%d" % d))
            for f in range(4):
                with open(os.path.join(self.dir, "tree", "d%d" % d, "f%d" % f), "wb") as out:
                    out.write(b"x" * (d * 100 + f))
        self.port = free_port()
        self.env = dict(os.environ)
        self.env.update({
            "HOME": os.path.join(self.dir, "home"),
            "XDG_CONFIG_HOME": os.path.join(self.dir, "config"),
            "HARBROOK_STATE_DIR": os.path.join(self.dir, "state"),
            "HARBROOK_CONF_DIR": os.path.join(self.dir, "conf"),
            "HARBROOK_BIND_ADDRESS": "127.0.0.1",
            "HARBROOK_ADMIN_PASSWORD": "Kill-Matrix-Pa55",
            "HARBROOK_SERVER_PASSWORD": "Kill-Matrix-Pa55",
        })
        self.server = None
        self.log = None
        self.counter = 0
        self.lock = threading.Lock()
        # What was acknowledged, and what the checks found.
        self.acked_tasks = 0
        self.acked_imports = 0
        self.acked_renames = 0
        self.acked_local = 0
        self.acked_deletions = 0
        self.acked_local_changes = 0
        self.missing = []
        self.submissions = 0
        self.kill_times = []

    # ---- programs

    def harbrook(self, args, retry=True):
        env = dict(self.env)
        if not retry:
            env["HARBROOK_CONNECT_RETRY_SECONDS"] = "0"
        try:
            done = subprocess.run([self.cli] + args + ["-port", str(self.port)], env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=RUN_LIMIT)
        except subprocess.TimeoutExpired:
            return 124, ""
        return done.returncode, done.stdout.decode("utf-8", "replace")

    def local(self, args):
        try:
            done = subprocess.run([self.cli] + args, env=self.env, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, timeout=RUN_LIMIT)
        except subprocess.TimeoutExpired:
            return 124, ""
        return done.returncode, done.stdout.decode("utf-8", "replace")

    def start_server(self):
        self.log = open(os.path.join(self.dir, "server.log"), "ab")
        self.server = subprocess.Popen([self.server_program, "-console", "-control_port", str(self.port)],
                                       env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.time() + RUN_LIMIT
        while time.time() < deadline:
            if self.server.poll() is not None:
                sys.exit("The server ended at its start; see %s" % self.log.name)
            # The start is done once the port answers a login.
            code, _ = self.harbrook(["-server_status", "-quiet"], retry=False)
            if code == 0:
                return
            time.sleep(0.05)
        sys.exit("The server did not start in %d s" % RUN_LIMIT)

    def kill_server(self):
        self.server.send_signal(signal.SIGKILL)
        self.server.wait(timeout=RUN_LIMIT)
        self.log.close()

    def stop_server(self):
        self.server.send_signal(signal.SIGTERM)
        try:
            self.server.wait(timeout=RUN_LIMIT)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()
        self.log.close()

    def xml(self, kind, name):
        with self.lock:
            self.counter += 1
            path = os.path.join(self.dir, "xml", "c%d.xml" % self.counter)
        with open(path, "w") as out:
            out.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<%s name='%s'>\n  <inputs mode='SAVED-LIST'>"
                      "<dir>%s</dir></inputs>\n</%s>\n" % (kind, name, os.path.join(self.dir, "tree"), kind))
        return path

    # ---- workers of a round: each notes what it was told

    def submitter(self, stop, acked, bases):
        while not stop.is_set():
            name = self.rng.choice(bases)
            code, out = self.harbrook(["-server_execute", name], retry=False)
            with self.lock:
                self.submissions += 1
            found = re.search(r"command submitted as task - (\d+)", out)
            if code == 0 and found:
                acked["tasks"].append(int(found.group(1)))

    def importer(self, stop, acked, tag):
        i = 0
        while not stop.is_set():
            i += 1
            name = "Imp %s %d" % (tag, i)
            code, out = self.harbrook(["-server_import_command", "-xml", self.xml("analyze", name)], retry=False)
            if code == 0:
                acked["imports"].append(name)

    def renamer(self, stop, acked, tag):
        i = 0
        while not stop.is_set():
            i += 1
            old, new = "RenA %s %d" % (tag, i), "RenB %s %d" % (tag, i)
            code, _ = self.harbrook(["-server_import_command", "-xml", self.xml("analyze", old)], retry=False)
            if code != 0:
                continue
            code, out = self.harbrook(["-server_rename_command", old, "-to", new], retry=False)
            if code == 0 and "command renamed to" in out:
                acked["renames"].append((old, new))
            else:
                acked["imports_either"].append((old, new))

    def local_writer(self, stop, acked, tag):
        i = 0
        while not stop.is_set():
            i += 1
            name = "Loc %s %d" % (tag, i)
            code, out = self.local(["-import_command", "-xml", self.xml("search", name)])
            if code == 0 and "imported as" in out:
                acked["local"].append(name)

    def deleter(self, stop, acked, tag):
        i = 0
        while not stop.is_set():
            i += 1
            name = "Del %s %d" % (tag, i)
            code, _ = self.harbrook(["-server_import_command", "-xml", self.xml("analyze", name)], retry=False)
            if code != 0:
                continue
            code, out = self.harbrook(["-server_delete_command", name], retry=False)
            if code == 0 and "Delete command:" in out:
                acked["deletions"].append(name)

    def local_changer(self, stop, acked, tag):
        i = 0
        while not stop.is_set():
            i += 1
            old, new, gone = "LocA %s %d" % (tag, i), "LocB %s %d" % (tag, i), "LocD %s %d" % (tag, i)
            for name in (old, gone):
                if self.local(["-import_command", "-xml", self.xml("analyze", name)])[0] != 0:
                    break
            else:
                if self.local(["-rename_command", old, "-to", new])[0] == 0:
                    acked["renames"].append((old, new))
                if self.local(["-delete_command", gone])[0] == 0:
                    acked["deletions"].append(gone)

    def crosser(self, stop, acked, tag):
        i = 0
        while not stop.is_set():
            i += 1
            old, new, gone = "XsA %s %d" % (tag, i), "XsB %s %d" % (tag, i), "XuD %s %d" % (tag, i)
            if self.harbrook(["-server_import_command", "-xml", self.xml("analyze", old)], retry=False)[0] == 0 \
                    and self.local(["-rename_command", old, "-to", new])[0] == 0:
                acked["renames"].append((old, new))
            if self.local(["-import_command", "-xml", self.xml("analyze", gone)])[0] == 0:
                code, out = self.harbrook(["-server_delete_command", gone], retry=False)
                if code == 0 and "Delete command:" in out:
                    acked["deletions"].append(gone)

    # ---- checks after the restart

    def check(self, acked):
        code, tasks = self.harbrook(["-server_show_tasks"])
        listed = set()
        for line in tasks.splitlines():
            first = line.split()[:1]
            if first and first[0].isdigit():
                listed.add(int(first[0]))
        for task in acked["tasks"]:
            if task not in listed:
                self.missing.append("task %d" % task)
        _, remote = self.harbrook(["-server_show_commands"])
        _, local = self.local(["-list_commands"])
        for where, text in (("server", remote), ("file", local)):
            names = set(line.strip() for line in text.splitlines())
            has = lambda name: name in names or any(line.endswith(" " + name) or line.endswith("- " + name)
                                                     or (" " + name + " ") in line for line in names)
            for name in acked["imports"] + acked["local"]:
                if not has(name):
                    self.missing.append("%s: command %s" % (where, name))
            for old, new in acked["renames"]:
                if not has(new) or has(old):
                    self.missing.append("%s: rename %s -> %s" % (where, old, new))
            for old, new in acked["imports_either"]:
                if not has(old) and not has(new):
                    self.missing.append("%s: command %s" % (where, old))
            for name in acked["deletions"]:
                if has(name):
                    self.missing.append("%s: deleted command %s still listed" % (where, name))
        ids = [line.split()[0] for line in remote.splitlines() if line[:1].isdigit()]
        if len(ids) != len(set(ids)):
            self.missing.append("server: two entries share one command file")

    def run(self, kills):
        self.start_server()
        bases = []
        for b in range(4):
            name = "Base %d" % b
            code, out = self.harbrook(["-server_import_command", "-xml", self.xml("analyze", name)])
            if code != 0:
                sys.exit("Cannot import %s: %s" % (name, out))
            bases.append(name)
        started = time.time()
        for round_ in range(kills):
            tag = "r%03d" % round_
            acked = {"tasks": [], "imports": [], "renames": [], "imports_either": [], "local": [], "deletions": []}
            stop = threading.Event()
            kinds = {"s": (self.submitter, bases), "i": (self.importer, tag), "r": (self.renamer, tag),
                     "l": (self.local_writer, tag), "d": (self.deleter, tag), "u": (self.local_changer, tag),
                     "x": (self.crosser, tag)}
            workers = [threading.Thread(target=kinds[k][0], args=(stop, acked, kinds[k][1])) for k in self.workers]
            for worker in workers:
                worker.start()
            moment = self.rng.uniform(0.1, 2.0)
            time.sleep(moment)
            self.kill_server()
            self.kill_times.append(moment)
            stop.set()
            for worker in workers:
                worker.join()
            self.start_server()
            self.check(acked)
            self.acked_tasks += len(acked["tasks"])
            self.acked_imports += len(acked["imports"])
            self.acked_renames += len(acked["renames"])
            self.acked_local += len(acked["local"])
            self.acked_deletions += len(acked["deletions"])
            if len(acked["tasks"]) > 90:
                print("warning: round %d acknowledged %d tasks, more than the kept list holds"
                      % (round_, len(acked["tasks"])))
        wall = time.time() - started
        self.stop_server()
        print("Kill -9 matrix of hbkserver: %d kills at random moments (%.2f-%.2f s into a round), %d cores, "
              "load %s" % (kills, min(self.kill_times), max(self.kill_times), os.cpu_count(),
                           open("/proc/loadavg").read().split()[0]))
        print("| kills | submissions | tasks acknowledged | server imports | renames | utility imports | "
              "deletions | missing after restart | wall s |")
        print("|---|---|---|---|---|---|---|---|---|")
        print("| %d | %d | %d | %d | %d | %d | %d | %d | %.1f |" % (
            kills, self.submissions, self.acked_tasks, self.acked_imports, self.acked_renames, self.acked_local,
            self.acked_deletions, len(self.missing), wall))
        for line in self.missing[:20]:
            print("missing: " + line)
        return 0 if not self.missing else 1

    def close(self):
        if self.server and self.server.poll() is None:
            self.server.kill()
            self.server.wait()
        if self.keep:
            print("places kept in " + self.dir)
        else:
            shutil.rmtree(self.dir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kills", type=int, default=100)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--keep", action="store_true", help="keep the temporary places")
    parser.add_argument("--workers", default="ssirldux",
                        help="s submitter, i importer, r renamer, l utility import, d server deleter, "
                             "u utility renames and deletions, x each program changes the other's commands")
    args = parser.parse_args()
    matrix = Matrix(args)
    try:
        return matrix.run(args.kills)
    finally:
        matrix.close()


if __name__ == "__main__":
    sys.exit(main())
