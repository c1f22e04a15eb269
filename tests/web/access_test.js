// access_test.js: the page as a keyboard and a screen reader meet it. Level 1 is won by key
// presses alone; the live region's announcements (level, painted count, "blocked", the win) and
// the canvas's role and label are read from the browser's accessibility tree; Tab moves the
// page's focus onto the mirrored buttons, Enter opens the menu, and a click on a mirrored
// button (what a screen reader's activation does) closes it. axe-core finds nothing wrong with the
// page on the play screen and with every dialog open (each reached as a screen reader reaches
// it, through the mirrored buttons; the pause dialog through an Android phone's back key).
// Usage: node access_test.js <dist folder> <node_modules folder>
'use strict';
const { serve, chromiumPath, CHROMIUM_ARGS, run } = require('./serve_dist.js');
const { ANDROID_UA, check, query, loaded, finish, playwright, axeCheck } =
  require('./page_tools.js');

const [dist, modules] = process.argv.slice(2);
const { chromium } = playwright(modules);

// Polls `probe` (async, returns a value or null) until it gives something, or gives up.
async function until(probe, what, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value) {
      check(true, what);
      return value;
    }
    if (Date.now() > end) {
      check(false, `${what} (timed out)`);
      return null;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The accessibility tree as the browser gives it to assistive technology.
async function axNodes(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  return nodes.filter((n) => !n.ignored).map((n) => ({
    id: n.nodeId,
    parent: n.parentId,
    role: n.role && n.role.value,
    name: n.name && n.name.value,
    children: n.childIds || [],
  }));
}

// Texts under the live region (role "log"), oldest first.
async function announcements(cdp) {
  const nodes = await axNodes(cdp);
  const byId = new Map(nodes.map((n) => [n.id, n]));
  const log = nodes.find((n) => n.role === 'log');
  if (!log) return [];
  const out = [];
  const walk = (n) => {
    if (!n) return;
    if (n.role === 'StaticText' && n.name) out.push(n.name);
    n.children.forEach((c) => walk(byId.get(c)));
  };
  walk(log);
  return out;
}

async function heard(cdp, test, what) {
  return until(async () => (await announcements(cdp)).find(test) || null, what);
}

async function main() {
  const { server, url } = await serve(dist);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  try {
    // bypassCSP lets axe-core in (an inline script); the game itself runs as it always does.
    const context = await browser.newContext({ viewport: { width: 540, height: 900 },
                                               bypassCSP: true });
    const page = await context.newPage();
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Accessibility.enable');

    await page.goto(url);
    if (!await loaded(page)) return;
    await axeCheck(page, modules, 'on the play screen after the first frame');

    const canvas = await until(async () => (await axNodes(cdp)).find(
      (n) => n.role === 'application' && /^Inkworm puzzle board\. Arrow keys/.test(n.name || '')),
    'the canvas is an application named by the game');
    if (canvas) console.log(`     canvas: "${canvas.name}"`);
    const start = await heard(cdp, (t) => /^Level 1: \d+ by \d+ board, \d+ cells$/.test(t),
                              'the level is announced with its size');
    const cells = start ? Number(/(\d+) cells$/.exec(start)[1]) : 0;

    // Level 1: the head on (0, 0) at the board's left edge. Left is refused; right, then up
    // (as W), win. Each key waits for what the one before it said.
    // The live region keeps its newest lines only: what is new is what follows the longest
    // run of the lines before that it still starts with.
    const newSince = (before, now) => {
      for (let k = Math.min(before.length, now.length); k > 0; --k) {
        if (before.slice(before.length - k).every((t, i) => t === now[i])) return now.slice(k);
      }
      return now;
    };
    const heardAfter = async (key, test, what) => {
      const before = await announcements(cdp);
      await page.keyboard.press(key);
      return until(async () => newSince(before, await announcements(cdp)).find(test) || null,
                   what);
    };
    const paintedOf = (t) => /^painted (\d+) of (\d+)$/.exec(t);
    await heardAfter('ArrowLeft', (t) => t === 'blocked', 'a refused key move is announced as blocked');
    await heardAfter('ArrowRight', (t) => paintedOf(t) && Number(paintedOf(t)[1]) < cells,
                     'a key move announces the painted count');
    await heardAfter('KeyW', (t) => t === `painted ${cells} of ${cells}`,
                     'the last square paints the board');
    await until(async () => await query(page, 'level') === 2, 'the keyboard alone wins level 1');
    const said = await announcements(cdp);
    const full = said.lastIndexOf(`painted ${cells} of ${cells}`);
    check(full >= 0 && full < said.length - 1 && said[said.length - 1].length > 0,
          `the win's message follows the full board ("${said[said.length - 1]}")`);

    // Level 2 comes after the fade; its buttons are mirrored for the screen reader.
    await heard(cdp, (t) => t.startsWith('Level 2: '), 'level 2 is announced after the fade');
    const buttons = await until(async () => {
      const names = (await axNodes(cdp)).filter((n) => n.role === 'button').map((n) => n.name);
      return ['Menu', 'Restart level', 'Your rank', 'Hint'].every((b) => names.includes(b))
        ? names : null;
    }, 'the screen\'s buttons are mirrored as named buttons');
    if (buttons) console.log(`     buttons: ${buttons.join(', ')}`);

    await page.keyboard.press('Tab');
    await until(() => page.evaluate(() => document.activeElement &&
                                           document.activeElement.textContent === 'Menu'),
                'Tab puts the page\'s focus on the mirrored menu button');
    await page.keyboard.press('Enter');
    await heard(cdp, (t) => t.startsWith('Menu. Buttons: ') && t.includes('Close'),
                'Enter opens the menu, which is read out with its buttons');
    check(await query(page, 'object Menu_Sound') !== null, 'the menu is on screen');
    const mirrored = await until(async () => {
      const names = (await axNodes(cdp)).filter((n) => n.role === 'button').map((n) => n.name);
      return names.includes('Close') && !names.includes('Your rank') ? names : null;
    }, 'with the menu open only its buttons are mirrored');
    if (mirrored) console.log(`     menu buttons: ${mirrored.join(', ')}`);
    // Well after the Enter key: a click that close to a key press counts as that key's.
    await page.waitForTimeout(300);
    await page.evaluate(() => {
      const close = [...document.querySelectorAll('#inkworm-controls button')]
        .find((b) => b.textContent === 'Close');
      if (close) close.click();
    });
    await until(async () => await query(page, 'object Menu_Sound') === null,
                'a screen reader\'s press on the mirrored Close closes the menu');

    // Every dialog, opened through its mirrored buttons, checked by axe, closed again.
    const press = (label) => page.evaluate((l) => {
      const b = [...document.querySelectorAll('#inkworm-controls button')]
        .find((e) => e.textContent === l);
      if (b) b.click();
      return !!b;
    }, label);
    const open = async (labels, name, whileOpen = async () => {}) => {
      // Each press waits for the dialog before it: the play screen's "Restart level" and the
      // menu's share a name, and only the menu's is mirrored once the menu is up.
      for (const [i, label] of labels.entries()) {
        await until(async () => (await query(page, 'dialogs')).length === i && press(label),
                    `"${label}" is pressed`);
      }
      const shown = await until(async () => (await query(page, 'dialogs')).includes(name),
                                `the dialog ${name} opens`);
      if (shown) await axeCheck(page, modules, `with the dialog ${name} open`);
      if (shown) await whileOpen();
      while ((await query(page, 'dialogs')).length > 0) {
        await until(() => press('Close'), `${name}: Close is pressed`);
        await page.waitForTimeout(100);
      }
    };
    // "Rate us" is in the menu only where the balance names a page to rate the game on.
    let canRate = false;
    await open(['Menu'], 'Menu', async () => {
      canRate = await query(page, 'object Menu_RateUs') !== null;
    });
    if (canRate) await open(['Menu', 'Rate us'], 'RateUs');
    await open(['Menu', 'How to play'], 'Tutorial');
    await open(['Menu', 'Restart level'], 'RestartLevel');
    await open(['Your rank'], 'ProgressInfo');

    check(errors.length === 0, `no console errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
    await context.close();

    // An Android phone's back key opens the pause dialog over the menu.
    const android = await browser.newContext({ viewport: { width: 390, height: 844 },
                                               userAgent: ANDROID_UA, bypassCSP: true });
    const phonePage = await android.newPage();
    await phonePage.goto(url);
    if (await loaded(phonePage)) {
      await phonePage.keyboard.press('Escape');
      if (await until(async () => (await query(phonePage, 'dialogs')).includes('BackToMenu'),
                      'the back key opens the pause dialog')) {
        await axeCheck(phonePage, modules, 'with the dialog BackToMenu open');
      }
    }
    await android.close();
  } finally {
    await browser.close();
    server.close();
  }
  finish();
}

run(main);
