// The page on a phone and as an installed, offline page: a phone's screen upright and on its
// side (DevTools' mobile emulation at ratio 3, touch on), the on-screen keyboard's share of
// the window, the service worker's copy of the page with the server gone and after a new
// build, the page where there is no service worker, F6 between the screen and the page's
// buttons, the page's own title and icons, and the end of the program.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  canvasHash, canvasRgb, desktopRun, differingPixels, eventually, launch, newPage, pngRgb, reloadKept, rgbHash, saveRgb, serve, sourceDir, webDir,
} from './support.mjs';
import { desktopMenuAndPanel, look, shows } from './screen.mjs';

const kPortrait = { width: 390, height: 844 };
const kLandscape = { width: 844, height: 390 };

async function phone(browser, viewport, init, ratio = 3) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: ratio, isMobile: true, hasTouch: true, acceptDownloads: true });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  return { context, page };
}

async function bytes(page) {
  return Buffer.from(await page.evaluate(() => Array.from((window.Module?.nixorAppBytes && Module.nixorAppBytes()) || [])));
}

async function storedIs(page, expected) {
  return eventually(async () => (await bytes(page)).equals(expected));
}

async function ended(page) {
  return page.evaluate(() => !document.getElementById('ended').hidden);
}

// Keys pressed while a tune sounds are not taken, so Q is pressed until the program ends.
async function quit(page) {
  return eventually(async () => {
    await page.keyboard.press('q');
    return ended(page);
  }, 20000, 250);
}

