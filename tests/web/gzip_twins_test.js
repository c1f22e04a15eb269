// gzip_twins_test.js: every gzip twin the build leaves in dist/ (name.gz, sent by servers that
// send files precompressed) unpacks to exactly its file, and the bundle has its twins: a stale
// or damaged twin would hand browsers a page other than the one the service worker caches.
// Usage: node gzip_twins_test.js <dist folder>
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { checks } = require('./serve_dist.js');

const dist = process.argv[2];
const { check, finish } = checks();
const names = fs.readdirSync(dist);
for (const name of names.filter((n) => n.endsWith('.gz'))) {
  const file = name.slice(0, -3);
  let same = false;
  try {
    same = names.includes(file) &&
           zlib.gunzipSync(fs.readFileSync(path.join(dist, name)))
             .equals(fs.readFileSync(path.join(dist, file)));
  } catch (e) {
    console.log(`${name}: ${e.message}`);
  }
  check(same, `${name} unpacks to ${file}`);
}
for (const file of ['index.html', 'inkworm.js', 'inkworm.wasm', 'sw.js'])
  check(names.includes(file + '.gz'), `${file} has a gzip twin`);
finish();
