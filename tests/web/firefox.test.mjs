// The browser build in Debian's Firefox ESR, headless, driven over WebDriver BiDi by
// puppeteer-core (Playwright drives only a Firefox of its own): the menu frame pixel for pixel,
// an application typed with key events and its NIXOR.APP byte for byte, kept over a reload.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { after, before, describe, test } from 'node:test';
import puppeteer from 'puppeteer-core';
import { canvasHash, canvasPixels, desktopRun, eventually, reloadKept, rgbHash, serve } from './support.mjs';

function firefoxPath() {
  for (const name of ['firefox-esr', 'firefox']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error('no firefox-esr on PATH (scripts/install-deps web)');
}

const kUniversal = ['Zed Nix', 'Zoe', '5', '14400', 'yes', 'no', 'no', 'none', 'no', '7', 'yes'];
const kArtist = ['3', '120', '10', '30k', '8'];

describe('nixorapp in Firefox', () => {
  let server, browser, menu;

  before(async () => {
    server = await serve();
    browser = await puppeteer.launch({
      browser: 'firefox', executablePath: firefoxPath(), headless: true,
      extraPrefsFirefox: { 'media.autoplay.default': 0 },
    });
    menu = desktopRun([{ wait: 300 }, { frame: 'menu' }], ['--square-pixels']).frames.menu;
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });

  test('the menu frame, a typed artist application and its NIXOR.APP kept over a reload', async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 900, height: 600 });
    await page.evaluateOnNewDocument(() => {
      document.addEventListener('DOMContentLoaded', () => {
        const s = document.createElement('style');
        s.textContent = '#screen { flex: none; width: 640px; height: 350px; }';
        document.head.appendChild(s);
      });
    });
    await page.goto(server.url + '?--square-pixels');
    const menuShown = async () => {
      const c = await canvasHash(page);
      return c.w === 640 && c.h === 350 && c.hash === rgbHash(menu);
    };
    assert.ok(await eventually(menuShown), 'the menu, pixel for pixel');
    await page.keyboard.press('a');
    assert.ok(await eventually(async () =>
      (await canvasPixels(page, [[490, 1], [494, 150], [250, 297], [250, 150]])).join(' ') ===
      '255,255,255 85,85,85 85,85,85 170,170,170'), 'the panel shows');
    for (const a of [...kUniversal, ...kArtist]) {
      for (const ch of a) await page.keyboard.press(ch);
      await page.keyboard.press('Enter');
    }
    assert.ok(await eventually(menuShown), 'back on the menu');
    const desktop = desktopRun([{ wait: 100 }, { keys: 'a' },
                                ...[...kUniversal, ...kArtist].map((a) => ({ keys: a + '\r' }))]).app;
    const bytes = () => page.evaluate(() => Array.from(Module.nixorAppBytes() || []));
    assert.deepEqual(Buffer.from(await bytes()), desktop);
    await reloadKept(page);
    assert.ok(await eventually(menuShown), 'the menu after the reload');
    assert.deepEqual(Buffer.from(await bytes()), desktop);
    await page.close();
  });
});
