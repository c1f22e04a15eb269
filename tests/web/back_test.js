// back_test.js: leaving and losing the page on an emulated Android phone. The back gesture on
// the bare board opens the menu with the pause note over it; while a dialog is open each back
// (or Escape) closes the one on top and the page stays; with none open the next back leaves.
// A key and a finger held when the page loses focus or goes out of sight are let go.
// Usage: node back_test.js <dist folder> <node_modules folder>
'use strict';
const { serve, chromiumPath, CHROMIUM_ARGS, run } = require('./serve_dist.js');
const { check, waitFor, query, frames, loaded, phone, finish, playwright } =
    require('./page_tools.js');

const [dist, modules] = process.argv.slice(2);
const { chromium } = playwright(modules);

async function fresh(browser, url) {
  const p = await phone(browser);
  // Every history entry the page adds is noted with whether the player had touched the page by
  // then: browsers skip the entries of a page never touched when the player goes back.
  await p.page.addInitScript(() => {
    window.inkwormPushes = [];
    const push = history.pushState.bind(history);
    history.pushState = function (...args) {
      window.inkwormPushes.push(navigator.userActivation.hasBeenActive);
      return push(...args);
    };
  });
  await p.page.goto(url);
  if (!await loaded(p.page)) throw new Error('the page did not start');
  return p;
}

async function done(context, errors) {
  check(errors.length === 0, `no console errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
  await context.close();
}

const dialogsAre = (page, names, what) =>
  waitFor(page, (n) => JSON.stringify(Module.inkwormQuery('dialogs')) === n, JSON.stringify(names),
          what);
// Our own history entry is on top, so the next back lands on the page.
const entryKept = (page, what) =>
  waitFor(page, () => !!(history.state && history.state.inkworm), null, what);

async function backGesture(browser, url) {
  console.log('-- the back gesture and Escape');
  const { context, page, fingers, errors } = await fresh(browser, url);
  const neutral = await query(page, 'square 1 -2');
  const back = async () => {
    await page.evaluate(() => history.back());
    await frames(page, 3);
  };
  check((await page.evaluate(() => window.inkwormPushes)).length === 0,
        'no history entry before the player touches the page');
  await fingers.tap(neutral);
  await entryKept(page, 'the first touch adds our entry');

  // Nothing touched in between: each back is the gesture alone.
  await back();
  await dialogsAre(page, ['Menu', 'BackToMenu'], 'back on the board opens the menu, the pause on top');
  await entryKept(page, 'with a dialog open the page keeps the next back');
  await back();
  await dialogsAre(page, ['Menu'], 'the next back closes the pause note');
  await entryKept(page, 'the menu still open, the page keeps the next back');
  await back();
  await dialogsAre(page, [], 'the next back closes the menu');
  await frames(page, 5);
  check(await page.evaluate(() => !(history.state && history.state.inkworm)),
        'with no dialog open the page leaves the next back to the browser');
  check(await page.evaluate(() => typeof Module.inkwormQuery === 'function'),
        'the page is still the game');

  // Escape is the same key; the menu's cross and "Continue" under the pause close both.
  await page.keyboard.press('Escape');
  await dialogsAre(page, ['Menu', 'BackToMenu'], 'Escape on the board opens the menu and the pause');
  await page.keyboard.press('Escape');
  await dialogsAre(page, ['Menu'], 'Escape closes the pause note');
  await page.keyboard.press('Escape');
  await dialogsAre(page, [], 'Escape closes the menu');
  for (const button of ['Menu_Close', 'BackToMenu_Continue']) {
    await frames(page, 40);  // the closing fade
    await page.keyboard.press('Escape');
    await dialogsAre(page, ['Menu', 'BackToMenu'], `Escape opens both again (${button})`);
    await frames(page, 40);  // slid in
    await fingers.tap(await query(page, `object ${button}`));
    await dialogsAre(page, [], `${button} under the pause closes both`);
  }
  check((await page.evaluate(() => window.inkwormPushes)).every((touched) => touched === true),
        `every entry came after the player's first touch: ${
          JSON.stringify(await page.evaluate(() => window.inkwormPushes))}`);

  // The way out: with every dialog closed by back, one more back leaves the page.
  await entryKept(page, 'the touches put our entry back');
  for (const left of [['Menu', 'BackToMenu'], ['Menu'], []]) {
    await back();
    await dialogsAre(page, left, `back leaves ${JSON.stringify(left)} open, the page stays`);
  }
  await frames(page, 5);
  await page.evaluate(() => setTimeout(() => history.back(), 0));
  await page.waitForURL('about:blank', { timeout: 60000 }).then(
      () => check(true, 'one more back leaves the page'),
      () => check(false, 'one more back leaves the page (timed out)'));
  await done(context, errors);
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
    if (how === 'hidden') {
      // A hidden page is not stepped: the game sees the letting go once it shows again.
      await page.evaluate(() => {
        delete document.hidden;
        delete document.visibilityState;
        document.dispatchEvent(new Event('visibilitychange'));
      });
    }
    await waitFor(page, () => {
      const h = Module.inkwormQuery('held');
      return h.keys === 0 && !h.pointer && h.touches === 0;
    }, null, `${how}: the game lets go of both`);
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
    await backGesture(browser, url);
    await lostFocus(browser, url);
  } finally {
    await browser.close();
    server.close();
  }
  finish();
}

run(main);
