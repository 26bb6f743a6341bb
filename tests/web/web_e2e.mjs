// End-to-end test of the web program in a real browser (Debian's chromium,
// headless, driven by puppeteer-core):
//   1. the page loads from a local server and shows its first picture; the
//      screen is 4:3 with pixelated scaling, and the full-screen button and
//      Alt+Enter change its size;
//   2. the complete design of a key script (tests/scripts/matching_design.keys)
//      typed into the page leaves the canvas equal, pixel for pixel, to the
//      headless backend's PNG of the same script with the page's own files;
//   3. F5 reaches the program (the f0 prompt), its keydown is refused to
//      the browser, and the page is not reloaded;
//   4. ctrl-S saves the network into the data directory, which survives a
//      reload; after the reload ctrl-R loads it: the element list is the
//      design's, the canvas the headless picture of the same load;
//   5. a left-button drag and a right click equal the same mouse counts in
//      the headless backend; the canvas has no context menu; Delete,
//      ctrl-Z and ctrl-Y from the keyboard give the headless run's pictures;
//      a MonteCarlo run ends on the headless run's picture;
//   6. "W" gives print-0001.prn with its page picture print-0001.png, F12
//      screen-0001.png (the canvas, pixel for pixel) and its 4:3 picture, a
//      file of the list downloads, an upload over a stored file asks first
//      and one whose writing fails keeps the stored file, the upload button
//      takes a .s1p file and an upper-case .VTR (as .vtr), gives antenna.s1p
//      the next load-file number (it opens at the load-file prompt) and
//      refuses other kinds and a file too large; the list sorts by number
//      with sizes in kB; a damaged net file uploaded and loaded gives the
//      headless backend's picture; a click on a net file opens it as ctrl-R
//      does; delete asks and removes the file for good;
//   7. figures, each checked against its bound: page load to first picture
//      (1.5 s), .wasm + .js size (3 MB), evaluation time against the native
//      benchmark of an optimised build (3 times), processor use of the idle
//      page (2 % of one core); files uploaded while another page holds the
//      data directory's lock are stored without losing the stored ones;
//   8. a confirmed "q" ends the program, the page says so, and its button
//      starts the program again; F1, F5, F10, ctrl-P/R/S/Z/Y and Delete keep
//      no browser meaning; keydown events without a key name do not fault the page;
//   9. an abort of the module and an exception thrown through it are shown
//      on the page, and so is the reason why a page opened as a file cannot
//      run;
//  10. two tabs saving in turn keep each other's files; two tabs uploading,
//      printing and taking F12 pictures at the same moments keep every file
//      under the number they report; a link that inflates past any design
//      is refused within a second and the page starts as usual; a page without
//      IndexedDB (missing or refusing) runs on memory and says so; a copied
//      #design= link opens the design and saves nothing, and a change to it
//      brings the leave-page question; Shift+Tab leaves the screen and Tab
//      reaches every control; at 800 x 600, 1280 x 720 and 1280 x 800 at
//      twice the density (whole multiples) every column and row shows; a phone-sized touch page takes a design
//      through its key bar and moves the cursor by tap and drag; the Z0
//      prompt's caret repaints only its cell; over a throttled network the
//      download is compressed, under 300 kB, shows its progress and gives
//      the first picture under 1.5 s; a missing .wasm is named with its
//      HTTP status.
//
//   node web_e2e.mjs --page BUILD_WEB --replay VTR_REPLAY --work DIR
//                    [--script KEYS] [--native-bench VTR_BENCH] [--chromium PATH]
//                    [--native-build-type CMAKE_BUILD_TYPE]
//
// Exit code 0 when every check holds; the figures are printed either way.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { execFileSync, spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const W = 640, H = 350;

// ------------------------------------------------------------ arguments

function parseArgs(argv) {
  const o = { script: path.join(here, '..', 'scripts', 'matching_design.keys'),
              chromium: process.env.CHROMIUM || '/usr/bin/chromium' };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    const key = { '--page': 'page', '--replay': 'replay', '--work': 'work', '--script': 'script',
                  '--native-bench': 'nativeBench', '--chromium': 'chromium',
                  '--native-build-type': 'nativeBuildType' }[a];
    if (!key || i + 1 >= argv.length) throw new Error(`bad argument ${a}`);
    o[key] = key === 'nativeBuildType' ? argv[++i] : path.resolve(argv[++i]);
  }
  for (const k of ['page', 'replay', 'work'])
    if (!o[k]) throw new Error(`--${k} is required`);
  return o;
}

// ------------------------------------------------------------ results

const failures = [];
const figures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}
function figure(text) {
  console.log(`figure: ${text}`);
  figures.push(text);
}

// ------------------------------------------------------------ key scripts

// The keys of a key script as puppeteer actions: {key} presses, {type} text,
// {idle n} waits. Comment lines and line ends are dropped.
const NAMED = {
  Enter: 'Enter', Esc: 'Escape', Bksp: 'Backspace', Tab: 'Tab', Space: 'Space', Up: 'ArrowUp',
  Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', LBrace: '{', RBrace: '}',
  'ctrl-P': 'ctrl-p', 'ctrl-R': 'ctrl-r', 'ctrl-S': 'ctrl-s', 'ctrl-Y': 'ctrl-y', 'ctrl-Z': 'ctrl-z',
  Del: 'Delete',
};
for (let n = 1; n <= 10; n++) NAMED[`F${n}`] = `F${n}`;

function scriptActions(text) {
  const actions = [];
  const body = text.split(/\r?\n/).filter((l) => !l.startsWith('#')).join('');
  for (let i = 0; i < body.length; i++) {
    const c = body[i];
    if (c !== '{') {
      actions.push({ key: c });
      continue;
    }
    const end = body.indexOf('}', i);
    if (end < 0) throw new Error('unclosed { in the script');
    const inner = body.slice(i + 1, end);
    i = end;
    const words = inner.split(/\s+/);
    if (words[0] === 'idle') actions.push({ idle: Number(words[1]) });
    else if (words[0] === 'png' || words[0] === 'state') continue;
    else if (words[0] === 'repeat') {
      const k = words[1].length === 1 ? words[1] : NAMED[words[1]];
      for (let n = 0; n < Number(words[2]); n++) actions.push({ key: k });
    } else if (NAMED[inner]) actions.push({ key: NAMED[inner] });
    else throw new Error(`key {${inner}} is not known to this test`);
  }
  return actions;
}

// ------------------------------------------------------------ PNG reading

function readPngRgba(file) {
  const data = fs.readFileSync(file);
  if (data.subarray(0, 8).toString('latin1') !== '\x89PNG\r\n\x1a\n') throw new Error(`${file}: no PNG`);
  let pos = 8, width = 0, height = 0, depth = 0, type = 0;
  const idat = [];
  while (pos + 8 <= data.length) {
    const len = data.readUInt32BE(pos);
    const kind = data.subarray(pos + 4, pos + 8).toString('latin1');
    const body = data.subarray(pos + 8, pos + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
    } else if (kind === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  if (depth !== 8 || (type !== 2 && type !== 6)) throw new Error(`${file}: not 8-bit RGB(A)`);
  const bpp = type === 2 ? 3 : 4;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? line[x - bpp] : 0, b = prev[x], c = x >= bpp ? prev[x - bpp] : 0;
      let p = 0;
      if (f === 1) p = a;
      else if (f === 2) p = b;
      else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + p) & 255;
    }
    for (let x = 0; x < width; x++) {
      out[(y * width + x) * 4] = line[x * bpp];
      out[(y * width + x) * 4 + 1] = line[x * bpp + 1];
      out[(y * width + x) * 4 + 2] = line[x * bpp + 2];
      out[(y * width + x) * 4 + 3] = 255;
    }
    prev = line;
  }
  return { width, height, rgba: out };
}

// Pixels (x, y) of the rectangle whose colours differ.
function differences(a, b, x0 = 0, y0 = 0, x1 = W - 1, y1 = H - 1) {
  const diff = [];
  for (let y = y0; y <= y1; y++)
    for (let x = x0; x <= x1; x++) {
      const i = (y * W + x) * 4;
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) diff.push([x, y]);
    }
  return diff;
}

// ------------------------------------------------------------ the server

// The page's own server (web/serve_web.py, what make serve-web runs): it
// sends the precompressed files.
function serve(dir) {
  const child = spawn('/usr/bin/python3', [path.join(here, '..', '..', 'web', 'serve_web.py'), dir, '--port', '0'],
                      { stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /serving (http:\/\/\S+)/.exec(out);
      if (m) resolve({ origin: m[1].replace(/\/$/, ''), close: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error(`the server ended (${code})`)));
  });
}

// ------------------------------------------------------------ the page

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits until the program has taken every key and slept `sleeps` more times
// with nothing waiting (the idle polls of the key script).
async function settle(page, sleeps = 3, timeoutMs = 20000) {
  const t0 = Date.now();
  let base = -1;
  for (;;) {
    const s = await page.evaluate(() => ({ n: vtrPage.sleeps, pending: vtrPage.pendingEvents(),
                                            sleeping: vtrPage.sleeping, mode: vtrPage.sleepMode,
                                            fault: vtrPage.fault }));
    if (s.fault) throw new Error(`the program stopped: ${s.fault}`);
    // Waiting for a key (mode 1) with none waiting: nothing more happens by itself.
    if (s.pending === 0 && s.sleeping && s.mode === 1) return;
    // A pause (mode 2) or a run between two steps (mode 4) is still busy.
    if (s.pending > 0 || !s.sleeping || s.mode === 2 || s.mode === 4) base = -1;
    else if (base < 0) base = s.n;
    else if (s.n - base >= sleeps) return;
    if (Date.now() - t0 > timeoutMs) throw new Error('the page did not settle');
    await sleep(5);
  }
}

async function press(page, key) {
  if (key.startsWith('ctrl-')) {
    await page.keyboard.down('Control');
    await page.keyboard.press(key.slice(5));
    await page.keyboard.up('Control');
  } else if (key === 'Space') {
    await page.keyboard.press('Space');
  } else {
    await page.keyboard.press(key);
  }
}

async function typeActions(page, actions) {
  for (const a of actions) {
    if (a.idle !== undefined) await settle(page, Math.max(a.idle, 1));
    else {
      await press(page, a.key);
      await settle(page, 2);
    }
  }
}

async function canvasRgba(page) {
  const data = await page.evaluate(() => {
    const c = vtrPage.screen.source();
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  });
  return Buffer.from(data);
}

async function savePng(page, file) {
  const url = await page.evaluate(() => vtrPage.screen.source().toDataURL('image/png'));
  fs.writeFileSync(file, Buffer.from(url.split(',')[1], 'base64'));
}

async function openPage(page, url) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.vtrPage && vtrPage.firstPictureMs >= 0 && vtrPage.sleeping,
                             { timeout: 20000 });
  return page.evaluate(() => vtrPage.firstPictureMs);
}

// Processor seconds used so far by the browser's processes (all of them:
// the page's renderer, the GPU and the browser process).
function browserCpuSeconds(rootPid) {
  const tick = 100;  // USER_HZ
  const pids = [rootPid];
  try {
    const all = execFileSync('ps', ['-e', '-o', 'pid=,ppid='], { encoding: 'utf8' })
      .trim().split('\n').map((l) => l.trim().split(/\s+/).map(Number));
    for (let i = 0; i < pids.length; i++)
      for (const [p, pp] of all) if (pp === pids[i] && !pids.includes(p)) pids.push(p);
  } catch (e) { /* ps missing: the root process alone */ }
  let total = 0;
  for (const p of pids) {
    try {
      const f = fs.readFileSync(`/proc/${p}/stat`, 'utf8').split(') ')[1].split(' ');
      total += (Number(f[11]) + Number(f[12])) / tick;
    } catch (e) { /* ended */ }
  }
  return total;
}

// ------------------------------------------------------------ the test

