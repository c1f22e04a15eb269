// play_test.js: the page on an emulated phone: it loads without console errors, level 1 is won
// with touch drags on the snake's head, level 2 starts and is still there after a reload, and
// the menu's sound switch works. Usage: node play_test.js <dist folder> <node_modules folder>
'use strict';
const { serve, chromiumPath, CHROMIUM_ARGS, run } = require('./serve_dist.js');
const { check, waitFor, query, frames, phone, finish, playwright } = require('./page_tools.js');

const [dist, modules] = process.argv.slice(2);
const { chromium } = playwright(modules);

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
      const { context, page, errors, fingers } = await phone(browser, { scale });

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
      await fingers.drag(head, [s10, s11]);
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
      // As the phone's back key does, it also opens the pause note over the menu; its "Back"
      // shows the menu ("Continue" would return to the level).
      await page.evaluate(() => history.back());
      await waitFor(page, () => Module.inkwormQuery('object BackToMenu_Back') !== null, null,
                    'the back gesture opens the back-to-menu dialog');
      await frames(page, 40);  // slid in
      await fingers.tap(await query(page, 'object BackToMenu_Back'));
      if (await waitFor(page, () => JSON.stringify(Module.inkwormQuery('dialogs')) === '["Menu"]' &&
                                    Module.inkwormQuery('object Menu_Sound') !== null, null,
                        'the back gesture opens the menu')) {
        const before = await query(page, 'sound');
        await fingers.tap(await query(page, 'object Menu_Sound'));
        await waitFor(page, (b) => Module.inkwormQuery('sound') === !b, before,
                      'the sound switch flips the stored setting');
        await fingers.tap(await query(page, 'object Menu_Sound'));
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
  finish();
}

run(main);
