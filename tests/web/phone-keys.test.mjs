// The page on a phone: Chromium emulating a 390 x 844 touch screen (DevTools device metrics,
// mobile, touch), at device pixel ratios 3 and 1. Whole applications entered with taps and
// with what on-screen keyboards send, never a physical key but where one is the point:
// committed text (Input.insertText), composed words (Input.imeSetComposition, then their
// commit), the key events of Android keyboards (key "Unidentified", keyCode 229) around
// their input, Backspace as deleteContentBackward and as a key that names no physical key,
// Enter as a line break, a dictated answer longer than the console's type-ahead, an
// autocorrected word, characters beyond ASCII, characters code page 437 lacks. Its NIXOR.APP
// is the desktop program's for the same answers, byte for byte.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { desktopRun, eventually, launch, reloadKept, serve } from './support.mjs';
import { desktopMenuAndPanel, kButtons, onPage, shows } from './screen.mjs';

// The answers as the applicant means them; the desktop types the same with its code page
// 437 bytes (é 0x82, ë 0x89, ½ 0xAB).
const kUniversal = ['Zed Nix', 'Zoë', '5', '14400', 'yes', 'no', 'no', 'none that you would know of',
                    'no', '7½', 'yes'];
const kArtist = ['3', '120', '10', '30k', 'Café 8'];
const kVga = ['Deluxe', '2', '4', '80k', '6'];
const cp437 = (s) => s.replace(/é/g, '\x82').replace(/ë/g, '\x89').replace(/½/g, '\xab');

