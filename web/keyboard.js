// On-screen keyboards. A phone's keyboard comes up for a text field only, never for a canvas,
// so a tap on the screen, or the Keyboard button (shown where there is a touch screen), puts
// the focus in the hidden field #keys; the screen stays the program's picture. What the
// keyboard types there reaches the program as the keys a physical keyboard gives
// (src/backends/sdl/web/web_keys.h): each character as text, so the program's own code page
// 437 table makes its byte (or drops a character it lacks, as it does for any keyboard),
// Enter and Backspace as keys.
//
// Keyboards of phones send key events with the key "Unidentified" (keyCode 229), which carry
// nothing, and put their text in through input and composition events, which SDL does not
// read. So the field's text is compared with what has been sent from it, once nothing is
// being composed (predictive text, swipe typing, dictation, an IME): what went from it is
// erased with Backspace, what came is typed, in order. A correction of the last word is then
// Backspaces and the new letters, as a person would type them. After Enter the field starts
// again empty.
//
// A physical key stays SDL's, as without the field: SDL types its character from the
// keypress, which it cancels, so the field never sees it; the field only keeps the key from
// being typed a second time (Enter's line break) and forgets what it had sent, as the line
// now differs from it.
(function () {
  'use strict';
  var keys = document.getElementById('keys');
  var canvas = document.getElementById('canvas');
  var button = document.getElementById('keyboard');
  if (!keys || !canvas) return;

  // A finger on the screen is the program's: no double-tap or pinch zoom, no pull to
  // refresh, no selection or callout on a long press. (The field's own style, beside it in
  // index.html, has a font large enough that iOS does not zoom in on its focus.)
  var style = document.createElement('style');
  style.textContent =
    'html, body { overscroll-behavior: none; }\n' +
    '#canvas { touch-action: none; user-select: none; -webkit-user-select: none;' +
    ' -webkit-touch-callout: none; -webkit-tap-highlight-color: transparent; }\n';
  document.head.appendChild(style);

  var sent = [];          // the field's characters the program has been given
  var composing = false;  // a composition is open: its text is not final yet
  var ofKey = false;      // the key being pressed is SDL's (a physical key)

  function ready() {
    return typeof Module !== 'undefined' && typeof Module._nixor_web_type_char === 'function';
  }
  function enter() { Module._nixor_web_type_key(0); }
  function backspace() { Module._nixor_web_type_key(1); }

  // The field's text by characters, composed: a keyboard may give an accent as a letter and
  // a combining mark, which code page 437 has only as the one accented letter.
  function characters(text) {
    return Array.from(text.normalize ? text.normalize('NFC') : text);
  }
  function restart(text) {
    keys.value = text;
    sent = characters(text);
  }

  // Types the difference between the field's text and what was sent from it.
  function typed() {
    if (composing) return;
    if (!ready()) {
      restart('');
      return;
    }
    var now = characters(keys.value);
    var same = 0;
    while (same < sent.length && same < now.length && sent[same] === now[same]) same++;
    for (var i = same; i < sent.length; i++) backspace();
    var line = 0;
    for (var j = same; j < now.length; j++) {
      var c = now[j];
      if (c === '\n') {
        enter();
        line = j + 1;
      } else {
        Module._nixor_web_type_char(c.codePointAt(0));
      }
    }
    sent = now;
    if (line) restart(now.slice(line).join(''));
  }

  keys.addEventListener('keydown', function (e) {
    ofKey = false;
    if (e.isComposing || e.keyCode === 229) {
      // The text comes with the field's input events; SDL is not to take the key as well
      // (an IME's Enter that ends a composition is no Enter for the program).
      e.stopPropagation();
      return;
    }
    if (!e.code || e.code === 'Unidentified') {
      // A key of an on-screen keyboard that names no physical key, which SDL cannot take:
      // Android's Backspace on an empty field, its Enter. A character key SDL still types
      // from its keypress.
      if ((e.key === 'Enter' || e.key === 'Backspace') && !e.ctrlKey && !e.altKey && !e.metaKey) {
        e.preventDefault();
        e.stopPropagation();
        typed();
        if (!ready()) return;
        if (e.key === 'Enter') {
          enter();
          restart('');
        } else if (sent.length) {
          // The field's last character goes, as the keyboard meant.
          restart(sent.slice(0, -1).join(''));
          backspace();
        } else {
          backspace();
        }
      }
      return;
    }
    ofKey = true;
    restart('');
  });
  keys.addEventListener('keyup', function () { ofKey = false; });

  keys.addEventListener('beforeinput', function (e) {
    if (ofKey && !e.isComposing) {
      e.preventDefault();
      return;
    }
    if (composing || e.isComposing) return;
    if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      e.preventDefault();
      typed();
      if (!ready()) return;
      enter();
      restart('');
    } else if (e.inputType === 'deleteContentBackward' && keys.value === '') {
      // Nothing left in the field to erase, but the line may still hold what was typed
      // before the field started again.
      e.preventDefault();
      if (ready()) backspace();
    }
  });
  keys.addEventListener('input', function (e) {
    if (!e.isComposing) typed();
  });
  keys.addEventListener('compositionstart', function () { composing = true; });
  keys.addEventListener('compositionend', function () {
    composing = false;
    typed();
  });
  // The field loses the focus: an open composition is taken as it stands.
  keys.addEventListener('blur', function () {
    ofKey = false;
    composing = false;
    typed();
  });

  // The keyboard is wanted once the screen has been touched or the button used, until the
  // mouse is used again; meanwhile the focus that the page gives the canvas goes to the
  // field, so that the keyboard stays up through the form.
  var wanted = false;
  function showKeyboard() {
    wanted = true;
    // A field that has the focus already brings a keyboard that was put away back only when
    // it is focused anew.
    if (document.activeElement === keys) keys.blur();
    restart('');
    keys.focus({ preventScroll: true });
  }
  canvas.addEventListener('focus', function () {
    if (wanted) keys.focus({ preventScroll: true });
  });
  // The focus moves in the tap's own handler: a browser brings the keyboard up only for a
  // focus given in answer to a gesture, and a touch's gesture is its end (Safari on iOS
  // counts the touch's end, not the pointer's).
  canvas.addEventListener('touchend', showKeyboard);
  // The mouse takes the keyboard's place (a touch's own mouse events do not count).
  if (typeof PointerEvent === 'function') {
    window.addEventListener('pointerdown', function (e) {
      if (e.pointerType === 'mouse') wanted = false;
    }, true);
  }
  if (button) {
    var touch = navigator.maxTouchPoints > 0 ||
                (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches);
    if (touch) button.hidden = false;
    button.addEventListener('click', showKeyboard);
  }
})();
