#!/usr/bin/env python3
"""Times two commands in interleaved rounds (ours, then the peer's, round
after round) and prints one table row: the median wall and processor time
(user + system of the process and its children, from wait4) of each, and
the ratios ours / peer (of the medians, and the median of the ratios of
each round's pair). A command is a shell-free word list; --before-each
runs a shell command before every run (not timed), such as removing the
copy the run before made. --split adds a line with the user and the
system (kernel) time of each, their ratios and the spread of the wall
times (lowest and highest of each).

  pair_rounds.py --name NAME --rounds R --ours 'CMD' --peer 'CMD'
                 [--peer-name NAME] [--before-each 'SHELL'] [--header] [--split]
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import time


def run(words, before):
    """Runs words (after the shell command before, not timed): wall s, CPU s
    (user + system, from wait4), user s, system s."""
    if before:
        subprocess.run(before, shell=True, check=True)
    start = time.monotonic()
    with open(os.devnull, "wb") as null:
        process = subprocess.Popen(words, stdout=null, stderr=null)
        _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit("%s ended with %d" % (words[0], os.waitstatus_to_exitcode(status)))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_utime, usage.ru_stime


def add_pair_arguments(parser):
    """The options of a comparison of two commands (bench/run_queue_wait.py
    has them too)."""
    parser.add_argument("--name", required=True)
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("--ours", required=True)
    parser.add_argument("--peer", required=True)
    parser.add_argument("--peer-name", default="")


def interleaved_pairs(ours, peer, rounds, timed):
    """The figures timed(words) gives of each command, round after round:
    (ours, peer's), one run of each first, not counted (caches, the
    loader)."""
    timed(ours)
    timed(peer)
    mine, theirs = [], []
    for _ in range(rounds):
        mine.append(timed(ours))
        theirs.append(timed(peer))
    return mine, theirs


def main():
    parser = argparse.ArgumentParser()
    add_pair_arguments(parser)
    parser.add_argument("--before-each", default="")
    parser.add_argument("--header", action="store_true")
    parser.add_argument("--split", action="store_true")
    args = parser.parse_args()
    ours, peer = shlex.split(args.ours), shlex.split(args.peer)
    mine, theirs = interleaved_pairs(ours, peer, args.rounds, lambda words: run(words, args.before_each))
    med = statistics.median
    ow, oc = med(r[0] for r in mine), med(r[1] for r in mine)
    pw, pc = med(r[0] for r in theirs), med(r[1] for r in theirs)
    pair_wall = med(a[0] / b[0] for a, b in zip(mine, theirs) if b[0] > 0)
    pair_cpu = med(a[1] / b[1] for a, b in zip(mine, theirs) if b[1] > 0) if all(b[1] > 0 for b in theirs) else 0
    if args.header:
        print("load average %.1f, %d processors, %d interleaved rounds, medians" %
              (os.getloadavg()[0], os.cpu_count(), args.rounds))
        print("| work | peer | peer wall s | harbrook wall s | wall ratio (pairs) | peer CPU s | harbrook CPU s "
              "| CPU ratio (pairs) |")
        print("|---|---|---|---|---|---|---|---|")
    name = args.peer_name or os.path.basename(peer[0])
    print("| %s | %s | %.4f | %.4f | %.2f (%.2f) | %.4f | %.4f | %.2f (%.2f) |" %
          (args.name, name, pw, ow, ow / pw if pw else 0, pair_wall, pc, oc, oc / pc if pc else 0, pair_cpu))
    if args.split:
        ou, os_ = med(r[2] for r in mine), med(r[3] for r in mine)
        pu, ps = med(r[2] for r in theirs), med(r[3] for r in theirs)
        pair_sys = med(a[3] / b[3] for a, b in zip(mine, theirs) if b[3] > 0) if all(b[3] > 0 for b in theirs) else 0
        print("  user s: %s %.3f, harbrook %.3f (%.2f); system s: %s %.3f, harbrook %.3f (%.2f, pairs %.2f); "
              "wall lowest-highest: %s %.3f-%.3f, harbrook %.3f-%.3f; load %.1f" %
              (name, pu, ou, ou / pu if pu else 0, name, ps, os_, os_ / ps if ps else 0, pair_sys,
               name, min(r[0] for r in theirs), max(r[0] for r in theirs),
               min(r[0] for r in mine), max(r[0] for r in mine), os.getloadavg()[0]))


if __name__ == "__main__":
    main()