async function main() {
  const o = parseArgs(process.argv.slice(2));
  // A folder of this run's own inside --work (runs side by side never share
  // one), removed when every check passed.
  fs.mkdirSync(o.work, { recursive: true });
  o.work = fs.mkdtempSync(path.join(o.work, 'run-'));

  // Reference: the headless backend with the page's own vtr.cfg and vtr.pic.
  // The shipped vtr.cfg leaves the language open: "E" answers its screen.
  const appFiles = path.join(o.page, 'app');
  const refDir = path.join(o.work, 'headless');
  fs.mkdirSync(refDir);
  for (const f of ['vtr.cfg', 'vtr.pic']) fs.copyFileSync(path.join(appFiles, f), path.join(refDir, f));
  const scriptText = fs.readFileSync(o.script, 'utf8');
  // One headless run of `keys` in refDir; the picture at its end.
  let runs = 0;
  const headless = (keys) => {
    const n = ++runs;
    const keysFile = path.join(o.work, `reference_${n}.keys`);
    const png = path.join(o.work, `headless_${n}.png`);
    fs.writeFileSync(keysFile, keys + '\n');
    execFileSync(o.replay, ['--dir', refDir, '--png', png, keysFile], { cwd: o.work, stdio: 'inherit' });
    return readPngRgba(png);
  };
  // The program state at the end of a headless run of `keys` (its JSON dump).
  const headlessState = (keys) => {
    const n = ++runs;
    const keysFile = path.join(o.work, `state_${n}.keys`), stateFile = path.join(o.work, `state_${n}.json`);
    fs.writeFileSync(keysFile, keys + '\n');
    execFileSync(o.replay, ['--dir', refDir, '--state', stateFile, keysFile], { cwd: o.work, stdio: 'inherit' });
    return JSON.parse(fs.readFileSync(stateFile, 'utf8'));
  };
  const reference = headless('E\n' + scriptText);
  check(reference.width === W && reference.height === H, 'the headless picture is 640 x 350');
  // The same design, then F5 with the same f0 (the readouts go back to the
  // start point), then ctrl-S: the net file the second part loads.
  const F5_KEYS = '{F5}100{Enter}{idle 5}';
  const SAVE_KEYS = '{ctrl-S}7{Enter}{idle 5}';
  const referenceF5 = headless('E\n' + scriptText + '\n' + F5_KEYS);
  headless('E\n' + scriptText + '\n' + F5_KEYS + SAVE_KEYS);
  const LOAD_KEYS = 'E{Space}50{Enter}100{Enter}{ctrl-R}7{Enter}{idle 5}';
  const referenceLoaded = headless(LOAD_KEYS);

  const server = await serve(o.page);
  const url = `${server.origin}/vantiro.html`;
  const args = ['--headless=new', '--window-size=1280,900'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root: no sandbox possible
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vtr-chromium-'));
  const browser = await puppeteer.launch({ executablePath: o.chromium, headless: true, args,
                                           userDataDir: profile, defaultViewport: { width: 1280, height: 860 } });
  try {
    const page = await browser.newPage();
    // The page's questions (replace, delete) are answered yes; their texts are kept.
    const dialogs = [];
    const answerDialogs = (p) => p.on('dialog', (d) => {
      if (d.type() !== 'beforeunload') dialogs.push(d.message());
      d.accept().catch(() => {});
    });
    answerDialogs(page);
    // The files a new page of the site lists once it has read the browser's storage.
    const newPageFiles = async () => {
      const p = await browser.newPage();
      await openPage(p, url);
      const names = await p.evaluate(() => vtrPage.dataFiles().map((f) => f.name));
      await p.close();
      return names;
    };
    page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
    page.on('console', (m) => { if (m.type() === 'error' && !/favicon/.test(m.text())) console.log(`console: ${m.text()}`); });

    // 1. Load.
    const firstMs = await openPage(page, url);
    figure(`page load to first picture: ${firstMs.toFixed(0)} ms (first load, fresh profile)`);
    check(firstMs < 1500, 'page load to the first picture under 1.5 s');
    const sizes = ['vantiro.wasm', 'vantiro.js'].map((f) => fs.statSync(path.join(o.page, f)).size);
    figure(`vantiro.wasm ${sizes[0]} B + vantiro.js ${sizes[1]} B = ${((sizes[0] + sizes[1]) / 1048576).toFixed(2)} MB`);
    check(sizes[0] + sizes[1] < 3 * 1048576, '.wasm plus .js under 3 MB');
    //    The screen: 4:3 within a few percent, as large as the space
    //    beside the file list allows in one direction.
    const shape = await page.evaluate(() => {
      const c = document.getElementById('screen'), box = document.getElementById('screen-box');
      return { w: c.clientWidth, h: c.clientHeight, bw: box.clientWidth, bh: box.clientHeight,
               dw: c.width, dh: c.height };
    });
    const fourThree = (s) => Math.abs(s.w / s.h / (4 / 3) - 1) < 0.04;
    check(fourThree(shape) && shape.w <= shape.bw && shape.h <= shape.bh &&
          (shape.w >= 0.9 * shape.bw || shape.h >= 0.9 * shape.bh),
          `the screen is ${shape.w} x ${shape.h} (${shape.dw} x ${shape.dh} device pixels) in a space of ${shape.bw} x ${shape.bh}`);
    //    The full-screen button gives the screen the whole display (4:3 in
    //    it, the keys still the program's); Alt+Enter brings it back.
    const screenShape = () => page.evaluate(() => {
      const c = document.getElementById('screen');
      return { full: document.fullscreenElement ? document.fullscreenElement.id : '', w: c.clientWidth, h: c.clientHeight,
               focus: document.activeElement ? document.activeElement.id : '' };
    });
    await page.click('#fullscreen');
    await page.waitForFunction((w) => document.fullscreenElement && document.getElementById('screen').clientWidth !== w,
                               { timeout: 5000 }, shape.w).catch(() => {});
    const full = await screenShape();
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction((w) => !document.fullscreenElement && document.getElementById('screen').clientWidth === w,
                               { timeout: 5000 }, shape.w).catch(() => {});
    const back = await screenShape();
    check(full.full === 'screen-box' && full.w > shape.w && fourThree(full) && full.focus === 'screen' &&
          back.full === '' && back.w === shape.w && back.h === shape.h,
          `full screen gives ${full.w} x ${full.h} (${full.full || 'not full screen'}), Alt+Enter ${back.w} x ${back.h} again`);

    // 2. The design, typed; the canvas against the headless picture.
    await page.focus('#screen');
    await typeActions(page, scriptActions('E\n' + scriptText));
    await settle(page, 5);
    const shown = await canvasRgba(page);
    await savePng(page, path.join(o.work, 'browser.png'));
    const diff = differences(shown, reference.rgba);
    check(diff.length === 0, `canvas equals the headless PNG pixel for pixel (${diff.length} pixels differ` +
          (diff.length ? `, first at ${diff[0].join(',')}` : '') + ')');
    // The start-up beep comes before any key; the audio starts with the first one.
    const beeps = await page.evaluate(() => [vtrPage.beeps, vtrPage.beepsPlayed]);
    check(beeps[0] === 1 && beeps[1] === 1, `the start-up beep is played through Web Audio (asked ${beeps[0]}, played ${beeps[1]})`);

    //    The chain table and the readouts beside the screen: the design as
    //    the headless run holds it, each value to 6 significant digits with
    //    its unit, the readouts those of the program's nodes; again after a
    //    tuning key; the table's edit button types F6 and F8, and the
    //    element typed into the editor replaces the first, as the same keys
    //    do headless.
    {
      const cp = await browser.newPage();
      await openPage(cp, url);
      await cp.focus('#screen');
      const shownChain = () => cp.evaluate(() => ({
        rows: Array.from(document.querySelectorAll('#chain-body tr:not(.aux-row)')).map((tr) =>
          Array.from(tr.children).slice(0, 4).map((td) => td.textContent)),
        input: Array.from(document.querySelectorAll('#readouts tbody tr')).map((tr) => tr.children[2].textContent),
        view: vtrPage.chainView() }));
      const sig6 = (v) => String(Number(v.toPrecision(6))).replace('-', '\u2212');
      const UNIT = { 76: '\u00b5H', 67: 'pF', 90: '\u03a9', 84: 'm', 77: '' };
      // The rows the table should show for a state, and whether its nodes are the state's.
      const sameChain = (c, st) => {
        const want = [];
        for (let k = 1; k <= st.elemCount; k++) {
          const d = st.elemData[k];
          want.push([String(k), String.fromCharCode(d[0]), sig6(d[1]) + (UNIT[d[0]] ? ' ' + UNIT[d[0]] : ''),
                     d[2] === 32 ? '' : String.fromCharCode(d[2])]);
        }
        const nodes = c.view ? c.view.nodes : [];
        const nodesSame = nodes.length === st.elemCount + 1 &&
          nodes.every((q, k) => q && q.re === st.nodeGamma[k][0] && q.im === st.nodeGamma[k][1]);
        return { rows: JSON.stringify(c.rows) === JSON.stringify(want), nodes: nodesSame, want };
      };
      // The input's SWR and return loss from its Gamma, as the readouts show them.
      const inputSwr = (c) => {
        const q = c.view.nodes[c.view.nodes.length - 1], m = Math.hypot(q.re, q.im);
        return { swr: (1 + m) / (1 - m), rl: -20 * Math.log10(m), shownSwr: Number(c.input[3].replace('\u2212', '-')),
                 shownRl: Number(c.input[4].replace(' dB', '').replace('\u2212', '-')) };
      };
      const near = (a, b) => Math.abs(a - b) <= 1e-5 * Math.max(1, Math.abs(b));
      await typeActions(cp, scriptActions('E\n' + scriptText));
      await settle(cp, 5);
      await sleep(100);
      const designed = await shownChain(), designedState = headlessState('E\n' + scriptText);
      const d1 = sameChain(designed, designedState), s1 = inputSwr(designed);
      check(d1.rows && d1.nodes && near(s1.shownSwr, s1.swr) && near(s1.shownRl, s1.rl),
            `the chain table shows the design (${designed.rows.map((r) => r.join(' ')).join('; ')}; ` +
            `expected ${d1.want.map((r) => r.join(' ')).join('; ')}), its nodes the program's, the input's SWR ` +
            `${designed.input[3]} and return loss ${designed.input[4]}`);
      //    The response plot over f0 +- 20 %: the values vtr-eval gives
      //    for the design's net file over the same band.
      const plotted = await cp.evaluate(() => vtrPage.plotResponse());
      const evalCsv = path.join(o.work, 'plot.csv');
      execFileSync(path.join(path.dirname(o.replay), 'vtr-eval'),
                   [path.join(refDir, '7.vtr'), '--dir', refDir, '--from', String(plotted.f1), '--to', String(plotted.f2),
                    '--points', String(plotted.rows.length), '--csv', evalCsv], { stdio: 'inherit' });
      const evalRows = fs.readFileSync(evalCsv, 'utf8').trim().split('\n').slice(1).map((l) => l.split(',').map(Number));
      // Columns: page f, re, im, |G|, SWR, RL; vtr-eval f, re, im, |G|, RL, SWR.
      const closeTo = (a, b) => a === b || Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(b));
      const plotOff = plotted.rows.filter((r, i) => !evalRows[i] || !closeTo(r[0], evalRows[i][0]) || !closeTo(r[1], evalRows[i][1]) ||
        !closeTo(r[2], evalRows[i][2]) || !closeTo(r[4], evalRows[i][5]) || !closeTo(r[5], evalRows[i][4]));
      check(plotted.f1 === 80 && plotted.f2 === 120 && evalRows.length === plotted.rows.length && plotOff.length === 0,
            `the response plot over ${plotted.f1}..${plotted.f2} MHz has the values of vtr-eval at all ` +
            `${plotted.rows.length} frequencies (${plotOff.length} differ; SWR at the band's ends ` +
            `${plotted.rows[0][4].toFixed(4)}, ${plotted.rows[plotted.rows.length - 1][4].toFixed(4)})`);
      await typeActions(cp, scriptActions('A{idle 5}'));
      await sleep(100);
      const tuned = await shownChain(), tunedState = headlessState('E\n' + scriptText + '\nA{idle 5}');
      const d2 = sameChain(tuned, tunedState), s2 = inputSwr(tuned);
      const retuned = await cp.evaluate(() => vtrPage.plotResponse());
      check(d2.rows && d2.nodes && near(s2.shownSwr, s2.swr) && tuned.input[3] !== designed.input[3] &&
            retuned.rows[100][4] !== plotted.rows[100][4],
            `after the tuning key "A" the table shows ${tuned.rows[0].join(' ')}, the input's SWR ${tuned.input[3]} ` +
            `(was ${designed.input[3]}), the plot's at f0 ${retuned.rows[100][4].toFixed(5)}`);
      await cp.click('#chain-body tr:first-child button[aria-label="Edit element 1"]');
      await typeActions(cp, scriptActions('{idle 5}C{idle 5}40{Enter}{idle 3}P{idle 5}'));
      await sleep(100);
      // F6 moves the selection 9 (none) -> 1 -> ... -> the last element -> 9.
      const n = tunedState.elemCount, at = tunedState.selElem <= n ? tunedState.selElem : 0;
      const EDIT_KEYS = 'E\n' + scriptText + '\nA{idle 5}' + '{F6}{idle 2}'.repeat((1 - at + n + 1) % (n + 1)) +
                        '{F8}{idle 5}C{idle 5}40{Enter}{idle 3}P{idle 5}';
      const edited = await shownChain(), editedState = headlessState(EDIT_KEYS);
      const editDiff = differences(await canvasRgba(cp), headless(EDIT_KEYS).rgba);
      const d3 = sameChain(edited, editedState);
      check(d3.rows && d3.nodes && edited.rows[0][1] === 'C' && editDiff.length === 0,
            `the table's edit button opens the editor on element 1: ${edited.rows.map((r) => r.join(' ')).join('; ')} ` +
            `(${editDiff.length} pixels differ from the same keys headless)`);
      //    Delete from the table (F6 to element 2, Del), then Undo
      //    (ctrl-Z) and Redo (ctrl-Y): each as the same keys headless.
      const m = editedState.elemCount, from = editedState.selElem <= m ? editedState.selElem : 0;
      let keys = EDIT_KEYS + '{F6}{idle 2}'.repeat((2 - from + m + 1) % (m + 1)) + '{Del}{idle 5}';
      const steps = [['delete', '#chain-body button[aria-label="Delete element 2"]', keys],
                     ['undo', '#undo', keys += '{ctrl-Z}{idle 5}'], ['redo', '#redo', keys += '{ctrl-Y}{idle 5}']];
      const stepResults = [];
      for (const [name, button, stepKeys] of steps) {
        await cp.click(button);
        await sleep(50);
        await settle(cp, 5);
        await sleep(100);
        const c = await shownChain(), st = headlessState(stepKeys), d = sameChain(c, st);
        const px = differences(await canvasRgba(cp), headless(stepKeys).rgba).length;
        stepResults.push({ name, ok: d.rows && d.nodes && px === 0, rows: c.rows.length, px });
      }
      check(stepResults.every((r) => r.ok) && stepResults.map((r) => r.rows).join() === '1,2,1',
            `delete, undo and redo from the table do what Del, ctrl-Z and ctrl-Y do headless (` +
            stepResults.map((r) => `${r.name}: ${r.rows} elements, ${r.px} pixels differ`).join('; ') + ')');
      await cp.close();
    }

    // 3. F5 is the program's (the f0 prompt, answered with the same 100 MHz),
    //    not the browser's reload.
    //    Headless chromium reloads on no injected key, so what keeps a real
    //    browser from reloading is checked: the page refuses F5's keydown.
    await page.evaluate(() => {
      window.vtrNotReloaded = true;
      window.vtrF5 = [];
      window.addEventListener('keydown', (e) => { if (e.key === 'F5') window.vtrF5.push(e.defaultPrevented); });
    });
    await typeActions(page, scriptActions(F5_KEYS));
    const f5 = await page.evaluate(() => ({ kept: window.vtrNotReloaded === true, refused: window.vtrF5 }));
    check(f5.kept && f5.refused.length === 1 && f5.refused[0] === true,
          `F5 is refused to the browser and does not reload the page (keydowns refused: ${f5.refused.join(' ')})`);
    const afterF5 = await canvasRgba(page);
    await savePng(page, path.join(o.work, 'browser_f5.png'));
    check(differences(afterF5, referenceF5.rgba).length === 0, 'after F5 the canvas equals the headless PNG');

    // 4. ctrl-S into the data directory, reload, ctrl-R.
    await typeActions(page, scriptActions(SAVE_KEYS));
    await page.waitForFunction(() => vtrPage.dataFiles().some((f) => /^7\.vtr$/i.test(f.name)), { timeout: 5000 })
      .catch(() => {});
    const saved = await page.evaluate(() => vtrPage.dataFiles().map((f) => f.name));
    check(saved.some((n) => /^7\.vtr$/i.test(n)), `ctrl-S wrote 7.vtr (data directory: ${saved.join(' ')})`);
    await page.waitForFunction(() => vtrPage.lastSync > 0, { timeout: 5000 }).catch(() => {});
    const reloadMs = await openPage(page, url);
    figure(`page load to first picture: ${reloadMs.toFixed(0)} ms (reload)`);
    check(reloadMs < 1500, 'reload to the first picture under 1.5 s');
    const kept = await page.evaluate(() => vtrPage.dataFiles().map((f) => f.name));
    check(kept.some((n) => /^7\.vtr$/i.test(n)), 'the saved net file survives the reload');
    await page.focus('#screen');
    await typeActions(page, scriptActions(LOAD_KEYS));
    const loaded = await canvasRgba(page);
    await savePng(page, path.join(o.work, 'browser_loaded.png'));
    // The element list: its header and eight element rows (text rows 12..20),
    // columns 60..77; the selection column is compared with the rest below.
    const listDiff = differences(loaded, reference.rgba, 8 * 59, 14 * 11, 8 * 77 - 1, 14 * 20 - 1);
    check(listDiff.length === 0, `after ctrl-R the element list equals the design's (${listDiff.length} pixels differ)`);
    const loadedDiff = differences(loaded, referenceLoaded.rgba);
    check(loadedDiff.length === 0, `after ctrl-R the canvas equals the headless PNG (${loadedDiff.length} pixels differ)`);
    //    "Copy link" puts the loaded design into the address (opened in 10.).
    await page.click('#copy-link');
    await page.waitForFunction(() => /^#design=/.test(location.hash), { timeout: 5000 }).catch(() => {});
    const designLink = await page.evaluate(() => location.href);
    await page.evaluate(() => history.replaceState(null, '', location.href.split('#')[0]));
    await page.focus('#screen');

    // 5. The mouse: a drag with the left button moves the cursor by the
    //    pointer's motion in screen pixels, the right button sets the start
    //    point, and no context menu opens over the canvas.
    const box = await page.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect();
      return { x: c.left, y: c.top, w: document.getElementById('screen').clientWidth,
               h: document.getElementById('screen').clientHeight };
    });
    const cx = Math.round(box.x + box.w / 3), cy = Math.round(box.y + box.h / 3);
    const moveX = 57, moveY = 41;  // CSS pixels, each in one pointer event
    const mickeysX = Math.trunc(moveX * W / box.w), mickeysY = Math.trunc(moveY * H / box.h);
    await page.evaluate(() => {
      window.vtrMenus = [];
      window.addEventListener('contextmenu', (e) => window.vtrMenus.push(e.defaultPrevented));
    });
    await page.mouse.move(cx, cy);
    await settle(page, 3);
    await page.mouse.down({ button: 'left' });
    await settle(page, 3);
    await page.mouse.move(cx + moveX, cy);
    await settle(page, 3);
    await page.mouse.move(cx + moveX, cy + moveY);
    await settle(page, 3);
    await page.mouse.up({ button: 'left' });
    await settle(page, 5);
    await page.mouse.down({ button: 'right' });
    await settle(page, 3);
    await page.mouse.up({ button: 'right' });
    await settle(page, 5);
    const MOUSE_KEYS = `{mouse ${mickeysX} 0 1}{idle 5}{mouse 0 ${mickeysY} 1}{idle 5}` +
                       '{mouse 0 0 0}{idle 5}{mouse 0 0 2}{idle 3}{mouse 0 0 0}{idle 5}';
    const referenceMouse = headless(LOAD_KEYS + MOUSE_KEYS);
    const mouseDiff = differences(await canvasRgba(page), referenceMouse.rgba);
    await savePng(page, path.join(o.work, 'browser_mouse.png'));
    check(mouseDiff.length === 0, `after a drag of ${mickeysX},${mickeysY} mickeys and a right click the canvas ` +
          `equals the headless PNG (${mouseDiff.length} pixels differ)`);
    const menus = await page.evaluate(() => window.vtrMenus);
    check(menus.length > 0 && menus.every((prevented) => prevented),
          `no context menu over the canvas (${menus.length} asked, all refused)`);

    //    The design's history from the browser's keyboard: Delete removes
    //    the selected element, ctrl-Z and ctrl-Y undo and redo (the
    //    browser's own undo and redo are refused), as in the headless run.
    const DEL_KEYS = '{F6}{Del}{idle 5}';
    await typeActions(page, scriptActions(DEL_KEYS));
    const delDiff = differences(await canvasRgba(page), headless(LOAD_KEYS + MOUSE_KEYS + DEL_KEYS).rgba);
    check(delDiff.length === 0, `after F6 and Delete the canvas equals the headless PNG (${delDiff.length} pixels differ)`);
    const HISTORY_KEYS = '{ctrl-Z}{idle 5}{ctrl-Y}{idle 5}{ctrl-Z}{idle 5}';
    await typeActions(page, scriptActions(HISTORY_KEYS));
    const UNDO_KEYS = DEL_KEYS + HISTORY_KEYS;
    const undoDiff = differences(await canvasRgba(page), headless(LOAD_KEYS + MOUSE_KEYS + UNDO_KEYS).rgba);
    await savePng(page, path.join(o.work, 'browser_undo.png'));
    check(undoDiff.length === 0, `after ctrl-Z, ctrl-Y, ctrl-Z the canvas equals the headless PNG (${undoDiff.length} pixels differ)`);

    // A long run (MonteCarlo, 20000 trials of 5 % tolerances) goes on
    //    between the browser's turns and ends where the headless one does
    //    (the headless run advances one trial per idle poll).
    const MC_KEYS = '{F10}5{Enter}5{Enter}5{Enter}5{Enter}5{Enter}5{Enter}20000';
    await typeActions(page, scriptActions(MC_KEYS));
    const mcStart = Date.now();
    await press(page, 'Enter');
    await settle(page, 3, 120000);
    const mcMs = Date.now() - mcStart;
    const referenceMc = headless(LOAD_KEYS + MOUSE_KEYS + UNDO_KEYS + MC_KEYS + '{Enter}{idle 30000}');
    const mcDiff = differences(await canvasRgba(page), referenceMc.rgba);
    await savePng(page, path.join(o.work, 'browser_montecarlo.png'));
    check(mcDiff.length === 0, `after a MonteCarlo run the canvas equals the headless PNG (${mcDiff.length} pixels differ)`);
    figure(`MonteCarlo run of 20000 trials in the page: ${mcMs} ms (key to idle)`);

    // 6. Files: a print job with its page picture, the F12 pictures, uploads.
    const dataFile = (p, name) => p.evaluate((n) => {
      try {
        const b = FS.readFile('/data/' + n);
        let t = '';
        for (let i = 0; i < b.length; i++) t += String.fromCharCode(b[i]);
        return btoa(t);
      } catch (e) { return ''; }
    }, name).then((b64) => Buffer.from(b64, 'base64'));
    const pngOf = (bytes, name) => {
      const f = path.join(o.work, name);
      fs.writeFileSync(f, bytes);
      return bytes.length ? readPngRgba(f) : null;
    };
    const darkPixels = (png) => {
      let n = 0;
      for (let i = 0; i < png.rgba.length; i += 4) if (png.rgba[i] < 128) n++;
      return n;
    };
    const PRINT_KEYS = 'WE{idle 5}';
    await typeActions(page, scriptActions(PRINT_KEYS));
    await page.waitForFunction(() => ['print-0001.prn', 'print-0001.png'].every((n) => vtrPage.dataFiles().some((f) => f.name === n)),
                               { timeout: 5000 }).catch(() => {});
    const job = await page.evaluate(() => vtrPage.dataFiles().find((f) => f.name === 'print-0001.prn'));
    check(job !== undefined && job.size > 1000, `the print job is print-0001.prn in the file list (${job ? job.size : 0} B)`);
    //    Its page picture: US Letter at 100 dots per inch, the listing and
    //    the screen's picture printed on it.
    const jobPage = pngOf(await dataFile(page, 'print-0001.png'), 'print-0001.png');
    check(jobPage && jobPage.width === 850 && jobPage.height >= 1100 && darkPixels(jobPage) > 5000,
          `the print job's page picture print-0001.png (${jobPage ? `${jobPage.width} x ${jobPage.height}, ` +
          `${darkPixels(jobPage)} dark pixels` : 'missing'})`);
    const beforeF12 = await canvasRgba(page);
    await press(page, 'F12');
    await page.waitForFunction(() => vtrPage.dataFiles().some((f) => f.name === 'screen-0001-640x480.png'), { timeout: 5000 })
      .catch(() => {});
    const shot = pngOf(await dataFile(page, 'screen-0001.png'), 'screen-0001.png');
    check(shot && differences(shot.rgba, beforeF12).length === 0, 'F12 adds screen-0001.png, the canvas pixel for pixel');
    const shot43 = pngOf(await dataFile(page, 'screen-0001-640x480.png'), 'screen-0001-640x480.png');
    check(shot43 && shot43.width === 640 && shot43.height === 480 && darkPixels(shot43) > 0.5 * 640 * 480,
          `F12 adds the 4:3 picture screen-0001-640x480.png (${shot43 ? `${shot43.width} x ${shot43.height}` : 'missing'})`);
    check(differences(await canvasRgba(page), beforeF12).length === 0, 'F12 leaves the screen as it was');
    // A damaged net file: the right first line, then numbers out of range and words.
    const DAMAGED = 'VTRNET-01\r\n 1E999 \r\n-50\r\nabc\r\n 9 \r\n\r\n-1E-999\r\n';
    const ANTENNA = '# MHz S RI R 50\n100 0.2 -0.3\n';
    const uploads = [['12.s1p', '# MHz S RI R 50\n100 0.1 0.2\n'], ['13.vtr', DAMAGED], ['15.VTR', DAMAGED],
                     ['antenna.s1p', ANTENNA], ['probe.s2p', '# MHz S RI R 50\n100 0.1 0 0.9 0 0.9 0 0.2 0\n'],
                     ['notes.txt', 'x'],
                     ['13.inp', '!'.repeat(8 * 1024 * 1024 + 1)]];
    const uploadDir = path.join(o.work, 'upload');
    fs.mkdirSync(uploadDir);
    for (const [name, text] of uploads) fs.writeFileSync(path.join(uploadDir, name), text);
    // A file of the list downloads with its bytes.
    const downloads = path.join(o.work, 'downloads');
    fs.mkdirSync(downloads);
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.click('#files button[aria-label="Download 7.vtr"]').catch(() => {});
    const got = path.join(downloads, '7.vtr');
    for (let t = 0; t < 100 && !fs.existsSync(got); t++) await sleep(50);
    const inPage = await page.evaluate(() => Array.from(FS.readFile('/data/7.vtr')));
    check(fs.existsSync(got) && Buffer.compare(fs.readFileSync(got), Buffer.from(inPage)) === 0,
          'the list\'s 7.vtr downloads with the bytes of the data directory');
    //    The MonteCarlo run above (the page's first, 5 % tolerances) on
    //    the plot: its copies over the plot's band within the SWR limit,
    //    as vtr-eval --monte-carlo counts them for the design's net file
    //    with as many copies as the run drew. A narrow band at f0 and a
    //    limit between the copies' lowest and highest SWR there, so that
    //    some copies pass and some do not.
    {
      const narrowed = await page.evaluate(() => {
        const v = vtrPage.chainView(), set = (id, x) => { document.getElementById(id).value = String(x); };
        set('plot-from', v.f0);
        set('plot-to', v.f0 * 1.001);
        document.getElementById('plot-set').click();
        const first = vtrPage.plotYield();
        if (!first) return false;
        set('plot-limit', Math.sqrt(first.swr[0] * first.swr[1]));
        document.getElementById('plot-limit').dispatchEvent(new Event('change'));
        return true;
      });
      const y = await page.evaluate(() => ({ yield: vtrPage.plotYield(), plot: vtrPage.plotResponse(),
        net: UTF8ToString(Module._vtr_design_text()), limit: document.getElementById('plot-limit').value }));
      let m = null;
      if (y.yield && y.plot) {
        const mcNet = path.join(o.work, 'montecarlo.vtr');
        fs.writeFileSync(mcNet, y.net);
        const out = execFileSync(path.join(path.dirname(o.replay), 'vtr-eval'),
          [mcNet, '--dir', refDir, '--from', String(y.plot.f1), '--to', String(y.plot.f2), '--points', String(y.plot.rows.length),
           '--swr-limit', y.limit, '--monte-carlo', String(y.yield.copies), '--tol', '5,5,5,5,5,5'], { encoding: 'utf8' });
        m = /yield ([0-9.]+) % \((\d+) of (\d+) copies/.exec(out);
      }
      check(narrowed && y.yield && m && y.yield.copies > 0 && y.yield.copies <= 20000 && y.yield.passing === Number(m[2]) &&
            y.yield.passing > 0 && y.yield.passing < y.yield.copies &&
            y.yield.tol.join() === '5,5,5,5,5,5' && y.yield.text.indexOf(' % (' + m[2] + ' of ' + m[3] + ' copies') > 0,
            `after F10 the plot shows the run's yield "${y.yield && y.yield.text}", vtr-eval: ${m ? m[0] : 'none'}`);
    }
    //    The plot and the chart with the path as SVG (XML with the plot's
    //    curves, the copies' band, the path's arcs) and PNG.
    {
      const exported = {};
      for (const [button, name] of [['#save-plot-svg', 'response.svg'], ['#save-plot-png', 'response.png'],
                                    ['#save-chart-svg', 'chart.svg'], ['#save-chart-png', 'chart.png']]) {
        await page.click(button);
        const file = path.join(downloads, name);
        for (let t = 0; t < 100 && !fs.existsSync(file); t++) await sleep(50);
        await sleep(100);
        exported[name] = fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
      }
      await page.focus('#screen');
      const svgs = await page.evaluate((plot, chart) => {
        const look = (t) => {
          const d = new DOMParser().parseFromString(t, 'image/svg+xml');
          if (d.getElementsByTagName('parsererror').length || d.documentElement.nodeName !== 'svg') return null;
          const pts = (sel) => Array.from(d.querySelectorAll(sel)).map((e) => e.getAttribute('points').split(' ').length);
          return { swr: pts('polyline.swr'), rl: pts('polyline.rl'), spread: pts('polygon.spread'), path: pts('polyline.path'),
                   nodes: d.querySelectorAll('circle.node').length };
        };
        return { plot: look(plot), chart: look(chart), elements: vtrPage.chainView().elements.length };
      }, exported['response.svg'].toString('utf8'), exported['chart.svg'].toString('utf8'));
      const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
      const isPng = (b) => b.length > 8 && b.subarray(0, 8).equals(PNG_SIGNATURE);
      check(svgs.plot && svgs.plot.swr[0] === 201 && svgs.plot.rl[0] === 201 && svgs.plot.spread[0] === 402 &&
            svgs.chart && svgs.chart.path.length === svgs.elements && svgs.elements > 0 &&
            svgs.chart.nodes === svgs.elements + 1 && isPng(exported['response.png']) && isPng(exported['chart.png']),
            `the plot's and the chart's SVG are XML with the curves (${JSON.stringify(svgs)}) and their PNGs PNG files ` +
            `(${exported['response.png'].length}, ${exported['chart.png'].length} bytes)`);
    }
    const input = await page.$('#upload-input');
    const message = () => page.evaluate(() => document.getElementById('message').textContent);
    const clearMessage = () => page.evaluate(() => { document.getElementById('message').textContent = ''; });
    //    An upload over a stored file asks first; one whose writing then
    //    fails half-way (here the file system refuses its bytes) leaves the
    //    stored file as it was.
    const failingDir = path.join(o.work, 'upload-failing');
    fs.mkdirSync(failingDir);
    fs.writeFileSync(path.join(failingDir, '7.vtr'), 'VTRNET-01\r\n 2 \r\n');
    await page.evaluate(() => {
      const write = FS.write;
      FS.write = function (stream) {
        if (/7\.vtr$/.test(stream.path || '')) throw new Error('no room for 7.vtr');
        return write.apply(this, arguments);
      };
      window.vtrRestoreWrite = () => { FS.write = write; };
    });
    await clearMessage();
    dialogs.length = 0;
    await input.uploadFile(path.join(failingDir, '7.vtr'));
    await page.waitForFunction(() => /Could not/.test(document.getElementById('message').textContent),
                               { timeout: 10000 }).catch(() => {});
    const afterFailed = await page.evaluate(() => {
      vtrRestoreWrite();
      return { bytes: Array.from(FS.readFile('/data/7.vtr')), names: vtrPage.dataFiles().map((f) => f.name),
               text: document.getElementById('message').textContent };
    });
    check(dialogs.length === 1 && /7\.vtr/.test(dialogs[0]) &&
          Buffer.compare(Buffer.from(afterFailed.bytes), Buffer.from(inPage)) === 0 &&
          afterFailed.names.filter((n) => /7\.vtr$/.test(n)).length === 1,
          `an upload over 7.vtr asks first ("${dialogs[0] || 'no question'}"), and one whose writing fails keeps ` +
          `the stored 7.vtr (${afterFailed.bytes.length} B; "${afterFailed.text}")`);
    await clearMessage();
    await input.uploadFile(...uploads.map(([name]) => path.join(uploadDir, name)));
    // Until the page reports the upload done: every file has been taken or refused.
    await page.waitForFunction(() => /Uploaded|Not taken|Could not/.test(document.getElementById('message').textContent),
                               { timeout: 10000 }).catch(() => {});
    const uploadText = await message();
    const listFiles = () => page.evaluate(() => Array.from(document.querySelectorAll('#files li')).map((li) => ({
      name: li.querySelector('.name').textContent, size: li.querySelector('.size').textContent })));
    const names = (await listFiles()).map((f) => f.name);
    //    antenna.s1p takes the load files' next number (12.s1p is the highest),
    //    and the 2-port probe.s2p the one after it.
    check(names.includes('12.s1p') && names.includes('15.vtr') && names.includes('13.s1p') && names.includes('14.s2p') &&
          /antenna\.s1p \u2192 13\.s1p/.test(uploadText) && /probe\.s2p \u2192 14\.s2p/.test(uploadText) &&
          !names.some((n) => /antenna|probe|notes|13\.inp|VTR/.test(n)),
          `upload takes 12.s1p, stores 15.VTR as 15.vtr, renames antenna.s1p and probe.s2p, refuses a .txt and a file over 8 MiB ` +
          `("${uploadText}"; file list: ${names.join(' ')})`);
    //    A file dropped on the page is uploaded as well.
    await clearMessage();
    await page.evaluate(() => {
      const dt = new DataTransfer();
      dt.items.add(new File(['VTRNET-01\r\n'], 'my design.vtr'));
      document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
    });
    await page.waitForFunction(() => /Uploaded/.test(document.getElementById('message').textContent), { timeout: 5000 })
      .catch(() => {});
    const dropText = await message();
    check(/my design\.vtr \u2192 16\.vtr/.test(dropText), `a file dropped on the page is uploaded ("${dropText}")`);
    //    The list in the order of the numbers, sizes in kB.
    const listed = await listFiles();
    const order = listed.map((f) => f.name).filter((n) => /^\d+\.vtr$/.test(n));
    check(order.join(' ') === '7.vtr 13.vtr 15.vtr 16.vtr' && listed.every((f) => /^\d+(\.\d)? kB$/.test(f.size)),
          `the list sorts by number with sizes in kB (${listed.map((f) => `${f.name} ${f.size}`).join(', ')})`);
    //    The damaged net file, uploaded and loaded, does what it does in the
    //    headless backend.
    const DAMAGED_KEYS = '{ctrl-R}13{Enter}{idle 5}';
    await page.focus('#screen');
    await typeActions(page, scriptActions(DAMAGED_KEYS));
    fs.writeFileSync(path.join(refDir, '13.vtr'), DAMAGED);
    const beforeAntenna = LOAD_KEYS + MOUSE_KEYS + UNDO_KEYS + MC_KEYS + '{Enter}{idle 30000}' + PRINT_KEYS + DAMAGED_KEYS;
    const referenceDamaged = headless(beforeAntenna);
    const damagedDiff = differences(await canvasRgba(page), referenceDamaged.rgba);
    await savePng(page, path.join(o.work, 'browser_damaged.png'));
    check(damagedDiff.length === 0 && !(await page.evaluate(() => vtrPage.fault)),
          `a damaged net file loads as in the headless backend (${damagedDiff.length} pixels differ)`);
    //    The renamed antenna.s1p opens at the load-file prompt by its number.
    const ANTENNA_KEYS = 'IF13{Enter}{idle 5}';
    //    The list's "use as the load" types them.
    await page.click('#files button[aria-label="Use as the load: 13.s1p"]');
    await sleep(50);
    await settle(page, 5);
    fs.writeFileSync(path.join(refDir, '13.s1p'), ANTENNA);
    const antennaDiff = differences(await canvasRgba(page), headless(beforeAntenna + ANTENNA_KEYS).rgba);
    check(antennaDiff.length === 0, `the uploaded antenna.s1p, used as the load from the list, is the load of ${ANTENNA_KEYS} ` +
          `(${antennaDiff.length} pixels differ)`);
    //    A click on a net file of the list opens it as ctrl-R does.
    await page.click('#files button[aria-label="Open 7.vtr in the program"]');
    await settle(page, 5);
    const opened = differences(await canvasRgba(page), headless(beforeAntenna + ANTENNA_KEYS + '{ctrl-R}7{Enter}{idle 5}').rgba);
    check(opened.length === 0, `a click on 7.vtr in the list opens it as ctrl-R does (${opened.length} pixels differ)`);
    //    Clicked during a prompt, the file waits (with the program asleep)
    //    until the program is back at the chart.
    await typeActions(page, scriptActions('{F5}{idle 3}'));
    const sleepsAtPrompt = await page.evaluate(() => vtrPage.sleeps);
    await page.click('#files button[aria-label="Open 13.vtr in the program"]');
    await sleep(1000);
    const promptWakes = (await page.evaluate(() => vtrPage.sleeps)) - sleepsAtPrompt;
    const waitText = await message();
    await page.focus('#screen');
    await typeActions(page, scriptActions('100{Enter}{idle 5}'));
    const afterPrompt = differences(await canvasRgba(page), headless(beforeAntenna + ANTENNA_KEYS + '{ctrl-R}7{Enter}{idle 5}' +
                                                                       '{F5}100{Enter}{ctrl-R}13{Enter}{idle 5}').rgba);
    check(promptWakes < 50 && /back at the chart/.test(waitText) && afterPrompt.length === 0,
          `13.vtr clicked at the f0 prompt opens after it ("${waitText}"; ${promptWakes} wake-ups meanwhile, ` +
          `${afterPrompt.length} pixels differ)`);
    //    Delete asks, then removes the file from the page and the browser's storage.
    dialogs.length = 0;
    await page.click('#files button[aria-label="Delete 15.vtr"]');
    await page.waitForFunction(() => vtrPage.lastSync > 0 && !vtrPage.dataFiles().some((f) => f.name === '15.vtr'),
                               { timeout: 5000 }).catch(() => {});
    await sleep(200);
    const afterDelete = await newPageFiles();
    check(dialogs.length === 1 && /Delete 15\.vtr/.test(dialogs[0]) && !afterDelete.includes('15.vtr') && afterDelete.includes('13.vtr'),
          `delete asks ("${dialogs[0] || 'no question'}") and removes 15.vtr for good (a new page lists ${afterDelete.join(' ')})`);

    // 7. Figures: evaluation time, idle processor use.
    // After a warm-up run (the optimised code of a wasm function comes a
    // moment after its first calls), the median of three on a shared machine.
    const webUs = await page.evaluate(() => {
      Module._vtr_bench_evaluate(1, 20000);
      const runs = [0, 1, 2].map(() => Module._vtr_bench_evaluate(1, 20000)).sort((a, b) => a - b);
      return runs[1];
    });
    let nativeText = ', no native benchmark to compare with';
    // Only an optimised native build is a fair measure; an unoptimised one
    // would make any web time look good.
    const optimised = ['Release', 'RelWithDebInfo', 'MinSizeRel'].includes(o.nativeBuildType || '');
    if (o.nativeBench && fs.existsSync(o.nativeBench)) {
      const out = JSON.parse(execFileSync(o.nativeBench, ['--benchmark_filter=BM_EvaluateMixedChain/1$',
        '--benchmark_format=json', '--benchmark_min_time=0.5'], { encoding: 'utf8' }));
      const b = out.benchmarks.find((x) => x.name === 'BM_EvaluateMixedChain/1');
      const nativeUs = b.real_time * ({ ns: 1e-3, us: 1, ms: 1e3 }[b.time_unit] || 1);
      const ratio = webUs / nativeUs;
      nativeText = `, native ${nativeUs.toFixed(2)} us (${o.nativeBuildType || 'no build type'}), ratio ${ratio.toFixed(2)}`;
      if (optimised) check(webUs > 0 && ratio < 3, 'the evaluation in the page within 3 times the native time');
      else nativeText += ' (the native build is not optimised: the ratio is not checked)';
    }
    figure(`8-element evaluation at 1 point per arc: web ${webUs.toFixed(2)} us${nativeText}`);

    //    Idle at the chart: nothing drawn, and next to no processor time.
    //    The measure starts after some quiet seconds: some 8 s after a write
    //    to IndexedDB the browser runs a clean-up of its own on the page's
    //    thread (about 15 ms once), which is no work of the idle page.
    await settle(page, 5);
    await sleep(9000);
    const paints0 = await page.evaluate(() => vtrPage.screen.paints);
    const sleeps0 = await page.evaluate(() => vtrPage.sleeps);
    const m0 = await page.metrics();
    const cpu0 = browserCpuSeconds(browser.process().pid);
    const t0 = Date.now();
    await sleep(10000);
    const m1 = await page.metrics();
    const cpu1 = browserCpuSeconds(browser.process().pid);
    const secs = (Date.now() - t0) / 1000;
    const idlePaints = (await page.evaluate(() => vtrPage.screen.paints)) - paints0;
    const wakes = (await page.evaluate(() => vtrPage.sleeps)) - sleeps0;
    const pageShare = (m1.TaskDuration - m0.TaskDuration) / secs * 100;
    const allShare = (cpu1 - cpu0) / secs * 100;
    figure(`idle page at the chart over ${secs.toFixed(1)} s: main thread busy ${pageShare.toFixed(2)} % of one core; ` +
           `all browser processes ${allShare.toFixed(2)} %; ${idlePaints} pictures drawn, ${wakes} wake-ups of the program`);
    check(pageShare < 0.5 && allShare < 2 && idlePaints === 0,
          'the idle page draws nothing and uses under 0.5 % of one core (its main thread; 2 % all processes)');

    //    Files uploaded while the data directory is still being read (the
    //    read waits here for the storage's lock, held by another page until
    //    the upload has been given) wait for it: the stored files stay, in
    //    the page and in the browser's storage.
    const holder = await browser.newPage();
    await openPage(holder, url);
    await holder.evaluate(() => {
      window.vtrLockTaken = new Promise((taken) => {
        navigator.locks.request('vantiro-data-directory', () => new Promise((release) => {
          window.vtrReleaseLock = release;
          taken();
        }));
      });
      return window.vtrLockTaken;
    });
    const early = await browser.newPage();
    await early.goto(url, { waitUntil: 'load' });
    fs.writeFileSync(path.join(uploadDir, '14.inp'), '1\n100 25 -30\n');
    await (await early.$('#upload-input')).uploadFile(path.join(uploadDir, '14.inp'));
    await sleep(500);  // time for a write to the storage, if the upload were written now
    const heldFiles = await early.evaluate(() => vtrPage.dataFiles().map((f) => f.name));
    await holder.evaluate(() => window.vtrReleaseLock());
    await early.waitForFunction(() => vtrPage.dataFiles().some((f) => f.name === '14.inp') && vtrPage.lastSync > 0,
                                { timeout: 10000 }).catch(() => {});
    const earlyFiles = await early.evaluate(() => vtrPage.dataFiles().map((f) => f.name));
    await early.close();
    await holder.close();
    const laterFiles = await newPageFiles();
    const keptAll = (list) => ['7.vtr', '12.s1p', '13.vtr', 'print-0001.prn', '14.inp'].every((n) => list.includes(n));
    check(heldFiles.length === 0 && keptAll(earlyFiles) && keptAll(laterFiles),
          `an upload during the reading of the data directory keeps the stored files (page: ${earlyFiles.join(' ')}; ` +
          `next page: ${laterFiles.join(' ')})`);

    // 8. A confirmed "q" ends the program; the page says so, and its button
    //    starts the program again.
    await page.focus('#screen');
    await press(page, 'q');
    await settle(page, 3);
    await press(page, 'Y');
    await page.waitForFunction(() => vtrPage.ended, { timeout: 10000 }).catch(() => {});
    const end = await page.evaluate(() => ({
      ended: vtrPage.ended,
      text: document.getElementById('overlay-text').textContent,
      shown: document.getElementById('overlay').classList.contains('shown'),
    }));
    check(end.ended && end.shown && /ended/.test(end.text), `a confirmed "q" ends the program, the page says "${end.text}"`);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('#restart')]);
    await page.waitForFunction(() => window.vtrPage && vtrPage.firstPictureMs >= 0 && vtrPage.sleeping && !vtrPage.ended,
                               { timeout: 20000 }).catch(() => {});
    check(await page.evaluate(() => vtrPage.firstPictureMs >= 0 && !vtrPage.ended), '"Start again" starts the program');

    //    The browser's own meaning of the program's keys is refused (the
    //    language screen ignores them). Headless chromium has no reload or
    //    print of its own to watch, so the refusal itself is checked.
    await page.evaluate(() => {
      window.vtrKeys = [];
      window.addEventListener('keydown', (e) => window.vtrKeys.push(`${e.ctrlKey ? 'ctrl-' : ''}${e.key}:${e.defaultPrevented}`));
    });
    await page.focus('#screen');
    for (const k of ['F1', 'F5', 'F10', 'ctrl-p', 'ctrl-r', 'ctrl-s', 'ctrl-z', 'ctrl-y', 'Delete']) {
      await press(page, k);
      await settle(page, 2);
    }
    const refused = await page.evaluate(() => window.vtrKeys.filter((k) => !/^(ctrl-)?Control:/.test(k)));
    check(refused.length === 9 && refused.every((k) => k.endsWith(':true')),
          `F1, F5, F10, ctrl-P, ctrl-R, ctrl-S, ctrl-Z, ctrl-Y, Delete keep no browser meaning (${refused.join(' ')})`);
    //    Keydown events without a key name, as autofill and scripts send
    //    them, are no key and no fault.
    await page.evaluate(() => {
      window.dispatchEvent(new Event('keydown'));
      window.dispatchEvent(new KeyboardEvent('keydown', { ctrlKey: true }));
      document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', { bubbles: true }));
    });
    await sleep(200);
    const keyless = await page.evaluate(() => ({ fault: vtrPage.fault, pending: vtrPage.pendingEvents() }));
    check(keyless.fault === '' && keyless.pending === 0,
          `keydown events without a key name leave the page running (fault: "${keyless.fault}")`);
    //    The language screen's "I": the Italian title screen, as headless.
    await typeActions(page, scriptActions('I{idle 5}'));
    const italian = differences(await canvasRgba(page), headless('I{idle 5}').rgba);
    check(italian.length === 0, `"I" at the language screen gives the Italian screen of the headless run (${italian.length} pixels differ)`);
    await sleep(100);
    const pageItalian = await page.evaluate(() => ({ lang: document.documentElement.lang,
      upload: document.getElementById('upload').textContent, chain: document.querySelector('#chain-panel h2').textContent }));
    check(pageItalian.lang === 'it' && pageItalian.upload === 'Carica file' && pageItalian.chain === 'Catena',
          `the page follows the program into Italian (lang "${pageItalian.lang}", "${pageItalian.upload}", "${pageItalian.chain}")`);
    //    The page's own messages and labels follow too: the link button
    //    without a design, the file list's buttons.
    await page.evaluate(() => { document.getElementById('message').textContent = ''; });
    await page.click('#copy-link');
    await sleep(100);
    const saidItalian = await page.evaluate(() => ({ message: document.getElementById('message').textContent,
      files: Array.from(document.querySelectorAll('#files button[aria-label]')).map((b) => b.getAttribute('aria-label')) }));
    await page.focus('#screen');
    check(saidItalian.message === "Non c'\u00e8 ancora un progetto da condividere: imposta prima un'impedenza iniziale." &&
          saidItalian.files.length > 0 &&
          saidItalian.files.every((l) => /^(Apri|Scarica|Elimina|Usa come carico:) /.test(l)),
          `the page's own messages and file buttons are Italian too ("${saidItalian.message}"; ` +
          `${saidItalian.files.slice(0, 3).join(', ')})`);

    // 9. An abort of the module (the runtime's abort, as an assertion, a
    //    failed allocation or a C++ throw take it) is shown on the page.
    await page.evaluate(() => { try { abort('test fault 42'); } catch (e) { /* abort throws as well */ } });
    const fault = await page.evaluate(() => ({
      text: document.getElementById('overlay-text').textContent,
      shown: document.getElementById('overlay').classList.contains('fault'),
    }));
    check(fault.shown && /test fault 42/.test(fault.text), `an abort is shown on the page ("${fault.text.split('\n')[0]}")`);
    //    An exception thrown through the running module (here by the page
    //    function that shows the picture, in a page of its own) is shown too.
    const faulty = await browser.newPage();
    await openPage(faulty, url);
    // A script of the page (what puppeteer evaluates counts as foreign, and
    // the browser keeps its errors from the page).
    await faulty.addScriptTag({ content: "vtrPage.show = function () { throw new Error('test throw 43'); };" });
    await faulty.focus('#screen');
    await press(faulty, 'E');
    await faulty.waitForFunction(() => vtrPage.fault !== '', { timeout: 5000 }).catch(() => {});
    const thrown = await faulty.evaluate(() => ({
      text: document.getElementById('overlay-text').textContent,
      shown: document.getElementById('overlay').classList.contains('fault'),
    }));
    await faulty.close();
    check(thrown.shown && /test throw 43/.test(thrown.text),
          `an exception in the running module is shown on the page ("${thrown.text.replace(/\n/g, ' ')}")`);
    //    Opened as a file, where no .wasm can load, the page says why.
    const filePage = await browser.newPage();
    await filePage.goto(`file://${path.join(o.page, 'vantiro.html')}`, { waitUntil: 'load' });
    const fileText = await filePage.evaluate(() => document.getElementById('overlay-text').textContent);
    check(/opened as a file/.test(fileText), 'a page opened as a file says it needs a web server');

    // 10. The page around the program.
    //    Two tabs of the site save in turn; each lists both files, and a
    //    picture saved in the first afterwards removes nothing of the second's.
    const START_KEYS = 'E{Space}50{Enter}100{Enter}{idle 5}';
    // Each counts its requests for storage that the browser does not evict.
    const countPersist = () => {
      window.vtrPersistAsked = 0;
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => { window.vtrPersistAsked++; return persist(); };
    };
    const tabA = await browser.newPage();
    await tabA.evaluateOnNewDocument(countPersist);
    await openPage(tabA, url);
    const tabB = await browser.newPage();
    await tabB.evaluateOnNewDocument(countPersist);
    await openPage(tabB, url);
    for (const [tab, n] of [[tabA, 21], [tabB, 22]]) {
      await tab.bringToFront();
      await tab.focus('#screen');
      await typeActions(tab, scriptActions(`${START_KEYS}II25{Enter}X-30{Enter}{idle 5}{ctrl-S}${n}{Enter}{idle 5}`));
      await tab.waitForFunction((name) => vtrPage.dataFiles().some((f) => f.name === name) && vtrPage.lastSync > 0,
                                { timeout: 5000 }, `${n}.vtr`).catch(() => {});
    }
    await tabA.waitForFunction(() => vtrPage.dataFiles().some((f) => f.name === '22.vtr'), { timeout: 5000 }).catch(() => {});
    const listOf = (tab) => tab.evaluate(() => Array.from(document.querySelectorAll('#files .name')).map((b) => b.textContent));
    const listA = await listOf(tabA), listB = await listOf(tabB);
    const persistAsked = [await tabA.evaluate(() => window.vtrPersistAsked), await tabB.evaluate(() => window.vtrPersistAsked)];
    await tabA.bringToFront();
    await tabA.focus('#screen');
    await press(tabA, 'F12');
    await tabA.waitForFunction(() => vtrPage.dataFiles().some((f) => /^screen-\d+-640x480\.png$/.test(f.name) &&
                               f.name !== 'screen-0001-640x480.png'), { timeout: 5000 }).catch(() => {});
    await sleep(300);
    const listNew = await newPageFiles();
    const both = (l) => l.includes('21.vtr') && l.includes('22.vtr');
    check(both(listA) && both(listB) && both(listNew) && listNew.includes('screen-0002.png'),
          `two tabs saving in turn keep both files (first tab's list: ${listA.filter((n) => /^2\d\.vtr/.test(n)).join(' ')}; ` +
          `second's: ${listB.filter((n) => /^2\d\.vtr/.test(n)).join(' ')}; a new tab after F12 in the first: ` +
          `${listNew.filter((n) => /^2\d\.vtr|screen-0002/.test(n)).join(' ')})`);
    check(persistAsked[0] === 1 && persistAsked[1] === 1,
          `each tab asks the browser to keep the site's files at its first save (asked ${persistAsked.join(', ')} times)`);
    await tabA.close();
    await tabB.close();

    //    Two tabs at the same moments, five times over: each uploads two
    //    files by names of their own, prints a job and takes the F12
    //    pictures while the other does the same. Every upload, job and
    //    picture is kept under a number of its own, each tab's "Uploaded
    //    … → N" names the file that holds that upload, and each job has its
    //    page picture. In the first round both also upload a 41.inp of
    //    their own: one is stored, and the other tab says it kept that one.
    const ROUNDS = 5;
    const storedBefore = await newPageFiles();
    // In windows of their own: both are shown, so neither is throttled as a tab behind another.
    const racers = [];
    for (let t = 0; t < 2; t++) {
      const tab = await browser.newPage({ type: 'window' });
      racers.push(tab);
      tab.on('dialog', (d) => d.dismiss().catch(() => {}));
      await openPage(tab, url);
      await tab.focus('#screen');
      await typeActions(tab, scriptActions(START_KEYS));
    }
    const atOnce = (f) => Promise.all(racers.map(f));
    const raceDir = path.join(o.work, 'upload-race');
    fs.mkdirSync(raceDir);
    const raced = [];  // {tab, round, file, text, name}: the uploads and the names their tab reported
    let named41 = [];  // the messages of the first round
    for (let round = 0; round < ROUNDS; round++) {
      await atOnce((tab) => tab.evaluate(() => { document.getElementById('message').textContent = ''; }));
      await atOnce(async (tab, t) => {
        const files = [0, 1].map((i) => {
          const file = `tab${t}-${round}-${i}.inp`;
          const text = `! ${file}\n1\n100 ${25 + t} ${-30 - 2 * round - i}\n`;
          fs.writeFileSync(path.join(raceDir, file), text);
          raced.push({ tab: t, round, file, text, name: '' });
          return path.join(raceDir, file);
        });
        if (round === 0) {
          fs.mkdirSync(path.join(raceDir, `tab${t}`));
          fs.writeFileSync(path.join(raceDir, `tab${t}`, '41.inp'), `! 41.inp of tab ${t}\n1\n100 30 -40\n`);
          files.unshift(path.join(raceDir, `tab${t}`, '41.inp'));
        }
        await (await tab.$('#upload-input')).uploadFile(...files);
      });
      const texts = await atOnce((tab) => tab.waitForFunction(() => /Uploaded|Could not/.test(document.getElementById('message').textContent),
                                                              { timeout: 10000 }).catch(() => {})
        .then(() => tab.evaluate(() => document.getElementById('message').textContent)));
      if (round === 0) named41 = texts;
      for (const u of raced.filter((r) => r.round === round)) {
        const m = new RegExp(`${u.file.replace(/\./g, '\\.')} \u2192 (\\d+\\.inp)`).exec(texts[u.tab]);
        u.name = m ? m[1] : '';
      }
      await atOnce((tab) => typeActions(tab, scriptActions('W')));
      await atOnce((tab) => press(tab, 'E'));
      await atOnce((tab) => press(tab, 'F12'));
      await atOnce((tab) => settle(tab, 5));
    }
    // Per tab and round: two uploads, a job and its page picture, two screen pictures.
    const raceFiles = storedBefore.length + 2 * ROUNDS * 6;
    await atOnce((tab) => tab.waitForFunction((n) => vtrPage.dataFiles().length >= n, { timeout: 10000 }, raceFiles).catch(() => {}));
    await sleep(300);
    await atOnce((tab) => tab.close());
    const judge = await browser.newPage();
    await openPage(judge, url);
    const afterRace = await judge.evaluate(() => vtrPage.dataFiles().map((f) => ({
      name: f.name, text: /\.inp$/.test(f.name) ? new TextDecoder().decode(FS.readFile('/data/' + f.name)) : '' })));
    const added = afterRace.map((f) => f.name).filter((n) => !storedBefore.includes(n));
    // They go again, so that the file list of the pages below is as it was.
    await judge.evaluate((names) => {
      window.vtrSyncBefore = vtrPage.lastSync;
      names.forEach((n) => FS.unlink('/data/' + n));
    }, added);
    await judge.waitForFunction(() => vtrPage.lastSync > window.vtrSyncBefore, { timeout: 5000 }).catch(() => {});
    await judge.close();
    const addedOf = (re) => added.filter((n) => re.test(n));
    const jobs = addedOf(/^print-\d{4}\.prn$/);
    const unpictured = jobs.filter((j) => !added.includes(j.replace(/\.prn$/, '.png')));
    const lost = raced.filter((u) => !u.name || !afterRace.some((f) => f.name === u.name && f.text === u.text));
    check(lost.length === 0 && addedOf(/^\d+\.inp$/).length === raced.length + 1 && jobs.length === 2 * ROUNDS &&
          unpictured.length === 0 && addedOf(/^screen-\d{4}\.png$/).length === 2 * ROUNDS &&
          addedOf(/^screen-\d{4}-640x480\.png$/).length === 2 * ROUNDS,
          `two tabs uploading, printing and taking pictures at once ${ROUNDS} times keep every file: ` +
          `${raced.length - lost.length} of ${raced.length} uploads under the number their tab named` +
          `${lost.length ? ` (lost: ${lost.map((u) => `${u.file} "${u.name}"`).join(', ')})` : ''}, ` +
          `${jobs.length} of ${2 * ROUNDS} print jobs (${unpictured.length} without their picture), ` +
          `${addedOf(/^screen-\d{4}\.png$/).length} of ${2 * ROUNDS} F12 pictures`);
    const storedBy = named41.map((text) => /(Uploaded |, )41\.inp[,.]/.test(text));
    const keptBy = named41.map((text) => /Kept the (stored )?41\.inp/.test(text));
    const kept41 = afterRace.find((f) => f.name === '41.inp');
    check(storedBy.filter(Boolean).length === 1 && keptBy[storedBy.indexOf(true) ^ 1] &&
          kept41 && kept41.text.includes(`of tab ${storedBy.indexOf(true)}`),
          `two tabs uploading a 41.inp at once: one is stored, the other tab keeps it and says so ` +
          `("${named41.join('" / "')}")`);

    //    A #design= link of 1.4 MB that inflates to 1 GiB, and one no longer
    //    than a design can need that inflates to 48 MiB: each is refused
    //    within a second of the page's start, and the program starts as
    //    usual and takes keys.
    const base64url = (b) => b.toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    const bombs = [['1 GiB', zlib.gzipSync(Buffer.alloc(1 << 30), { level: 9, strategy: zlib.constants.Z_RLE })],
                   ['48 MiB', zlib.gzipSync(Buffer.alloc(48 << 20), { level: 9 })]];
    const referenceStart = headless('E{idle 5}');
    for (const [inflated, gz] of bombs) {
      const link = `${url}#design=${base64url(gz)}`;
      const bombed = await browser.newPage();
      await bombed.evaluateOnNewDocument(() => {
        window.vtrMessageAt = -1;
        document.addEventListener('DOMContentLoaded', () => {
          const m = document.getElementById('message');
          new MutationObserver(() => { if (window.vtrMessageAt < 0 && m.textContent) window.vtrMessageAt = performance.now(); })
            .observe(m, { childList: true, characterData: true, subtree: true });
        });
      });
      await openPage(bombed, link);
      const seen = await bombed.evaluate(() => ({ at: window.vtrMessageAt, text: document.getElementById('message').textContent }));
      await bombed.focus('#screen');
      await typeActions(bombed, scriptActions('E{idle 5}'));
      const startDiff = differences(await canvasRgba(bombed), referenceStart.rgba);
      const bombFault = await bombed.evaluate(() => vtrPage.fault);
      await bombed.close();
      check(bombFault === '' && seen.at >= 0 && seen.at < 1000 && /not opened/.test(seen.text) && startDiff.length === 0,
            `a ${(link.length / 1e6).toFixed(2)} MB link inflating to ${inflated} is refused ${seen.at.toFixed(0)} ms after ` +
            `the page's start ("${seen.text}"); the program starts as usual (${startDiff.length} pixels differ after "E")`);
    }

    //    A page without IndexedDB (missing, or refusing to open) runs, saves
    //    into memory and says so, in a notice that stays and at the save.
    for (const [what, hide] of [['no IndexedDB', () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); }],
                                ['IndexedDB refusing to open', () => {
                                  IDBFactory.prototype.open = () => { throw new DOMException('denied here', 'SecurityError'); };
                                }]]) {
      const bare = await browser.newPage();
      await bare.evaluateOnNewDocument(hide);
      await openPage(bare, url);
      await bare.focus('#screen');
      await typeActions(bare, scriptActions(`${START_KEYS}II25{Enter}X-30{Enter}{idle 5}{ctrl-S}23{Enter}{idle 5}`));
      await bare.waitForFunction(() => /not kept/.test(document.getElementById('message').textContent), { timeout: 5000 })
        .catch(() => {});
      const saveMessage = await bare.evaluate(() => document.getElementById('message').textContent);
      await sleep(9000);  // longer than a message stays
      const seen = await bare.evaluate(() => ({
        note: document.getElementById('storage-note').hidden ? '' : document.getElementById('storage-note').textContent,
        files: Array.from(document.querySelectorAll('#files li')).map((li) => li.textContent),
        fault: vtrPage.fault, firstPicture: vtrPage.firstPictureMs,
      }));
      await bare.close();
      check(seen.fault === '' && seen.firstPicture >= 0 && /keeps no files/.test(seen.note) &&
            /^23\.vtr not kept/.test(saveMessage) && seen.files.some((f) => /^23\.vtr.*not kept/.test(f)),
            `with ${what} the program runs, the notice stays ("${seen.note.slice(0, 60)}…"), the save says ` +
            `"${saveMessage.slice(0, 40)}…" and the list ${seen.files.filter((f) => /23\.vtr/.test(f)).join('')}`);
    }
    check((await newPageFiles()).every((n) => n !== '23.vtr'), 'a save without IndexedDB leaves the stored files alone');

    //    A #design= link opens the design past the language, Z0 and f0
    //    questions (the language from the browser) and saves nothing; a
    //    change to it brings the leave-page question.
    const beforeLink = await newPageFiles();
    const linked = await browser.newPage();
    const leaveQuestions = [];
    linked.on('dialog', (d) => { if (d.type() === 'beforeunload') leaveQuestions.push(d.type()); d.accept().catch(() => {}); });
    await linked.goto(designLink, { waitUntil: 'load' });
    await linked.waitForFunction(() => window.vtrPage && vtrPage.firstPictureMs >= 0 && vtrPage.sleeping, { timeout: 20000 });
    await settle(linked, 5);
    const linkDiff = differences(await canvasRgba(linked), referenceLoaded.rgba);
    await savePng(linked, path.join(o.work, 'browser_link.png'));
    await linked.focus('#screen');
    await typeActions(linked, scriptActions('{Right}{idle 5}'));
    const unchangedAsks = await linked.evaluate(() => vtrPage.designUnsaved());
    await typeActions(linked, scriptActions('A{idle 5}'));
    const changedAsks = await linked.evaluate(() => vtrPage.designUnsaved());
    //    A tuning key to its picture on the page: the time from the keydown
    //    to the drawing of the changed rectangle, median of 20 (A and Z in turn).
    const tuneMs = await linked.evaluate(async () => {
      let painted = -1;
      const show = vtrPage.screen.show;
      vtrPage.screen.show = function () {
        const r = show.apply(this, arguments);
        if (painted < 0) painted = performance.now();
        return r;
      };
      const times = [];
      for (let i = 0; i < 20; i++) {
        painted = -1;
        const t = performance.now();
        document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', { key: i % 2 ? 'Z' : 'A', bubbles: true }));
        await new Promise((r) => setTimeout(r, 40));
        if (painted >= 0) times.push(painted - t);
      }
      vtrPage.screen.show = show;
      times.sort((a, b) => a - b);
      return times.length === 20 ? times[10] : -1;
    });
    figure(`tuning key to its picture on the page: ${tuneMs.toFixed(2)} ms (median of 20)`);
    check(tuneMs >= 0 && tuneMs < 16, 'a tuning key is on the page within one display frame');
    const linkFiles = await linked.evaluate(() => vtrPage.dataFiles().map((f) => f.name));
    await linked.close({ runBeforeUnload: true });
    await sleep(500);
    check(designLink.includes('#design=') && linkDiff.length === 0 &&
          JSON.stringify(linkFiles) === JSON.stringify(beforeLink),
          `the copied link (${designLink.length - url.length - 8} characters of design) opens the design as ctrl-R does ` +
          `(${linkDiff.length} pixels differ) and saves nothing`);
    check(!unchangedAsks && changedAsks && leaveQuestions.length === 1,
          `closing the tab asks only after a change to the design (unchanged: ${unchangedAsks}, changed: ${changedAsks}, ` +
          `questions: ${leaveQuestions.length})`);

    //    Keyboard alone: Shift+Tab leaves the screen for the page's
    //    controls, Tab walks through every one of them back to the screen;
    //    each has a name, the screen a focus ring, the page a title that
    //    says what it is; Enter on a control is the control's.
    const kb = await browser.newPage();
    await openPage(kb, url);
    await kb.focus('#screen');
    const ring = await kb.evaluate(() => getComputedStyle(document.getElementById('screen')).outlineStyle);
    const focused = () => kb.evaluate(() => document.activeElement.id || document.activeElement.getAttribute('aria-label') || '');
    const shiftTab = async () => {
      await kb.keyboard.down('Shift');
      await kb.keyboard.press('Tab');
      await kb.keyboard.up('Shift');
    };
    await shiftTab();
    const left = await focused();
    await kb.keyboard.press('Tab');
    const secondTab = await focused();
    await kb.focus('#screen');
    for (let i = 0; i < 200 && (await focused()) !== 'fullscreen'; i++) await shiftTab();
    const walk = [await focused()];
    for (let i = 0; i < 200 && walk[walk.length - 1] !== 'screen'; i++) {
      await kb.keyboard.press('Tab');
      walk.push(await focused());
    }
    const controls = await kb.evaluate(() => Array.from(document.querySelectorAll('button, input, canvas[tabindex], a[href]'))
      .filter((e) => e.getClientRects().length > 0 && e.tabIndex >= 0)
      .map((e) => ({ key: e.id || e.getAttribute('aria-label'), name: e.getAttribute('aria-label') || e.textContent.trim() })));
    const unreached = controls.filter((c) => !walk.includes(c.key)).map((c) => c.key);
    const title = await kb.title();
    check(left === 'fullscreen' && secondTab === 'upload',
          `Shift+Tab from the screen goes to the page's first control (${left}), the next Tab to the upload button (${secondTab})`);
    //    Contrast: every text of the page at least 4.5:1 against what is
    //    behind it, every control's border 3:1.
    const contrast = await kb.evaluate(() => {
      const rgb = (c) => (c.match(/[\d.]+/g) || []).map(Number);
      const lum = (c) => {
        const v = rgb(c).slice(0, 3).map((x) => { x /= 255; return x <= 0.03928 ? x / 12.92 : Math.pow((x + 0.055) / 1.055, 2.4); });
        return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2];
      };
      const ratio = (a, b) => { const x = lum(a), y = lum(b); return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05); };
      const behind = (e) => {
        for (let p = e; p; p = p.parentElement) {
          const c = getComputedStyle(p).backgroundColor, a = rgb(c);
          if (a.length === 3 || (a.length === 4 && a[3] > 0)) return c;
        }
        return 'rgb(255, 255, 255)';
      };
      const low = [];
      for (const e of document.querySelectorAll('body *')) {
        if (!e.getClientRects().length || e.closest('#overlay, canvas, script, style')) continue;
        const text = Array.from(e.childNodes).some((n) => n.nodeType === 3 && n.textContent.trim());
        const st = getComputedStyle(e);
        if (text && ratio(st.color, behind(e)) < 4.5) low.push(`${e.id || e.tagName} text ${ratio(st.color, behind(e)).toFixed(2)}`);
        if (/^(BUTTON|SELECT)$/.test(e.tagName) && parseFloat(st.borderTopWidth) > 0) {
          const r = ratio(st.borderTopColor, behind(e.parentElement));
          if (r < 3) low.push(`${e.id || e.getAttribute('aria-label') || e.tagName} border ${r.toFixed(2)}`);
        }
      }
      return low;
    });
    check(contrast.length === 0, `text contrast at least 4.5:1 and control borders 3:1 (under: ${contrast.join(', ') || 'none'})`);
    check(left !== 'screen' && left !== '' && walk[walk.length - 1] === 'screen' && unreached.length === 0 &&
          controls.every((c) => c.name) && ring !== 'none' && /Smith chart/.test(title),
          `Shift+Tab leaves the screen (for ${left}) and Tab reaches all ${controls.length} controls back to it ` +
          `in ${walk.length - 1} Tabs (unreached: ${unreached.map(String).join(' ') || 'none'}; without a name: ` +
          `${controls.filter((c) => !c.name).map((c) => c.key).join(' ') || 'none'}; focus ring ${ring}; title "${title}")`);
    await kb.focus('#fullscreen');
    await kb.keyboard.press('Enter');
    await kb.waitForFunction(() => document.fullscreenElement, { timeout: 3000 }).catch(() => {});
    const enter = await kb.evaluate(() => ({ full: !!document.fullscreenElement, pending: vtrPage.pendingEvents() }));
    await kb.close();
    check(enter.full && enter.pending === 0, 'Enter on a focused button presses the button and is no key of the program');

    //    Settings: the form's items kept as the page's vtr.cfg, which the
    //    next start reads: Italian (no language question), 10 points per
    //    arc, the Z grid in colour 9; the design then looks as headless
    //    with that vtr.cfg. In a context of its own (its own storage).
    {
      const context = await browser.createBrowserContext();
      const sp = await context.newPage();
      answerDialogs(sp);
      await openPage(sp, url);
      await sp.click('#settings summary');
      const setField = async (id, v) => { await sp.click(id, { clickCount: 3 }); await sp.type(id, v); };
      await sp.select('#set-language', 'I');
      await setField('#set-points', '10');
      await setField('#set-grid-z', '9');
      await setField('#set-light-speed', '200');
      await sp.click('#settings-save');
      const kept = await sp.evaluate(() => localStorage.getItem('vantiro-vtr.cfg'));
      await sp.reload({ waitUntil: 'load' });
      await sp.waitForFunction(() => window.vtrPage && vtrPage.firstPictureMs >= 0 && vtrPage.sleeping, { timeout: 20000 });
      await sp.focus('#screen');
      await typeActions(sp, scriptActions(scriptText));
      await settle(sp, 5);
      const setDir = path.join(o.work, 'settings');
      fs.mkdirSync(setDir);
      fs.copyFileSync(path.join(appFiles, 'vtr.pic'), path.join(setDir, 'vtr.pic'));
      fs.writeFileSync(path.join(setDir, 'vtr.cfg'), '200, 10, "", "I", 32, 32, 9, 2, 4, 56\n');
      const setPng = path.join(o.work, 'settings.png'), setKeys = path.join(o.work, 'settings.keys');
      fs.writeFileSync(setKeys, scriptText + '\n');
      execFileSync(o.replay, ['--dir', setDir, '--png', setPng, setKeys], { cwd: o.work, stdio: 'inherit' });
      const setDiff = differences(await canvasRgba(sp), readPngRgba(setPng).rgba);
      const lang = await sp.evaluate(() => document.documentElement.lang);
      await context.close();
      check(setDiff.length === 0 && lang === 'it' && kept === '200, 10, "", "I", 32, 32, 9, 2, 4, 56\r\n', `the settings form's vtr.cfg (${JSON.stringify(kept)}) is the next start's: ` +
            `${setDiff.length} pixels differ from headless with it, the page's lang "${lang}"`);
    }

    //    Crisp pixels: at 800 x 600 and 1280 x 720 every column and row of
    //    the screen shows in the page's picture. A pattern of every eighth
    //    column (row) white, eight times shifted, drawn by the page's own
    //    drawing: under each column the brightest pixel must be bright.
    //    On a display of twice the density (1280 x 800 CSS pixels) there is
    //    room for whole multiples (3 x 4 device pixels per screen pixel).
    for (const [vw, vh, dpr] of [[800, 600, 1], [1280, 720, 1], [1280, 800, 2]]) {
      const sized = await browser.newPage();
      await sized.setViewport({ width: vw, height: vh, deviceScaleFactor: dpr });
      await openPage(sized, url);
      const r = await sized.evaluate(() => {
        const SW = 640, SH = 350, view = document.getElementById('screen'), g = view.getContext('2d');
        const rgba = new Uint8Array(SW * SH * 4), missing = { columns: [], rows: [] };
        for (const axis of ['columns', 'rows']) {
          const n = axis === 'columns' ? SW : SH, vn = axis === 'columns' ? view.width : view.height;
          for (let phase = 0; phase < 8; phase++) {
            for (let y = 0; y < SH; y++)
              for (let x = 0; x < SW; x++) {
                const i = (y * SW + x) * 4, on = (axis === 'columns' ? x : y) % 8 === phase ? 255 : 0;
                rgba[i] = rgba[i + 1] = rgba[i + 2] = on;
                rgba[i + 3] = 255;
              }
            vtrPage.screen.show(rgba, 0, 0, SW, SH);
            // One line across the middle of the view, along the axis.
            const line = axis === 'columns' ? g.getImageData(0, view.height >> 1, view.width, 1).data
                                            : g.getImageData(view.width >> 1, 0, 1, view.height).data;
            for (let k = phase; k < n; k += 8) {
              const a = Math.floor(k * vn / n), b = Math.max(a, Math.ceil((k + 1) * vn / n) - 1);
              let best = 0;
              for (let v = a; v <= b; v++) best = Math.max(best, line[v * 4]);
              if (best < 64) missing[axis].push(k);
            }
          }
        }
        return { missing, w: view.width, h: view.height, whole: vtrPage.screen.whole };
      });
      await sized.close();
      check(r.missing.columns.length === 0 && r.missing.rows.length === 0 && Math.abs(r.w / r.h / (4 / 3) - 1) < 0.04 &&
            r.whole === (dpr === 2),
            `at ${vw} x ${vh}${dpr > 1 ? ` (${dpr} device pixels per CSS pixel)` : ''} the screen (${r.w} x ${r.h}, ${r.whole ? 'whole multiples' : 'enlarged, then smoothed'}) shows ` +
            `every column and row (missing: ${r.missing.columns.length} columns, ${r.missing.rows.length} rows)`);
    }

    //    A phone (390 x 844, touch): the screen the whole width at 4:3 with
    //    the list under it; the design typed through the on-screen keyboard
    //    and the key bar gives the headless picture; a tap puts the cursor
    //    on the tapped pixel, and a drag moves it all the way.
    const phone = await browser.newPage();
    await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await openPage(phone, url);
    const layout = await phone.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect(), a = document.querySelector('aside').getBoundingClientRect();
      return { w: c.width, h: c.height, listTop: a.top, screenBottom: c.bottom,
               bar: getComputedStyle(document.getElementById('keybar')).display,
               touch: getComputedStyle(document.getElementById('screen')).touchAction };
    });
    check(layout.w >= 380 && Math.abs(layout.w / layout.h / (4 / 3) - 1) < 0.04 && layout.listTop >= layout.screenBottom &&
          layout.bar !== 'none' && layout.touch === 'none',
          `on a phone the screen is ${layout.w.toFixed(0)} x ${layout.h.toFixed(0)} CSS pixels with the list under it, ` +
          `a key bar (${layout.bar}) and touch-action ${layout.touch}`);
    await phone.tap('#keyboard');
    const BAR = { Enter: 'Enter', Escape: 'Escape', Backspace: 'Backspace', ArrowUp: 'ArrowUp', ArrowDown: 'ArrowDown',
                  ArrowLeft: 'ArrowLeft', ArrowRight: 'ArrowRight', Tab: 'Tab' };
    for (const a of scriptActions('E\n' + scriptText)) {
      if (a.idle !== undefined) await settle(phone, Math.max(a.idle, 1));
      else {
        if (a.key.length === 1) await phone.type('#type-input', a.key);
        else if (a.key === 'Space') await phone.type('#type-input', ' ');
        else if (BAR[a.key] || /^F\d+$/.test(a.key)) await phone.tap(`#keybar [data-key="${BAR[a.key] || a.key}"]`);
        else if (a.key.startsWith('ctrl-')) await phone.tap(`#keybar [data-ctrl="${a.key.slice(5)}"]`);
        else throw new Error(`no key bar key for ${a.key}`);
        await settle(phone, 2);
      }
    }
    await settle(phone, 5);
    const phoneDiff = differences(await canvasRgba(phone), reference.rgba);
    await savePng(phone, path.join(o.work, 'browser_phone.png'));
    check(phoneDiff.length === 0, `the design typed through the phone's keyboard and key bar equals the headless PNG ` +
          `(${phoneDiff.length} pixels differ)`);
    //    Every control of a phone a target of 44 x 44 CSS pixels; the key
    //    bar's command keys and its shift reach the program: "+" (f0 up)
    //    and, shifted, "a" (element 1's auxiliary value up), as headless.
    const small = await phone.evaluate(() => Array.from(document.querySelectorAll('#keybar button, header button, #chain-panel button'))
      .filter((b) => b.getClientRects().length).map((b) => ({ k: b.id || b.getAttribute('aria-label') || b.textContent, r: b.getBoundingClientRect() }))
      .filter((b) => b.r.width < 44 || b.r.height < 44).map((b) => `${b.k} ${b.r.width.toFixed(0)}x${b.r.height.toFixed(0)}`));
    const barChars = await phone.evaluate(() => Array.from(document.querySelectorAll('#keybar [data-char]')).map((b) => b.getAttribute('data-char')).join(''));
    check(small.length === 0 && ['#', '!', '$', '?', '+', '-', '/', 'U', '=', 'W', 'T', 't', 'Y', '^', 'P', 'O', 'I', 'q', 'r']
      .every((c) => barChars.includes(c)),
          `the phone's key bar holds every command key (${barChars}) and every control is 44 x 44 CSS pixels or more ` +
          `(smaller: ${small.join(', ') || 'none'})`);
    await phone.tap('#keybar [data-char="+"]');
    await settle(phone, 5);
    await phone.tap('#shift');
    await phone.tap('#keybar [data-char="A"]');
    await settle(phone, 5);
    await phone.tap('#shift');
    const shiftedDiff = differences(await canvasRgba(phone), headless('E\n' + scriptText + '\n+{idle 5}a{idle 5}').rgba);
    check(shiftedDiff.length === 0, `"+" and the shifted "A" ("a") from the key bar do what the keys do headless ` +
          `(${shiftedDiff.length} pixels differ)`);
    // Touch points come in whole CSS pixels (1.6 screen pixels here): the
    //    pixel under the point is the one expected.
    const at = (sx, sy) => phone.evaluate((x, y) => {
      const r = document.getElementById('screen').getBoundingClientRect();
      const cx = Math.round(r.left + (x + 0.5) * r.width / 640), cy = Math.round(r.top + (y + 0.5) * r.height / 350);
      return { x: cx, y: cy, px: Math.floor((cx - r.left) * 640 / r.width), py: Math.floor((cy - r.top) * 350 / r.height) };
    }, sx, sy);
    const tapAt = await at(150, 120), dragTo = await at(330, 260);
    await phone.touchscreen.touchStart(tapAt.x, tapAt.y);
    await settle(phone, 3);
    const afterTap = await phone.evaluate(() => vtrPage.cursorPixel());
    for (let i = 1; i <= 10; i++) {
      await phone.touchscreen.touchMove(tapAt.x + (dragTo.x - tapAt.x) * i / 10, tapAt.y + (dragTo.y - tapAt.y) * i / 10);
      await settle(phone, 1);
    }
    await phone.touchscreen.touchEnd();
    await settle(phone, 5);
    const afterDrag = await phone.evaluate(() => vtrPage.cursorPixel());
    await phone.close();
    // The drag is relative: the fractions of the touch points' rounding
    // may leave it a pixel off the one under the finger.
    check(afterTap.x === tapAt.px && afterTap.y === tapAt.py &&
          Math.abs(afterDrag.x - dragTo.px) <= 1 && Math.abs(afterDrag.y - dragTo.py) <= 1,
          `a tap puts the cursor on the tapped pixel (${tapAt.px},${tapAt.py}: ${afterTap.x},${afterTap.y}), ` +
          `a drag moves it all the way (${dragTo.px},${dragTo.py}: ${afterDrag.x},${afterDrag.y})`);

    //    A phone held sideways (844 x 390): the panels fold away, the key
    //    bar is beside the screen, the screen at 4:3 at least 85 % of the
    //    viewport's height.
    const side = await browser.newPage();
    await side.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
    await openPage(side, url);
    const sideLayout = await side.evaluate(() => {
      const c = document.getElementById('screen').getBoundingClientRect(), k = document.getElementById('keybar').getBoundingClientRect();
      return { w: c.width, h: c.height, right: c.right, barLeft: k.left, barWidth: k.width,
               panels: Array.from(document.querySelectorAll('aside')).map((a) => getComputedStyle(a).display) };
    });
    await side.close();
    check(sideLayout.h >= 0.85 * 390 && Math.abs(sideLayout.w / sideLayout.h / (4 / 3) - 1) < 0.04 &&
          sideLayout.barLeft >= sideLayout.right - 1 && sideLayout.barWidth > 0 && sideLayout.panels.every((d) => d === 'none'),
          `sideways the screen is ${sideLayout.w.toFixed(0)} x ${sideLayout.h.toFixed(0)} with the key bar beside it ` +
          `(${sideLayout.barWidth.toFixed(0)} px wide) and the panels folded (${sideLayout.panels.join(' ')})`);

    //    At the Z0 prompt only the caret's cell is drawn again, at its blink rate.
    const prompt = await browser.newPage();
    await openPage(prompt, url);
    await prompt.focus('#screen');
    await typeActions(prompt, scriptActions('E{Space}'));
    await sleep(500);
    const p0 = await prompt.evaluate(() => ({ n: vtrPage.screen.paints, px: vtrPage.screen.paintedPixels }));
    await sleep(3000);
    const p1 = await prompt.evaluate(() => ({ n: vtrPage.screen.paints, px: vtrPage.screen.paintedPixels, rect: vtrPage.screen.lastRect }));
    await prompt.close();
    const blinks = p1.n - p0.n, perPaint = blinks ? (p1.px - p0.px) / blinks : 0;
    figure(`Z0 prompt over 3 s: ${blinks} pictures of ${perPaint.toFixed(0)} pixels each (last ${p1.rect.join(' ')})`);
    check(blinks >= 3 && blinks <= 30 && perPaint <= 8 * 14, 'at the Z0 prompt the caret repaints only its cell, at its blink rate');

    //    Loading over a slow network (9 Mbit/s, 170 ms round trip), fresh:
    //    the compressed download, the progress line, the first picture.
    const context = await browser.createBrowserContext();
    const slow = await context.newPage();
    await slow.evaluateOnNewDocument(() => {
      window.vtrLoadingLines = [];
      document.addEventListener('DOMContentLoaded', () => {
        const l = document.getElementById('loading');
        new MutationObserver(() => window.vtrLoadingLines.push(l.textContent)).observe(l, { childList: true, characterData: true, subtree: true });
      });
    });
    const net = await slow.createCDPSession();
    await net.send('Network.enable');
    await net.send('Network.setCacheDisabled', { cacheDisabled: true });
    await net.send('Network.emulateNetworkConditions', { offline: false, latency: 170,
                                                          downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
    const transfers = new Map(), encodings = new Map();
    net.on('Network.responseReceived', (e) => encodings.set(e.requestId, [e.response.url.split('/').pop(),
      e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || 'none',
      e.response.headers['content-type'] || e.response.headers['Content-Type'] || '']));
    net.on('Network.loadingFinished', (e) => transfers.set(e.requestId, e.encodedDataLength));
    await slow.goto(url, { waitUntil: 'load' });
    await slow.waitForFunction(() => window.vtrPage && vtrPage.firstPictureMs >= 0, { timeout: 30000 });
    const slowMs = await slow.evaluate(() => vtrPage.firstPictureMs);
    const lines = await slow.evaluate(() => window.vtrLoadingLines);
    await sleep(200);
    let total = 0;
    const parts = [];
    for (const [id, [name, enc, type]] of encodings) {
      if (!/^vantiro\.(html|js|wasm)/.test(name)) continue;
      total += transfers.get(id) || 0;
      parts.push(`${name} ${((transfers.get(id) || 0) / 1000).toFixed(0)} kB ${enc}${name.endsWith('.wasm') ? ` ${type}` : ''}`);
    }
    await context.close();
    figure(`download of the page: ${(total / 1000).toFixed(0)} kB compressed (${parts.join(', ')})`);
    figure(`first picture at 9 Mbit/s, 170 ms round trip: ${slowMs.toFixed(0)} ms`);
    check(total > 0 && total < 300000 && parts.some((p) => /wasm .* (gzip|br) application\/wasm/.test(p)),
          'the page downloads under 300 kB, compressed, the .wasm as application/wasm');
    check(slowMs < 1500, 'the first picture under 1.5 s at 9 Mbit/s with 170 ms round trip');
    const progress = lines.find((l) => /^Loading\u2026 \d+(\.\d)? kB of \d+ kB$/.test(l));
    check(progress !== undefined, `the page shows the download's progress ("${progress || lines.join('" "')}")`);
    //    A .wasm that is missing: the page names it with the HTTP status.
    const broken = await browser.newPage();
    await broken.setRequestInterception(true);
    broken.on('request', (r) => (r.url().endsWith('.wasm') ? r.respond({ status: 404, body: 'gone' }) : r.continue()));
    await broken.goto(url, { waitUntil: 'load' });
    await broken.waitForFunction(() => window.vtrPage && vtrPage.fault !== '', { timeout: 10000 }).catch(() => {});
    const brokenText = await broken.evaluate(() => document.getElementById('overlay-text').textContent);
    await broken.close();
    check(/vantiro\.wasm: HTTP 404/.test(brokenText), `a missing .wasm is named with its status ("${brokenText.replace(/\n/g, ' ')}")`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }

  if (failures.length) {
    console.log(`${failures.length} check(s) failed; the pictures of the run are kept in ${o.work}`);
    return 1;
  }
  fs.rmSync(o.work, { recursive: true, force: true });
  console.log('all checks passed');
  return 0;
}

main().then((code) => process.exit(code), (e) => {
  console.error(`web test: ${e.stack || e}`);
  process.exit(1);
});
