// The browser build as an applicant uses it: the served page in headless Chromium, typed
// into with real key events, NIXOR.APP downloaded through the page's button and compared
// byte for byte, the canvas compared pixel for pixel, with the desktop program's headless
// run of the same keys (tools/headless_run).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before, describe, test } from 'node:test';
import {
  canvasHash, canvasPixels, canvasRgb, desktopRun, differingPixels, eventually, launch, launchWithProfile, newPage, reloadKept, rgbHash, saveRgb, serve, webDir,
} from './support.mjs';
import { speechTests } from './speech.mjs';

// The screen at scale 1 with square pixels: the canvas then holds exactly the 640 x 350
// frame, as the desktop window does with the same switches.
const kExact = '?--square-pixels';
async function exactCanvas(context) {
  await context.addInitScript(() => {
    document.addEventListener('DOMContentLoaded', () => {
      const s = document.createElement('style');
      s.textContent = '#screen { flex: none; width: 640px; height: 350px; }';
      document.head.appendChild(s);
    });
  });
}

// The answers: whole applications, one with a slip erased by Backspace, one with a
// character beyond ASCII (ë, code page 437 byte 0x89).
const kUniversal = ['Zed Nix', 'Zoë', '5', '14400', 'yes', 'no', 'no', 'none', 'no', '7', 'yes'];
const kArtist = ['3', '120', '10', '30k', '8'];
const kCourier = ['3', 'Abc', '555-1234', 'x', '', '', '', 'Zed', '1', 'yy', '12', 'yes'];
const kVga = ['Deluxe', '2', '4', '80k', '6'];

// The desktop program's keys for the same session, each choice after the menu's pause; the
// one character beyond ASCII as its code page 437 byte.
function keysFor(sessions) {
  const script = [{ wait: 100 }];
  for (const [hotKey, answers] of sessions) {
    script.push({ keys: hotKey });
    for (const a of answers) script.push({ keys: a.replace(/ë/g, '\x89') + '\r' });
    script.push({ wait: 400 });
  }
  script.push({ keys: 'q' });
  return script;
}

// The panel's frame stands where the X tests look for it (tests/e2e_forms_test.cpp).
async function panelShown(page) {
  const got = await canvasPixels(page, [[490, 1], [494, 150], [250, 297], [250, 150]]);
  return got.join(' ') === '255,255,255 85,85,85 85,85,85 170,170,170';
}

async function canvasIs(page, expected) {
  const c = await canvasHash(page);
  return c.w === 640 && c.h === 350 && c.hash === rgbHash(expected);
}

async function expectCanvas(page, expected, name) {
  const same = await eventually(() => canvasIs(page, expected));
  if (!same) {
    const c = await canvasRgb(page);
    const file = saveRgb(name, c.w, c.h, c.rgb);
    saveRgb(name + '-expected', 640, 350, expected);
    assert.fail(`${name}: canvas ${c.w} x ${c.h}, ${differingPixels(c.rgb, expected)} pixels differ (${file})`);
  }
}

// Chooses a form with its hot key once the menu is back, and waits until its panel shows.
async function openForm(page, hotKey, menu) {
  await expectCanvas(page, menu, 'menu-before-' + hotKey);
  await page.keyboard.press(hotKey);
  assert.ok(await eventually(() => panelShown(page)), 'the panel shows');
}

// Real key events, one key at a time (Playwright's type() would insert characters beyond
// the US layout as text, without the key events a person's keyboard makes); a character
// beyond it comes as a keyboard with that key sends it, through the DevTools protocol.
async function answer(page, text) {
  for (const ch of text) {
    if (ch.charCodeAt(0) < 0x80) {
      await page.keyboard.press(ch);
    } else {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: ch, text: ch, unmodifiedText: ch });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: ch });
      await cdp.detach();
    }
  }
  // The next answer is typed once this one is kept, as a person reads the next question
  // first: the program reads no key while the page's storage keeps the answer, and keys
  // typed meanwhile beyond the 15 the console holds ahead are dropped, as on the PC.
  const kept = () => page.evaluate(() => (Module.nixorAppBytes() || []).length);
  const before = await kept();
  await page.keyboard.press('Enter');
  if (await eventually(async () => (await kept()) > before, 2000)) {
    await page.evaluate(() => Module.nixorStored());
  }
}

