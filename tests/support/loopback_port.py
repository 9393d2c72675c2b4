"""A loopback TCP port nothing is bound to at the moment, for a server a
test, benchmark or script starts (the Python side of LoopbackPort.h).

It is taken below the system's ephemeral range: the kernel hands out ports
of that range to every outgoing connection (and to bind with port 0), so
under a parallel run a port found free there can be the local end of another
process's client socket by the time the server binds it ("Address already
in use"). Below the range only another pick can meet it; picks are random
over some twenty thousand ports, checked by binding, and claimed for a while
across processes (claim): a port picked by one and not yet bound by its
server is not handed to another meanwhile.
"""

import errno
import os
import random
import socket
import time

LOWEST = 10000
CLAIMS = "/tmp/hbk-test-ports"
CLAIM_SECONDS = 300


def ephemeral_low():
    try:
        with open("/proc/sys/net/ipv4/ip_local_port_range") as ports:
            low = int(ports.read().split()[0])
    except (OSError, ValueError, IndexError):
        return 32768
    return low if low >= LOWEST + 1000 else 32768


def claim(port):
    """True when no other pick claimed port within the claim's life (or
    claims cannot be kept here); the claim is a file named after the port,
    one older than the claim's life is taken over."""
    try:
        os.mkdir(CLAIMS, 0o777)
        os.chmod(CLAIMS, 0o1777)
    except FileExistsError:
        pass
    except OSError:
        return True
    path = os.path.join(CLAIMS, str(port))
    for _ in range(3):
        try:
            os.close(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC, 0o666))
            return True
        except OSError as error:
            if error.errno != errno.EEXIST:
                return True
        try:
            made = os.lstat(path).st_mtime
        except OSError:
            continue
        if time.time() - made < CLAIM_SECONDS:
            return False
        try:
            os.unlink(path)
        except OSError:
            pass
    return False


def free_port():
    high = ephemeral_low() - 1
    for _ in range(100):
        port = random.randint(LOWEST, high)
        with socket.socket() as s:
            try:
                s.bind(("127.0.0.1", port))
            except OSError:
                continue
            if claim(port):
                return port
    raise RuntimeError("no free loopback port below %d" % (high + 1))


if __name__ == "__main__":
    print(free_port())
