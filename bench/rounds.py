#!/usr/bin/env python3
"""Times several commands in interleaved rounds (each in turn, round after
round, the first of a round moving on by one each round so that no command
always follows the same one) and prints a table: the median wall and
processor time (user + system of the process and its children, from wait4)
of each, and the first command's ratios to each other one (of the medians,
and in brackets the median of each round's pair). A command is NAME=WORDS,
WORDS a shell-free word list; --before-each runs a shell command before
every run (not timed), such as removing the copy the run before made.

  rounds.py --rounds R --run 'NAME=CMD' --run 'NAME=CMD' [...]
            [--before-each 'SHELL'] [--title TEXT]
"""
import argparse
import os
import shlex
import statistics
import sys

from pair_rounds import run as timed_run


def run(words, before):
    """Wall and CPU seconds of one run."""
    return timed_run(words, before)[:2]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--run", action="append", required=True)
    parser.add_argument("--before-each", default="")
    parser.add_argument("--title", default="")
    args = parser.parse_args()
    commands = []
    for item in args.run:
        name, _, words = item.partition("=")
        commands.append((name, shlex.split(words)))
    if len(commands) < 2:
        sys.exit("two commands at least")
    loads = [os.getloadavg()[0]]
    # One run of each first, not counted (caches, the loader).
    for _, words in commands:
        run(words, args.before_each)
    times = [[] for _ in commands]
    for r in range(args.rounds):
        for k in range(len(commands)):
            i = (r + k) % len(commands)
            times[i].append(run(commands[i][1], args.before_each))
        loads.append(os.getloadavg()[0])
    med = statistics.median
    if args.title:
        print(args.title)
    print("load average %.1f to %.1f (%.1f at the start), %d processors, %d interleaved rounds, medians" %
          (min(loads), max(loads), loads[0], os.cpu_count(), args.rounds))
    print("| command | wall s | CPU s | %s / it: wall (pairs) | CPU (pairs) |" % commands[0][0])
    print("|---|---|---|---|---|")
    first = times[0]
    for (name, _), mine in zip(commands, times):
        wall, cpu = med(w for w, _ in mine), med(c for _, c in mine)
        if mine is first:
            print("| %s | %.3f | %.3f | | |" % (name, wall, cpu))
            continue
        pair_wall = med(a[0] / b[0] for a, b in zip(first, mine) if b[0] > 0)
        pair_cpu = med(a[1] / b[1] for a, b in zip(first, mine) if b[1] > 0)
        print("| %s | %.3f | %.3f | %.2f (%.2f) | %.2f (%.2f) |" %
              (name, wall, cpu, med(w for w, _ in first) / wall if wall else 0, pair_wall,
               med(c for _, c in first) / cpu if cpu else 0, pair_cpu))


if __name__ == "__main__":
    main()