async function download(page) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  assert.equal(file.suggestedFilename(), 'NIXOR.APP');
  return fs.readFileSync(await file.path());
}

async function ended(page) {
  return eventually(() => page.evaluate(() => !document.getElementById('ended').hidden));
}

// Keys pressed while a tune sounds are not taken, so Q is pressed until the program ends.
async function quit(page) {
  return eventually(async () => {
    await page.keyboard.press('q');
    return page.evaluate(() => !document.getElementById('ended').hidden);
  }, 20000, 250);
}

describe('nixorapp in the browser', () => {
  let server, browser, menu, panel, typed;

  before(async () => {
    server = await serve();
    browser = await launch();
    const ref = desktopRun([{ wait: 300 }, { frame: 'menu' }, { keys: 'a' }, { wait: 300 },
                            { frame: 'panel' }], ['--square-pixels']);
    menu = ref.frames.menu;
    panel = ref.frames.panel;
    typed = desktopRun([{ wait: 300 }, { keys: 'a' }, { wait: 300 }, { keys: 'Hi' }, { wait: 300 },
                        { frame: 'typed' }], ['--square-pixels']).frames.typed;
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  speechTests(() => ({ server, browser }));

  test('the page folder holds the page alone, the folder a group copies to its web server', () => {
    assert.deepEqual(fs.readdirSync(webDir).sort(), [
      'NIXORAPP.OVL', 'index.html', 'keyboard.js', 'manifest.webmanifest', 'nixorapp-192.png', 'nixorapp-32.png', 'nixorapp-512.png',
      'nixorapp-maskable-192.png', 'nixorapp.js', 'nixorapp.wasm', 'sw.js']);
  });

  // Everything a visitor's browser may load: the page, the program, the title picture, the
  // manifest with its icons and the service worker.
  test('the whole page stays within 1.5 MB and 400 KB gzipped', () => {
    let raw = 0, gz = 0;
    for (const f of fs.readdirSync(webDir)) {
      const bytes = fs.readFileSync(path.join(webDir, f));
      raw += bytes.length;
      gz += zlib.gzipSync(bytes, { level: 9 }).length;
    }
    assert.ok(raw <= 1500 * 1000, `${raw} bytes`);
    assert.ok(gz <= 400 * 1000, `${gz} bytes gzipped`);
  });

  test('the menu on the title picture and a form panel are the desktop frames pixel for pixel', async () => {
    const { context, page } = await newPage(browser);
    await exactCanvas(context);
    await page.goto(server.url + kExact);
    await expectCanvas(page, menu, 'menu');
    await page.keyboard.press('a');
    await expectCanvas(page, panel, 'panel');
    await context.close();
  });

  // Every canvas update is the changed rectangles (putImageData's dirty rectangle), put in
  // an animation frame; typed characters cost a glyph cell each, not the canvas.
  test('a typed key hands the canvas its changed rectangles alone, at an animation frame, and the picture is the desktop frame', async () => {
    const { context, page } = await newPage(browser);
    await exactCanvas(context);
    await context.addInitScript(() => {
      window.puts = [];
      let inFrame = false;
      const raf = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (f) => raf((t) => {
        inFrame = true;
        try { f(t); } finally { inFrame = false; }
      });
      const put = CanvasRenderingContext2D.prototype.putImageData;
      CanvasRenderingContext2D.prototype.putImageData = function (...args) {
        const [image, , , x = 0, y = 0, w = image.width, h = image.height] = args;
        window.puts.push({ inFrame, area: Math.max(0, Math.min(w, image.width - x)) * Math.max(0, Math.min(h, image.height - y)) });
        return put.apply(this, args);
      };
    });
    await page.goto(server.url + kExact);
    await expectCanvas(page, menu, 'menu-dirty');
    await page.keyboard.press('a');
    await expectCanvas(page, panel, 'panel-dirty');
    const before = await page.evaluate(() => window.puts.length);
    await page.keyboard.press('H');
    await page.keyboard.press('i');
    await expectCanvas(page, typed, 'typed-dirty');
    const puts = await page.evaluate(() => window.puts);
    assert.ok(puts.every((p) => p.inFrame), 'every put in an animation frame');
    const after = puts.slice(before);
    assert.ok(after.length >= 1, 'the keys were put');
    const area = after.reduce((sum, p) => sum + p.area, 0);
    assert.ok(area <= 2 * 16 * 16, `two glyph cells and the cursor put, not ${area} pixels`);
    await context.close();
  });

  test('an artist and a courier application typed in the page download as the desktop NIXOR.APP, and a reload appends', async () => {
    const { context, page } = await newPage(browser);
    await exactCanvas(context);
    await page.goto(server.url + kExact);

    await openForm(page, 'a', menu);
    for (const a of kUniversal) await answer(page, a);
    // A slip corrected with Backspace, as a person would.
    await page.keyboard.press('9');
    await page.keyboard.press('Backspace');
    for (const a of kArtist) await answer(page, a);
    await openForm(page, 'r', menu);
    for (const a of kCourier) await answer(page, a);
    await expectCanvas(page, menu, 'menu-after-courier');
    await page.keyboard.press('q');
    assert.ok(await ended(page), 'the page says the program has ended');
    const output = await page.inputValue('#output');
    assert.match(output, /Application to hook up with NIXOR|NIXOR/);

    const artistTyped = ['9\b' + kArtist[0], ...kArtist.slice(1)];
    const first = desktopRun(keysFor([['a', [...kUniversal, ...artistTyped]], ['r', kCourier]]));
    const got = await download(page);
    assert.equal(got.toString('latin1'), first.app.toString('latin1'));
    assert.deepEqual(got, first.app);

    // The answers are in the page's storage: a reload finds them, and a new run appends.
    await reloadKept(page);
    // A new run asks the universal questions again.
    const again = ['Ann Other', 'Ann', '1', '2400', 'no', 'no', 'no', 'Fairlight', 'yes', '2', 'no'];
    await openForm(page, 'v', menu);
    for (const a of [...again, ...kVga]) await answer(page, a);
    await expectCanvas(page, menu, 'menu-after-vga');
    const second = desktopRun(keysFor([['v', [...again, ...kVga]]]));
    assert.deepEqual(await download(page), Buffer.concat([first.app, second.app]));

    // Deleting them, once confirmed, leaves no file; the program starts again.
    page.once('dialog', (d) => d.accept());
    await Promise.all([page.waitForEvent('load'), page.click('#delete')]);
    await expectCanvas(page, menu, 'menu-after-delete');
    assert.equal(await page.evaluate(() => Module.nixorAppBytes()), null);
    await context.close();
  });

  test('Backspace, Tab, F-keys and Ctrl+letters reach the program, not the browser, and the page stays', async () => {
    const { context, page } = await newPage(browser);
    await exactCanvas(context);
    await page.goto('about:blank');
    await page.goto(server.url + kExact);
    await openForm(page, 'a', menu);
    const url = page.url();
    // Recorded after SDL's own handlers, which are on the window too.
    await page.evaluate(() => {
      window.keys = [];
      window.addEventListener('keydown', (e) => window.keys.push([e.key, e.defaultPrevented]));
    });
    const keys = ['Backspace', 'Tab', 'F1', 'F5', 'F11', 'Control+s', 'Control+p', 'Control+f', 'Control+l'];
    await answer(page, 'Zed');
    await page.keyboard.press('x');
    for (const k of keys) await page.keyboard.press(k);
    await page.keyboard.press('Enter');
    const seen = await page.evaluate(() => window.keys);
    for (const k of keys) {
      const key = k.replace('Control+', '');
      assert.ok(seen.some(([name, prevented]) => name === key && prevented), k + ' kept from the browser');
    }
    assert.equal(page.url(), url);
    assert.equal(await page.evaluate(() => history.length), 2);
    // The program saw them as the desktop program sees the same keys.
    const desktop = desktopRun([{ wait: 100 }, { keys: 'a' }, { keys: 'Zed\r' },
                                { keys: 'x\b\t\x00\x3b\x00\x3f\x00\x85\x13\x10\x06\x0c\r' }]);
    assert.ok(await eventually(async () => (await page.evaluate(() => Module.nixorAppBytes().length)) === desktop.app.length));
    assert.deepEqual(Buffer.from(await page.evaluate(() => Array.from(Module.nixorAppBytes()))), desktop.app);
    await context.close();
  });

  test('the sound output sleeps while silent and a beep wakes it whole', async () => {
    const { context, page } = await newPage(browser);
    await exactCanvas(context);
    await page.goto(server.url + kExact);
    await expectCanvas(page, menu, 'menu-sound');
    // The mixer's output as it leaves for the speakers (outside the page's own watcher).
    await page.waitForFunction(() => Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode &&
                                     Module.SDL2.audio.scriptProcessorNode.nixorWatched);
    await page.evaluate(() => {
      const node = Module.SDL2.audio.scriptProcessorNode;
      const mix = node.onaudioprocess;
      window.levels = new Set();
      node.onaudioprocess = (e) => {
        mix(e);
        for (const v of e.outputBuffer.getChannelData(0)) if (v !== 0) window.levels.add(v);
      };
    });
    assert.ok(await page.waitForFunction(() => Module.SDL2.audioContext.state === 'suspended', null,
                                         { timeout: 20000 }), 'suspended while silent');
    // Any other key on the menu gives a short low beep.
    await page.keyboard.press('z');
    await page.waitForFunction(() => window.levels.size > 0, null, { timeout: 20000 });
    const levels = await page.evaluate(() => [...window.levels]);
    const rate = await page.evaluate(() => Module.SDL2.audioContext.sampleRate);
    // At the mixer's own rate the beep is a square wave: one level up, one down.
    if (rate === 48000) assert.equal(levels.length, 2, `levels ${levels}`);
    await context.close();
  });

  test('a second tab waits until the first has ended, then appends to the same file', async () => {
    const { context, page } = await newPage(browser);
    await exactCanvas(context);
    await page.goto(server.url + kExact);
    await openForm(page, 'a', menu);
    await answer(page, 'Zed Nix');
    const second = await context.newPage();
    await second.goto(server.url + kExact);
    assert.match(await second.textContent('#notice'), /open in another tab/);
    assert.equal(await second.evaluate(() => typeof Module.nixorAppBytes), 'undefined');
    // The first tab closed mid-form: its finished answer is kept, and the second starts.
    await page.close();
    await expectCanvas(second, menu, 'menu-second-tab');
    await openForm(second, 'a', menu);
    await answer(second, 'Ann');
    const handle = desktopRun([{ wait: 100 }, { keys: 'a' }, { keys: 'Zed Nix\r' }]).app;
    const next = desktopRun([{ wait: 100 }, { keys: 'a' }, { keys: 'Ann\r' }]).app;
    assert.ok(await eventually(async () =>
      (await second.evaluate(() => Module.nixorAppBytes().length)) === handle.length + next.length));
    assert.deepEqual(Buffer.from(await second.evaluate(() => Array.from(Module.nixorAppBytes()))),
                     Buffer.concat([handle, next]));
    await context.close();
  });

  test('the mouse chooses a form on the menu as in the window', async () => {
    const { context, page } = await newPage(browser);
    await exactCanvas(context);
    await page.goto(server.url + kExact);
    await expectCanvas(page, menu, 'menu-mouse');
    const box = await page.locator('#canvas').boundingBox();
    // The coder button (tests/hardening_session_test.cpp clicks it at the same point).
    await page.mouse.click(box.x + 265 + 37, box.y + 50 + 12);
    assert.ok(await eventually(() => panelShown(page)), 'the panel shows');
    await answer(page, 'Zed Nix');
    const desktop = desktopRun([{ wait: 100 }, { keys: 'o' }, { keys: 'Zed Nix\r' }]).app;
    assert.ok(await eventually(async () =>
      (await page.evaluate(() => Module.nixorAppBytes()?.length)) === desktop.length));
    assert.deepEqual(Buffer.from(await page.evaluate(() => Array.from(Module.nixorAppBytes()))), desktop);
    await context.close();
  });

  test('a resized window is drawn again at the new size, sharply scaled', async () => {
    const { page } = await newPage(browser, { width: 700, height: 480 });
    await page.goto(server.url + kExact);
    await page.waitForFunction(() => document.getElementById('canvas').width === 700);
    await page.setViewportSize({ width: 1400, height: 900 });
    // Square pixels: the largest whole multiple that fits, 2 x 2, centred on black.
    const menuAt = (x, y) => { const i = (y * 640 + x) * 3; return [menu[i], menu[i + 1], menu[i + 2]].join(','); };
    // Away from the middle, where the pointer stands.
    const points = [[5, 5], [300, 60], [600, 330], [100, 300], [620, 20]];
    const drawn = await eventually(async () => {
      const [w, h] = await page.evaluate(() => [document.getElementById('canvas').width,
                                                document.getElementById('canvas').height]);
      if (w !== 1400) return false;
      const left = (w - 1280) >> 1, top = (h - 700) >> 1;
      const where = [[0, 0]];
      const want = ['0,0,0'];
      for (const [x, y] of points) {
        where.push([left + 2 * x, top + 2 * y], [left + 2 * x + 1, top + 2 * y + 1]);
        want.push(menuAt(x, y), menuAt(x, y));
      }
      return (await canvasPixels(page, where)).join(' ') === want.join(' ');
    });
    if (!drawn) {
      const c = await canvasRgb(page);
      assert.fail(`the menu at twice its size in the middle of the canvas (${saveRgb('resized', c.w, c.h, c.rgb)})`);
    }
    await page.context().close();
  });

  // In the browser the address is the command line. No part of it may take NIXOR.APP out of
  // the stored folder (elsewhere it would be in memory only: nothing kept, nothing to
  // download), and none may keep the program from starting; what is left out is said on the
  // page, and the rest is taken (--square-pixels, seen in the exact menu).
  test('an address with --dir or with parts that cannot be decoded runs the form in the stored folder and says what it left out', async () => {
    const cases = [
      ['?--dir=/tmp&--square-pixels', [/In the address: --dir=\/tmp ignored: .*kept only in the page's own storage/]],
      ['?%E0%A4%A&--square-pixels&--dir&%', [/Left out of the address.*: %E0%A4%A$/m, /: %$/m, /--dir ignored/]],
    ];
    const handle = desktopRun([{ wait: 100 }, { keys: 'a' }, { keys: 'Zed Nix\r' }]).app;
    const bytes = async (page) => Buffer.from(await page.evaluate(() => Array.from(Module.nixorAppBytes() || [])));
    for (const [address, said] of cases) {
      const { context, page } = await newPage(browser);
      await exactCanvas(context);
      await page.goto(server.url + address);
      await expectCanvas(page, menu, 'menu-address');
      const notice = await page.textContent('#notice');
      for (const words of said) assert.match(notice, words, address);
      await openForm(page, 'a', menu);
      await answer(page, 'Zed Nix');
      assert.ok(await eventually(async () => (await bytes(page)).length === handle.length), `${address}: the answer is stored`);
      await reloadKept(page);
      await expectCanvas(page, menu, 'menu-address-reload');
      assert.deepEqual(await bytes(page), handle, address);
      await context.close();
    }
  });

  test('storage the browser refuses is an unwritable NIXOR.APP: no file, the reason at the end and on the page', async () => {
    const { context, page } = await newPage(browser);
    await exactCanvas(context);
    await context.addInitScript(() => {
      indexedDB.open = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
    });
    await page.goto(server.url + kExact);
    await expectCanvas(page, menu, 'menu-refused');
    assert.match(await page.textContent('#notice'), /refused its storage/);
    await page.keyboard.press('a');
    assert.ok(await quit(page), 'the program ends');
    assert.match(await page.inputValue('#output'), /Error: cannot write NIXOR\.APP: Permission denied/);
    assert.equal(await page.evaluate(() => Module.nixorAppBytes()), null);
    await context.close();
  });

  // The third store of the file (the opening text, then the handle) is refused, in the two
  // ways a browser refuses a write before its commit: put() throws (a full quota), or its
  // request fails with an error event, which the file system layer cancels and would then
  // report the sync as done.
  test('a store refused mid-form ends it with the reason, and the file holds what was kept, also after a reload', async () => {
    const refusals = [
      ['thrown', /Error: cannot write NIXOR\.APP: No space left on device/],
      ['failed request', /Error: cannot write NIXOR\.APP: Permission denied/],
    ];
    const kept = desktopRun(keysFor([['a', ['Zed Nix']]])).app;
    for (const [how, reason] of refusals) {
      const { context, page } = await newPage(browser);
      await exactCanvas(context);
      await context.addInitScript((how) => {
        const put = IDBObjectStore.prototype.put;
        let stores = 0;
        IDBObjectStore.prototype.put = function (value, key) {
          if (String(key).endsWith('NIXOR.APP') && ++stores >= 3) {
            if (how === 'thrown') throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            // add() of a key that is there fails on the request (ConstraintError).
            return IDBObjectStore.prototype.add.call(this, value, key);
          }
          return put.call(this, value, key);
        };
      }, how);
      await page.goto(server.url + kExact);
      await openForm(page, 'a', menu);
      await answer(page, 'Zed Nix');
      await answer(page, 'Ann');
      await expectCanvas(page, menu, 'menu-after-refusal');
      assert.ok(await quit(page), `${how}: the program ends`);
      assert.match(await page.inputValue('#output'), reason);
      assert.match(await page.textContent('#notice'), /did not keep the last answer/);
      // The desktop file for the same keys ends after the handle; here the form ended there.
      assert.deepEqual(await download(page), kept, how);
      await reloadKept(page);
      await expectCanvas(page, menu, 'menu-after-refusal-reload');
      assert.deepEqual(Buffer.from(await page.evaluate(() => Array.from(Module.nixorAppBytes() || []))), kept, how);
      await context.close();
    }
  });

  // The quota as Chromium enforces it: a write beyond it aborts the whole IndexedDB
  // transaction at its commit, with no error event on any request. The smallest size cannot
  // hold the opening text with the title picture, so the form does not start; the others
  // end it at a later answer (about the tenth at 60,000 bytes). At each, as with a full
  // disk: the reason on the page and at the end, the keys still the program's, and the
  // stored file, every answer before the refused piece, kept over a reload. One origin (a
  // server of its own) per size, so that each starts with empty storage.
  test('a quota used up at any answer ends the form with the reason, and a reload finds what was stored', async () => {
    const answers = [...kUniversal, ...kArtist];
    const typed = (a) => a.replace(/ë/g, '\x89') + '\r';
    // The desktop's screen after each answer: the next prompt, and the menu after the last.
    const script = [{ wait: 100 }, { keys: 'a' }];
    answers.forEach((a, i) => script.push({ keys: typed(a) }, { frame: 'answer' + i }));
    const frames = desktopRun(script, ['--square-pixels']).frames;
    const shown = answers.map((a, i) => rgbHash(frames['answer' + i]));
    // The desktop's file once the first n answers are in (with the text that follows them).
    const fileAfter = (n) => desktopRun([{ wait: 100 }, { keys: 'a' }, ...answers.slice(0, n).map((a) => ({ keys: typed(a) }))]).app;
    const menuHash = rgbHash(menu);
    const panelHash = rgbHash(panel);
    const browserWithProfile = await launchWithProfile();
    const { context } = browserWithProfile;
    await exactCanvas(context);
    const ends = new Set();
    const sites = [];
    try {
      for (const quota of [30000, 60000, 64000]) {
        const site = await serve();
        sites.push(site);
        const page = await context.newPage();
        const cdp = await context.newCDPSession(page);
        await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(site.url).origin, quotaSize: quota });
        await page.goto(site.url + kExact);
        await expectCanvas(page, menu, 'menu-quota');
        await page.keyboard.press('a');
        // The first question, once the opening text is stored (the panel may show while it
        // is being stored), or the menu again with the reason on the page.
        const opened = await eventually(async () => {
          const c = await canvasHash(page);
          return c.hash === panelHash ? 'panel' :
            c.hash === menuHash && (await page.textContent('#notice')) ? 'refused' : null;
        });
        assert.ok(opened, `quota ${quota}: the form opens, or the page says why not`);
        // The number of answers stored before the refused piece; -1: the opening text.
        let stored = opened === 'refused' ? -1 : answers.length;
        for (let i = 0; opened === 'panel' && i < answers.length; i++) {
          await answer(page, answers[i]);
          // The next prompt as on the desktop, or the menu: the form ended at this answer.
          const next = await eventually(async () => {
            const c = await canvasHash(page);
            return c.hash === menuHash ? 'menu' : c.hash === shown[i] ? 'prompt' : null;
          }, 20000, 10);
          assert.ok(next, `quota ${quota}: the page answers after answer ${i + 1}`);
          if (next === 'menu' && (i < answers.length - 1 || await page.textContent('#notice'))) {
            stored = i;
            break;
          }
        }
        assert.ok(stored < answers.length, `quota ${quota}: the form ends`);
        ends.add(stored);
        assert.match(await page.textContent('#notice'), /storage for this page is full, so it did not keep the last answer/);
        await expectCanvas(page, menu, 'menu-after-quota');
        assert.ok(await quit(page), `quota ${quota}: Quit ends the program`);
        assert.match(await page.inputValue('#output'), /Error: cannot write NIXOR\.APP: No space left on device/);
        // The file as stored: every answer before the refused piece, at most the text that
        // follows them (a banner), never the refused answer.
        const lower = stored < 0 ? Buffer.alloc(0) : fileAfter(stored);
        const upper = fileAfter(Math.max(stored + 1, 0));
        const bytes = async () => Buffer.from(await page.evaluate(() => Array.from(Module.nixorAppBytes() || [])));
        const kept = await bytes();
        assert.ok(kept.length >= lower.length && kept.length < upper.length && kept.equals(upper.subarray(0, kept.length)),
                  `quota ${quota}, ${stored} answers stored: ${kept.length} bytes kept, ${lower.length} to ${upper.length} expected`);
        await reloadKept(page);
        await expectCanvas(page, menu, 'menu-after-quota-reload');
        assert.deepEqual(await bytes(), kept);
        await page.close();
      }
    } finally {
      await browserWithProfile.close();
      for (const site of sites) site.close();
    }
    // Where a size ends the form varies a little from run to run (Chromium checks the
    // quota against a cached allowance and the database's size on disk, which its
    // compaction changes), so only both paths are required: before the form, and within it.
    assert.ok(ends.has(-1) && [...ends].some((n) => n >= 1), `the form did not start, and ended mid-way (${[...ends]})`);
  });
});
