// fetch_test.js: the page's web requests against a test server that answers, redirects,
// refuses, hangs, trickles and sends too much: only a 2xx answer is a success, and the
// connect, total-time and body-size limits end every request that would run on.
// Usage: node fetch_test.js <dist folder> <node_modules folder>
'use strict';
const path = require('path');
const { serve, chromiumPath, CHROMIUM_ARGS, checks, run } = require('./serve_dist.js');

const [dist, modules] = process.argv.slice(2);
const { chromium } = require(path.resolve(modules, 'playwright-core'));

const { check, finish } = checks();

// Requests that the server never ends; closed when the test ends.
const open = new Set();
function keepOpen(req, res, timer) {
  open.add(res);
  req.on('close', () => {
    if (timer) clearInterval(timer);
    open.delete(res);
  });
}

const routes = {
  '/fetch/ok': (req, res) => res.writeHead(200, { 'Content-Type': 'text/plain' }).end('hello'),
  '/fetch/missing': (req, res) => res.writeHead(404).end('no such page'),
  '/fetch/moved': (req, res) => res.writeHead(302, { Location: '/fetch/ok' }).end(),
  '/fetch/choices': (req, res) => res.writeHead(300).end('pick one'),
  '/fetch/loop': (req, res) => res.writeHead(302, { Location: '/fetch/loop' }).end(),
  '/fetch/hang': (req, res) => keepOpen(req, res, null),
  '/fetch/trickle': (req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/plain' });
    keepOpen(req, res, setInterval(() => res.write('x'), 100));
  },
  '/fetch/big': (req, res) => res.writeHead(200, { 'Content-Length': 5000 }).end('y'.repeat(5000)),
  '/fetch/big-unannounced': (req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/plain' });  // chunked, no length
    res.write('z'.repeat(600));
    setTimeout(() => res.end('z'.repeat(600)), 50);
  },
};

// Each case: the path, the limits it runs with (none: the defaults), and what must come back.
const LONG = 60000;  // a limit that no case reaches, so only the limit under test can end it
const cases = [
  { path: '/fetch/ok', ok: true, status: 200, text: 'hello' },
  { path: '/fetch/moved', ok: true, status: 200, text: 'hello', what: 'a followed redirect' },
  { path: '/fetch/missing', ok: false, status: 404, error: /404/ },
  { path: '/fetch/choices', ok: false, status: 300, error: /300/,
    what: 'a 3xx that is not followed is no success' },
  { path: '/fetch/loop', ok: false, what: 'an endless redirect' },
  { path: '/fetch/hang', limits: { connectMs: 1000, totalMs: LONG }, ok: false,
    error: /no answer within 1000 ms/, what: 'no answer: the connect limit' },
  { path: '/fetch/trickle', limits: { connectMs: LONG, totalMs: 1500 }, ok: false,
    error: /within 1500 ms/, what: 'an answer that never ends: the total limit' },
  { path: '/fetch/big', limits: { maxBytes: 1000 }, ok: false, text: '',
    error: /larger than 1000 bytes/, what: 'an announced body over the limit' },
  { path: '/fetch/big-unannounced', limits: { maxBytes: 1000 }, ok: false, text: '',
    error: /larger than 1000 bytes/, what: 'an unannounced body over the limit' },
];

async function main() {
  const { server, url } = await serve(dist, routes);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => typeof Module !== 'undefined' &&
                               typeof Module.inkwormFetch === 'function', null,
                               { timeout: 30000, polling: 50 });
    const ids = await page.evaluate((cs) => cs.map((c) => Module.inkwormFetch(
      new URL(c.path, location.href).href, c.limits)), cases);
    // Every request ends; the longest limit under test is 1.5 s, the wait is far longer.
    try {
      await page.waitForFunction((ns) => ns.every((n) => Module.inkwormFetchResult(n) !== null),
                                 ids, { timeout: 40000, polling: 100 });
    } catch (e) {
      check(false, 'every request finished (timed out)');
    }
    const results = await page.evaluate((ns) => ns.map((n) => Module.inkwormFetchResult(n)), ids);
    cases.forEach((c, i) => {
      const r = results[i];
      const name = `${c.path}${c.what ? ' (' + c.what + ')' : ''}`;
      if (!check(r !== null, `${name}: finished`)) return;
      let ok = r.ok === c.ok;
      if (c.status !== undefined) ok = ok && r.status === c.status;
      if (c.text !== undefined) ok = ok && r.text === c.text;
      if (c.error !== undefined) ok = ok && c.error.test(r.error);
      if (!c.ok) ok = ok && r.error !== '';
      check(ok, `${name}: ${JSON.stringify(r).slice(0, 160)}`);
    });
  } finally {
    await browser.close();
    for (const res of open) res.destroy();
    server.close();
  }
  finish();
}

run(main);
