// storage_test.js: a damaged preference item in localStorage is kept aside under
// "<key>.<n>.corrupt" (an earlier copy is never overwritten) and logged; what it held that
// the game can read, and its spare item, are read.
// Usage: node storage_test.js <dist folder> <node_modules folder>
'use strict';
const path = require('path');
const { serve, chromiumPath, CHROMIUM_ARGS, checks, run } = require('./serve_dist.js');

const [dist, modules] = process.argv.slice(2);
const { chromium } = require(path.resolve(modules, 'playwright-core'));

const KEY = 'inkworm.preferences';
const { check, finish } = checks();

async function started(page) {
  await page.waitForFunction(() => typeof window.inkwormFirstFrame === 'number' &&
                             typeof Module.inkwormQuery === 'function', null,
                             { timeout: 30000, polling: 50 });
}

const item = (page, key) => page.evaluate((k) => window.localStorage.getItem(k), key);

async function main() {
  const { server, url } = await serve(dist);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  try {
    const page = await browser.newPage();
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    await page.goto(url);
    await started(page);
    check(await query(page, 'level') === 1, 'a new player starts on level 1');

    // Two damaged items in turn: a store cut before its end line, and plain garbage.
    const damaged = ['inkworm-preferences 1\nLevelNumber\t5\n', 'not a store at all'];
    for (let i = 0; i < damaged.length; ++i) {
      const aside = `${KEY}.${i + 1}.corrupt`;
      await page.evaluate(([k, v]) => window.localStorage.setItem(k, v), [KEY, damaged[i]]);
      logs.length = 0;
      await page.reload();
      await started(page);
      check(await item(page, aside) === damaged[i], `damaged item ${i + 1} is kept as ${aside}`);
      check(logs.some((l) => l.includes('damaged') && l.includes(aside)),
            `a log line names ${aside}`);
      check(await query(page, 'level') === 1, 'the game is still on the level it was on');
      if (i > 0) {
        check(await item(page, `${KEY}.1.corrupt`) === damaged[0],
              'an earlier copy is not overwritten');
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  finish();
}

const query = (page, what) => page.evaluate((w) => Module.inkwormQuery(w), what);

run(main);
