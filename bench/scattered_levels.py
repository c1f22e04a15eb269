#!/usr/bin/env python3
# scattered_levels.py: the rank service's memory as fresh ids post levels scattered over the
# whole range (no pace, no limits): the server's resident size before and after, from /proc.
# Usage: bench/scattered_levels.py [posts] [path/to/inkworm-rank]   (not a ctest)
import hashlib
import random
import socket
import subprocess
import sys
import tempfile

posts = int(sys.argv[1]) if len(sys.argv) > 1 else 16000
binary = sys.argv[2] if len(sys.argv) > 2 else "build/release/bin/inkworm-rank"
salt = "0123456789abcdef0123456789abcdef01234567"
top = 1 << 22  # the highest level the service stores
work = tempfile.mkdtemp(prefix="inkworm-scatter-")
server = subprocess.Popen(
    [binary, "serve", "--listen", "127.0.0.1:0", "--db", f"sqlite:{work}/r.db", "--salt", salt,
     "--level-pace", "off", "--player-limit", "off", "--address-limit", "off"],
    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
port = int(server.stdout.readline().rsplit(":", 1)[1])


def rss_mb():
    with open(f"/proc/{server.pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024


def sha1_hex(text):
    return hashlib.sha1(text.encode()).hexdigest()


before = rss_mb()
rng = random.Random(1)
with socket.create_connection(("127.0.0.1", port)) as c:
    reader = c.makefile("rb")
    for i in range(posts):
        player = f"{i:032x}"
        level = rng.randint(1, top)
        sig = sha1_hex(sha1_hex(player + str(level)) + sha1_hex(salt))
        body = f'{{"player":"{player}","level":{level},"sig":"{sig}"}}'
        c.sendall((f"POST /v1/progress HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                   f"Content-Length: {len(body)}\r\n\r\n{body}").encode())
        length = 0
        status = reader.readline()
        while (line := reader.readline()) not in (b"\r\n", b""):
            if line.lower().startswith(b"content-length:"):
                length = int(line.split(b":")[1])
        reader.read(length)
        if not status.startswith(b"HTTP/1.1 200"):
            sys.exit(f"post {i} answered {status!r}")
after = rss_mb()
server.terminate()
server.wait()
subprocess.run(["rm", "-rf", work])
print(f"{posts} fresh ids at levels scattered over 1..{top}: resident {before:.0f} MB before, "
      f"{after:.0f} MB after")
