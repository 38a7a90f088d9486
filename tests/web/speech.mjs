// What a person who cannot see the canvas meets in the page (web/speech.js), as Chromium's
// accessibility tree gives it to a screen reader (the DevTools protocol's
// Accessibility.getFullAXTree): the menu's choices as buttons with their hot keys, the canvas
// as the application the keys go to, and the live regions' texts following the form question
// after question; with ?speak the browser's synthesiser says the same texts. Registered inside
// page.test.mjs's suite, whose server and browser they share.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { desktopRun, eventually, newPage } from './support.mjs';

const kMenuNames = ['VGA', 'Composer', 'Artist', 'Courier', 'Coder', 'Dist', 'Quit'];
const kMenuKeys = ['V', 'C', 'A', 'R', 'O', 'D', 'Q'];
const kMenu = 'NIXOR application form. V, VGA. C, Composer. A, Artist. R, Courier. O, Coder. ' +
              'D, Dist. Q, Quit.';

// The artist application, each prompt as said and the answer typed to it.
const kArtistForm = [
  ['Enter your Handle', 'Zed Nix'], ['Enter your First Name', 'Ann'],
  ['Enter your Years BBSing', '5'], ['Enter your Baud Rate', '14400'],
  ['Do you call ELiTE?', 'yes'], ['Do you Phreak', 'no'], ['Do you Hack', 'no'],
  ['What Previous Groups Have You Been In?', 'none'], ['Do You Run A Board', 'no'],
  ['How Many Days A Week Can You Access Your Computer', '7'],
  ['Can You Call Out LD At Least Twice A Month', 'yes'],
  ['How Many Years have you been making Ansis', '3'], ['How many ansis have you produced', '120'],
  ['How Many Ansi\'s Can You Produce In A Month', '10'],
  ['What\'s The Average Size of Your Ansi\'s', '30k'],
  ['From 1 to 10, What Do You Rate Yourself', '8'],
];

// Before the page loads: every text put into the live regions, in order with its region, and
// every call of the synthesiser (stubbed: a headless browser has no voice to wait for).
function recordSpeech() {
  window.said = [];
  window.spoken = [];
  speechSynthesis.speak = (u) => window.spoken.push('speak ' + u.text);
  speechSynthesis.cancel = () => window.spoken.push('cancel');
  new MutationObserver((changes) => {
    for (const c of changes) {
      const region = c.target.getAttribute && c.target.getAttribute('aria-live');
      if (!region) continue;
      for (const n of c.addedNodes) window.said.push({ text: n.textContent, interrupt: region === 'assertive' });
    }
  }).observe(document, { childList: true, subtree: true });
}

// What the accessibility tree holds now: the buttons (name, hot keys, DOM node), the canvas's
// role and name, and the texts of the live regions, assertive first.
async function tree(cdp) {
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const prop = (n, name) => (n.properties || []).find((p) => p.name === name)?.value.value;
  const texts = (n) => {
    if (!n || n.ignored) return [];
    if (n.role?.value === 'StaticText') return [n.name.value];
    return (n.childIds || []).flatMap((id) => texts(byId.get(id)));
  };
  const shown = nodes.filter((n) => !n.ignored);
  const live = ['assertive', 'polite'].flatMap((p) => shown.filter((n) => prop(n, 'live') === p).flatMap(texts));
  return {
    buttons: shown.filter((n) => n.role?.value === 'button' && prop(n, 'keyshortcuts'))
      .map((n) => ({ name: n.name.value, keys: prop(n, 'keyshortcuts'), node: n.backendDOMNodeId })),
    canvas: shown.filter((n) => n.role?.value === 'application').map((n) => n.name.value),
    live,
  };
}

// Chromium's default action of a node, which a screen reader's "press" performs: a click.
async function press(cdp, node) {
  const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: node });
  await cdp.send('Runtime.callFunctionOn', { objectId: object.objectId, functionDeclaration: 'function () { this.click(); }' });
}
async function focus(cdp, node) {
  const { object } = await cdp.send('DOM.resolveNode', { backendNodeId: node });
  await cdp.send('Runtime.callFunctionOn', { objectId: object.objectId, functionDeclaration: 'function () { this.focus(); }' });
}

async function type(page, text) {
  for (const ch of text) await page.keyboard.press(ch);
  await page.keyboard.press('Enter');
}

