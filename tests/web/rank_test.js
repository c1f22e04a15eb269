// rank_test.js: the page and the real rank service. On another origin: the game's reports go out
// through the page's fetch as POSTs with a JSON body, pass the service's CORS check, and the
// figures it answers reach the game. Hosting the page itself (--web): the page loads from it
// and "/" sends the reports to the server the page came from.
// Usage: node rank_test.js <dist folder> <node_modules folder> <inkworm-rank binary>
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { serve, startService, chromiumPath, CHROMIUM_ARGS, run } = require('./serve_dist.js');
const { check, waitFor, query, loaded, phone, finish, playwright } = require('./page_tools.js');

const [dist, modules, rankBinary] = process.argv.slice(2);
const { chromium } = playwright(modules);

// The game's signature: SHA-1 of (SHA-1 of id + level, then SHA-1 of the salt), in hex.
const SALT = process.env.INKWORM_SHA1_SALT || '5b2c9e71d04a8f36e1c7b09d4a62f8e35c17d0a9';
const sha1 = (text) => crypto.createHash('sha1').update(text, 'utf8').digest('hex');
const sig = (player, level) => sha1(sha1(player + level) + sha1(SALT));

function request(url, method, body) {
  return new Promise((resolve, reject) => {
    const req = http.request(url, { method, headers: { 'Content-Type': 'application/json' } },
      (res) => {
        let text = '';
        res.on('data', (d) => { text += d; });
        res.on('end', () => resolve({ status: res.statusCode, json: JSON.parse(text) }));
      });
    req.on('error', reject);
    req.end(body || undefined);
  });
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'inkworm-rank-web-'));
  const { server, url: pageUrl } = await serve(dist);
  const pageOrigin = new URL(pageUrl).origin;
  const { child, url: rankUrl } =
    await startService(rankBinary, path.join(folder, 'ranks.db'), ['--allow-origin', pageOrigin]);
  const { child: host, url: hostUrl } =
    await startService(rankBinary, path.join(folder, 'hosted.db'), ['--web', dist]);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  try {
    // Two players already stand on level 5.
    for (const p of ['a'.repeat(32), 'b'.repeat(32)]) {
      const r = await request(`${rankUrl}/v1/progress`, 'POST',
                              JSON.stringify({ player: p, level: 5, sig: sig(p, 5) }));
      check(r.status === 200, `player ${p[0]}… stored on level 5`);
    }
    const { context, page, errors, fingers } = await phone(browser);
    await page.goto(pageUrl);
    if (!await loaded(page)) return;
    await page.evaluate((u) => Module.inkwormSetRankUrl(u), rankUrl);

    // Opening the progress dialog reports level 1; the answer reaches the stored figures.
    await fingers.tap(await query(page, 'object ProgressInfo'));
    await waitFor(page, () => Module.inkwormQuery('rank').allPlayers === 3, null,
                  'the opened progress dialog brings the service\'s figures (3 players)');
    const rank = await query(page, 'rank');
    check(rank.playersAhead === 3, `two players above: playersAhead 3 (got ${rank.playersAhead})`);
    const stored = await request(`${rankUrl}/v1/rank?player=${rank.player}`, 'GET');
    check(stored.status === 200 && stored.json.level === 1,
          `the service holds the page's player on level 1 (${JSON.stringify(stored.json)})`);
    check(errors.length === 0, `no console errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
    await context.close();

    // The page from the rank service itself; its reports go home. The bundle comes as the
    // build's brotli twin.
    const hosted = await phone(browser);
    const encodings = {};
    hosted.page.on('response', (r) => {
      encodings[new URL(r.url()).pathname] = r.headers()['content-encoding'] || 'none';
    });
    await hosted.page.goto(hostUrl + '/');
    if (!await loaded(hosted.page)) return;
    check(encodings['/inkworm.wasm'] === 'br' && encodings['/inkworm.js'] === 'br',
          `the service sends the bundle as brotli (${JSON.stringify(encodings)})`);
    await hosted.page.evaluate(() => Module.inkwormSetRankUrl('/'));
    await hosted.fingers.tap(await query(hosted.page, 'object ProgressInfo'));
    await waitFor(hosted.page, () => Module.inkwormQuery('rank').playersAhead === 1, null,
                  'the page served by the service reports to it and gets its figures');
    const own = await query(hosted.page, 'rank');
    const home = await request(`${hostUrl}/v1/rank?player=${own.player}`, 'GET');
    check(home.status === 200 && home.json.allPlayers === 1,
          `the hosting service holds the page's player (${JSON.stringify(home.json)})`);
    check(hosted.errors.length === 0,
          `no console errors${hosted.errors.length ? ': ' + hosted.errors.join(' | ') : ''}`);
    await hosted.context.close();
  } finally {
    await browser.close();
    server.close();
    child.kill('SIGTERM');
    host.kill('SIGTERM');
    fs.rmSync(folder, { recursive: true, force: true });
  }
  finish();
}

run(main);
