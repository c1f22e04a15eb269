// page_tools.js: what the browser tests share: checks that are counted, waits for a state of
// the page, the game's test query, the axe-core check, an emulated Android phone, and fingers
// moved through the DevTools protocol, each move waiting for the game to draw a frame so it is
// seen as a player's.
'use strict';
const fs = require('fs');
const path = require('path');

const ANDROID_UA = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 ' +
                   '(KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36';

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

// Waits (generously) for `fn` to hold in the page; counts as a check.
async function waitFor(page, fn, arg, what, timeout = 60000) {
  try {
    await page.waitForFunction(fn, arg, { timeout, polling: 20 });
    return check(true, what);
  } catch (e) {
    return check(false, `${what} (timed out)`);
  }
}

const query = (page, what) => page.evaluate((w) => Module.inkwormQuery(w), what);

// Resolves once the game has stepped `count` more frames.
async function frames(page, count = 1) {
  const from = await query(page, 'frame');
  await page.waitForFunction((f) => Module.inkwormQuery('frame') >= f, from + count,
                             { timeout: 60000, polling: 'raf' });
}

async function loaded(page) {
  return waitFor(page, () => typeof window.inkwormFirstFrame === 'number' &&
                             typeof Module.inkwormQuery === 'function' &&
                             Module.inkwormQuery('head') !== null, null, 'the level is on screen');
}

// The fingers down now, by id, so every event lists all of them as the protocol wants.
class Fingers {
  constructor(cdp, page) {
    this.cdp = cdp;
    this.page = page;
    this.down = new Map();
  }
  points() {
    return [...this.down].map(([id, p]) => ({ x: p.x, y: p.y, id }));
  }
  async send(type) {
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: this.points() });
    await frames(this.page);
  }
  async press(id, p) {
    this.down.set(id, p);
    await this.send('touchStart');
  }
  // Slides finger `id` to `to` in `steps` moves, a frame each.
  async slide(id, to, steps = 8) {
    const from = this.down.get(id);
    for (let i = 1; i <= steps; ++i) {
      this.down.set(id, { x: from.x + (to.x - from.x) * i / steps,
                          y: from.y + (to.y - from.y) * i / steps });
      await this.send('touchMove');
    }
  }
  async lift(id) {
    // touchEnd lifts the fingers it lists, the others stay down.
    const p = this.down.get(id);
    this.down.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent',
                        { type: 'touchEnd', touchPoints: [{ x: p.x, y: p.y, id }] });
    await frames(this.page);
  }
  // The system takes the gesture: every finger is cancelled where it stands.
  async cancel() {
    this.down.clear();
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchCancel', touchPoints: [] });
    await frames(this.page);
  }
  async drag(from, points) {
    await this.press(1, from);
    for (const to of points) await this.slide(1, to);
    await this.lift(1);
  }
  async tap(p) {
    await this.press(1, p);
    await this.lift(1);
  }
}

// A new emulated Android phone in `browser`, with its console errors gathered.
async function phone(browser, { width = 390, height = 844, scale = 3 } = {}) {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: scale, isMobile: true, hasTouch: true,
    userAgent: ANDROID_UA,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, errors, fingers: new Fingers(cdp, page) };
}

function finish() {
  if (failures.length) {
    console.log(`${failures.length} check(s) failed`);
    process.exit(1);
  }
}

function playwright(modules) {
  return require(path.resolve(modules, 'playwright-core'));
}

// Runs axe-core (from the installed packages, injected into the page: nothing is fetched) on
// the page as it stands and counts "no violations" as a check, listing any it finds. The
// context needs bypassCSP, as the page's policy forbids the inline script axe arrives in.
async function axeCheck(page, modules, what) {
  const source = fs.readFileSync(path.resolve(modules, 'axe-core', 'axe.min.js'), 'utf8');
  if (!await page.evaluate(() => typeof window.axe === 'object')) {
    await page.addScriptTag({ content: source });
  }
  const result = await page.evaluate(async () => {
    const r = await window.axe.run(document);
    return { passes: r.passes.length,
             violations: r.violations.map((v) => `${v.id} (${v.impact}): ${v.help}`) };
  });
  return check(result.violations.length === 0,
                `axe finds no violation ${what} (${result.passes} rules pass)` +
                (result.violations.length ? ': ' + result.violations.join(' | ') : ''));
}

module.exports = { ANDROID_UA, check, waitFor, query, frames, loaded, phone, finish, playwright,
                   axeCheck };