export function speechTests(shared) {
  test('the menu is buttons with hot keys in the accessibility tree, the canvas is the application, and the live regions follow the form question after question', async () => {
    const { server, browser } = shared();
    const { context, page } = await newPage(browser);
    await context.addInitScript(recordSpeech);
    await page.goto(server.url);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Accessibility.enable');
    let t;
    assert.ok(await eventually(async () => (t = await tree(cdp)).buttons.length === 7 && t.live.includes(kMenu)),
              JSON.stringify(t));
    assert.deepEqual(t.buttons.map((b) => b.name), kMenuNames);
    assert.deepEqual(t.buttons.map((b) => b.keys), kMenuKeys);
    assert.deepEqual(t.canvas, ['NIXOR application form']);

    // The artist's button, focused and Enter pressed: the form opens, its keys go to the
    // canvas, and the buttons go (a letter now is an answer's).
    await focus(cdp, t.buttons[2].node);
    await page.keyboard.press('Enter');
    assert.ok(await eventually(async () => (t = await tree(cdp)).live.includes(kArtistForm[0][0])), JSON.stringify(t));
    assert.ok(t.live.includes('Artist application.'), JSON.stringify(t.live));
    assert.deepEqual(t.buttons, []);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
    // The Enter that pressed the button went no further: the program took no key of it.
    assert.deepEqual((await page.evaluate(() => window.said)).filter((s) => / not a choice/.test(s.text)), []);
    for (let i = 0; i < kArtistForm.length; i++) {
      await type(page, kArtistForm[i][1]);
      const next = i + 1 < kArtistForm.length ? kArtistForm[i + 1][0] : 'Artist application complete.';
      assert.ok(await eventually(async () => (t = await tree(cdp)).live.some((s) => s.startsWith(next))),
                `after "${kArtistForm[i][1]}": ${JSON.stringify(t.live)}`);
      assert.ok(t.live.includes(kArtistForm[i][1] + ', stored.'), JSON.stringify(t.live));
    }
    // Back on the menu, the buttons are back; Quit pressed as a screen reader presses it.
    assert.ok(await eventually(async () => (t = await tree(cdp)).buttons.length === 7));
    await press(cdp, t.buttons[6].node);
    assert.ok(await eventually(() => page.evaluate(() => !document.getElementById('ended').hidden)));
    assert.ok(await eventually(async () => (t = await tree(cdp)).live.some((s) => s.startsWith('NIXOR Application Form.'))),
              JSON.stringify(t.live));
    assert.deepEqual(t.buttons, []);

    // The buttons typed what the keys type: the same NIXOR.APP as the desktop program's.
    const keys = [{ wait: 100 }, { keys: 'a' }, ...kArtistForm.map(([, a]) => ({ keys: a + '\r' })), { wait: 400 }, { keys: 'q' }];
    assert.deepEqual(Buffer.from(await page.evaluate(() => Array.from(Module.nixorAppBytes()))), desktopRun(keys).app);
    // Nobody asked for the browser's own voice.
    assert.deepEqual(await page.evaluate(() => window.spoken), []);
    await context.close();
  });

  test('with ?speak the browser\'s synthesiser says what the live regions receive, each interrupting text after a cancel, from the first key on', async () => {
    const { server, browser } = shared();
    const { context, page } = await newPage(browser);
    await context.addInitScript(recordSpeech);
    await page.goto(server.url + '?speak');
    // Chromium refuses speech before the page's first gesture: the menu waits for it. The
    // page is looked at without a gesture of its own (Playwright's evaluate is one).
    const cdp = await context.newCDPSession(page);
    const look = async (expression) =>
      (await cdp.send('Runtime.evaluate', { expression, returnByValue: true })).result.value;
    assert.ok(await eventually(() => look(`window.said.some((s) => s.text === ${JSON.stringify(kMenu)})`)));
    assert.deepEqual(await look('window.spoken'), []);
    await page.keyboard.press('a');
    // The form is open before it is typed into, as a person waits for its first question.
    assert.ok(await eventually(() => look(`window.said.some((s) => s.text === ${JSON.stringify(kArtistForm[0][0])})`)));
    for (const [, a] of kArtistForm.slice(0, 3)) await type(page, a);
    await page.keyboard.press('9');
    await page.keyboard.press('Backspace');
    assert.ok(await eventually(() => page.evaluate(() => window.said.some((s) => s.text === '9 erased'))));
    const { said, spoken } = await page.evaluate(() => ({ said: window.said, spoken: window.spoken }));
    assert.deepEqual(spoken, said.flatMap((s) => (s.interrupt ? ['cancel'] : []).concat('speak ' + s.text)));
    // Keys typed faster than a person types are said once they pause: what a later
    // interrupting text would cut at once is left out.
    assert.deepEqual(said.slice(-4), [{ text: '5, stored.', interrupt: true }, { text: kArtistForm[3][0], interrupt: false },
                                      { text: '9', interrupt: false }, { text: '9 erased', interrupt: false }]);
    await context.close();
  });

  test('with ?--no-speak the page gets no texts and no buttons, and the form runs as before', async () => {
    const { server, browser } = shared();
    const { context, page } = await newPage(browser);
    await context.addInitScript(recordSpeech);
    await page.goto(server.url + '?--no-speak');
    const cdp = await context.newCDPSession(page);
    // A form opened and answered: keys typed before the menu is up are thrown away, and the
    // menu refuses the answer's, so this is tried until the answer is stored.
    assert.ok(await eventually(async () => {
      await page.keyboard.press('a');
      await type(page, 'Zed');
      return (await page.evaluate(() => Module.nixorAppBytes?.()?.length)) > 0;
    }, 20000, 500));
    assert.deepEqual(await page.evaluate(() => window.said), []);
    assert.deepEqual((await tree(cdp)).buttons, []);
    assert.deepEqual((await tree(cdp)).canvas, ['NIXOR application form']);
    await context.close();
  });
}
