// serve_dist.js: a small static file server for build/web/dist, shared by the browser tests
// and the bundle benchmark (no other server needed on the test machine), and the tests' checks.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

// Resolves to { server, url } once listening on a free port of 127.0.0.1. `routes` maps a path
// to a handler (req, res) that answers it instead of a file.
function serve(folder, routes = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (Object.prototype.hasOwnProperty.call(routes, name)) {
      routes[name](req, res);
      return;
    }
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    // The build's gzip twin (name.gz) goes to a browser that takes gzip, as the rank service
    // and any static host that sends precompressed files would.
    const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                      'Cache-Control': 'no-store', 'Vary': 'Accept-Encoding' };
    const takesGzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    const send = (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, headers);
      res.end(data);
    };
    if (takesGzip) {
      fs.readFile(file + '.gz', (err, data) => {
        if (err) {
          fs.readFile(file, send);
          return;
        }
        headers['Content-Encoding'] = 'gzip';
        send(null, data);
      });
    } else {
      fs.readFile(file, send);
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({ server, url: `http://127.0.0.1:${server.address().port}/` })));
}

// Debian's chromium, or the one named by $CHROMIUM, or the first on PATH.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  return '/usr/bin/chromium';
}

const CHROMIUM_ARGS = ['--disable-background-networking', '--disable-component-update',
                       '--disable-sync', '--no-first-run'];

// A test's checks: check(ok, what) prints one line and counts a failure; finish() ends the
// process with 1 when any check failed.
function checks() {
  const failures = [];
  return {
    check(ok, what) {
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
      if (!ok) failures.push(what);
      return ok;
    },
    finish() {
      if (failures.length) {
        console.log(`${failures.length} check(s) failed`);
        process.exit(1);
      }
    },
  };
}

// Runs a test's async main; a throw fails the test.
function run(main) {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}

module.exports = { serve, chromiumPath, CHROMIUM_ARGS, checks, run };
