// solve_test.js: a blind player's game. Levels 1 to 5 are won in the browser by keys alone, each
// move decided from nothing but what the page's live region says (the level, where the head
// stands, the squares beside it, what is left to paint, the snake's colours, the verdicts) and
// the accessibility tree's mirrored buttons. The small solver in here rebuilds the board from
// those words: it steps into each square it has only heard of to hear that square's neighbours,
// backs the tail out again, and once it knows the whole board searches for a path that paints
// every cell and rests each segment on its colour, then plays it. A failed try (the head boxed
// in too early) restarts the level; what was heard stays known.
// Usage: node solve_test.js <dist folder> <node_modules folder>
'use strict';
const { serve, chromiumPath, CHROMIUM_ARGS, run } = require('./serve_dist.js');
const { check, loaded, finish, playwright } = require('./page_tools.js');

const [dist, modules] = process.argv.slice(2);
const { chromium } = playwright(modules);

const WHERE = new RegExp('^Head at row (\\d+), column (\\d+): (.+?)\\. Up: (.+?)\\. ' +
                         'Right: (.+?)\\. Down: (.+?)\\. Left: (.+?)\\. ' +
                         '(?:Left to paint: (.*?)|Every cell is painted)\\.' +
                         '(?: Snake from the head: (.*)\\.)?$');
const LEVEL = /^Level (\d+): (\d+) by (\d+) board, (\d+) cells$/;
// Row and column steps of the four keys; rows count from the top.
const STEPS = { ArrowUp: [-1, 0], ArrowRight: [0, 1], ArrowDown: [1, 0], ArrowLeft: [0, -1] };
const key = (r, c) => `${r},${c}`;

// What a square beside the head was said to be: null for no cell, else its colour and paint.
function square(words) {
  if (words === 'no cell') return null;
  const m = /^(painted|free) (.+)$/.exec(words);
  return m ? { color: m[2], painted: m[1] === 'painted' } : undefined;
}

function parseWhere(text) {
  const m = WHERE.exec(text);
  if (!m) return null;
  return {
    row: Number(m[1]), col: Number(m[2]), headColor: m[3],
    beside: { ArrowUp: square(m[4]), ArrowRight: square(m[5]), ArrowDown: square(m[6]),
              ArrowLeft: square(m[7]) },
    snake: m[9] ? m[9].split(', ') : null,
  };
}

class Ears {
  constructor(page) {
    this.page = page;
    this.read = 0;
  }
  // Everything the live region has said, oldest first (recorded by the page as it is added).
  async all() {
    return this.page.evaluate(() => window.heardWords.slice());
  }
  // Waits for a line after the last one taken that `test` accepts; returns it and takes all
  // before it, or null.
  async next(test, timeout = 30000) {
    const end = Date.now() + timeout;
    for (;;) {
      const words = await this.all();
      for (let i = this.read; i < words.length; ++i) {
        if (test(words[i])) {
          this.read = i + 1;
          return words[i];
        }
      }
      if (Date.now() > end) return null;
      await new Promise((r) => setTimeout(r, 20));
    }
  }
}

// What is known of one level's board, by square: its colour, or null for no cell; and which
// squares the head has stood on, so all four of their neighbours were heard.
class Board {
  constructor() {
    this.cells = new Map();
    this.heardAround = new Set();
    this.start = null;
    this.snake = null;
  }
  hear(where) {
    this.heardAround.add(key(where.row, where.col));
    for (const [k, [dr, dc]] of Object.entries(STEPS)) {
      const s = where.beside[k];
      if (s !== undefined) this.cells.set(key(where.row + dr, where.col + dc), s && s.color);
    }
  }
  color(r, c) {
    return this.cells.get(key(r, c));
  }
  isCell(r, c) {
    const color = this.color(r, c);
    return color !== undefined && color !== null;
  }
  // Cells heard of whose own neighbours are not known yet.
  unknown() {
    return [...this.cells].filter(([k, color]) => color && !this.heardAround.has(k))
      .map(([k]) => k);
  }
  // Free moves from the head of `path` (a list of [row, col], the painted trail).
  moves(path) {
    const [r, c] = path[path.length - 1];
    const held = new Set(path.map(([a, b]) => key(a, b)));
    return Object.entries(STEPS).map(([k, [dr, dc]]) => [k, r + dr, c + dc])
      .filter(([, a, b]) => this.isCell(a, b) && !held.has(key(a, b)));
  }
  // A path from the start through squares whose neighbours are known, the head never boxed
  // in on the way, ending with a step into a square only heard of: the keys to press.
  pathToUnknown() {
    const unknown = new Set(this.unknown());
    const keys = [];
    const search = (path) => {
      for (const [k, r, c] of this.moves(path)) {
        keys.push(k);
        if (unknown.has(key(r, c))) return true;
        const next = path.concat([[r, c]]);
        if (this.moves(next).length > 0 && search(next)) return true;
        keys.pop();
      }
      return false;
    };
    return search([this.start]) ? keys : null;
  }
  // The whole board known: a path over every cell that leaves each body segment on its own
  // colour (segment i rests where the head stood i moves before the end).
  solution() {
    const cells = [...this.cells].filter(([, color]) => color).length;
    const body = this.snake.slice(1);
    const keys = [];
    const search = (path) => {
      if (path.length === cells) {
        return body.every((color, i) => {
          const at = path[path.length - 2 - i];
          return at && this.color(at[0], at[1]) === color;
        });
      }
      for (const [k, r, c] of this.moves(path)) {
        keys.push(k);
        if (search(path.concat([[r, c]]))) return true;
        keys.pop();
      }
      return false;
    };
    return search([this.start]) ? keys : null;
  }
}

