// The page on screens whose device pixel ratio is not 1: a HiDPI laptop (2), the ratios of
// Windows' display scaling (1.25, 1.5) and a phone (3), both as DevTools emulates them
// (Emulation.setDeviceMetricsOverride) and with Chromium started at that scale
// (--force-device-scale-factor), one launch per ratio. At each: the canvas's drawing buffer
// is the screen's pixels under its box, the picture fills its 4:3 box in them (the desktop
// menu at the middle of its pixels), and a click on a corner pixel of each of the seven
// buttons chooses that button; after a resize or a rotation as well.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { eventually, launch, serve } from './support.mjs';

import { desktopMenuAndPanel, kButtons, look, onPage, shows } from './screen.mjs';

describe('the page at device pixel ratios 1, 1.25, 1.5, 2 and 3', () => {
  let server, browser, menuAt, panelAt;
  const browsers = [];

  before(async () => {
    server = await serve();
    browser = await launch();
    ({ menuAt, panelAt } = desktopMenuAndPanel());
  });
  after(async () => {
    for (const b of [browser, ...browsers]) await b?.close();
    server?.close();
  });

  // The drawing buffer is the box's screen pixels (within the one the browser snaps to), and
  // the picture is the desktop menu where the 4:3 box puts it.
  async function expectMenu(page, what) {
    const got = await eventually(() => shows(page, menuAt), 20000);
    if (!got) {
      const seen = await page.evaluate(look, menuAt.map(([x, y]) => [x, y]));
      const wrong = menuAt.filter((p, i) => seen.colours[i] !== p[2]).length;
      assert.fail(`${what}: ${wrong} of ${menuAt.length} picture pixels are not the menu's ` +
                  `(canvas ${seen.w} x ${seen.h}, box ${seen.css.map((v) => v.toFixed(2))}, ratio ${seen.ratio})`);
    }
    const [, , cw, ch] = got.css;
    assert.ok(Math.abs(got.w - cw * got.ratio) < 1 && Math.abs(got.h - ch * got.ratio) < 1,
              `${what}: a buffer of ${got.w} x ${got.h} for a box of ${cw} x ${ch} at ${got.ratio}`);
    return got;
  }

  // A click on the corner pixel `corner` (0 top left, 1 top right, 2 bottom left, 3 bottom
  // right) of button b opens its form, or for Quit ends the program; the page is then loaded
  // again for the next. As in the original, a button's left column and top row do not react
  // (input_loop.cpp): its corners are those of the 74 x 23 pixels that do.
  async function clickCorner(page, b, corner, what) {
    const got = await expectMenu(page, what);
    const [bx, by] = kButtons[b];
    const [x, y] = onPage(got, bx + (corner & 1 ? 74 : 1), by + (corner & 2 ? 23 : 1));
    await page.mouse.click(x, y);
    const opened = b === 6 ?
      () => page.evaluate(() => !document.getElementById('ended').hidden) :
      () => shows(page, panelAt);
    assert.ok(await eventually(opened, 10000), `${what}: a click at (${x}, ${y}) on corner ${corner} of button ${b}`);
    await page.reload();
  }

  const cases = [
    // [ratio, how, viewport]
    [1, 'emulated', { width: 900, height: 600 }],
    [1.25, 'emulated', { width: 777, height: 555 }],
    [1.5, 'emulated', { width: 900, height: 643 }],
    [2, 'emulated', { width: 1001, height: 600 }],
    [3, 'emulated', { width: 390, height: 844 }],
    [1.25, 'real', null],
    [1.5, 'real', null],
    [2, 'real', null],
    [3, 'real', null],
  ];
  cases.forEach(([ratio, how, viewport], n) => {
    test(`ratio ${ratio}, ${how}: the picture fills its box and a click on each button's corner chooses it`, async () => {
      let b = browser;
      if (how === 'real') {
        b = await launch([`--force-device-scale-factor=${ratio}`, '--window-size=853,611']);
        browsers.push(b);
      }
      const context = await b.newContext(how === 'real' ? { viewport: null } :
        { viewport, deviceScaleFactor: ratio, isMobile: viewport.width < 500, hasTouch: viewport.width < 500 });
      const page = await context.newPage();
      page.on('pageerror', (e) => console.error('page error:', e.message));
      await page.goto(server.url);
      assert.equal(await page.evaluate(() => devicePixelRatio), ratio);
      // Every button once, at a corner that changes from ratio to ratio, so that each corner
      // of each button is clicked at one of them.
      for (let t = 0; t < 7; t++) await clickCorner(page, t, (t + n) % 4, `ratio ${ratio} ${how}`);
      if (viewport) {
        // Turned on its side, then resized: the buffer and the picture follow.
        for (const size of [{ width: viewport.height, height: viewport.width }, { width: 640, height: 700 }]) {
          await page.setViewportSize(size);
          await clickCorner(page, (n + size.width) % 7, (n + 3) % 4, `ratio ${ratio} at ${size.width} x ${size.height}`);
        }
      }
      await context.close();
    });
  });
});
