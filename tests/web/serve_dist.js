// serve_dist.js: a small static file server for the built page, shared by the browser tests
// and the bundle benchmarks (no other server needed on the test machine), the rank service
// started for a test, and the tests' checks.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const { spawn } = require('child_process');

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
    // The build's twins (name.br, name.gz) go to a browser that takes their coding, as the rank
    // service and any static host that sends precompressed files would. Every answer is
    // revalidated by its validator, so the offline copy made after the start costs no
    // second download.
    const accepted = req.headers['accept-encoding'] || '';
    const twins = [['br', '.br'], ['gzip', '.gz']].filter(([coding]) =>
      new RegExp(`\\b${coding}\\b`).test(accepted));
    const send = (data, coding, stat) => {
      const etag = `"${coding || 'id'}-${stat.size}-${stat.mtimeMs}"`;
      const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding', 'ETag': etag };
      if (coding) headers['Content-Encoding'] = coding;
      if (req.headers['if-none-match'] === etag) {
        res.writeHead(304, headers).end();
        return;
      }
      res.writeHead(200, headers);
      res.end(data);
    };
    const attempt = (k) => {
      const [coding, ext] = k < twins.length ? twins[k] : [null, ''];
      fs.stat(file + ext, (err, stat) => {
        if (err || !stat.isFile()) {
          if (k < twins.length) attempt(k + 1);
          else res.writeHead(404).end();
          return;
        }
        fs.readFile(file + ext, (e, data) => (e ? res.writeHead(404).end() : send(data, coding, stat)));
      });
    };
    attempt(0);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({ server, url: `http://127.0.0.1:${server.address().port}/` })));
}

// `binary` (inkworm-rank) serving on a free port of 127.0.0.1 with the store `dbFile` and the
// options `extra`; resolves to { child, url } once it listens.
function startService(binary, dbFile, extra) {
  const child = spawn(binary, ['serve', '--listen', '127.0.0.1:0', '--db', `sqlite:${dbFile}`,
                               ...extra], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listening on (http:\/\/[0-9.:]+)/);
      if (m) resolve({ child, url: m[1] });
    });
    child.on('exit', (code) => reject(new Error(`inkworm-rank exited with ${code}`)));
  });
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

module.exports = { serve, startService, chromiumPath, CHROMIUM_ARGS, checks, run };
