// What the browser tests share: the page served on localhost, Debian's Chromium driven by
// playwright-core (no browser of its own is downloaded), the desktop program's headless
// reference run, and pixel comparison.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

export const webDir = process.env.NIXOR_WEB_DIR || path.resolve('../../build-web/page');
export const buildDir = process.env.NIXOR_BUILD_DIR || path.resolve('../../build');
export const sourceDir = path.resolve(import.meta.dirname ?? path.dirname(new URL(import.meta.url).pathname), '../..');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.OVL': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// A static server for the page on 127.0.0.1, on a port of the system's choosing or the given
// one (the same site again after a stop). `close` stops it and drops the browser's open
// connections, as a server gone away does.
export async function serve(dir = webDir, port = 0) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name === '/' ? 'index.html' : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  const at = server.address().port;
  return { url: `http://127.0.0.1:${at}/`, port: at, close: () => { server.close(); server.closeAllConnections(); } };
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error('no chromium on PATH (scripts/install-deps web)');
}

// Debian's Chromium, headless. Its sandbox cannot start as root, so only then it is off.
function chromiumOptions(extra = []) {
  const args = ['--autoplay-policy=no-user-gesture-required', '--mute-audio', ...extra];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return { executablePath: chromiumPath(), headless: true, args };
}
// `args`: more of Chromium's switches (--force-device-scale-factor=2).
export async function launch(args = []) {
  return chromium.launch(chromiumOptions(args));
}

// Chromium with a profile on disk, as a person's browser keeps the page's storage: its
// IndexedDB counts against the quota what each write adds, where the in-memory storage of a
// new context (launch()'s) counts it in blocks of 24 KB. `close` removes the profile.
export async function launchWithProfile(viewport = { width: 900, height: 600 }) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nixor-web-profile-'));
  const context = await chromium.launchPersistentContext(dir, {
    ...chromiumOptions(), viewport, deviceScaleFactor: 1, acceptDownloads: true,
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

// A page of its own (its own storage), with the browser's viewport at scale 1.
export async function newPage(browser, viewport = { width: 900, height: 600 }) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 1, acceptDownloads: true });
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  return { context, page };
}

// The desktop program's own run of the same script (tools/headless_run): its NIXOR.APP and
// the frames the script asked for, each as RGB bytes.
export function desktopRun(script, args = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nixor-web-ref-'));
  fs.copyFileSync(path.join(sourceDir, 'assets/NIXORAPP.OVL'), path.join(dir, 'NIXORAPP.OVL'));
  const tool = path.join(buildDir, 'tools/headless_run/nixor_headless_run');
  const text = script.map((s) => (s.frame ? `frame ${path.join(dir, s.frame + '.ppm')}` :
                                  s.wait ? `wait ${s.wait}` : `keys ${escape(s.keys)}`)).join('\n');
  execFileSync(tool, args, { cwd: dir, input: text + '\n', stdio: ['pipe', 'ignore', 'inherit'] });
  const frames = {};
  for (const s of script) {
    if (!s.frame) continue;
    const ppm = fs.readFileSync(path.join(dir, s.frame + '.ppm'));
    frames[s.frame] = ppm.subarray(ppm.length - 640 * 350 * 3);
  }
  const appPath = path.join(dir, 'NIXOR.APP');
  const app = fs.existsSync(appPath) ? fs.readFileSync(appPath) : Buffer.alloc(0);
  fs.rmSync(dir, { recursive: true, force: true });
  return { app, frames };
}

function escape(text) {
  return [...Buffer.from(text, 'latin1')].map((b) =>
    b === 0x5c ? '\\\\' : b >= 0x20 && b < 0x7f ? String.fromCharCode(b) :
    '\\x' + b.toString(16).padStart(2, '0')).join('');
}

