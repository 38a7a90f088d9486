// What the tests of the page at other screens share: where the picture stands in the canvas
// (the scaler's 4:3 box), picture pixels to look at and how, and a picture pixel's place on
// the page.
import { desktopRun } from './support.mjs';

// The buttons' top-left corners, 75 x 24 pixels each (tests/support/menu_buttons.h).
export const kButtons = [[265, 14], [366, 14], [454, 14], [555, 14], [265, 50], [366, 50], [454, 50]];

// Where the scaler lays the 640 x 350 picture out in a canvas of w x h pixels: the largest
// 4:3 box, centred.
export function pictureBox(w, h) {
  const bw = Math.min(w, Math.floor((h * 4) / 3));
  const bh = Math.floor((bw * 3) / 4);
  return { x: (w - bw) >> 1, y: (h - bh) >> 1, w: bw, h: bh };
}

// Picture pixels to look at: where the reference frame has a 5 x 5 block of one colour (so
// that the sharp scaler's blended seams do not matter), away from the pointer's first place
// (320, 175), and where `other` (when given) differs.
export function samples(frame, other) {
  const at = (f, x, y) => { const i = (y * 640 + x) * 3; return `${f[i]},${f[i + 1]},${f[i + 2]}`; };
  const out = [];
  for (let y = 3; y < 347; y += 13) {
    for (let x = 3; x < 637; x += 17) {
      if (x > 300 && x < 350 && y > 160 && y < 200) continue;
      const c = at(frame, x, y);
      let flat = true;
      for (let dy = -2; dy <= 2 && flat; dy++) for (let dx = -2; dx <= 2 && flat; dx++) flat = at(frame, x + dx, y + dy) === c;
      if (flat && (!other || at(other, x, y) !== c)) out.push([x, y, c]);
    }
  }
  return out;
}

// In the page: the canvas's buffer and box, the ratio, and the colours of the canvas at the
// middle of the given picture pixels, laid out as pictureBox lays them.
export function look(points) {
  const c = document.getElementById('canvas');
  const r = c.getBoundingClientRect();
  const copy = document.createElement('canvas');
  copy.width = c.width;
  copy.height = c.height;
  const ctx = copy.getContext('2d');
  ctx.drawImage(c, 0, 0);
  const bw = Math.min(c.width, Math.floor((c.height * 4) / 3));
  const bh = Math.floor((bw * 3) / 4);
  const bx = (c.width - bw) >> 1, by = (c.height - bh) >> 1;
  const colours = points.map(([x, y]) => {
    const d = ctx.getImageData(Math.floor(bx + ((x + 0.5) * bw) / 640), Math.floor(by + ((y + 0.5) * bh) / 350), 1, 1).data;
    return `${d[0]},${d[1]},${d[2]}`;
  });
  return { w: c.width, h: c.height, css: [r.left, r.top, r.width, r.height], ratio: devicePixelRatio, colours };
}

export async function shows(page, points) {
  const got = await page.evaluate(look, points.map(([x, y]) => [x, y]));
  return got.colours.every((c, i) => c === points[i][2]) ? got : null;
}

// The middle of picture pixel (x, y) on the page, in CSS pixels.
export function onPage(got, x, y) {
  const box = pictureBox(got.w, got.h);
  const [left, top, cw, ch] = got.css;
  return [left + ((box.x + ((x + 0.5) * box.w) / 640) * cw) / got.w,
          top + ((box.y + ((y + 0.5) * box.h) / 350) * ch) / got.h];
}

// Pixels of the desktop program's menu, and of the artist form's panel where it differs from
// the menu (its face, left of the pointer's column and above the pointer's row), to find on
// the page; with the two frames themselves.
export function desktopMenuAndPanel() {
  const ref = desktopRun([{ wait: 300 }, { frame: 'menu' }, { keys: 'a' }, { wait: 300 }, { frame: 'panel' }]);
  return {
    menuAt: samples(ref.frames.menu),
    panelAt: samples(ref.frames.panel, ref.frames.menu).filter(([x, y]) => x < 490 && y < 295),
    frames: ref.frames,
  };
}
