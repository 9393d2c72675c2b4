"""A loopback TCP port nothing is bound to at the moment, for a server a
test, benchmark or script starts (the Python side of LoopbackPort.h).

It is taken below the system's ephemeral range: the kernel hands out ports
of that range to every outgoing connection (and to bind with port 0), so
under a parallel run a port found free there can be the local end of another
process's client socket by the time the server binds it ("Address already
in use"). Below the range only another pick can meet it; picks are random
over some twenty thousand ports, and checked by binding.
"""

import random
import socket

LOWEST = 10000


def ephemeral_low():
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as ports:
            low = int(ports.read().split()[0])
    except (OSError, ValueError, IndexError):
        return 32768
    return low if low >= LOWEST + 1000 else 32768


def free_port():
    high = ephemeral_low() - 1
    for _ in range(100):
        port = random.randint(LOWEST, high)
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
            return port
    raise RuntimeError("no free loopback port below %d" % (high + 1))


if __name__ == "__main__":
    print(free_port())