async function main() {
  const { server, url } = await serve(dist);
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
                                          args: CHROMIUM_ARGS });
  try {
    const context = await browser.newContext({ viewport: { width: 540, height: 900 } });
    // The live region keeps only its newest lines; every line added is written down as a
    // screen reader hears it.
    await context.addInitScript(() => {
      window.heardWords = [];
      new MutationObserver((changes) => {
        for (const change of changes) {
          if (!change.target || change.target.id !== 'inkworm-live') continue;
          for (const n of change.addedNodes) window.heardWords.push(n.textContent);
        }
      }).observe(document, { childList: true, subtree: true });
    });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(url);
    if (!await loaded(page)) return;
    const ears = new Ears(page);

    // The level's first words: its size, then where the head stands with the snake's colours.
    const levelStart = async (level) => {
      const start = await ears.next((t) => LEVEL.test(t) && Number(LEVEL.exec(t)[1]) === level,
                                    60000);
      const where = start && await ears.next((t) => WHERE.test(t));
      return where ? parseWhere(where) : null;
    };
    // A key press and what it brings: where the head now stands, and whether the level then
    // ended (the words say the head is boxed in: won, the next level starts; failed, this one
    // starts again).
    const press = async (k, level) => {
      await page.keyboard.press(k);
      const said = await ears.next((t) => WHERE.test(t) || t === 'blocked');
      if (!said || said === 'blocked') return { where: null };
      const where = parseWhere(said);
      const boxed = Object.values(where.beside).every((s) => s === null || s.painted);
      if (!boxed) return { where };
      const next = await ears.next((t) => LEVEL.test(t), 60000);
      const won = next !== null && Number(LEVEL.exec(next)[1]) === level + 1;
      // The level text just taken opens the next try; its where-words follow.
      ears.read -= 1;
      return { where, verdict: true, won };
    };

    let pressedWhere = false;
    for (let level = 1; level <= 5; ++level) {
      const board = new Board();
      let where = await levelStart(level);
      if (!check(where !== null && where.snake !== null,
                 `level ${level}: the start is heard with the snake's colours`)) return;
      board.start = [where.row, where.col];
      board.snake = where.snake;
      // The start square is the head's own cell, of the head's colour.
      board.cells.set(key(where.row, where.col), where.headColor);
      board.hear(where);
      if (!pressedWhere) {
        // The mirrored button says it too, as the H key does.
        await page.evaluate(() => {
          const b = [...document.querySelectorAll('#inkworm-controls button')]
            .find((e) => e.textContent.startsWith('Where is the head'));
          if (b) b.click();
        });
        const again = await ears.next((t) => WHERE.test(t) && parseWhere(t).snake !== null);
        check(again !== null && parseWhere(again).row === where.row,
              'the mirrored "where" button says where the head stands');
        pressedWhere = true;
      }
      let won = false, tries = 0, moves = 0;
      while (!won && tries < 40) {
        ++tries;
        const keys = board.unknown().length ? board.pathToUnknown() : board.solution();
        if (keys === null) {
          check(false, `level ${level}: the words leave no way on`);
          return;
        }
        let restarted = false, taken = 0;
        for (const k of keys) {
          const r = await press(k, level);
          ++moves;
          if (!r.where) {
            check(false, `level ${level}: ${k} was refused`);
            return;
          }
          board.hear(r.where);
          ++taken;
          if (r.verdict) {
            won = r.won;
            restarted = !r.won;
            break;
          }
        }
        if (won) break;
        if (restarted) {
          where = await levelStart(level);
          if (!where) return;
          continue;
        }
        // Back out to the start, hearing the head step back each time.
        for (let i = 0; i < taken; ++i) {
          await page.keyboard.press('Backspace');
          const back = await ears.next((t) => WHERE.test(t));
          if (back) board.hear(parseWhere(back));
        }
      }
      check(won, `level ${level} is won by keys from the words alone (${moves} moves, ` +
                 `${tries} tries)`);
      if (!won) return;
    }
    check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
  finish();
}

run(main);
