// web_bundle.js: the browser build's size (each file raw and gzipped) and the time from
// navigation to the first drawn frame in headless chromium on an emulated phone.
// Goals: at most 400 KB gzipped in all, first frame under 500 ms (median of the runs).
// Usage: node bench/web_bundle.js [dist folder] [runs]   (scripts/build web first)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const root = path.resolve(__dirname, '..');
const { serve, chromiumPath, CHROMIUM_ARGS } = require(path.join(root, 'tests/web/serve_dist.js'));
const { chromium } = require(path.join(root, 'web/node_modules/playwright-core'));

const dist = path.resolve(process.argv[2] || path.join(root, 'build/web/dist'));
const runs = Number(process.argv[3] || 5);
const kGzipGoal = 400 * 1024;
const kFirstFrameGoal = 500;

function sizes() {
  let raw = 0, gz = 0;
  console.log('file                    raw KB   gzip KB');
  // Everything the page downloads and the service worker keeps: the worker itself and every
  // file of its cache list (icons included), './' being index.html again.
  const sw = fs.readFileSync(path.join(dist, 'sw.js'), 'utf8');
  const listed = JSON.parse(sw.match(/const FILES = (\[[^\]]*\])/)[1].replace(/'/g, '"'));
  const files = ['sw.js', ...new Set(listed.filter((f) => f !== './').map((f) => f.replace(/^\.\//, '')))];
  for (const f of files) {
    const data = fs.readFileSync(path.join(dist, f));
    const z = zlib.gzipSync(data, { level: 9 }).length;
    raw += data.length;
    gz += z;
    console.log(`${f.padEnd(22)} ${(data.length / 1024).toFixed(1).padStart(7)} ${(z / 1024).toFixed(1).padStart(9)}`);
  }
  console.log(`${'page total'.padEnd(22)} ${(raw / 1024).toFixed(1).padStart(7)} ${(gz / 1024).toFixed(1).padStart(9)}` +
              `   (goal: ${kGzipGoal / 1024} KB gzip)`);
  return gz;
}

async function firstFrames() {
  const { server, url } = await serve(dist);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  const times = [], phases = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                                 deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => typeof window.inkwormFirstFrame === 'number', null,
                                 { timeout: 20000 });
      // performance.now() counts from the navigation's start.
      const t = await page.evaluate(() => [window.inkwormFirstFrame, Module.startupPhases || []]);
      times.push(t[0]);
      phases.push([...t[1], t[0]]);
      await context.close();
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
      const d = phases.map((p) => p[k] - (k ? p[k - 1] : 0)).sort((a, b) => a - b);
      console.log(`  ${name.padEnd(26)} ${d[Math.floor(d.length / 2)].toFixed(1).padStart(7)} ms`);
    });
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`first frame after navigation: median ${median.toFixed(0)} ms over ${runs} fresh ` +
              `pages (min ${times[0].toFixed(0)}, max ${times[times.length - 1].toFixed(0)}; ` +
              `goal: under ${kFirstFrameGoal} ms)`);
  return median;
}

(async () => {
  const gz = sizes();
  const median = await firstFrames();
  const ok = gz <= kGzipGoal && median < kFirstFrameGoal;
  console.log(ok ? 'both goals met' : 'a goal is missed');
  process.exit(ok ? 0 : 1);
})().catch((e) => {
  console.error(e);
  process.exit(2);
});
