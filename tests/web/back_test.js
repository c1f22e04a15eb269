// back_test.js: leaving and losing the page on an emulated Android phone: a key and a finger
// held when the page loses focus or goes out of sight are let go.
// Usage: node back_test.js <dist folder> <node_modules folder>
'use strict';
const { serve, chromiumPath, CHROMIUM_ARGS, run } = require('./serve_dist.js');
const { check, waitFor, query, frames, loaded, phone, finish, playwright } =
    require('./page_tools.js');

const [dist, modules] = process.argv.slice(2);
const { chromium } = playwright(modules);

async function fresh(browser, url) {
  const p = await phone(browser);
  await p.page.goto(url);
  if (!await loaded(p.page)) throw new Error('the page did not start');
  return p;
}

async function done(context, errors) {
  check(errors.length === 0, `no console errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
  await context.close();
}

// The page's key-up and touch-end go elsewhere once it lost focus or sight: the game must let
// go by itself, or the held key stays held for good.
async function lostFocus(browser, url) {
  console.log('-- a key and a finger held as the page loses focus or sight');
  const { context, page, fingers, errors } = await fresh(browser, url);
  const held = () => query(page, 'held');
  for (const how of ['blur', 'hidden']) {
    await page.keyboard.down('ShiftLeft');
    await fingers.press(1, await query(page, 'square 1 -2'));
    await frames(page, 2);
    const before = await held();
    check(before.keys === 1 && before.touches === 1,
          `${how}: the key and the finger are held: ${JSON.stringify(before)}`);
    await page.evaluate((h) => {
      if (h === 'blur') {
        window.dispatchEvent(new Event('blur'));
        return;
      }
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true,
                                                           get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    }, how);
    await waitFor(page, () => {
      const h = Module.inkwormQuery('held');
      return h.keys === 0 && !h.pointer && h.touches === 0;
    }, null, `${how}: the game lets go of both`);
    if (how === 'hidden') {
      await page.evaluate(() => {
        delete document.hidden;
        delete document.visibilityState;
      });
    }
    // The real key-up and touch-end that come later change nothing more.
    await page.keyboard.up('ShiftLeft');
    await fingers.lift(1);
    const after = await held();
    check(after.keys === 0 && !after.pointer && after.touches === 0,
          `${how}: the late key-up and lift hold nothing: ${JSON.stringify(after)}`);
  }
  await done(context, errors);
}

async function main() {
  const { server, url } = await serve(dist);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  try {
    await lostFocus(browser, url);
  } finally {
    await browser.close();
    server.close();
  }
  finish();
}

run(main);
