// web_slow_phone.js: the page's start on a slow phone, against a bare WebGL page measured the
// same way in the same run. Two phones: the processor slowed four times (the DevTools
// protocol's CPU throttling) behind a shaped link (bench/web_link.js: 1.6 Mbps down, 750 kbps
// up, 75 ms each way, every connection and the service worker's fetches included), and the
// processor slowed alone. For each: the first frame, the moment the snake's head can be grabbed
// (the tests' page, dist-test/, whose hooks tell), the longest frame in the three seconds after
// the first, and the bytes that came down the link.
// Goals: at most 185 KB sent to a browser taking brotli for every file the page caches; first
// frame at most 4.5x the bare page's through the link and 1.8x with the processor slowed alone;
// no frame after the first longer than 33 ms (medians of the runs).
// Usage: node bench/web_slow_phone.js [dist folder] [runs]   (scripts/build web first)
'use strict';
const path = require('path');
const root = path.resolve(__dirname, '..');
const { serve, chromiumPath, CHROMIUM_ARGS } = require(path.join(root, 'tests/web/serve_dist.js'));
const { chromium } = require(path.join(root, 'web/node_modules/playwright-core'));
const { shapedLink } = require('./web_link.js');
const { sentSize, cachedFiles, bareRoute, watchFrames, median } = require('./web_bench_tools.js');

const dist = path.resolve(process.argv[2] || path.join(root, 'build/web/dist'));
const runs = Number(process.argv[3] || 5);
const kCpuSlowdown = 4;
const kSentGoal = 185 * 1024;
const kLinkRatioGoal = 4.5;
const kCpuRatioGoal = 1.8;
const kLongestFrameGoal = 33;
const kWatchMs = 3000;

// One fresh page of `url` on the phone; resolves to its figures.
async function load(browser, url, { link, grab }) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: kCpuSlowdown });
  await page.addInitScript(watchFrames);
  const before = link ? link.down.bytes : 0;
  await page.goto(url, { waitUntil: 'commit', timeout: 120000 });
  await page.waitForFunction(() => typeof window.inkwormFirstFrame === 'number', null,
                             { timeout: 120000, polling: 50 });
  if (grab) {
    await page.waitForFunction(() => typeof window.benchPlayable === 'number', null,
                               { timeout: 120000, polling: 50 });
  }
  await page.waitForFunction((ms) => performance.now() > window.inkwormFirstFrame + ms, kWatchMs,
                             { timeout: 120000, polling: 100 });
  const t = await page.evaluate(() => ({ first: window.inkwormFirstFrame,
                                         playable: window.benchPlayable,
                                         frames: window.benchFrames,
                                         phases: (window.Module && Module.startupPhases) || [] }));
  const frames = t.frames.filter((f) => f >= t.first && f <= t.first + kWatchMs);
  let longest = 0;
  for (let k = 1; k < frames.length; ++k) longest = Math.max(longest, frames[k] - frames[k - 1]);
  const bytes = link ? link.down.bytes - before : 0;
  await context.close();
  return { first: t.first, playable: t.playable, longest, bytes, phases: t.phases };
}

async function phone(browser, name, urls, link) {
  const got = { bare: [], game: [], test: [] };
  for (let i = 0; i < runs; ++i) {
    // The bare page and the game in turns, each in a fresh context, so drift hits both.
    got.bare.push(await load(browser, urls.bare, { link }));
    got.game.push(await load(browser, urls.game, { link }));
    got.test.push(await load(browser, urls.test, { link, grab: true }));
  }
  const m = (list, key) => median(got[list].map((r) => r[key]));
  const bare = m('bare', 'first'), first = m('game', 'first'), grab = m('test', 'playable');
  const longest = m('game', 'longest');
  const ratio = first / bare;
  console.log(`${name}:`);
  console.log(`  bare WebGL page, first frame     ${bare.toFixed(0).padStart(6)} ms` +
              (link ? `   ${(m('bare', 'bytes') / 1024).toFixed(1)} KB down` : ''));
  console.log(`  game first frame                 ${first.toFixed(0).padStart(6)} ms = ` +
              `${ratio.toFixed(2)}x the bare page` +
              (link ? `   ${(m('game', 'bytes') / 1024).toFixed(1)} KB down` : ''));
  console.log(`  head can be grabbed (tests' page) ${grab.toFixed(0).padStart(5)} ms = ` +
              `${(grab / bare).toFixed(2)}x`);
  console.log(`  longest frame after the first    ${longest.toFixed(0).padStart(6)} ms ` +
              `(runs: ${got.game.map((r) => r.longest.toFixed(0)).join(', ')})`);
  const phases = got.game.map((r) => r.phases);
  const steps = ['to main (fetch, compile)', 'canvas, GL, font', 'register game', 'boot scene'];
  if (phases.every((p) => p.length === steps.length)) {
    steps.forEach((step, k) => {
      const d = phases.map((p) => p[k] - (k ? p[k - 1] : 0));
      console.log(`    ${step.padEnd(26)} ${median(d).toFixed(1).padStart(7)} ms`);
    });
    console.log(`    ${'to first frame'.padEnd(26)} ` +
                `${median(got.game.map((r) => r.first - r.phases[3])).toFixed(1).padStart(7)} ms`);
  }
  return { ratio, longest };
}

(async () => {
  // Every file the page caches and the worker itself, as sent to a browser taking brotli.
  const sent = cachedFiles(dist).reduce((sum, f) => sum + sentSize(dist, f), 0);
  console.log(`sent to a browser taking brotli, every file the page caches: ` +
              `${(sent / 1024).toFixed(1)} KB (goal: at most ${kSentGoal / 1024} KB)`);
  const game = await serve(dist, bareRoute);
  const test = await serve(`${dist}-test`);
  const gameLink = await shapedLink(game.server.address().port);
  const testLink = await shapedLink(test.server.address().port);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  let ok = sent <= kSentGoal;
  try {
    // The link's two relays share nothing: each phone loads one page at a time.
    const via = (link, p) => `http://127.0.0.1:${link.port}/${p}`;
    const slow = await phone(browser, `CPU x${kCpuSlowdown} and a 1.6 Mbps / 750 kbps / 2 x 75 ms link`,
                             { bare: via(gameLink, 'bare.html'), game: via(gameLink, ''),
                               test: via(testLink, '') }, gameLink);
    const cpu = await phone(browser, `CPU x${kCpuSlowdown} alone`,
                            { bare: game.url + 'bare.html', game: game.url, test: test.url });
    console.log(`goals: through the link ${slow.ratio.toFixed(2)}x (at most ${kLinkRatioGoal}x), ` +
                `CPU alone ${cpu.ratio.toFixed(2)}x (at most ${kCpuRatioGoal}x), longest frame ` +
                `${Math.max(slow.longest, cpu.longest).toFixed(0)} ms (at most ${kLongestFrameGoal} ms)`);
    ok = ok && slow.ratio <= kLinkRatioGoal && cpu.ratio <= kCpuRatioGoal &&
         Math.max(slow.longest, cpu.longest) <= kLongestFrameGoal;
  } finally {
    await browser.close();
    gameLink.close();
    testLink.close();
    game.server.close();
    test.server.close();
  }
  console.log(ok ? 'every goal met' : 'a goal is missed');
  process.exit(ok ? 0 : 1);
})().catch((e) => {
  console.error(e);
  process.exit(2);
});
