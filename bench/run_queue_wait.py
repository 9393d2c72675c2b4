#!/usr/bin/env python3
"""How long two commands wait for a processor: both run in interleaved
rounds (ours, then the peer's), each under a tracer that stops every thread
as it exits and reads the kernel's scheduler figures of that thread
(/proc/PID/task/TID/schedstat: time on a processor, time runnable but
waiting in a run queue, times run). One table row a command: the medians of
the wall time, the processor time of all threads, their run-queue wait
added up, the longest wait of one thread, the main thread's own wait, and the
threads the run had. Where
wall time is lost waiting for a processor, the waits say how much; the
tracer's stops (two a thread) make each run a little longer, so the wall
times here are for the comparison of the two rows, not against
bench/pair_rounds.py's.

  run_queue_wait.py --name NAME --rounds R --ours 'CMD' --peer 'CMD'
                    [--peer-name NAME] [--header]
"""
import argparse
import ctypes
import os
import shlex
import signal
import statistics
import sys
import time

from pair_rounds import add_pair_arguments, interleaved_pairs

PTRACE_TRACEME = 0
PTRACE_CONT = 7
PTRACE_SETOPTIONS = 0x4200
PTRACE_O_TRACECLONE = 0x08
PTRACE_O_TRACEEXIT = 0x40
PTRACE_O_EXITKILL = 0x100000
PTRACE_EVENT_CLONE = 3
PTRACE_EVENT_EXIT = 6
WALL = 0x40000000  # __WALL: threads too

libc = ctypes.CDLL(None, use_errno=True)
libc.ptrace.argtypes = [ctypes.c_long, ctypes.c_long, ctypes.c_void_p, ctypes.c_void_p]
libc.ptrace.restype = ctypes.c_long


def ptrace(request, tid, data=0):
    if libc.ptrace(request, tid, None, ctypes.c_void_p(data)) == -1:
        err = ctypes.get_errno()
        if err != 3:  # ESRCH: the thread is already gone
            raise OSError(err, os.strerror(err))


def schedstat(pid, tid):
    try:
        with open("/proc/%d/task/%d/schedstat" % (pid, tid)) as f:
            on_cpu, waited, _ = (int(v) for v in f.read().split())
            return on_cpu, waited
    except (OSError, ValueError):
        return None


def traced_run(words):
    """wall s, CPU s (wait4), run-queue wait s of all threads, the longest
    of one thread, of the main thread, threads seen."""
    null = os.open(os.devnull, os.O_WRONLY)
    start = time.monotonic()
    pid = os.fork()
    if pid == 0:
        os.dup2(null, 1)
        os.dup2(null, 2)
        libc.ptrace(PTRACE_TRACEME, 0, None, None)
        try:
            os.execvp(words[0], words)
        finally:
            os._exit(127)
    os.close(null)
    _, status = os.waitpid(pid, WALL)  # stopped at the exec
    if not os.WIFSTOPPED(status):
        sys.exit("%s could not be started" % words[0])
    ptrace(PTRACE_SETOPTIONS, pid, PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL)
    ptrace(PTRACE_CONT, pid)
    stats, seen = {}, {pid}
    usage = None
    while True:
        tid, status, rusage = os.wait4(-1, WALL)
        if os.WIFEXITED(status) or os.WIFSIGNALED(status):
            if tid == pid:
                usage = rusage
                code = os.waitstatus_to_exitcode(status)
                break
            continue
        if not os.WIFSTOPPED(status):
            continue
        sig, event = os.WSTOPSIG(status), status >> 16
        if event == PTRACE_EVENT_EXIT:
            got = schedstat(pid, tid)
            if got:
                stats[tid] = got
            ptrace(PTRACE_CONT, tid)
        elif event:
            ptrace(PTRACE_CONT, tid)
        elif tid not in seen and sig == signal.SIGSTOP:
            seen.add(tid)  # a new thread's first stop
            ptrace(PTRACE_CONT, tid)
        elif sig == signal.SIGTRAP:
            ptrace(PTRACE_CONT, tid)
        else:
            ptrace(PTRACE_CONT, tid, sig)  # its own signal, delivered
    wall = time.monotonic() - start
    if code not in (0, 1):
        sys.exit("%s ended with %d" % (words[0], code))
    waited = sum(w for _, w in stats.values()) / 1e9
    longest = max((w for _, w in stats.values()), default=0) / 1e9
    main_waited = stats.get(pid, (0, 0))[1] / 1e9
    return wall, usage.ru_utime + usage.ru_stime, waited, longest, main_waited, len(seen)


def main():
    parser = argparse.ArgumentParser()
    add_pair_arguments(parser)
    parser.add_argument("--header", action="store_true")
    args = parser.parse_args()
    ours, peer = shlex.split(args.ours), shlex.split(args.peer)
    mine, theirs = interleaved_pairs(ours, peer, args.rounds, traced_run)
    if args.header:
        print("load average %.1f, %d processors, %d interleaved rounds under the tracer, medians" %
              (os.getloadavg()[0], os.cpu_count(), args.rounds))
        print("| work | program | wall s | CPU s | run-queue wait s, all threads | longest of one thread s "
              "| main thread's s | threads | wait / (wait + CPU) |")
        print("|---|---|---|---|---|---|---|---|---|")
    med = statistics.median
    for name, runs in ((os.path.basename(ours[0]), mine), (args.peer_name or os.path.basename(peer[0]), theirs)):
        wall, cpu, waited, longest, main_waited, threads = (med(r[i] for r in runs) for i in range(6))
        share = waited / (waited + cpu) if waited + cpu > 0 else 0
        print("| %s | %s | %.4f | %.4f | %.4f | %.4f | %.4f | %d | %.2f |" %
              (args.name, name, wall, cpu, waited, longest, main_waited, threads, share))


if __name__ == "__main__":
    main()
