// Runs inside the emscripten module before the program starts (a second --pre-js after
// pre.js): what the program says for a person who cannot see the canvas, and the menu's
// choices as buttons a screen reader can find (src/backends/sdl/web/web_speech.cpp calls
// Module.nixorSay and Module.nixorOffer). Plain ES5-style JavaScript, as the rest of
// nixorapp.js.
//
// The page's own screen reader speaks what is said, from two visually hidden live regions:
// an assertive one for what cuts the speech (a new prompt, the menu, an error), a polite one
// for what follows it (an echoed character, a stored answer). Two regions, not one whose
// aria-live is switched: Chromium hands a region's politeness to the screen reader with each
// change, but VoiceOver and JAWS take it from the region as it was first seen. Each text is a
// paragraph of its own, appended: a text equal to the one before (the same letter typed
// twice, a prompt asked again) is a new addition and read again, where a replaced text
// that does not change is no change at all. A screen reader that is not running reads
// nothing, and without one the browser builds no accessibility tree: the few paragraphs cost
// nothing, so this is always on. ?speak in the address also speaks through the browser's own
// synthesiser (the Web Speech API), for a person who has no screen reader.

var nixorSpeech = (function () {
  var doc = document;
  // The last texts of a region stay in it, for a screen reader's review; older ones go.
  var kKeptPerRegion = 8;
  // A live region's changes are spoken only once the screen reader has seen the region;
  // texts for a region made so short a time ago wait until then.
  var kRegionSettleMs = 250;

  var style = doc.createElement('style');
  style.textContent =
    // A change inside a region is laid out and painted within it alone.
    '.nixor-unseen { position: absolute; width: 1px; height: 1px; margin: -1px; padding: 0;' +
    ' border: 0; overflow: hidden; clip: rect(0 0 0 0); white-space: nowrap; contain: strict; }' +
    // Out of the page's flow, and not clipped itself: a sighted person who moves the
    // keyboard's focus onto a choice sees where it is.
    ' #nixor-choices { position: absolute; left: 0; top: 0; }' +
    ' #nixor-choices button:focus { left: 8px; top: 8px; width: auto; height: auto; margin: 0;' +
    ' clip: auto; contain: none; z-index: 1; }';
  doc.head.appendChild(style);

  function region(id, politeness) {
    var r = doc.createElement('div');
    r.id = id;
    r.className = 'nixor-unseen';
    r.setAttribute('aria-live', politeness);
    r.setAttribute('aria-relevant', 'additions');
    return r;
  }
  var now = region('nixor-said-now', 'assertive');
  var next = region('nixor-said-next', 'polite');
  var choices = doc.createElement('div');
  choices.id = 'nixor-choices';
  choices.setAttribute('role', 'group');
  choices.setAttribute('aria-label', 'Menu');
  choices.hidden = true;
  // Before the canvas, so that a screen reader reading the page from its top meets the
  // menu first.
  var first = doc.body.firstChild;
  [choices, now, next].forEach(function (e) { doc.body.insertBefore(e, first); });
  var madeAt = Date.now();

  // The canvas is where the program's keys go. As an application, a screen reader hands it
  // every key (NVDA's and JAWS's focus mode), where on an image or a bare canvas its own
  // browse mode would take the letters as commands.
  if (Module.canvas) {
    Module.canvas.setAttribute('role', 'application');
    if (!Module.canvas.getAttribute('aria-label')) {
      Module.canvas.setAttribute('aria-label', 'NIXOR application form');
    }
  }

  // While keys come faster than a person types (kQuietMs apart or less), texts wait until
  // they pause and then go into the regions together. A change of the page's text with every
  // one of such keys has Chromium render it between them, ahead of the program's wake-up, and
  // keys typed as fast as the DevTools protocol sends them then piled up past the 15 of the
  // type-ahead: the page tests' typed applications lost an answer in five runs of five, and
  // none once the texts waited. At a person's pace a text goes in at once, in the frame that
  // shows the key on the canvas: put 40 ms later, it cost a frame of its own, and speaking
  // added 2.2 ms of the browser's CPU per key at 20 keys a second, where at once it adds 1.2
  // (tests/web/figures.mjs against --no-speak). Only what follows the last interrupting text
  // waits.
  var kQuietMs = 40;
  var held = [];
  var timer = 0;
  function put(text, interrupt) {
    if (interrupt) {
      // What was said before is over: the screen reader's review starts from the new text.
      now.textContent = '';
      next.textContent = '';
    }
    var into = interrupt ? now : next;
    var p = doc.createElement('p');
    p.textContent = text;
    into.appendChild(p);
    while (into.childNodes.length > kKeptPerRegion) into.removeChild(into.firstChild);
  }
  function putHeld() {
    timer = 0;
    var texts = held;
    held = [];
    texts.forEach(function (t) {
      put(t[0], t[1]);
      if (synth) speakOrWait(t[0], t[1]);
    });
  }
  function putSoon() {
    if (timer) clearTimeout(timer);
    timer = setTimeout(putHeld, Math.max(kQuietMs, kRegionSettleMs - (Date.now() - madeAt)));
  }
  // Every key the page sees tells the pace, and puts texts that wait off again; what the
  // program says of the key itself comes after it.
  var lastKeyAt = -Infinity;
  var fast = false;
  window.addEventListener('keydown', function () {
    var at = performance.now();
    fast = at - lastKeyAt < kQuietMs;
    lastKeyAt = at;
    if (timer) putSoon();
  }, true);

  // The browser's synthesiser, with ?speak (or the desktop's --speak) in the address.
  var wanted = location.search.slice(1).split('&').some(function (a) {
    return a === 'speak' || a === '--speak';
  });
  var synth = wanted && window.speechSynthesis && window.SpeechSynthesisUtterance ?
    window.speechSynthesis : null;
  // Chromium lets a page speak only after a person's first key or click there; what is said
  // before (the menu, at load) waits for it, from its last interrupting text on.
  var waiting = [];
  function gestured() {
    return !navigator.userActivation || navigator.userActivation.hasBeenActive;
  }
  function speak(text, interrupt) {
    if (interrupt) synth.cancel();
    var u = new SpeechSynthesisUtterance(text);
    u.lang = doc.documentElement.lang || 'en';
    synth.speak(u);
  }
  function speakWaiting() {
    var texts = waiting;
    waiting = [];
    texts.forEach(function (t) { speak(t[0], t[1]); });
  }
  if (synth) {
    var gesture = function () {
      ['keydown', 'pointerdown', 'touchend'].forEach(function (type) {
        window.removeEventListener(type, gesture, true);
      });
      speakWaiting();
    };
    ['keydown', 'pointerdown', 'touchend'].forEach(function (type) {
      window.addEventListener(type, gesture, true);
    });
  }

  function speakOrWait(text, interrupt) {
    if (gestured() && !waiting.length) {
      speak(text, interrupt);
    } else {
      if (interrupt) waiting = [];
      waiting.push([text, interrupt]);
    }
  }

  // What the program says: into the regions and to the synthesiser.
  function say(text, interrupt) {
    if (interrupt) held = [];
    held.push([text, interrupt]);
    if (timer || fast || Date.now() - madeAt < kRegionSettleMs) {
      putSoon();
    } else {
      putHeld();
    }
  }

  // The choices the screen offers, each a button that types its hot key into the program;
  // none while a form is open, where a letter is an answer's.
  function choose(key) {
    if (!Module._nixor_web_choose) return;
    Module._nixor_web_choose(key);
    nixorWake();
    // The keys that follow are the form's: they go to the canvas, or where the page has an
    // on-screen keyboard (keyboard.js shows its button on a touch screen), to its field,
    // which brings that keyboard up.
    var keys = doc.getElementById('keys');
    var keyboard = doc.getElementById('keyboard');
    var to = keys && keyboard && !keyboard.hidden ? keys : Module.canvas;
    if (to) to.focus();
  }
  function offer(list) {
    choices.textContent = '';
    list.forEach(function (c) {
      var b = doc.createElement('button');
      b.type = 'button';
      b.className = 'nixor-unseen';
      b.textContent = c.name;
      b.setAttribute('aria-keyshortcuts', c.keyName);
      b.addEventListener('click', function () { choose(c.key); });
      // Enter and Space choose here and go no further: the program must not take them as
      // keys of its own (SDL listens on the window).
      b.addEventListener('keydown', function (e) {
        if (e.key !== 'Enter' && e.key !== ' ') return;
        e.preventDefault();
        e.stopPropagation();
        choose(c.key);
      });
      choices.appendChild(b);
    });
    choices.hidden = list.length === 0;
  }

  return { say: say, offer: offer };
})();

Module.nixorSay = nixorSpeech.say;
Module.nixorOffer = nixorSpeech.offer;
