// play_test.js: the page on an emulated phone: it loads without console errors, level 1 is won
// with touch drags on the snake's head, level 2 starts and is still there after a reload, and
// the menu's sound switch works. Usage: node play_test.js <dist folder> <node_modules folder>
'use strict';
const path = require('path');
const { serve, chromiumPath, CHROMIUM_ARGS } = require('./serve_dist.js');

const [dist, modules] = process.argv.slice(2);
const { chromium } = require(path.resolve(modules, 'playwright-core'));

const ANDROID_UA = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 ' +
                   '(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36';
const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

async function waitFor(page, fn, arg, what, timeout = 60000) {
  try {
    await page.waitForFunction(fn, arg, { timeout, polling: 50 });
    return check(true, what);
  } catch (e) {
    return check(false, `${what} (timed out)`);
  }
}

const query = (page, what) => page.evaluate((w) => Module.inkwormQuery(w), what);

// Waits until the game has run `count` whole frames from now: a touch sent before is handled by
// then, however slowly the page draws.
async function frames(page, count) {
  const now = await query(page, 'frame');
  try {
    await page.waitForFunction((n) => Module.inkwormQuery('frame') >= n, now + count,
                               { timeout: 60000, polling: 'raf' });
  } catch (e) {
    check(false, `the game ran ${count} frames (timed out at frame ${await query(page, 'frame')})`);
  }
}

// A finger pressed at `from` and slid through `points` in small steps, then lifted; each
// step is held for a few frames of its own, as a real drag is.
async function drag(cdp, page, from, points) {
  const pt = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: pt(from) });
  await frames(page, 5);
  let at = from;
  for (const to of points) {
    const steps = 8;
    for (let i = 1; i <= steps; ++i) {
      const p = { x: at.x + (to.x - at.x) * i / steps, y: at.y + (to.y - at.y) * i / steps };
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: pt(p) });
      await frames(page, 2);
    }
    at = to;
  }
  await frames(page, 5);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function tap(cdp, page, p) {
  await drag(cdp, page, p, []);
}

async function loaded(page) {
  return waitFor(page, () => typeof window.inkwormFirstFrame === 'number' &&
                             typeof Module.inkwormQuery === 'function', null, 'first frame drawn');
}

async function main() {
  const { server, url } = await serve(dist);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  try {
    for (const scale of [2, 3]) {
      console.log(`-- 390 x 844 at device pixel ratio ${scale}`);
      const context = await browser.newContext({
        viewport: { width: 390, height: 844 }, deviceScaleFactor: scale, isMobile: true,
        hasTouch: true, userAgent: ANDROID_UA,
      });
      const page = await context.newPage();
      const errors = [];
      page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
      page.on('pageerror', (e) => errors.push(String(e)));
      const cdp = await context.newCDPSession(page);

      await page.goto(url);
      if (!await loaded(page)) break;
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return { w: c.width, h: c.height };
      });
      check(canvas.w === 390 * scale && canvas.h === 844 * scale,
            `canvas drawing buffer ${canvas.w} x ${canvas.h} follows the pixel ratio`);
      check(await query(page, 'level') === 1, 'a new player starts on level 1');
      if (!await waitFor(page, () => Module.inkwormQuery('head') !== null, null,
                         'the play scene shows the snake')) {
        await context.close();
        continue;
      }

      // Level 1: the head at square (0, 0) goes right to (1, 0), then up to (1, 1).
      // The tutorial's hand shows how to play; it does not block play.
      await waitFor(page, () => Module.inkwormQuery('object TutorialHand') !== null, null,
                    'the tutorial hand appears on level 1');
      const head = await query(page, 'head');
      const s10 = await query(page, 'square 1 0');
      const s11 = await query(page, 'square 1 1');
      const s00 = await query(page, 'square 0 0');
      check(Math.abs(head.x - s00.x) < 1 && Math.abs(head.y - s00.y) < 1,
            'the head sits on square (0, 0)');
      const loads = await query(page, 'scene loads');
      await drag(cdp, page, head, [s10, s11]);
      await waitFor(page, () => Module.inkwormQuery('level') === 2, null,
                    'winning level 1 stores level 2');
      // The win fades to black and reloads the play scene with the new level.
      await waitFor(page, (n) => Module.inkwormQuery('scene loads') > n &&
                                 Module.inkwormQuery('head') !== null, loads,
                    'level 2 starts after the fade');
      check(await page.evaluate(() => window.localStorage.length > 0),
            'progress is kept in localStorage');

      await page.reload();
      if (!await loaded(page)) break;
      check(await query(page, 'level') === 2, 'after a reload the game is on level 2');

      // The phone's back gesture opens the menu; its sound switch turns sound off and on.
      await waitFor(page, () => Module.inkwormQuery('head') !== null, null, 'level 2 shows again');
      await page.evaluate(() => history.back());
      if (await waitFor(page, () => Module.inkwormQuery('object Menu_Sound') !== null, null,
                        'the back gesture opens the menu')) {
        const before = await query(page, 'sound');
        await tap(cdp, page, await query(page, 'object Menu_Sound'));
        await waitFor(page, (b) => Module.inkwormQuery('sound') === !b, before,
                      'the sound switch flips the stored setting');
        await tap(cdp, page, await query(page, 'object Menu_Sound'));
        await waitFor(page, (b) => Module.inkwormQuery('sound') === b, before,
                      'a second press flips it back');
      }
      if (process.env.INKWORM_SCREENSHOT) await page.screenshot({ path: `${process.env.INKWORM_SCREENSHOT}-${scale}.png` });
      check(errors.length === 0, `no console errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
