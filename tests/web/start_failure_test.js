// start_failure_test.js: a page whose game cannot start (here its code arrives damaged, as on a
// broken download or in a browser without WebAssembly's exceptions) says so in place of its
// loading note instead of showing "Loading…" for ever; a game that stops later puts the note
// back with a way on.
// Usage: node start_failure_test.js <dist folder> <node_modules folder>
'use strict';
const path = require('path');
const { serve, chromiumPath, CHROMIUM_ARGS, checks, run } = require('./serve_dist.js');

const [dist, modules] = process.argv.slice(2);
const { chromium } = require(path.resolve(modules, 'playwright-core'));

const { check, finish } = checks();

const noteText = (page) => page.evaluate(() => {
  const note = document.getElementById('note');
  return note ? note.textContent : null;
});

async function main() {
  const { server, url } = await serve(dist);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  try {
    // The service worker is kept out so the damaged answer is what the page gets.
    const context = await browser.newContext({ serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.route('**/inkworm.wasm', (route) => route.fulfill({
      status: 200, contentType: 'application/wasm', body: Buffer.from('damaged download'),
    }));
    await page.goto(url);
    await page.waitForFunction(() => {
      const note = document.getElementById('note');
      return note && note.textContent !== 'Loading…';
    }, null, { timeout: 30000, polling: 50 });
    check((await noteText(page)).includes('cannot start in this browser'),
          'the note says the game cannot start');
    check(await page.evaluate(() => window.inkwormFirstFrame === undefined),
          'no frame was drawn');
    await context.close();

    // A game that stops after its first frame gets the note back.
    const played = await browser.newContext({ serviceWorkers: 'block' });
    const game = await played.newPage();
    await game.goto(url);
    await game.waitForFunction(() => typeof window.inkwormFirstFrame === 'number', null,
                               { timeout: 30000, polling: 50 });
    check(await noteText(game) === null, 'the loading note is gone once the game shows');
    await game.evaluate(() => Module.onAbort('stopped by the test'));
    check((await noteText(game) || '').includes('Reload the page'),
          'a stopped game says a reload goes on');
    await played.close();
  } finally {
    await browser.close();
    server.close();
  }
  finish();
}

run(main);
