// start.js: the page's side of the game, run ahead of the game's own script (linked in as its
// first part, so the page has no inline script and its policy allows only its own files):
// the canvas, the loading note, the start failure notes and the offline cache.
Module['canvas'] = document.getElementById('canvas');
// The loading note shows only when the game has not come within a second.
setTimeout(function () {
  var note = document.getElementById('note');
  if (note && window['inkwormFirstFrame'] === undefined) note.hidden = false;
}, 1000);
Module['onFirstFrame'] = function () {
  var note = document.getElementById('note');
  if (note) note.remove();
  window['inkwormFirstFrame'] = performance.now();
  // The offline copy is made once the game shows, so its downloads never hold up the start.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.info('offline cache unavailable: ' + e);
    });
  }
};
// The game stopped: before its first frame the browser could not run it (WebAssembly with
// its own exceptions, WebGL); later the progress is already saved and a reload goes on.
Module['onAbort'] = function () {
  var note = document.getElementById('note');
  if (note) {
    note.textContent = 'Inkworm cannot start in this browser. A current Chrome, Safari or Firefox runs it.';
    note.hidden = false;
  } else {
    note = document.createElement('div');
    note.id = 'note';
    note.textContent = 'Inkworm stopped. Reload the page to play on.';
    document.body.appendChild(note);
  }
};
Module['printErr'] = function (text) { console.warn(text); };
window['Module'] = Module;
window.addEventListener('contextmenu', function (e) { e.preventDefault(); });
