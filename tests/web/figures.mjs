// The browser build's figures (not a test; `make web-figures`): the page's size raw and
// gzipped (every file of its folder), the time from navigation to the first presented frame
// (the menu) in headless Chromium, in a desktop window and on a phone (390 x 844 at ratio 3,
// mobile emulation), the CPU the tab uses while the menu waits for a key, and the CPU of all the
// browser's processes per key typed into a form, beside a minimal page that puts one
// 640 x 350 picture on its canvas per key. OTHER_WEB_DIR: another build of the page (an
// older one, for a before/after), measured in the same browser, typing interleaved.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, newPage, serve, webDir } from './support.mjs';

const files = fs.readdirSync(webDir).sort();
let raw = 0, gz = 0;
for (const f of files) {
  const bytes = fs.readFileSync(path.join(webDir, f));
  const packed = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gz += packed;
  console.log(`${f.padEnd(14)} ${String(bytes.length).padStart(8)} B raw ${String(packed).padStart(8)} B gzip`);
}
console.log(`${'page'.padEnd(14)} ${String(raw).padStart(8)} B raw ${String(gz).padStart(8)} B gzip` +
            ` (${(raw / 1024).toFixed(0)} KiB / ${(gz / 1024).toFixed(0)} KiB)`);

const server = await serve();
const browser = await launch();
const runs = Number(process.env.RUNS || 7);
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
for (const [where, options] of [['desktop window 900 x 600', null], ['phone 390 x 844 at ratio 3', phone]]) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const context = options ? await browser.newContext(options) : (await newPage(browser)).context;
    const page = context.pages()[0] || await context.newPage();
    // SDL hands each presented frame to the canvas with putImageData; the first is the menu.
    await context.addInitScript(() => {
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        if (window.firstFrameMs === undefined) window.firstFrameMs = performance.now();
        return put.apply(this, args);
      };
    });
    await page.goto(server.url);
    await page.waitForFunction(() => window.firstFrameMs !== undefined, null, { timeout: 30000 });
    times.push(await page.evaluate(() => window.firstFrameMs));
    await context.close();
}
times.sort((a, b) => a - b);
console.log(`navigation to the first menu frame, ${where}: median ${times[runs >> 1].toFixed(0)} ms ` +
            `(${runs} runs, ${times[0].toFixed(0)}-${times[runs - 1].toFixed(0)} ms)`);
}

// The tab's CPU while the menu waits: every Chromium process's CPU time over the interval,
// from the browser's own process table.
const { context, page } = await newPage(browser);
if (process.env.NO_AUDIO) await context.addInitScript(() => { window.AudioContext = undefined; window.webkitAudioContext = undefined; });
await page.goto(server.url + (process.env.ARGS ? '?' + process.env.ARGS : ''));
await page.waitForFunction(() => document.getElementById('canvas').width > 300, null, { timeout: 30000 });
await new Promise((r) => setTimeout(r, 2000));
const cdp = await browser.newBrowserCDPSession();
const cpu = async () => {
  const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
  const by = {};
  for (const p of processInfo) by[p.type] = (by[p.type] || 0) + p.cpuTime;
  return by;
};
const seconds = Number(process.env.IDLE_SECONDS || 10);
const a = await cpu();
await new Promise((r) => setTimeout(r, seconds * 1000));
const b = await cpu();
for (const type of Object.keys(b)) {
  const pct = (100 * (b[type] - (a[type] || 0))) / seconds;
  console.log(`idle CPU on the menu, ${seconds} s, ${type} process: ${pct.toFixed(2)} % of one core`);
}
await context.close();

// Typing: the CPU of every process of the browser while KEYS keys (a letter and Backspace in
// turn, 20 a second) go to a form, per key, and before that the idle CPU of all of them for
// IDLE_SECONDS on the menu; the page is chosen by its address, the minimal one is written
// into a blank page. The browser counts CPU time in steps of 10 ms, hence 200 keys.
// Repetitions interleave the pages.
const keys = Number(process.env.KEYS || 200);
const minimalPage = `<!doctype html><canvas id="c" width="640" height="350"></canvas><script>
  const ctx = document.getElementById('c').getContext('2d');
  const image = ctx.createImageData(640, 350);
  let n = 0;
  addEventListener('keydown', () => {
    const d = new Uint32Array(image.data.buffer);
    d.fill(0xff000000 | (n++ * 0x1f3d5b));
    ctx.putImageData(image, 0, 0);
  });
</script>`;
const other = process.env.OTHER_WEB_DIR ? await serve(path.resolve(process.env.OTHER_WEB_DIR)) : null;
const pages = [['nixorapp', server.url], ...(other ? [['nixorapp (other build)', other.url]] : []), ['minimal page', null]];
const perKey = {};
const idle = {};
async function typing(url) {
  // A window of 1280 x 960: the canvas is then 1280 x 865 beside the page's panel.
  const { context, page } = await newPage(browser, { width: 1280, height: 960 });
  if (url) {
    await page.goto(url + '?-S');
    await page.waitForFunction(() => document.getElementById('canvas').width > 300, null, { timeout: 30000 });
    await new Promise((r) => setTimeout(r, 1500));
    await page.keyboard.press('a');
  } else {
    await page.setContent(minimalPage);
  }
  await new Promise((r) => setTimeout(r, 1500));
  const i0 = await cpu();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const i1 = await cpu();
  idle[url] ||= [];
  idle[url].push(Object.keys(i1).reduce((sum, t) => sum + i1[t] - (i0[t] || 0), 0) * 100 / seconds);
  const a = await cpu();
  const t0 = Date.now();
  for (let i = 0; i < keys; i++) {
    await page.keyboard.press(i % 2 ? 'Backspace' : 'x');
    const wait = t0 + (i + 1) * 50 - Date.now();
    if (wait > 0) await new Promise((r) => setTimeout(r, wait));
  }
  await new Promise((r) => setTimeout(r, 200));
  const b = await cpu();
  await context.close();
  const out = {};
  for (const type of Object.keys(b)) out[type] = (b[type] - (a[type] || 0)) * 1000 / keys;
  return out;
}
const reps = Number(process.env.REPS || 3);
for (let rep = 0; rep < reps; rep++) {
  for (const [name, url] of pages) (perKey[name] ||= []).push(await typing(url));
}
const median = (xs) => xs.slice().sort((x, y) => x - y)[xs.length >> 1];
for (const [name] of pages) {
  const runs = perKey[name];
  const types = [...new Set(runs.flatMap((r) => Object.keys(r)))].sort();
  const by = types.map((t) => [t, median(runs.map((r) => r[t] || 0))]);
  const total = median(runs.map((r) => Object.values(r).reduce((x, y) => x + y, 0)));
  console.log(`CPU per key, ${name}: ${total.toFixed(2)} ms (` +
              by.filter(([, ms]) => ms > 0).map(([t, ms]) => `${t} ${ms.toFixed(2)}`).join(', ') +
              `; median of ${reps} x ${keys} keys)`);
}
for (const [name, url] of pages) {
  console.log(`idle CPU of all processes, ${url ? 'menu' : 'blank canvas'}, ${name}: ` +
              `${median(idle[url]).toFixed(2)} % of one core (median of ${reps} x ${seconds} s)`);
}
other?.close();
await browser.close();
server.close();
