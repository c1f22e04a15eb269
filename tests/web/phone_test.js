// phone_test.js: what a player meets on a phone, through real touch events on an emulated
// Android phone: the menu offers no quit a page cannot do, a resting thumb does not block the
// finger on the head, a cancelled touch ends the drag where the finger really was, and the
// landscape layout and a turn of the phone in the middle of a drag (the back gesture:
// back_test.js).
// Usage: node phone_test.js <dist folder> <node_modules folder>
'use strict';
const { serve, chromiumPath, CHROMIUM_ARGS, run } = require('./serve_dist.js');
const { check, waitFor, query, frames, loaded, phone, finish, playwright } =
    require('./page_tools.js');

const [dist, modules] = process.argv.slice(2);
const { chromium } = playwright(modules);

const near = (a, b, d = 2) => a && b && Math.abs(a.x - b.x) <= d && Math.abs(a.y - b.y) <= d;
const mix = (a, b, t) => ({ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t });

// A new phone on a fresh save, showing level 1.
async function fresh(browser, url, size) {
  const p = await phone(browser, size);
  await p.page.addInitScript(() => {
    // What the first frame the player sees holds: the page notes it by setting this.
    let first;
    Object.defineProperty(window, 'inkwormFirstFrame', {
      configurable: true,
      get: () => first,
      set: (t) => {
        first = t;
        window.inkwormFirstSeen = { frame: Module.inkwormQuery('frame'),
                                    head: Module.inkwormQuery('head'),
                                    menu: Module.inkwormQuery('menu button') };
      },
    });
    // And every attempt to cancel an event that cannot be cancelled.
    window.inkwormRefused = [];
    const prevent = Event.prototype.preventDefault;
    Event.prototype.preventDefault = function () {
      if (!this.cancelable) window.inkwormRefused.push(this.type);
      return prevent.call(this);
    };
  });
  await p.page.goto(url);
  if (!await loaded(p.page)) throw new Error('the page did not start');
  return p;
}

