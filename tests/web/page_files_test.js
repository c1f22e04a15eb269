// page_files_test.js: what the build leaves for browsers. Every precompressed twin (name.gz,
// name.br, sent by servers that send files precompressed) unpacks to exactly its file, and the
// bundle has both twins: a stale or damaged twin would hand browsers a page other than the one
// the service worker caches. The players' page (dist/) carries none of the browser tests'
// hooks; the tests' page (dist-test/) carries every one of them.
// Usage: node page_files_test.js <build folder>   (the web preset's, holding dist/, dist-test/)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { checks } = require('./serve_dist.js');

const build = process.argv[2];
const { check, finish } = checks();
const UNPACK = { '.gz': zlib.gunzipSync, '.br': zlib.brotliDecompressSync };
const HOOKS = ['inkwormQuery', 'inkwormFetch', 'inkwormFetchResult', 'inkwormSetRankUrl'];
// The questions only the hooks answer: their words sit in the wasm's data.
const HOOK_WORDS = ['scene loads', 'menu button'];

for (const folder of ['dist', 'dist-test']) {
  const dist = path.join(build, folder);
  const names = fs.readdirSync(dist);
  for (const name of names.filter((n) => UNPACK[path.extname(n)])) {
    const file = name.slice(0, -3);
    let same = false;
    try {
      same = names.includes(file) &&
             UNPACK[path.extname(name)](fs.readFileSync(path.join(dist, name)))
               .equals(fs.readFileSync(path.join(dist, file)));
    } catch (e) {
      console.log(`${folder}/${name}: ${e.message}`);
    }
    check(same, `${folder}/${name} unpacks to ${file}`);
  }
  for (const file of ['index.html', 'inkworm.js', 'inkworm.wasm', 'sw.js']) {
    for (const twin of Object.keys(UNPACK))
      check(names.includes(file + twin), `${folder}/${file} has its ${twin} twin`);
  }
  // The hooks' names stay in the script (quoted names, which the minifier keeps).
  const script = fs.readFileSync(path.join(dist, 'inkworm.js'), 'latin1');
  const wasm = fs.readFileSync(path.join(dist, 'inkworm.wasm'), 'latin1');
  const testPage = folder === 'dist-test';
  for (const hook of HOOKS) {
    check(script.includes(hook) === testPage,
          `${folder}/inkworm.js ${testPage ? 'has' : 'has no'} ${hook}`);
  }
  for (const word of HOOK_WORDS) {
    check(wasm.includes(word) === testPage,
          `${folder}/inkworm.wasm ${testPage ? 'answers' : 'does not answer'} "${word}"`);
  }
}
finish();