describe('the page on a phone with its on-screen keyboard', () => {
  let server, browser, menuAt, panelAt, faceAt, pressedAt, desktop;
  // The menu's picture pixels away from where a tap on button b leaves the drawn pointer.
  const menuBut = (...b) => menuAt.filter(([x, y]) => b.every((t) => {
    const [px, py] = [kButtons[t][0] + 37, kButtons[t][1] + 12];
    return x < px - 4 || x > px + 24 || y < py - 4 || y > py + 24;
  }));

  before(async () => {
    server = await serve();
    browser = await launch();
    const ref = desktopMenuAndPanel();
    ({ menuAt, panelAt } = ref);
    // The panel's grey face below the questions of any form.
    faceAt = panelAt.filter(([, y]) => y > 200);
    // The artist button's right end, which the panel leaves uncovered, pressed while its
    // form runs: the middle rows of its top and bottom edges, light and dark swapped.
    const at = (f, x, y) => { const i = (y * 640 + x) * 3; return `${f[i]},${f[i + 1]},${f[i + 2]}`; };
    pressedAt = [];
    for (const x of [500, 505, 510, 515, 520]) {
      for (const y of [15, 16, 35, 36]) pressedAt.push([x, y, at(ref.frames.panel, x, y)]);
    }
    assert.ok(pressedAt.every(([x, y, c]) => at(ref.frames.menu, x, y) !== c));
    const script = [{ wait: 100 }, { keys: 'a' }];
    for (const a of [...kUniversal, ...kArtist]) script.push({ keys: cp437(a) + '\r' });
    script.push({ wait: 400 }, { keys: 'v' });
    for (const a of kVga) script.push({ keys: cp437(a) + '\r' });
    script.push({ wait: 400 }, { keys: 'q' });
    desktop = desktopRun(script).app;
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  for (const ratio of [3, 1]) {
    test(`ratio ${ratio}: applications tapped and typed on the on-screen keyboard are the desktop's NIXOR.APP`, async () => {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: ratio,
                                                 isMobile: true, hasTouch: true, acceptDownloads: true });
      const page = await context.newPage();
      page.on('pageerror', (e) => console.error('page error:', e.message));
      const cdp = await context.newCDPSession(page);
      await page.goto(server.url);
      let got = await eventually(() => shows(page, menuAt));
      assert.ok(got, 'the menu');
      assert.equal(await page.evaluate(() => devicePixelRatio), ratio);
      assert.ok(await page.isVisible('#keyboard'), 'the Keyboard button shows on a touch screen');

      // A tap on the artist button is a click on it, with its pressed look, and brings the
      // keyboard's field into focus.
      const tapButton = async (b) => {
        const [x, y] = onPage(got, kButtons[b][0] + 37, kButtons[b][1] + 12);
        await page.touchscreen.tap(x, y);
      };
      await tapButton(2);
      assert.ok(await eventually(() => shows(page, panelAt)), 'the artist form opens');
      assert.ok(await shows(page, pressedAt), 'the tapped button is drawn pressed');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');

      // What keyboards send.
      const key = (type, k, keyCode, extra = {}) =>
        cdp.send('Input.dispatchKeyEvent', { type, key: k, windowsVirtualKeyCode: keyCode, ...extra });
      const insert = (text) => cdp.send('Input.insertText', { text });
      // Android: every change of the text between a key-down and a key-up that say nothing.
      const android = async (change) => {
        await key('keyDown', 'Unidentified', 229);
        await change();
        await key('keyUp', 'Unidentified', 229);
      };
      const androidText = async (text) => { for (const ch of text) await android(() => insert(ch)); };
      const erase = () => android(() => page.evaluate(() => document.execCommand('delete')));
      // Android's own Enter and Backspace keys, which name no physical key (no code).
      const androidKey = async (k, keyCode) => {
        await key('keyDown', k, keyCode);
        await key('keyUp', k, keyCode);
      };
      // Chromium on Android announces a line break in the field.
      const lineBreak = () => page.evaluate(() => {
        const keys = document.getElementById('keys');
        const e = new InputEvent('beforeinput', { inputType: 'insertLineBreak', cancelable: true, bubbles: true });
        if (keys.dispatchEvent(e)) document.execCommand('insertLineBreak');
      });
      // ... and Backspace where the field has nothing left to erase.
      const deleteBackward = () => page.evaluate(() => {
        const keys = document.getElementById('keys');
        keys.dispatchEvent(new InputEvent('beforeinput', { inputType: 'deleteContentBackward', cancelable: true, bubbles: true }));
      });
      const compose = async (word) => {
        const cps = Array.from(word);
        for (let n = 1; n < cps.length; n++) {
          const part = cps.slice(0, n).join('');
          await cdp.send('Input.imeSetComposition', { text: part, selectionStart: part.length, selectionEnd: part.length });
        }
        await insert(word);
      };
      const ways = [
        async (a) => { await insert(a); await insert('\n'); },
        async (a) => { await compose(a); await androidKey('Enter', 13); },
        async (a) => { await androidText(a); await lineBreak(); },
      ];

      // Most answers in turn in one of those ways; these in their own.
      const own = {
        // A slip, erased with the keyboard's Backspace.
        2: async (a) => { await androidText('9'); await erase(); await ways[2](a); },
        // Characters code page 437 lacks are refused; the rest of the text is typed.
        3: () => insert('14€4😀00\n'),
        // Autocorrect: the word already typed becomes another.
        4: async (a) => {
          await insert('yse');
          await page.evaluate(() => document.getElementById('keys').setSelectionRange(0, 3));
          await compose(a);
          await insert('\n');
        },
        // A physical keyboard beside the on-screen one: SDL types its keys, once.
        5: async (a) => { await page.keyboard.type(a); await page.keyboard.press('Enter'); },
        // A physical key's letter erased with Android's Backspace key, then by the field's
        // deleteContentBackward: the field had nothing left to erase, but the line had.
        6: async (a) => { await page.keyboard.type('x'); await androidKey('Backspace', 8); await ways[0](a); },
        8: async (a) => { await page.keyboard.type('x'); await deleteBackward(); await ways[2](a); },
        // Dictation: the whole answer committed at once, longer than the 15 keys the console
        // holds ahead.
        7: async (a) => { await insert(a); await androidKey('Enter', 13); },
        // The accent as a combining mark after its letter.
        15: () => insert('Cafe\u0301 8\n'),
      };
      const answers = [...kUniversal, ...kArtist];
      for (let i = 0; i < answers.length; i++) await (own[i] ?? ways[i % ways.length])(answers[i]);
      assert.ok(await eventually(() => shows(page, menuBut(2))), 'back on the menu');

      // The hot key typed on the on-screen keyboard.
      await androidText('v');
      assert.ok(await eventually(() => shows(page, faceAt)), 'the Vga form opens');
      for (let i = 0; i < kVga.length; i++) await ways[i % ways.length](kVga[i]);
      assert.ok(await eventually(() => shows(page, menuBut(2))), 'back on the menu');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'keys', 'the field keeps the focus');
      await tapButton(6);
      assert.ok(await eventually(() => page.evaluate(() => !document.getElementById('ended').hidden)), 'Quit');

      const [file] = await Promise.all([page.waitForEvent('download'), page.tap('#download')]);
      const app = fs.readFileSync(await file.path());
      assert.equal(app.toString('latin1'), desktop.toString('latin1'));
      assert.deepEqual(app, desktop);
      await context.close();
    });
  }

  test('the Keyboard button shows on touch screens only and brings the field up; the mouse keeps the focus on the canvas', async () => {
    for (const touch of [false, true]) {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1,
                                                 isMobile: touch, hasTouch: touch });
      const page = await context.newPage();
      await page.goto(server.url);
      const got = await eventually(() => shows(page, menuAt));
      assert.ok(got, 'the menu');
      assert.equal(await page.isVisible('#keyboard'), touch);
      if (touch) {
        await page.tap('#keyboard');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'keys');
      } else {
        await page.mouse.click(...onPage(got, 100, 300));
        assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
      }
      await context.close();
    }
  });

  // A tap on a corner pixel of each button chooses it, at each ratio, with the finger's place
  // taken to its fraction of a CSS pixel (a picture pixel of a phone's screen is less than
  // one). Corners as in ratio.test.mjs: those of the 74 x 23 pixels that react.
  [1, 1.25, 1.5, 2, 3].forEach((ratio, n) => {
    test(`ratio ${ratio}: a tap on a corner of each button chooses it`, async () => {
      const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: ratio,
                                                 isMobile: true, hasTouch: true });
      const page = await context.newPage();
      page.on('pageerror', (e) => console.error('page error:', e.message));
      await page.goto(server.url);
      for (let b = 0; b < 7; b++) {
        const got = await eventually(() => shows(page, menuAt));
        assert.ok(got, `ratio ${ratio}: the menu`);
        const corner = (b + n) % 4;
        const [x, y] = onPage(got, kButtons[b][0] + (corner & 1 ? 74 : 1), kButtons[b][1] + (corner & 2 ? 23 : 1));
        await page.touchscreen.tap(x, y);
        const opened = b === 6 ?
          () => page.evaluate(() => !document.getElementById('ended').hidden) :
          () => shows(page, panelAt);
        assert.ok(await eventually(opened, 10000), `ratio ${ratio}: a tap at (${x}, ${y}) on corner ${corner} of button ${b}`);
        await reloadKept(page);
      }
      await context.close();
    });
  });
});