// Closes a phone's page once it is seen to have logged no error.
async function done(context, errors) {
  check(errors.length === 0, `no console errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
  await context.close();
}

async function quitting(browser, url) {
  console.log('-- the first frame and the menu of a page');
  const { context, page, fingers, errors } = await fresh(browser, url);
  const seen = await page.evaluate(() => window.inkwormFirstSeen);
  check(seen && seen.frame === 1 && seen.head !== null && seen.menu !== null,
        `the first frame shows the board with the buttons: ${JSON.stringify(seen)}`);
  await fingers.tap(await query(page, 'menu button'));
  await waitFor(page, () => JSON.stringify(Module.inkwormQuery('dialogs')) === '["Menu"]', null,
                'the menu button opens the menu');
  await frames(page, 40);  // slid in
  check(await query(page, 'object Menu_Restart') !== null, 'the menu offers a restart');
  check(await query(page, 'object Menu_Exit') === null, 'the menu offers no quit on a page');
  const frame = await query(page, 'frame');
  await frames(page, 10);
  check(await query(page, 'frame') >= frame + 10, 'the game keeps drawing frames');
  await done(context, errors);
}

async function restingThumb(browser, url) {
  console.log('-- a thumb resting on the screen');
  const { context, page, fingers, errors } = await fresh(browser, url);
  const head = await query(page, 'head');
  const s10 = await query(page, 'square 1 0'), s11 = await query(page, 'square 1 1');
  const tail = await query(page, 'tail');
  // The thumb rests on the board, well clear of the snake, and stays there throughout.
  await fingers.press(7, await query(page, 'square 1 -2'));
  check(await query(page, 'drag') === null, 'a thumb on the board grabs nothing');
  await fingers.press(2, head);
  check(await query(page, 'drag') === 'head', 'a second finger on the head grabs it');
  await fingers.slide(2, s10);
  // A third finger on the tail while the head is held changes nothing.
  await fingers.press(3, tail);
  check(await query(page, 'drag') === 'head', 'a finger landing on the tail mid-drag is ignored');
  await fingers.slide(2, s11);
  await fingers.lift(3);
  check(await query(page, 'drag') === 'head', 'lifting the ignored finger keeps the drag');
  await fingers.lift(2);
  check(await query(page, 'drag') === null, 'lifting the driving finger ends the drag');
  await waitFor(page, () => Module.inkwormQuery('level') === 2, null,
                'the drag by the second finger wins level 1');
  await fingers.lift(7);
  await done(context, errors);
}

async function cancelledTouch(browser, url) {
  console.log('-- the system takes the gesture');
  const { context, page, fingers, errors } = await fresh(browser, url);
  const s00 = await query(page, 'square 0 0'), s10 = await query(page, 'square 1 0');
  await fingers.press(1, s00);
  await fingers.slide(1, mix(s00, s10, 0.4));
  await fingers.cancel();
  check(await query(page, 'drag') === null, 'a cancelled touch ends the drag');
  await frames(page, 30);
  check(near(await query(page, 'head'), s00), 'cancelled short of half a square, the head ' +
        'snaps back as a release there would');
  // The system's own gesture carried the finger on before it took it: the cancel reports a
  // point the player never dragged the snake to.
  await fingers.press(1, s00);
  await fingers.slide(1, mix(s00, s10, 0.4));
  await page.evaluate(({ x, y }) => {
    const canvas = document.getElementById('canvas');
    const touch = new Touch({ identifier: 1, target: canvas, clientX: x, clientY: y });
    canvas.dispatchEvent(new TouchEvent('touchcancel', {
      bubbles: true, cancelable: false, touches: [], targetTouches: [], changedTouches: [touch],
    }));
  }, mix(s00, s10, 0.95));
  await frames(page, 30);
  check(await query(page, 'drag') === null, 'the reported cancel ends the drag');
  check(near(await query(page, 'head'), s00),
        'the release is where the player last moved the finger, not where the cancel says');
  await fingers.cancel();  // the browser's own record of the finger ends too
  await fingers.press(1, s00);
  await fingers.slide(1, mix(s00, s10, 0.75));
  await fingers.cancel();
  await frames(page, 30);
  check(near(await query(page, 'head'), s10),
        'cancelled past half a square, the head snaps on as a release there would');
  const refused = await page.evaluate(() => window.inkwormRefused);
  check(refused.length === 0, `no attempt to cancel an uncancelable event: ${refused}`);
  await done(context, errors);
}

// Turned: every button and menu row a thumb's size and inside the notch's safe area, the
// header and buttons in side columns, the board large.
async function landscape(browser, url) {
  console.log('-- landscape, with a notch');
  const size = { width: 844, height: 390 };
  const insets = { left: 47, right: 47, top: 0, bottom: 21 };
  const p = await phone(browser, size);
  let notch = true;
  try {
    await p.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  } catch (e) {
    notch = false;
    console.log(`(this chromium cannot emulate safe-area insets: ${e.message})`);
  }
  await p.page.goto(url);
  if (!await loaded(p.page)) throw new Error('the page did not start');
  const { page, fingers, context, errors } = p;
  const safe = notch ? insets : { left: 0, right: 0, top: 0, bottom: 0 };
  const fits = async (name) => {
    const b = await query(page, `box ${name}`);
    const ok = b && b.w >= 44 && b.h >= 44 && b.x >= safe.left - 0.5 && b.y >= safe.top - 0.5 &&
               b.x + b.w <= size.width - safe.right + 0.5 &&
               b.y + b.h <= size.height - safe.bottom + 0.5;
    check(ok, `${name} is a thumb's size inside the safe area: ${JSON.stringify(b)}`);
    return b;
  };
  const s00 = await query(page, 'square 0 0'), s11 = await query(page, 'square 1 1');
  const cell = Math.abs(s11.x - s00.x);
  check(cell >= 70, `the board's squares are large: ${cell.toFixed(1)} CSS px`);
  for (const name of ['Menu', 'Restart', 'ProgressInfo']) {
    const b = await fits(name);
    check(b && (b.x + b.w < s00.x - cell / 2 || b.x > s11.x + cell / 2),
          `${name} stands beside the board`);
  }
  await fingers.tap(await query(page, 'menu button'));
  await waitFor(page, () => JSON.stringify(Module.inkwormQuery('dialogs')) === '["Menu"]', null,
                'the menu opens');
  await frames(page, 40);  // slid in
  for (const name of ['Menu_Sound', 'Menu_Vibration', 'Menu_ShareProgress', 'Menu_RateUs',
                      'Menu_Tutorial', 'Menu_Restart', 'Menu_Close']) {
    // "Rate us" is there only where the balance names a page to rate the game on.
    if (name === 'Menu_RateUs' && await query(page, `object ${name}`) === null) continue;
    await fits(name);
  }
  if (process.env.INKWORM_SCREENSHOT) {
    await page.screenshot({ path: `${process.env.INKWORM_SCREENSHOT}-landscape-menu.png` });
  }
  await done(context, errors);
}

// The phone turns while a finger holds the head a little way along: the drag ends there as a
// release does, and the finger, still down, drives nothing in the new layout.
async function turnMidDrag(browser, url) {
  console.log('-- turning the phone mid-drag');
  const { context, page, fingers, errors } = await fresh(browser, url);
  const s00 = await query(page, 'square 0 0'), s10 = await query(page, 'square 1 0');
  await fingers.press(1, s00);
  await fingers.slide(1, mix(s00, s10, 0.3));
  check(await query(page, 'drag') === 'head', 'the head is held');
  await page.setViewportSize({ width: 844, height: 390 });
  await waitFor(page, () => document.getElementById('canvas').getBoundingClientRect().width === 844,
                null, 'the page turns');
  await frames(page, 5);
  check(await query(page, 'drag') === null, 'turning ends the drag');
  await frames(page, 30);
  const at = await query(page, 'head');
  check(near(at, await query(page, 'square 0 0')), 'the head settles on its square, as released');
  await fingers.slide(1, mix(s00, s10, 0.9));
  await frames(page, 30);
  check(near(await query(page, 'head'), at), 'the finger still down moves nothing more');
  await fingers.lift(1);
  check(await query(page, 'level') === 1, 'nothing was judged a win');
  await done(context, errors);
}

async function main() {
  const { server, url } = await serve(dist);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  try {
    await quitting(browser, url);
    await restingThumb(browser, url);
    await cancelledTouch(browser, url);
    await landscape(browser, url);
    await turnMidDrag(browser, url);
  } finally {
    await browser.close();
    server.close();
  }
  finish();
}

run(main);