// Runs in the page: the canvas's own pixels (its backing store, not a scaled screenshot), read
// through a 2D copy of it. 'rgba' gives them all; 'hash' a hash of their RGB bytes (rgbHash's),
// so that waiting for a frame does not carry the whole canvas out of the browser at every
// look; 'points' the colours of the given pixels as 'r,g,b'.
function readCanvas([what, points]) {
  const c = document.getElementById('canvas');
  const copy = document.createElement('canvas');
  copy.width = c.width;
  copy.height = c.height;
  const ctx = copy.getContext('2d');
  ctx.drawImage(c, 0, 0);
  if (what === 'points') {
    return points.map(([x, y]) => Array.from(ctx.getImageData(x, y, 1, 1).data.slice(0, 3)).join(','));
  }
  const d = ctx.getImageData(0, 0, c.width, c.height).data;
  if (what === 'rgba') return { w: c.width, h: c.height, data: Array.from(d) };
  let h = 0x811c9dc5;
  for (let i = 0; i < d.length; i++) {
    if ((i & 3) !== 3) h = Math.imul(h ^ d[i], 16777619) >>> 0;
  }
  return { w: c.width, h: c.height, hash: h };
}

// The canvas's pixels as RGB bytes.
export async function canvasRgb(page) {
  const got = await page.evaluate(readCanvas, ['rgba']);
  const rgb = Buffer.alloc(got.w * got.h * 3);
  for (let i = 0, j = 0; i < got.data.length; i += 4, j += 3) {
    rgb[j] = got.data[i]; rgb[j + 1] = got.data[i + 1]; rgb[j + 2] = got.data[i + 2];
  }
  return { w: got.w, h: got.h, rgb };
}

// The hash of RGB bytes that canvasHash computes in the page.
export function rgbHash(rgb) {
  let h = 0x811c9dc5;
  for (let i = 0; i < rgb.length; i++) h = Math.imul(h ^ rgb[i], 16777619) >>> 0;
  return h;
}
export async function canvasHash(page) {
  return page.evaluate(readCanvas, ['hash']);
}
// The colours of a few canvas pixels, as 'r,g,b'.
export async function canvasPixels(page, points) {
  return page.evaluate(readCanvas, ['points', points]);
}

export function differingPixels(a, b) {
  if (a.length !== b.length) return Infinity;
  let n = 0;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) n++;
  }
  return n;
}

// Polls until `check` answers true or `ms` have passed; answers the last result. The tests
// wait for what the page shows, never for a fixed time.
export async function eventually(check, ms = 20000, step = 50) {
  const end = Date.now() + ms;
  for (;;) {
    const ok = await check();
    if (ok || Date.now() > end) return ok;
    await new Promise((r) => setTimeout(r, step));
  }
}

// Writes RGB bytes as a PPM beside the tests, for a person to look at after a failure.
export function saveRgb(name, w, h, rgb) {
  const out = path.join(sourceDir, 'tests/web/failures');
  fs.mkdirSync(out, { recursive: true });
  fs.writeFileSync(path.join(out, name + '.ppm'), Buffer.concat([Buffer.from(`P6\n${w} ${h}\n255\n`), rgb]));
  return path.join(out, name + '.ppm');
}

// The pixels of a PNG as RGB bytes (8 bits a channel, RGB or RGBA, not interlaced: what
// Chromium's screenshots are).
export function pngRgb(png) {
  let pos = 8, w = 0, h = 0, channels = 0;
  const idat = [];
  while (pos < png.length) {
    const n = png.readUInt32BE(pos);
    const tag = png.toString('latin1', pos + 4, pos + 8);
    const body = png.subarray(pos + 8, pos + 8 + n);
    if (tag === 'IHDR') {
      w = body.readUInt32BE(0);
      h = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error('an unread PNG kind');
      channels = body[9] === 6 ? 4 : 3;
    } else if (tag === 'IDAT') {
      idat.push(body);
    }
    pos += 12 + n;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = w * channels;
  const rgb = Buffer.alloc(w * h * 3);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      line[i] += f === 1 ? a : f === 2 ? b : f === 3 ? (a + b) >> 1 : f === 4 ? (pa <= pb && pa <= pc ? a : pb <= pc ? b : c) : 0;
    }
    for (let x = 0; x < w; x++) line.copy(rgb, (y * w + x) * 3, x * channels, x * channels + 3);
    prev = line;
  }
  return { w, h, rgb };
}

// Reloads the page once its storage holds every answer the program has stored so far: the
// program keeps an answer before it asks the next question, and a reload before that is a tab
// closed while the answer is being kept.
export async function reloadKept(page) {
  await page.evaluate(() => (typeof Module !== 'undefined' && Module.nixorStored ? Module.nixorStored() : null));
  await page.reload();
}