describe('the page on a phone, installed and offline', () => {
  let server, browser, menuAt, panelAt, handle, next;

  before(async () => {
    server = await serve();
    browser = await launch();
    ({ menuAt, panelAt } = desktopMenuAndPanel());
    // The artist form's opening text with one answer, then a second run with another.
    handle = desktopRun([{ wait: 100 }, { keys: 'a' }, { keys: 'Zed Nix\r' }]).app;
    next = desktopRun([{ wait: 100 }, { keys: 'a' }, { keys: 'Ann\r' }]).app;
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  // The picture pixels shown, in a buffer that is its box's screen pixels (`exact`: the box
  // is whole screen pixels; otherwise to within the one the browser snaps to).
  async function expectShown(page, points, what, exact = false) {
    const got = await eventually(async () => {
      const g = await shows(page, points);
      const fits = (n, css) => Math.abs(n - css * g.ratio) < (exact ? 0.01 : 1);
      return g && fits(g.w, g.css[2]) && fits(g.h, g.css[3]) ? g : null;
    }, 20000);
    if (!got) {
      const seen = await page.evaluate(look, points.map(([x, y]) => [x, y]));
      const wrong = points.filter((p, i) => seen.colours[i] !== p[2]).length;
      assert.fail(`${what}: ${wrong} of ${points.length} picture pixels differ (canvas ${seen.w} x ${seen.h}, box ${seen.css})`);
    }
    return got;
  }

  async function answer(page, text) {
    for (const ch of text) await page.keyboard.press(ch);
    await page.keyboard.press('Enter');
  }

  // Upright, then turned on its side in the same page, and the other way round, at ratio 3
  // (an iPhone) and 2.625 (a Pixel, whose boxes are seldom whole screen pixels). At each: the
  // screen is the whole width at the top (upright) or the whole height at the left (on its
  // side); the canvas's buffer is its box's screen pixels and the screenshot shows that
  // buffer pixel for pixel (no scaling by the browser, so no blur); the picture is the
  // desktop menu in it; the page's buttons are on the page, not covered, at least 44 x 44.
  test('upright and on its side at ratios 3 and 2.625: the screen across the width or the height, sharp, and the page\'s buttons beside it at 44 px or more', async () => {
    const cases = [
      [3, [kPortrait, kLandscape]],
      [3, [kLandscape, kPortrait]],
      [2.625, [{ width: 412, height: 915 }, { width: 915, height: 412 }]],
    ];
    for (const [ratio, order] of cases) {
      const { context, page } = await phone(browser, order[0], null, ratio);
      await page.goto(server.url);
      for (const viewport of order) {
        const what = `${viewport.width} x ${viewport.height} at ${ratio}${viewport === order[0] ? '' : ', turned'}`;
        await page.setViewportSize(viewport);
        const upright = viewport.height > viewport.width;
        // The canvas takes the whole screen pixels of the 4:3 box, less than one fewer.
        const [boxW, boxH] = upright ? [viewport.width, viewport.width * 3 / 4] : [viewport.height * 4 / 3, viewport.height];
        const near = (css, box) => css <= box + 0.01 && css * ratio > box * ratio - 1;
        const placed = (css) => css[0] === 0 && css[1] === 0 && near(css[2], boxW) && near(css[3], boxH);
        // After a turn the page lays itself out again at the resize that follows: on a busy
        // machine the menu may still be shown in the old layout when first looked at.
        let got;
        await eventually(async () => placed((got = await expectShown(page, menuAt, what, true)).css), 5000, 100);
        assert.ok(placed(got.css), `${what}: the screen at ${got.css}, its box ${boxW} x ${boxH}`);
        // The screenshot and the canvas are read one after the other: a frame the compositor
        // has not shown yet is looked at again.
        let shot;
        const crop = (w, h) => {
          const out = Buffer.alloc(w * h * 3);
          for (let y = 0; y < h; y++) shot.rgb.copy(out, y * w * 3, y * shot.w * 3, (y * shot.w + w) * 3);
          return out;
        };
        const same = await eventually(async () => {
          const canvas = await canvasHash(page);
          shot = pngRgb(await page.screenshot());
          return rgbHash(crop(canvas.w, canvas.h)) === canvas.hash;
        }, 5000, 200);
        if (!same) {
          const canvas = await canvasRgb(page);
          const differ = differingPixels(crop(canvas.w, canvas.h), canvas.rgb);
          assert.fail(`${what}: ${differ} screen pixels are not the canvas's own (${saveRgb(`phone-${viewport.width}x${viewport.height}-${ratio}`, shot.w, shot.h, shot.rgb)})`);
        }

        const controls = await page.evaluate(() => {
          const screen = document.getElementById('canvas').getBoundingClientRect();
          return [...document.querySelectorAll('#panel button')].filter((b) => b.offsetParent).map((b) => {
            const r = b.getBoundingClientRect();
            const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
            return { id: b.id, r: [r.left, r.top, r.width, r.height], uncovered: b.contains(hit),
                     beside: r.top >= screen.bottom || r.left >= screen.right,
                     within: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight };
          });
        });
        // Every button the page shows, these two among them.
        for (const id of ['download', 'delete']) assert.ok(controls.some((c) => c.id === id), `${what}: ${id} shown`);
        for (const c of controls) {
          assert.ok(c.uncovered && c.within && c.beside, `${what}: ${c.id} at ${c.r} is on the page beside the screen`);
          assert.ok(c.r[2] >= 44 && c.r[3] >= 44, `${what}: ${c.id} is ${c.r[2]} x ${c.r[3]}`);
        }
        assert.match(await page.textContent('#help'), /F6/);
        // No browser gesture on the screen (Chromium's headless gestures do not zoom at all,
        // so this is what the browser is told).
        const style = await page.evaluate(() => {
          const c = getComputedStyle(document.getElementById('canvas'));
          return [c.touchAction, c.userSelect, getComputedStyle(document.documentElement).overscrollBehaviorY,
                  getComputedStyle(document.body).overscrollBehaviorY];
        });
        assert.deepEqual(style, ['none', 'none', 'none', 'none'], what);
      }
      await context.close();
    }
  });

  // The on-screen keyboard takes the lower part of the window, which the browser reports as
  // the visual viewport's height (Chromium's emulation has no on-screen keyboard, so the page
  // is given one that says so). The screen stays whole within what is visible, redrawn at its
  // new size, with the form's panel and the line being typed on it; a pinch zoom of the page
  // is left alone.
  test('with the on-screen keyboard up the screen, the line typed on it among it, stays within what is visible', async () => {
    const init = () => {
      const view = new EventTarget();
      window.fakeView = { scale: 1, offsetTop: 0, height: null };
      for (const k of ['scale', 'offsetTop', 'height']) {
        Object.defineProperty(view, k, { get: () => window.fakeView[k] ?? innerHeight });
      }
      Object.defineProperty(view, 'width', { get: () => innerWidth });
      Object.defineProperty(view, 'offsetLeft', { get: () => 0 });
      Object.defineProperty(window, 'visualViewport', { get: () => view });
      window.keyboard = (change) => {
        Object.assign(window.fakeView, change);
        view.dispatchEvent(new Event('resize'));
      };
    };
    const cases = [
      // [viewport, visible height, visible top]
      [kLandscape, 190, 0],
      [kPortrait, 420, 0],
      [kPortrait, 430, 120],
    ];
    for (const [viewport, height, offsetTop] of cases) {
      const what = `${viewport.width} x ${viewport.height}, ${height} visible from ${offsetTop}`;
      const { context, page } = await phone(browser, viewport, init);
      await page.goto(server.url);
      await expectShown(page, menuAt, what);
      await page.keyboard.press('a');
      await expectShown(page, panelAt, what + ': the panel');
      await page.evaluate((c) => window.keyboard(c), { height, offsetTop });
      const within = async () => {
        const got = await shows(page, panelAt);
        if (!got) return false;
        const [, top, , h] = got.css;
        return top >= offsetTop && top + h <= offsetTop + height + 0.5 ? got : false;
      };
      const got = await eventually(within);
      assert.ok(got, `${what}: the panel within the visible part`);
      // The whole 4:3 picture is within it: as wide as the window allows upright, as high as
      // what is left on its side.
      const [, , cw, ch] = got.css;
      assert.ok(Math.min(cw, ch * 4 / 3) >= Math.min(viewport.width, height * 4 / 3) - 2, `${what}: the screen at ${got.css}`);
      // A zoom of the page's text moves nothing; the keyboard gone gives the window back.
      await page.evaluate(() => window.keyboard({ scale: 2, height: 200 }));
      assert.ok(await within(), `${what}: a pinch zoom is left alone`);
      await page.evaluate(() => window.keyboard({ scale: 1, height: null, offsetTop: 0 }));
      assert.ok(await eventually(async () => (await shows(page, panelAt))?.css[3] >= Math.min(viewport.height, viewport.width * 3 / 4) - 1),
                `${what}: the screen at its full size again`);
      await context.close();
    }
  });

  // Opened once, the page runs from the service worker's copy with the server stopped, and
  // keeps its answers; a new build served later replaces the copy on the next visit, which
  // runs with no server as well.
  test('opened again with the server stopped the page runs from its stored copy with its answers, and a new build replaces that copy', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nixor-web-site-'));
    fs.cpSync(webDir, dir, { recursive: true });
    let site = await serve(dir);
    const { context, page } = await phone(browser, kPortrait);
    const cached = () => page.evaluate(async () => {
      const keys = await caches.keys();
      if (!navigator.serviceWorker.controller || keys.length !== 1) return null;
      const cache = await caches.open(keys[0]);
      return { name: keys[0], files: (await cache.keys()).length };
    });
    const files = fs.readdirSync(webDir).filter((f) => f !== 'sw.js').length;
    try {
      await page.goto(site.url);
      await expectShown(page, menuAt, 'online');
      const first = await eventually(async () => (await cached())?.files === files && cached());
      assert.ok(first, `the service worker keeps the page's ${files} files`);
      await page.keyboard.press('a');
      await answer(page, 'Zed Nix');
      assert.ok(await storedIs(page, handle), 'the answer is stored');

      site.close();
      await reloadKept(page);
      await expectShown(page, menuAt, 'offline');
      assert.deepEqual(await bytes(page), handle, 'the answer is kept');
      await page.keyboard.press('a');
      await answer(page, 'Ann');
      assert.ok(await storedIs(page, Buffer.concat([handle, next])), 'offline, the next answer is appended');

      // A new build: another page and, written by the build's own step, another version.
      const html = path.join(dir, 'index.html');
      fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<head>', '<head>\n<meta name="nixor-build" content="new">'));
      const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
      const list = JSON.parse(sw.match(/^var FILES = (\[.*\]);$/m)[1].replace(/'/g, '"'));
      execFileSync('cmake', [`-DPAGE_DIR=${dir}`, `-DSOURCE=${path.join(sourceDir, 'web/sw.js')}`, `-DFILES=${list.join(';')}`,
                             '-P', path.join(sourceDir, 'web/page_version.cmake')]);
      const version = (text) => text.match(/^var VERSION = '([0-9a-f]{16})';$/m)[1];
      assert.notEqual(version(fs.readFileSync(path.join(dir, 'sw.js'), 'utf8')), version(sw), 'the version follows the files');
      site = await serve(dir, site.port);
      await reloadKept(page);
      const renewed = await eventually(async () => {
        const now = await cached();
        return now && now.name !== first.name && now.files === files ? now : null;
      });
      assert.ok(renewed, 'the new build replaces the stored copy');
      site.close();
      await reloadKept(page);
      await expectShown(page, menuAt, 'the new build, offline');
      assert.equal(await page.evaluate(() => document.querySelector('meta[name="nixor-build"]')?.content), 'new');
      assert.deepEqual(await bytes(page), Buffer.concat([handle, next]), 'the answers are kept');
    } finally {
      site.close();
      await context.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  // A private mode without service workers, a browser that has them but refuses the page's,
  // or at once or later: the page runs and keeps its answers as before.
  test('without a service worker, or with one refused, the page runs and keeps its answers', async () => {
    const cases = [
      ['none', () => { delete Navigator.prototype.serviceWorker; }],
      ['refused at once', () => {
        ServiceWorkerContainer.prototype.register = () => { throw new DOMException('Service workers are disabled.', 'SecurityError'); };
      }],
      ['refused later', () => {
        ServiceWorkerContainer.prototype.register = () => Promise.reject(new DOMException('The operation is insecure.', 'SecurityError'));
      }],
    ];
    for (const [how, init] of cases) {
      const { context, page } = await phone(browser, kPortrait, init);
      const errors = [];
      page.on('pageerror', (e) => errors.push(e.message));
      await page.goto(server.url);
      await expectShown(page, menuAt, how);
      await page.keyboard.press('a');
      await answer(page, 'Zed Nix');
      assert.ok(await storedIs(page, handle), `${how}: the answer is stored`);
      await reloadKept(page);
      await expectShown(page, menuAt, how + ', reloaded');
      assert.deepEqual(await bytes(page), handle, how);
      assert.equal(await page.evaluate(async () => (await caches.keys()).length), 0, how);
      assert.deepEqual(errors, [], how);
      await context.close();
    }
  });

  // Tab is the form's; F6 takes the focus to the page's buttons, where keys are the page's
  // (Enter presses the button and does not end the answer), Tab goes from button to button,
  // and F6 again gives the form the keyboard back. The form sees neither F6 nor those keys.
  test('F6 moves the keyboard from the form to the page\'s buttons and back, and Tab stays the form\'s', async () => {
    const { context, page } = await newPage(browser);
    await page.goto(server.url);
    await expectShown(page, menuAt, 'menu');
    await page.keyboard.press('a');
    await expectShown(page, panelAt, 'panel');
    const focused = () => page.evaluate(() => document.activeElement.id);
    for (const k of ['Z', 'e', 'd', 'Tab']) await page.keyboard.press(k);
    assert.equal(await focused(), 'canvas', 'Tab stays in the form');
    await page.keyboard.press('F6');
    assert.equal(await focused(), 'download');
    const [file] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('Enter')]);
    assert.equal(file.suggestedFilename(), 'NIXOR.APP');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'delete');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'download');
    await page.keyboard.press('F6');
    assert.equal(await focused(), 'canvas');
    await answer(page, 'Nix');
    const desktop = desktopRun([{ wait: 100 }, { keys: 'a' }, { keys: 'Zed\tNix\r' }]).app;
    assert.ok(await storedIs(page, desktop), 'the form saw Zed, Tab, Nix and Enter alone');
    await context.close();
  });

  test('the page keeps its own title and names its icon, its theme colour and its manifest, whose icons are there at their sizes', async () => {
    const { context, page } = await phone(browser, kPortrait);
    await page.goto(server.url);
    await expectShown(page, menuAt, 'menu');
    await page.keyboard.press('a');
    await expectShown(page, panelAt, 'panel');
    assert.equal(await page.title(), 'NIXOR application form');
    const head = await page.evaluate(() => ({
      icon: document.querySelector('link[rel="icon"]').href,
      manifest: document.querySelector('link[rel="manifest"]').href,
      theme: document.querySelector('meta[name="theme-color"]').content,
    }));
    assert.equal(head.theme, '#000000');
    const pngSize = async (url) => {
      const r = await fetch(url);
      assert.equal(r.headers.get('content-type'), 'image/png', url);
      const png = Buffer.from(await r.arrayBuffer());
      return `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
    };
    assert.equal(await pngSize(head.icon), '32x32');
    const manifest = await (await fetch(head.manifest)).json();
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.theme_color, '#000000');
    assert.equal(manifest.background_color, '#000000');
    assert.ok(manifest.name && manifest.short_name.length <= 12);
    const sizes = [];
    for (const icon of manifest.icons) {
      assert.equal(await pngSize(new URL(icon.src, head.manifest)), icon.sizes, icon.src);
      sizes.push(`${icon.sizes} ${icon.purpose || 'any'}`);
    }
    assert.deepEqual(sizes.sort(), ['192x192 any', '192x192 maskable', '512x512 any']);
    await context.close();
  });

  // The end says where the answers are and offers them, or says why there are none.
  test('after Quit the page says where the answers are kept and downloads them, or says there are none', async () => {
    for (const given of [true, false]) {
      const { context, page } = await phone(browser, kPortrait);
      await page.goto(server.url);
      await expectShown(page, menuAt, 'menu');
      if (given) {
        // A form cannot be left early: the answer is kept, and the page opened again.
        await page.keyboard.press('a');
        await answer(page, 'Zed Nix');
        assert.ok(await storedIs(page, handle));
        await reloadKept(page);
        await expectShown(page, menuAt, 'menu again');
      }
      assert.ok(await quit(page), 'the program ends');
      const text = await page.textContent('#ended-text');
      const offered = await page.isVisible('#ended-download');
      if (given) {
        assert.match(text, /kept in this browser's storage for this site, as the file NIXOR\.APP/);
        assert.ok(offered);
        const [file] = await Promise.all([page.waitForEvent('download'), page.tap('#ended-download')]);
        assert.equal(file.suggestedFilename(), 'NIXOR.APP');
        assert.deepEqual(fs.readFileSync(await file.path()), handle);
      } else {
        assert.match(text, /no NIXOR\.APP to download/);
        assert.ok(!offered);
      }
      await context.close();
    }
  });
});
