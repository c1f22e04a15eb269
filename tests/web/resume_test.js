// resume_test.js: a page reload puts the snake back where the player left it: level 1 is won,
// one move is made on level 2, and after a reload the head stands on the square it was
// dragged to. Usage: node resume_test.js <dist folder> <node_modules folder>
'use strict';
const { serve, chromiumPath, CHROMIUM_ARGS, run } = require('./serve_dist.js');
const { check, waitFor, query, frames, phone, finish, playwright } = require('./page_tools.js');

const [dist, modules] = process.argv.slice(2);
const { chromium } = playwright(modules);

async function loaded(page) {
  return await waitFor(page, () => typeof window.inkwormFirstFrame === 'number' &&
                                   typeof Module.inkwormQuery === 'function', null,
                       'first frame drawn') &&
         await waitFor(page, () => Module.inkwormQuery('head') !== null, null,
                       'the play scene shows the snake');
}

const near = (a, b) => Math.abs(a.x - b.x) < 1 && Math.abs(a.y - b.y) < 1;

async function main() {
  const { server, url } = await serve(dist);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  try {
    const { page, errors, fingers } = await phone(browser, { scale: 2 });
    await page.goto(url);
    if (!await loaded(page)) return;

    // Level 1: from (0, 0) right to (1, 0), then up to (1, 1), wins.
    const loads = await query(page, 'scene loads');
    await fingers.drag(await query(page, 'head'),
                       [await query(page, 'square 1 0'), await query(page, 'square 1 1')]);
    await waitFor(page, (n) => Module.inkwormQuery('scene loads') > n &&
                               Module.inkwormQuery('level') === 2 &&
                               Module.inkwormQuery('head') !== null, loads, 'level 2 starts');
    await frames(page, 30);

    // Level 2: the head at (2, 0) goes left onto (1, 0) and is let go there.
    const target = await query(page, 'square 1 0');
    await fingers.drag(await query(page, 'head'), [target]);
    await waitFor(page, (t) => {
      const h = Module.inkwormQuery('head');
      return h !== null && Math.abs(h.x - t.x) < 1 && Math.abs(h.y - t.y) < 1;
    }, target, 'the head is on (1, 0)');
    await frames(page, 30);

    await page.reload();
    if (!await loaded(page)) return;
    await frames(page, 10);
    check(await query(page, 'level') === 2, 'after the reload the game is on level 2');
    check(near(await query(page, 'head'), await query(page, 'square 1 0')),
          'and the head stands where it was left, on (1, 0)');
    check(errors.length === 0, `no console errors: ${errors.join(' | ')}`);
  } finally {
    await browser.close();
    server.close();
  }
  finish();
}

run(main);
