// web_bench_tools.js: what the page benchmarks share: the bytes a file is sent as, the files
// the page caches, the bare WebGL page they measure the game against, the frame watcher put
// into each page, and medians.
'use strict';
const fs = require('fs');
const path = require('path');

// What the page sends of a file of `dist`: its brotli twin from the build (name.br) when there
// is one, else its gzip twin, else the file (the build keeps no twin that is not smaller than
// its file: the PNGs).
function sentSize(dist, f) {
  for (const ext of ['.br', '.gz', '']) {
    const file = path.join(dist, f + ext);
    if (fs.existsSync(file)) return fs.statSync(file).size;
  }
  return 0;
}

// Everything the page downloads and the service worker keeps: the worker itself and every
// file of its cache list.
function cachedFiles(dist) {
  const sw = fs.readFileSync(path.join(dist, 'sw.js'), 'utf8');
  const listed = JSON.parse(sw.match(/const FILES = (\[[^\]]*\])/)[1].replace(/'/g, '"'));
  return ['sw.js', ...new Set(listed.filter((f) => f !== './').map((f) => f.replace(/^\.\//, '')))];
}

// The bare page (web_bare_page.html): a canvas, a WebGL context, one shader pair compiled and
// one frame cleared and drawn; what any WebGL game pays before its first frame.
const BARE_PAGE = fs.readFileSync(path.join(__dirname, 'web_bare_page.html'), 'utf8');
const bareRoute = { '/bare.html': (req, res) =>
  res.writeHead(200, { 'Content-Type': 'text/html' }).end(BARE_PAGE) };

// Put into each page before its scripts: every animation frame's time, and on the tests' page
// the first frame at which the game answers where the snake's head is (it can be grabbed).
function watchFrames() {
  window.benchFrames = [];
  const tick = (t) => {
    window.benchFrames.push(t);
    if (window.benchPlayable === undefined && typeof Module !== 'undefined' &&
        typeof Module.inkwormQuery === 'function') {
      try {
        if (Module.inkwormQuery('head')) window.benchPlayable = performance.now();
      } catch (e) { /* not ready yet */ }
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

module.exports = { sentSize, cachedFiles, bareRoute, watchFrames, median };
