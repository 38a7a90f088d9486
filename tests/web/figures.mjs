// The browser build's figures (not a test; `make web-figures`): the page's size raw and
// gzipped, the time from navigation to the first presented frame (the menu) in headless
// Chromium, and the CPU the tab uses while the menu waits for a key.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, newPage, serve, webDir } from './support.mjs';

const files = ['index.html', 'nixorapp.js', 'nixorapp.wasm', 'NIXORAPP.OVL'];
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
const times = [];
for (let i = 0; i < runs; i++) {
  const { context, page } = await newPage(browser);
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
console.log(`navigation to the first menu frame: median ${times[runs >> 1].toFixed(0)} ms ` +
            `(${runs} runs, ${times[0].toFixed(0)}-${times[runs - 1].toFixed(0)} ms)`);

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
await browser.close();
server.close();
