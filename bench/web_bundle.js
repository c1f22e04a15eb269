// web_bundle.js: the browser build's size (each file the page downloads and caches, raw and
// as sent to a browser that takes brotli) and its start in headless chromium on an emulated phone, against a bare
// WebGL page measured in the same run: the first frame, the moment the snake can be grabbed, and the
// longest frame in the second after the first.
// Goals: at most 185 KB sent in all; first frame at most 2x the bare page's, playable at
// most 3x, no frame after the first longer than 50 ms (medians of the runs).
// The sizes are the players' page (dist/); the start is timed on the tests' page beside it
// (dist-test/), whose hooks tell when the snake can be grabbed.
// Usage: node bench/web_bundle.js [dist folder] [runs]   (scripts/build web first)
'use strict';
const fs = require('fs');
const path = require('path');
const root = path.resolve(__dirname, '..');
const { serve, chromiumPath, CHROMIUM_ARGS } = require(path.join(root, 'tests/web/serve_dist.js'));
const { chromium } = require(path.join(root, 'web/node_modules/playwright-core'));
const { sentSize, cachedFiles, bareRoute, watchFrames, median } = require('./web_bench_tools.js');

const dist = path.resolve(process.argv[2] || path.join(root, 'build/web/dist'));
const testDist = `${dist}-test`;
const runs = Number(process.argv[3] || 5);
const kSentGoal = 185 * 1024;
const kFirstFrameRatioGoal = 2;
const kPlayableRatioGoal = 3;
const kLongestFrameGoal = 50;

function sizes() {
  let raw = 0, sent = 0;
  console.log('file                    raw KB   sent KB (br)');
  for (const f of cachedFiles(dist)) {
    const size = fs.statSync(path.join(dist, f)).size, z = sentSize(dist, f);
    raw += size;
    sent += z;
    console.log(`${f.padEnd(22)} ${(size / 1024).toFixed(1).padStart(7)} ${(z / 1024).toFixed(1).padStart(9)}`);
  }
  console.log(`${'page total'.padEnd(22)} ${(raw / 1024).toFixed(1).padStart(7)} ${(sent / 1024).toFixed(1).padStart(9)}` +
              `   (goal: ${kSentGoal / 1024} KB)`);
  return sent;
}

async function starts() {
  const { server, url } = await serve(testDist, bareRoute);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  const game = { first: [], playable: [], longest: [] }, bare = [], phases = [];
  try {
    for (let i = 0; i < runs; ++i) {
      // The bare page and the game in turns, each in a fresh context, so drift hits both.
      for (const which of ['bare', 'game']) {
        const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                                   deviceScaleFactor: 3, isMobile: true, hasTouch: true });
        const page = await context.newPage();
        if (which === 'game') await page.addInitScript(watchFrames);
        await page.goto(which === 'bare' ? url + 'bare.html' : url);
        await page.waitForFunction(() => typeof window.inkwormFirstFrame === 'number', null,
                                   { timeout: 60000 });
        if (which === 'bare') {
          bare.push(await page.evaluate(() => window.inkwormFirstFrame));
        } else {
          await page.waitForFunction(() => typeof window.benchPlayable === 'number', null,
                                     { timeout: 60000 });
          // The frames of the second after the first frame.
          await page.waitForFunction(() => performance.now() > window.inkwormFirstFrame + 1000,
                                     null, { timeout: 60000 });
          const t = await page.evaluate(() => [window.inkwormFirstFrame, window.benchPlayable,
                                               window.benchFrames, Module.startupPhases || []]);
          const frames = t[2].filter((f) => f >= t[0] && f <= t[0] + 1000);
          let longest = 0;
          for (let k = 1; k < frames.length; ++k) longest = Math.max(longest, frames[k] - frames[k - 1]);
          game.first.push(t[0]);
          game.playable.push(t[1]);
          game.longest.push(longest);
          phases.push([...t[3], t[0]]);
        }
        await context.close();
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  // Where the time goes: the median of each start-up step (app/web/main.cpp marks them).
  const steps = ['to main (fetch, compile)', 'canvas, GL, font', 'register game', 'boot scene',
                 'to first frame'];
  if (phases.length && phases.every((p) => p.length === steps.length)) {
    steps.forEach((name, k) => {
      const d = phases.map((p) => p[k] - (k ? p[k - 1] : 0));
      console.log(`  ${name.padEnd(26)} ${median(d).toFixed(1).padStart(7)} ms`);
    });
  }
  const b = median(bare), f = median(game.first), p = median(game.playable);
  const l = median(game.longest);
  console.log(`bare WebGL page, first frame: median ${b.toFixed(0)} ms over ${runs} fresh pages`);
  console.log(`game first frame: median ${f.toFixed(0)} ms = ${(f / b).toFixed(2)}x the bare page ` +
              `(goal: at most ${kFirstFrameRatioGoal}x)`);
  console.log(`game playable (the head answers): median ${p.toFixed(0)} ms = ${(p / b).toFixed(2)}x ` +
              `(goal: at most ${kPlayableRatioGoal}x)`);
  console.log(`longest frame in the second after the first: median ${l.toFixed(0)} ms ` +
              `(goal: at most ${kLongestFrameGoal} ms)`);
  return f / b <= kFirstFrameRatioGoal && p / b <= kPlayableRatioGoal && l <= kLongestFrameGoal;
}

(async () => {
  const gz = sizes();
  const startOk = await starts();
  const ok = gz <= kSentGoal && startOk;
  console.log(ok ? 'every goal met' : 'a goal is missed');
  process.exit(ok ? 0 : 1);
})().catch((e) => {
  console.error(e);
  process.exit(2);
});
