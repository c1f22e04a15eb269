// policy_test.js: the page plays under the content security policy the rank service sends with
// it: level 1 is won by touch, a rank report goes to the service, the menu's sound plays and the
// offline copy is made, and the browser reports no violation of the policy on the way.
// Usage: node policy_test.js <dist folder> <node_modules folder> <inkworm-rank binary>
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { startService, chromiumPath, CHROMIUM_ARGS, run } = require('./serve_dist.js');
const { check, waitFor, query, frames, phone, finish, playwright } = require('./page_tools.js');

const [dist, modules, rankBinary] = process.argv.slice(2);
const { chromium } = playwright(modules);

// Gathers every violation the browser reports, from the first script on.
function watchViolations() {
  window.policyViolations = [];
  document.addEventListener('securitypolicyviolation', (e) => {
    window.policyViolations.push(`${e.violatedDirective} blocked ${e.blockedURI || 'inline'}`);
  });
}

async function main() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'inkworm-policy-'));
  const { child, url } = await startService(rankBinary, path.join(folder, 'ranks.db'),
                                            ['--web', dist]);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  try {
    const { context, page, errors, fingers } = await phone(browser);
    await page.addInitScript(watchViolations);
    const response = await page.goto(url + '/');
    const policy = response.headers()['content-security-policy'] || '';
    check(/script-src 'self' 'wasm-unsafe-eval'/.test(policy) && /default-src 'none'/.test(policy),
          `the page comes with its policy (${policy})`);
    const violations = () => page.evaluate(() => window.policyViolations);
    if (!await waitFor(page, () => typeof window.inkwormFirstFrame === 'number' &&
                                   typeof Module.inkwormQuery === 'function' &&
                                   Module.inkwormQuery('head') !== null, null,
                       'the level is on screen')) {
      console.log(`violations: ${(await violations()).join(' | ')}`);
      return;
    }
    await page.evaluate(() => Module.inkwormSetRankUrl('/'));

    // Level 1: the head at square (0, 0) goes right to (1, 0), then up to (1, 1); the win
    // reports level 2 to the service.
    const loads = await query(page, 'scene loads');
    await fingers.drag(await query(page, 'head'),
                       [await query(page, 'square 1 0'), await query(page, 'square 1 1')]);
    await waitFor(page, (n) => Module.inkwormQuery('scene loads') > n &&
                               Module.inkwormQuery('head') !== null, loads,
                  'level 1 is won and level 2 starts');
    await waitFor(page, () => Module.inkwormQuery('rank').allPlayers === 1, null,
                  'the win\'s report reaches the service and its answer the game');
    // Pressing the menu button makes the first sounds.
    await fingers.tap(await query(page, 'menu button'));
    await waitFor(page, () => JSON.stringify(Module.inkwormQuery('dialogs')) === '["Menu"]', null,
                  'the menu opens');
    await frames(page, 30);
    await waitFor(page, () => navigator.serviceWorker.controller !== null, null,
                  'the offline copy is made and serves the page');
    const seen = await violations();
    check(seen.length === 0, `no policy violations${seen.length ? ': ' + seen.join(' | ') : ''}`);
    check(errors.length === 0, `no console errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
    await context.close();
  } finally {
    await browser.close();
    child.kill('SIGTERM');
    fs.rmSync(folder, { recursive: true, force: true });
  }
  finish();
}

run(main);
