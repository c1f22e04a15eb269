// start_failure_test.js: a page whose game cannot start (here its code arrives damaged, as on a
// broken download or in a browser without WebAssembly's exceptions) says so in place of its
// loading note instead of showing "Loading…" for ever; a slow start shows the loading note
// until the first frame; a game that stops later puts the note back with a way on.
// Usage: node start_failure_test.js <dist folder> <node_modules folder>
'use strict';
const path = require('path');
const { serve, chromiumPath, CHROMIUM_ARGS, checks, run } = require('./serve_dist.js');

const [dist, modules] = process.argv.slice(2);
const { chromium } = require(path.resolve(modules, 'playwright-core'));

const { check, finish } = checks();

// The note's text while it is shown; null when there is none or it is hidden.
const noteText = (page) => page.evaluate(() => {
  const note = document.getElementById('note');
  return note && note.getClientRects().length > 0 ? note.textContent : null;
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
    check((await noteText(page) || '').includes('cannot start in this browser'),
          'the note is shown and says the game cannot start');
    check(await page.evaluate(() => window.inkwormFirstFrame === undefined),
          'no frame was drawn');
    await context.close();

    // A game slow to come shows the loading note until its first frame; it is held here until
    // the note is up.
    const slow = await browser.newContext({ serviceWorkers: 'block' });
    const waiting = await slow.newPage();
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await waiting.route('**/inkworm.wasm', async (route) => {
      await held;
      await route.continue();
    });
    await waiting.goto(url);
    let shown = false;
    try {
      await waiting.waitForFunction(() => {
        const note = document.getElementById('note');
        return note && note.getClientRects().length > 0 && note.textContent === 'Loading…';
      }, null, { timeout: 30000, polling: 50 });
      shown = true;
    } catch (e) { /* reported below */ }
    check(shown, 'a slow start shows the loading note');
    release();
    await waiting.waitForFunction(() => typeof window.inkwormFirstFrame === 'number', null,
                                  { timeout: 30000, polling: 50 });
    check(await noteText(waiting) === null, 'the loading note goes with the first frame');
    await slow.close();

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
