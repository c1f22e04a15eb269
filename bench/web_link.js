// web_link.js: a slow phone's network link between the browser and a local server, as a TCP
// relay: every byte of every connection (the page, its bundle, the service worker's fetches)
// shares one downlink and one uplink of the given rates, each way delayed by the given
// latency, and a new connection waits one round trip for its handshake. It counts the bytes
// that went down.
'use strict';
const net = require('net');

// One direction of the link: bytes leave in arrival order at `bitsPerSecond`, and each piece
// arrives `latencyMs` after its last bit left.
class Direction {
  constructor(bitsPerSecond, latencyMs) {
    this.rate = bitsPerSecond / 8 / 1000;  // bytes per ms
    this.latency = latencyMs;
    this.freeAt = 0;
    this.bytes = 0;
  }
  // Sends `data` no earlier than `notBefore` (ms, performance clock); `deliver` gets each
  // piece on arrival, in order.
  send(data, notBefore, deliver) {
    const kPiece = 1460;  // one segment: a large read does not arrive all at once
    for (let at = 0; at < data.length; at += kPiece) {
      const piece = data.subarray(at, Math.min(at + kPiece, data.length));
      const start = Math.max(performance.now(), this.freeAt, notBefore);
      this.freeAt = start + piece.length / this.rate;
      this.bytes += piece.length;
      const wait = this.freeAt + this.latency - performance.now();
      setTimeout(() => deliver(piece), Math.max(0, wait));
    }
  }
}

// Resolves to { port, down, up, close } once the relay to `targetPort` on 127.0.0.1 listens.
function shapedLink(targetPort, { downKbps = 1600, upKbps = 750, latencyMs = 75 } = {}) {
  const down = new Direction(downKbps * 1000, latencyMs);
  const up = new Direction(upKbps * 1000, latencyMs);
  const sockets = new Set();
  const server = net.createServer((client) => {
    // The browser's SYN went up and the SYN-ACK came down before it could send anything.
    const open = performance.now() + 2 * latencyMs;
    const target = net.connect(targetPort, '127.0.0.1');
    sockets.add(client).add(target);
    // What a socket sent last may still be on the link: its end and close wait for it.
    const relay = (from, dir, to) => {
      const chain = { last: Promise.resolve() };
      from.on('data', (data) => {
        chain.last = new Promise((resolve) => {
          let left = Math.ceil(data.length / 1460);
          dir.send(data, open, (piece) => {
            if (!to.destroyed) to.write(piece);
            if (--left === 0) resolve();
          });
        });
      });
      from.on('end', () => chain.last.then(() => to.end()));
      return chain;
    };
    relay(client, up, target);
    const downward = relay(target, down, client);
    const close = () => {
      client.destroy();
      target.destroy();
      sockets.delete(client);
      sockets.delete(target);
    };
    client.on('error', close).on('close', close);
    target.on('error', close).on('close', () => downward.last.then(close));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    port: server.address().port, down, up,
    close() {
      for (const s of sockets) s.destroy();
      server.close();
    },
  })));
}

module.exports = { shapedLink };
