// The keys and the pointer for the program (emcc --pre-js, after
// web/page_program.js): the keyboard (Shift+Tab leaves the screen for the
// page), mouse drags (relative) and taps (the cursor to the tapped pixel),
// the key bar with the keys a phone lacks, and its on-screen keyboard.
'use strict';

(function (vp) {
  var $ = vp.$, HEIGHT = vp.HEIGHT, WIDTH = vp.WIDTH, audio = vp.audio, page = vp.page,
      pushEvent = vp.pushEvent, say = vp.say, wakeProgram = vp.wakeProgram;

  // Kinds of the packed events (bits 24..27), as platform/web/web_platform.h reads them.
  var CHARACTER = 1, CONTROL = 2, EXTENDED = 3, FUNCTION = 4;
  var REPEATED = 1 << 23;

  // --- keys ---

  var EXTENDED_KEYS = { ArrowUp: 72, ArrowDown: 80, ArrowRight: 77, ArrowLeft: 75, Home: 71,
                        End: 79, PageUp: 73, PageDown: 81, Insert: 82, Delete: 83 };
  var CONTROL_KEYS = { Enter: 13, Backspace: 8, Tab: 9, Escape: 27 };

  // The packed event of a key press, or 0 for a key the page leaves to the browser.
  function eventOfKey(e) {
    var k = e.key;
    // A keydown without a key name (an autofill or a script's own event) is no key.
    if (typeof k !== 'string' || k === '') return 0;
    var m = /^F([1-9]|10)$/.exec(k);
    if (m) return (FUNCTION << 24) | Number(m[1]);
    if (e.metaKey) return 0;
    if (CONTROL_KEYS.hasOwnProperty(k)) return (CONTROL << 24) | CONTROL_KEYS[k];
    if (EXTENDED_KEYS.hasOwnProperty(k)) return (EXTENDED << 24) | EXTENDED_KEYS[k];
    if (e.ctrlKey && !e.altKey) {
      // Ctrl + letter: the control character 1..26 (ctrl-P 16, ctrl-R 18, ctrl-S 19),
      // by the key's place when the layout's letter is not a Latin one.
      var letter = /^[a-zA-Z]$/.test(k) ? k : (/^Key([A-Z])$/.exec(e.code) || [])[1];
      if (letter) return (CONTROL << 24) | (letter.toLowerCase().charCodeAt(0) - 96);
      return 0;
    }
    if (e.altKey && !e.ctrlKey) return 0;  // the browser's own Alt keys
    return characterEvent(k);
  }

  function characterEvent(text) {
    var cp = text.codePointAt(0);
    if (cp !== undefined && String.fromCodePoint(cp) === text && cp >= 32) return (CHARACTER << 24) | cp;
    return 0;
  }

  // The program's own key repeat (a repeat code 0..31 from vtr.cfg): the
  // browser's repeats are dropped and the held key comes once per period.
  var repeat = { period: 0, code: '', timer: 0 };

  page.setKeyRepeat = function (code) {
    stopRepeat();
    if (code >= 0 && code <= 31) {
      var a = code & 7, b = (code >> 3) & 3;
      repeat.period = ((8 + a) << b) / 240 * 1000;  // (8 + A) * 2^B / 240 s
    } else {
      repeat.period = 0;
    }
  };

  function stopRepeat() {
    if (repeat.timer) clearTimeout(repeat.timer);
    repeat.timer = 0;
    repeat.code = '';
  }

  function startRepeat(e, packed) {
    stopRepeat();
    repeat.code = e.code;
    var next = function () {
      pushEvent(packed | REPEATED);
      repeat.timer = setTimeout(next, repeat.period);
    };
    repeat.timer = setTimeout(next, 250);  // the delay before the first repeat
  }

  // The screen on the whole display, or back (the button, Alt+Enter).
  function toggleFullScreen() {
    var box = $('screen-box');
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else if (box.requestFullscreen) box.requestFullscreen().catch(function () { say(vp.text('noFullScreen')); });
    if (vp.canvas) vp.canvas.focus();
  }

  // Keys go to the program while the screen has the focus (or nothing
  // has); a focused control of the page keeps its own keys.
  function keysForProgram(e) {
    var t = e.target;
    return !t || t === vp.canvas || t === document.body || t === document.documentElement || t === window;
  }

  function onKeyDown(e) {
    if (e.key === 'Enter' && e.altKey && !e.ctrlKey) {
      // As in the window program: Alt+Enter is full screen, not a key.
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (e.key === 'F12') {
      e.preventDefault();
      if (!e.repeat && !page.ended) vp.saveScreenPictures();
      return;
    }
    if (page.ended || page.fault) return;
    if (e.target === $('type-input')) {
      // The on-screen keyboard's field: its characters come as input;
      // the keys with a meaning of their own go to the program from here.
      var own = eventOfKey(e);
      if (own && (own >>> 24) !== CHARACTER) {
        e.preventDefault();
        pushEvent(own);
      }
      return;
    }
    if (!keysForProgram(e)) return;
    // Shift+Tab (a key the program gives no meaning to) leaves the screen
    // for the first control of the page: from there Tab walks the page's
    // controls in order (the upload button the next) back to the screen.
    if (e.key === 'Tab' && e.shiftKey && !e.ctrlKey && !e.altKey) {
      var first = document.querySelector('header button');
      if (first) {
        e.preventDefault();
        first.focus();
      }
      return;
    }
    var packed = eventOfKey(e);
    if (!packed) return;
    e.preventDefault();  // F1 help, F5 and ctrl-R reload, ctrl-S save, ctrl-P print, F10 menu ...
    audio.unlock();
    if (repeat.period > 0) {
      if (e.repeat) return;
      startRepeat(e, packed);
      pushEvent(packed);
      return;
    }
    pushEvent(e.repeat ? (packed | REPEATED) : packed);
  }

  function onKeyUp(e) {
    if (/^F([1-9]|1[0-2])$/.test(e.key)) e.preventDefault();  // F10 would open the menu on release
    if (repeat.code && e.code === repeat.code) stopRepeat();
  }

  // --- pointer ---

  var mouse = { fx: 0, fy: 0, buttons: 0, lastX: null, lastY: null };
  var MOUSE_LIMIT = 32767;

  function clampMotion(v) { return Math.max(-MOUSE_LIMIT, Math.min(MOUSE_LIMIT, v)); }

  page.takeMouse = function (index) {
    // Whole screen pixels go out; the fraction stays for the next read.
    var dx = Math.trunc(mouse.fx), dy = Math.trunc(mouse.fy);
    mouse.fx -= dx;
    mouse.fy -= dy;
    HEAP32[index] = dx;
    HEAP32[index + 1] = dy;
  };
  page.mouseButtons = function () { return mouse.buttons; };

  function buttonBit(b) { return b === 0 ? 1 : b === 2 ? 2 : 0; }

  // The program's cursor in screen pixels (its chart coordinates start at
  // the chart's corner, screen pixel 1, 1), or null before it runs.
  function cursorPixel() {
    if (!Module._vtr_cursor_place) return null;
    var p = Module._vtr_cursor_place();
    if (p < 0) return null;
    return { x: Math.floor(p / 65536) + 1, y: (p % 65536) + 1 };
  }
  page.cursorPixel = cursorPixel;

  function onPointerMove(e) {
    if (mouse.lastX !== null && vp.canvas.clientWidth > 0 && vp.canvas.clientHeight > 0) {
      // CSS pixels of the scaled canvas to pixels of the 640 x 350 screen.
      mouse.fx = clampMotion(mouse.fx + (e.clientX - mouse.lastX) * WIDTH / vp.canvas.clientWidth);
      mouse.fy = clampMotion(mouse.fy + (e.clientY - mouse.lastY) * HEIGHT / vp.canvas.clientHeight);
      wakeProgram();
    }
    mouse.lastX = e.clientX;
    mouse.lastY = e.clientY;
  }

  function onPointerDown(e) {
    var bit = buttonBit(e.button);
    if (!bit) return;
    e.preventDefault();
    vp.canvas.focus();
    audio.unlock();
    if (e.pointerType === 'touch' || e.pointerType === 'pen') {
      // A tap moves the cursor to the tapped pixel: the motion from where
      // the cursor is (with what the program has not read yet) to there,
      // with the button down, as a drag of the mouse would give it.
      var at = VtrScreen.pixelAt(e.clientX, e.clientY), cur = cursorPixel();
      if (at && cur) {
        mouse.fx = clampMotion(at.x - cur.x - Math.trunc(mouse.fx) + mouse.fx);
        mouse.fy = clampMotion(at.y - cur.y - Math.trunc(mouse.fy) + mouse.fy);
      }
    }
    mouse.buttons |= bit;
    mouse.lastX = e.clientX;
    mouse.lastY = e.clientY;
    if (vp.canvas.setPointerCapture) vp.canvas.setPointerCapture(e.pointerId);
    wakeProgram();
  }

  function onPointerUp(e) {
    var bit = buttonBit(e.button);
    if (!bit) return;
    mouse.buttons &= ~bit;
    wakeProgram();
  }

  function releaseEverything() {
    mouse.buttons = 0;
    stopRepeat();
    wakeProgram();
  }

  // --- key bar ---

  // The key bar's buttons: data-key is a key name of eventOfKey, data-ctrl a
  // letter for ctrl + letter.
  function onKeyBar(e) {
    var b = e.target.closest('button');
    if (!b || page.ended || page.fault) return;
    audio.unlock();
    if (b.id === 'keyboard') {
      var input = $('type-input');
      input.classList.add('shown');
      input.focus();
      return;
    }
    if (b.id === 'shift') {
      setShift(b.getAttribute('aria-pressed') !== 'true');
      return;
    }
    var key = b.getAttribute('data-key'), ctrl = b.getAttribute('data-ctrl'), ch = b.getAttribute('data-char');
    var packed = ctrl ? (CONTROL << 24) | (ctrl.charCodeAt(0) - 96)
      : ch ? characterEvent(shifted && b.hasAttribute('data-shifted') ? b.getAttribute('data-shifted') : ch)
      : eventOfKey({ key: key, code: '' });
    if (packed) pushEvent(packed);
  }

  // The program's keys by name for the page's other buttons (the chain
  // table's): a key name of eventOfKey, or 'ctrl-X' for ctrl + letter.
  function typeKeys(names) {
    names.forEach(function (n) {
      var packed = /^ctrl-[a-z]$/.test(n) ? (CONTROL << 24) | (n.charCodeAt(5) - 96) : eventOfKey({ key: n, code: '' });
      if (packed) pushEvent(packed);
    });
  }

  // Keys for the program from the page's buttons, only while it waits at
  // its chart: in a prompt they would be answers to it.
  function programCommand(keys, focusScreen) {
    if (page.ended || page.fault) return false;
    if (!Module._vtr_at_chart || !Module._vtr_at_chart()) {
      say(vp.text('atChart'));
      return false;
    }
    typeKeys(keys);
    if (focusScreen && vp.canvas) vp.canvas.focus();
    return true;
  }

  // The key bar's shift: the tuning letters become the keys of the
  // auxiliary values (a..k and ";") until it is pressed again, so a tuning
  // loop on them needs no second press per stroke.
  var shifted = false;
  function setShift(on) {
    shifted = on;
    $('shift').setAttribute('aria-pressed', on ? 'true' : 'false');
    Array.prototype.forEach.call(document.querySelectorAll('#keybar [data-shifted]'), function (t) {
      t.textContent = on ? t.getAttribute('data-shifted') : t.getAttribute('data-char');
    });
  }

  // What the on-screen keyboard types: each character a key of the program.
  function onTypeInput(e) {
    var input = e.target;
    Array.from(input.value).forEach(function (ch) {
      var packed = ch === '\n' ? (CONTROL << 24) | 13 : characterEvent(ch);
      if (packed) pushEvent(packed);
    });
    input.value = '';
  }

  function onTypeBeforeInput(e) {
    // An empty field still reports the keyboard's delete and return keys.
    if (e.inputType === 'deleteContentBackward') {
      e.preventDefault();
      pushEvent((CONTROL << 24) | 8);
    } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      e.preventDefault();
      pushEvent((CONTROL << 24) | 13);
    }
  }

  // For the other page scripts.
  vp.onKeyBar = onKeyBar;
  vp.onKeyDown = onKeyDown;
  vp.onKeyUp = onKeyUp;
  vp.onPointerDown = onPointerDown;
  vp.onPointerMove = onPointerMove;
  vp.onPointerUp = onPointerUp;
  vp.onTypeBeforeInput = onTypeBeforeInput;
  vp.onTypeInput = onTypeInput;
  vp.releaseEverything = releaseEverything;
  vp.stopRepeat = stopRepeat;
  vp.toggleFullScreen = toggleFullScreen;
  vp.typeKeys = typeKeys;
  vp.programCommand = programCommand;
})(VtrPageParts);
