#!/usr/bin/env python3
# connection_flood.py: one client holds as many idle connections as it can (1,000, each opened
# again as soon as the server closes it) while another asks /v1/health every 250 ms; prints how
# many of the other client's requests were answered. Loopback only: the flood comes from
# 127.0.0.2, the other client from 127.0.0.3.
# Usage: bench/connection_flood.py [seconds] [path/to/inkworm-rank]   (not a ctest)
import os
import selectors
import socket
import subprocess
import sys
import tempfile
import threading
import time

seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 30
binary = sys.argv[2] if len(sys.argv) > 2 else "build/release/bin/inkworm-rank"
work = tempfile.mkdtemp(prefix="inkworm-flood-")
server = subprocess.Popen(
    [binary, "serve", "--listen", "127.0.0.1:0", "--db", f"sqlite:{work}/r.db"],
    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
port = int(server.stdout.readline().rsplit(":", 1)[1])
stop = time.monotonic() + seconds
flood_opened = 0


def flood():
    # Keeps 1,000 sockets open; a socket the server closes (or refuses) is opened again.
    global flood_opened
    sel = selectors.DefaultSelector()

    def open_one():
        global flood_opened
        s = socket.socket()
        s.bind(("127.0.0.2", 0))
        s.setblocking(False)
        s.connect_ex(("127.0.0.1", port))
        sel.register(s, selectors.EVENT_READ)
        flood_opened += 1

    for _ in range(1000):
        open_one()
    while time.monotonic() < stop:
        for key, _ in sel.select(timeout=0.1):
            s = key.fileobj
            try:
                data = s.recv(4096)
            except OSError:
                data = b""
            if not data:
                sel.unregister(s)
                s.close()
                open_one()


def ask():
    answered = asked = 0
    while time.monotonic() < stop:
        asked += 1
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=2,
                                          source_address=("127.0.0.3", 0)) as c:
                c.sendall(b"GET /v1/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                if c.recv(64).startswith(b"HTTP/1.1 200"):
                    answered += 1
        except OSError:
            pass
        time.sleep(0.25)
    return answered, asked


flooder = threading.Thread(target=flood)
flooder.start()
time.sleep(1)  # the flood in place first
answered, asked = ask()
flooder.join()
server.terminate()
server.wait()
print(f"another client's health answers: {answered} of {asked} "
      f"({100.0 * answered / max(asked, 1):.1f}%) in {seconds:.0f} s, while one address "
      f"opened {flood_opened} connections")
subprocess.run(["rm", "-rf", work])
