// The page side of the web program, put before the module's own code
// (emcc --pre-js, after web/page_storage.js and web/page_screen.js). It
// gives the program the objects the web backend calls (Module.vtrPage:
// input events, the picture, the beep, print jobs, requests to open a file
// and the sleeps through which the program hands the processor to the
// browser) and runs the page around the screen:
//   [loading]   progress of the download, a failed download named
//   [keys]      the keyboard; Shift+Tab leaves the screen for the page
//   [pointer]   mouse drags (relative) and taps (the cursor to the tapped pixel)
//   [key bar]   the keys a phone lacks, and its on-screen keyboard
//   [files]     the data directory in memory, kept per file (page_storage.js),
//               the file list: open, download, delete, uploads
//   [exports]   F12 pictures, the page picture of a print job
//   [design]    "Copy link" (#design=), opening a link, the leave-page question
'use strict';

(function () {
  var DATA = '/data';
  var WIDTH = 640, HEIGHT = 350;
  var UPLOAD_EXTENSIONS = ['.vtr', '.inp', '.s1p', '.s2p'];
  var EVENT_LIMIT = 512;  // events the page keeps for a program that is busy
  // The uncompressed size of vantiro.wasm, written in by the build (0 when
  // unknown), for the progress line when the server compresses the download.
  var WASM_BYTES = Number('@VTR_WASM_BYTES@') || 0;

  // Kinds of the packed events (bits 24..27), as platform/web/web_platform.h reads them.
  var CHARACTER = 1, CONTROL = 2, EXTENDED = 3, FUNCTION = 4;
  var REPEATED = 1 << 23;

  var page = {
    sleeps: 0,           // sleeps of the program so far
    sleeping: false,     // the program waits for the browser
    sleepMode: -1,       // how it waits (see page.sleep)
    firstPictureMs: -1,  // performance.now() of the first picture on the canvas
    ended: false,
    fault: '',
    lastSync: 0,         // performance.now() of the last completed write to the browser's storage
    screen: VtrScreen,
    store: VtrStore
  };
  Module.vtrPage = page;
  window.vtrPage = page;

  function $(id) { return document.getElementById(id); }

  // --- messages, end and faults ---

  var messageTimer = 0;
  function say(text) {
    var m = $('message');
    if (!m) return;
    m.textContent = text;
    clearTimeout(messageTimer);
    messageTimer = setTimeout(function () { m.textContent = ''; }, 8000);
  }

  function showOverlay(text, isFault) {
    var o = $('overlay');
    if (!o) return;
    $('overlay-text').textContent = text;
    o.classList.toggle('fault', !!isFault);
    o.classList.add('shown');
    $('restart').focus();
  }

  function fault(what) {
    if (page.fault || page.ended) return;
    page.fault = String(what);
    showLoading('');
    showOverlay('The program stopped with a fault:\n' + page.fault, true);
  }

  page.programEnded = function (code) {
    page.ended = true;
    stopRepeat();
    flushFiles(function () {
      showOverlay('The program has ended' + (code ? ' (code ' + code + ').' : '.'), false);
    });
  };

  Module.onAbort = function (what) { fault(what); };
  Module.printErr = function (text) { console.warn(text); };
  Module.print = function (text) { console.log(text); };
  window.addEventListener('error', function (e) { fault(e.message || e.error || 'error'); });
  window.addEventListener('unhandledrejection', function (e) { fault(e.reason || 'error'); });

  // --- [loading] ---

  function showLoading(text) {
    var l = $('loading');
    if (!l) return;
    l.textContent = text;
    l.hidden = text === '';
  }

  // Sizes in kB, rounded up (a file of a few bytes is 0.1 kB, not 0.0).
  function kB(bytes) {
    return bytes < 10000 ? (Math.ceil(bytes / 100) / 10).toFixed(1) + ' kB' : Math.round(bytes / 1000) + ' kB';
  }

  // The module's .wasm, fetched here so that the page can show its progress
  // and name the file and the HTTP status when it fails; compiled while it
  // arrives.
  Module.instantiateWasm = function (imports, receiveInstance) {
    var file = 'vantiro.wasm';
    var url = new URL(file, document.baseURI).href;
    showLoading('Loading\u2026');
    fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok) throw new Error(file + ': HTTP ' + response.status + (response.statusText ? ' ' + response.statusText : ''));
      var encoded = (response.headers.get('Content-Encoding') || 'identity') !== 'identity';
      var total = !encoded && Number(response.headers.get('Content-Length')) || WASM_BYTES;
      var got = 0;
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (r) {
            if (r.done) {
              showLoading('Starting\u2026');
              controller.close();
              return;
            }
            got += r.value.byteLength;
            showLoading('Loading\u2026 ' + kB(got) + (total ? ' of ' + kB(Math.max(total, got)) : ''));
            controller.enqueue(r.value);
          });
        }
      });
      var wasm = new Response(counted, { headers: { 'Content-Type': 'application/wasm' } });
      return WebAssembly.instantiateStreaming(wasm, imports).catch(function (err) {
        throw new Error(file + ': ' + (err && err.message || err));
      });
    }).then(function (r) {
      receiveInstance(r.instance, r.module);
    }, function (err) {
      fault('The program could not be loaded: ' + (err && err.message || err));
    });
    return {};
  };

  // --- the canvas ---

  var canvas = null;

  function fitScreen() {
    var box = $('screen-box');
    if (!box || !canvas) return;
    VtrScreen.fit(box.clientWidth, box.clientHeight);
  }

  page.show = function (ptr, x, y, w, h) {
    if (!canvas) return;
    VtrScreen.show(HEAPU8.subarray(ptr, ptr + WIDTH * HEIGHT * 4), x, y, w, h);
    if (page.firstPictureMs < 0) {
      page.firstPictureMs = performance.now();
      showLoading('');
    }
  };

  // --- input events and the program's sleeps ---

  var events = [];
  var wake = null;  // ends the program's current sleep, if it may be woken by input

  function wakeProgram() {
    if (wake) wake();
  }

  function pushEvent(packed) {
    if (events.length < EVENT_LIMIT) events.push(packed);
    wakeProgram();
  }

  page.takeEvent = function () { return events.length ? events.shift() : 0; };
  page.pendingEvents = function () { return events.length; };

  // The browser's next turn: a message to the page itself comes after the
  // events and the painting waiting now, without the minimum delay of a
  // timer.
  var turns = [];
  var turnChannel = new MessageChannel();
  turnChannel.port1.onmessage = function () {
    var f = turns.shift();
    if (f) f();
  };

  // until: 0 = next animation frame or input event, 1 = next input event,
  // 2 = after ms milliseconds, 3 = next input event or after ms
  // milliseconds, 4 = the browser's next turn.
  page.sleep = function (until, ms, resume) {
    var done = false, timer = 0, frame = 0;
    page.sleeps++;
    page.sleeping = true;
    page.sleepMode = until;
    function finish() {
      if (done) return;
      done = true;
      wake = null;
      if (timer) clearTimeout(timer);
      if (frame) cancelAnimationFrame(frame);
      page.sleeping = false;
      resume();
    }
    if (until === 4) {
      turns.push(finish);
      turnChannel.port2.postMessage(0);
      return;
    }
    if (until === 2 || until === 3) timer = setTimeout(finish, Math.max(0, ms));
    if (until === 2) return;
    wake = finish;
    if (until === 0) frame = requestAnimationFrame(finish);
    if (events.length) finish();
  };

  // --- [keys] ---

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
    else if (box.requestFullscreen) box.requestFullscreen().catch(function () { say('Full screen is not available.'); });
    if (canvas) canvas.focus();
  }

  // Keys go to the program while the screen has the focus (or nothing
  // has); a focused control of the page keeps its own keys.
  function keysForProgram(e) {
    var t = e.target;
    return !t || t === canvas || t === document.body || t === document.documentElement || t === window;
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
      if (!e.repeat && !page.ended) saveScreenPictures();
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
    // Shift+Tab (a key the program gives no meaning to) leaves the screen:
    // the browser moves the focus to the page's controls.
    if (e.key === 'Tab' && e.shiftKey && !e.ctrlKey && !e.altKey) return;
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

  // --- [pointer] ---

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
    if (mouse.lastX !== null && canvas.clientWidth > 0 && canvas.clientHeight > 0) {
      // CSS pixels of the scaled canvas to pixels of the 640 x 350 screen.
      mouse.fx = clampMotion(mouse.fx + (e.clientX - mouse.lastX) * WIDTH / canvas.clientWidth);
      mouse.fy = clampMotion(mouse.fy + (e.clientY - mouse.lastY) * HEIGHT / canvas.clientHeight);
      wakeProgram();
    }
    mouse.lastX = e.clientX;
    mouse.lastY = e.clientY;
  }

  function onPointerDown(e) {
    var bit = buttonBit(e.button);
    if (!bit) return;
    e.preventDefault();
    canvas.focus();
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
    if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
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

  // --- [key bar] ---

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
    var key = b.getAttribute('data-key'), ctrl = b.getAttribute('data-ctrl');
    var packed = ctrl ? (CONTROL << 24) | (ctrl.charCodeAt(0) - 96) : eventOfKey({ key: key, code: '' });
    if (packed) pushEvent(packed);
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

  // --- the beep ---

  var audio = {
    context: null,
    idleTimer: 0,
    pending: false,  // a beep came before the first key or click
    // Browsers start sound only after a key or a click.
    unlock: function () {
      if (audio.pending) {
        audio.pending = false;
        audio.play();
      }
    },
    play: function () {
      var active = navigator.userActivation ? navigator.userActivation.hasBeenActive : true;
      if (!active) {
        audio.pending = true;
        return;
      }
      var c = audio.context;
      if (!c) {
        var AC = window.AudioContext || window.webkitAudioContext;
        if (!AC) return;
        try { c = audio.context = new AC(); } catch (err) { return; }
      }
      if (c.state === 'suspended') c.resume().catch(function () {});
      // A short 800 Hz tone with 5 ms edges.
      var t = c.currentTime + 0.01, len = 0.2;
      var osc = c.createOscillator(), gain = c.createGain();
      osc.frequency.value = 800;
      gain.gain.setValueAtTime(0, t);
      gain.gain.linearRampToValueAtTime(0.2, t + 0.005);
      gain.gain.setValueAtTime(0.2, t + len - 0.005);
      gain.gain.linearRampToValueAtTime(0, t + len);
      osc.connect(gain).connect(c.destination);
      osc.start(t);
      osc.stop(t + len);
      page.beepsPlayed++;
      // The idle page keeps no audio running.
      clearTimeout(audio.idleTimer);
      audio.idleTimer = setTimeout(function () { c.suspend().catch(function () {}); }, 600);
    }
  };
  page.beeps = 0;        // beeps the program asked for
  page.beepsPlayed = 0;  // beeps started on the audio output
  page.beep = function () {
    page.beeps++;
    audio.play();
  };

  // --- [files] ---

  // The names the page keeps and lists: the program's and the page's own
  // files. Temporary names (the safe writer's NAME.XXXXXX, the page's
  // .writing-NAME) are neither.
  function isDataName(name) {
    return /^[^./][^/]*\.(vtr|inp|s1p|s2p|prn|png|pdf)$/i.test(name);
  }

  // The name in the data directory of a path the file system was given
  // (the program's own calls give them relative to its directory, /data).
  function dataName(p) {
    if (typeof p !== 'string' || !p) return '';
    if (p.charAt(0) !== '/') p = FS.cwd().replace(/\/$/, '') + '/' + p;
    if (p.indexOf(DATA + '/') !== 0) return '';
    var name = p.slice(DATA.length + 1);
    return name.indexOf('/') < 0 && isDataName(name) ? name : '';
  }

  var changed = new Set();  // names this tab changed since its last write to the store
  var unkept = new Set();   // names whose last change the browser did not keep
  var applyingRemote = false;  // the directory is being given the store's state: no change of this tab
  var newFiles = 0;         // numbered files made so far (storeNumbered)
  var flushing = false, flushWaiters = [], flushTimer = 0;

  function noteChange(p) {
    var name = dataName(p);
    if (!name || applyingRemote) return;
    changed.add(name);
    // After the program's current step: it writes a file in one go.
    if (!flushTimer) flushTimer = setTimeout(function () {
      flushTimer = 0;
      flushFiles();
      showFiles();
    }, 0);
  }

  function localBytes(name) {
    try { return FS.readFile(DATA + '/' + name); } catch (err) { return null; }
  }

  // Writes this tab's changes to the store; `done` runs when they are written.
  function flushFiles(done) {
    if (done) flushWaiters.push(done);
    if (flushing) return;
    if (!changed.size) {
      var w = flushWaiters;
      flushWaiters = [];
      w.forEach(function (f) { f(); });
      return;
    }
    var names = Array.from(changed);
    changed.clear();
    var changes = names.map(function (n) { return { name: n, bytes: localBytes(n) }; });
    flushing = true;
    VtrStore.write(changes).then(function (kept) {
      names.forEach(function (n) { if (kept) unkept.delete(n); else unkept.add(n); });
      var saved = changes.filter(function (c) { return c.bytes; }).map(function (c) { return c.name; });
      if (!kept && saved.length)
        say(saved.join(', ') + ' not kept: this browser keeps no files for this page. Download ' +
            (saved.length > 1 ? 'them' : 'it') + ' to keep ' + (saved.length > 1 ? 'them' : 'it') + '.');
    }, function (err) {
      names.forEach(function (n) { unkept.add(n); });
      say(names.join(', ') + ' could not be kept in this browser (' + (err && err.message || err) +
          '); ' + (names.length > 1 ? 'they last' : 'it lasts') + ' only until this tab closes.');
    }).then(function () {
      flushing = false;
      page.lastSync = performance.now();
      showFiles();
      flushFiles();
    });
  }

  // Another tab wrote these names: their stored state comes into this
  // tab's directory, except where this tab has a change of its own still
  // to write (which then wins, as the later one).
  VtrStore.onRemoteChange = function (names) {
    var wanted = names.filter(function (n) { return isDataName(n) && !changed.has(n); });
    if (!wanted.length) return;
    VtrStore.read(wanted).then(function (records) {
      applyingRemote = true;
      try {
        wanted.forEach(function (n) {
          if (changed.has(n)) return;
          var bytes = records[n];
          if (bytes) FS.writeFile(DATA + '/' + n, bytes);
          else if (localBytes(n)) FS.unlink(DATA + '/' + n);
          unkept.delete(n);
        });
      } finally {
        applyingRemote = false;
      }
      showFiles();
    });
  };

  // A tab that comes back into view reads the store whole: what it may have
  // missed (a browser without BroadcastChannel, a message lost while the tab
  // slept) comes in, and what other tabs removed goes. Names with a change
  // of this tab still to write, or that the browser did not keep, stay.
  function resyncFiles() {
    if (!VtrStore.kept || !dataRead || flushing || changed.size) return;
    var made = newFiles;
    VtrStore.readAll().then(function (files) {
      // A numbered file stored since the read is not in it, and stays.
      if (flushing || changed.size || newFiles !== made) return;
      var stored = new Map();
      files.forEach(function (f) { if (isDataName(f.name)) stored.set(f.name, f.bytes); });
      applyingRemote = true;
      try {
        stored.forEach(function (bytes, n) {
          if (!sameBytes(localBytes(n), bytes)) FS.writeFile(DATA + '/' + n, bytes);
        });
        dataFiles().forEach(function (f) {
          if (!stored.has(f.name) && !unkept.has(f.name)) FS.unlink(DATA + '/' + f.name);
        });
      } finally {
        applyingRemote = false;
      }
      showFiles();
    }, function () { /* read again at the next return */ });
  }

  // Files of the program's data directory that change are written to the store.
  function watchDataFiles() {
    var close = FS.close;
    FS.close = function (stream) {
      var written = stream && (stream.flags & 3) !== 0 ? stream.path : '';
      var r = close.apply(this, arguments);
      if (written) noteChange(written);
      return r;
    };
    ['unlink', 'truncate'].forEach(function (name) {
      var f = FS[name];
      FS[name] = function (p) {
        var r = f.apply(this, arguments);
        noteChange(p);
        return r;
      };
    });
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var r = rename.apply(this, arguments);
      noteChange(from);
      noteChange(to);
      return r;
    };
  }

  // Natural order: 2.vtr before 10.vtr, print-0002 before print-0010.
  var collator = new Intl.Collator('en', { numeric: true, sensitivity: 'base' });

  function dataFiles() {
    var names = [];
    try {
      FS.readdir(DATA).forEach(function (n) {
        if (!isDataName(n)) return;
        var st = FS.stat(DATA + '/' + n);
        if (FS.isFile(st.mode)) names.push({ name: n, size: st.size, kept: VtrStore.kept && !unkept.has(n) });
      });
    } catch (err) { /* no directory yet */ }
    names.sort(function (a, b) { return collator.compare(a.name, b.name); });
    return names;
  }
  page.dataFiles = dataFiles;

  function button(text, label, onClick) {
    var b = document.createElement('button');
    b.type = 'button';
    b.textContent = text;
    b.setAttribute('aria-label', label);
    b.title = label;
    b.addEventListener('click', onClick);
    return b;
  }

  function showFiles() {
    var list = $('files');
    if (!list) return;
    // The focus stays on the same control when the list is built again.
    var focused = document.activeElement && list.contains(document.activeElement)
      ? document.activeElement.getAttribute('aria-label') : null;
    list.textContent = '';
    dataFiles().forEach(function (f) {
      var li = document.createElement('li');
      var isNet = /\.vtr$/.test(f.name);
      var open = button(f.name, isNet ? 'Open ' + f.name + ' in the program' : 'Download ' + f.name, function () {
        if (isNet) openInProgram(f.name);
        else download(f.name);
      });
      open.className = 'name';
      var size = document.createElement('span');
      size.className = 'size';
      size.textContent = kB(f.size) + (f.kept ? '' : ' \u00b7 not kept');
      li.appendChild(open);
      li.appendChild(size);
      li.appendChild(button('\u2193', 'Download ' + f.name, function () { download(f.name); }));
      li.appendChild(button('\u00d7', 'Delete ' + f.name, function () { deleteFile(f.name); }));
      list.appendChild(li);
    });
    if (focused) {
      var again = list.querySelector('[aria-label="' + focused.replace(/"/g, '\\"') + '"]');
      if (again) again.focus();
    }
  }

  function download(name) {
    var bytes = localBytes(name);
    if (!bytes) { say('Cannot read ' + name); return; }
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  function deleteFile(name) {
    if (!window.confirm('Delete ' + name + '? It cannot be brought back.')) return;
    try {
      FS.unlink(DATA + '/' + name);
      say('Deleted ' + name + '.');
    } catch (err) {
      say(name + ' could not be deleted.');
    }
    showFiles();
  }

  // A net file of the list opened in the program, as ctrl-R opens it; the
  // program takes it when it is back at the chart.
  var openRequest = '';
  page.takeOpenRequest = function () {
    if (!openRequest) return 0;
    var bytes = lengthBytesUTF8(openRequest) + 1, p = _malloc(bytes);
    stringToUTF8(openRequest, p, bytes);
    openRequest = '';
    return p;
  };

  function openInProgram(name) {
    if (page.ended || page.fault) return;
    openRequest = DATA + '/' + name;
    wakeProgram();
    say('Opening ' + name + '.');
    if (canvas) canvas.focus();
    setTimeout(function () {
      if (openRequest === DATA + '/' + name)
        say(name + ' opens when the program is back at the chart (end the prompt or run first).');
    }, 500);
  }

  // The next name PREFIX-NNNN.EXT after the highest of the names taken (0001 first).
  function numberedName(prefix, ext, taken) {
    var highest = 0;
    var re = new RegExp('^' + prefix + '-(\\d{4,})\\' + ext + '$');
    taken.forEach(function (n) {
      var m = re.exec(n);
      if (m) highest = Math.max(highest, Number(m[1]));
    });
    return prefix + '-' + String(highest + 1).padStart(4, '0') + ext;
  }

  // New files of the data directory: `choose(taken, stored)` gets the sets
  // of names taken (stored by any tab, or in this tab's directory) and
  // stored, and returns the files [{name, bytes}] it wants; each is written
  // into the directory (its `written` set) and stored in the same turn of
  // the storage's lock (page_storage.js), so no other tab takes its number
  // or stores its name in between. Resolves with the store's answer
  // {files, kept, error}.
  function storeNumbered(choose) {
    return new Promise(function (ready) { afterDataRead(ready); }).then(function () {
      return VtrStore.writeNew(function (storedNames) {
        var stored = new Set(storedNames), taken = new Set(storedNames);
        dataFiles().forEach(function (f) { taken.add(f.name); });
        changed.forEach(function (n) { taken.add(n); });
        var written = [];
        // Stored here, in this transaction: no change for the next flush.
        applyingRemote = true;
        try {
          choose(taken, stored).forEach(function (f) {
            try {
              writeDataFile(f.name, f.bytes);
              f.written = true;
              written.push(f);
            } catch (err) { /* not written: not stored either */ }
          });
        } finally {
          applyingRemote = false;
        }
        newFiles++;
        return written;
      });
    }).then(function (r) {
      r.files.forEach(function (f) {
        if (r.kept) unkept.delete(f.name);
        else unkept.add(f.name);
      });
      page.lastSync = performance.now();
      showFiles();
      return r;
    });
  }

  // What the page says of new files that were not kept ('' when they were).
  function unkeptNote(r) {
    if (r.kept || !r.files.length) return '';
    var names = r.files.map(function (f) { return f.name; }).join(', ');
    var some = r.files.length > 1 ? 'they last' : 'it lasts';
    return r.error ? ' ' + names + ' could not be kept in this browser (' + r.error + '); ' + some + ' only until this tab closes.'
                   : ' ' + names + ' not kept: this browser keeps no files for this page; ' + some + ' only until this tab closes.';
  }

  // The data directory is read from the store once, before the program
  // starts; anything written before waits for it.
  var dataRead = false, dataReadWaiters = [];
  function afterDataRead(f) {
    if (dataRead) f();
    else dataReadWaiters.push(f);
  }
  function dataDirectoryRead() {
    dataRead = true;
    var w = dataReadWaiters;
    dataReadWaiters = [];
    w.forEach(function (f) { f(); });
  }

  // Writes a file of the data directory whole under a temporary name (one no
  // upload can have), then renames it over the old one: a write that fails
  // half-way leaves a stored file of that name as it was.
  function writeDataFile(name, bytes) {
    var file = DATA + '/' + name, temp = DATA + '/.writing-' + name;
    try {
      var stream = FS.open(temp, 'w');
      try {
        if (FS.write(stream, bytes, 0, bytes.length, 0) !== bytes.length) throw new Error('short write');
      } finally {
        FS.close(stream);
      }
      FS.rename(temp, file);
    } catch (err) {
      try { FS.unlink(temp); } catch (gone) { /* not made */ }
      throw err;
    }
  }

  // --- uploads ---

  // The program opens net files and load files by number: N.vtr at ctrl-R,
  // N.inp, else N.s1p, else N.s2p at the load-file prompt (so those three
  // share their numbers). An upload by any other name gets the next free number of its
  // kind.
  function kindOf(ext) { return ext === '.vtr' ? ['.vtr'] : ['.inp', '.s1p', '.s2p']; }
  var NUMBER = /^[1-9][0-9]{0,5}$/;

  // The next number of the kind of `ext` after the highest of the names taken.
  function nextNumber(ext, taken) {
    var highest = 0;
    var kind = kindOf(ext);
    taken.forEach(function (n) {
      var dot = n.lastIndexOf('.');
      if (dot > 0 && kind.indexOf(n.slice(dot)) >= 0 && NUMBER.test(n.slice(0, dot)))
        highest = Math.max(highest, Number(n.slice(0, dot)));
    });
    return highest < 999999 ? String(highest + 1) + ext : '';
  }

  // The extension of an upload in small letters (a 7.VTR from elsewhere is
  // the 7.vtr that ctrl-R opens), or '' for a kind the program does not read.
  function uploadExtension(name) {
    var n = String(name).split(/[\\/]/).pop();
    var dot = n.lastIndexOf('.');
    var ext = dot < 0 ? '' : n.slice(dot).toLowerCase();
    return UPLOAD_EXTENSIONS.indexOf(ext) >= 0 ? ext : '';
  }

  // Net files are some 3 KiB and load files a few hundred rows: anything
  // larger than this is no file of the program.
  var UPLOAD_LIMIT = 8 * 1024 * 1024;

  // Uploads named by a number keep it (asking before one replaces a file of
  // the directory); the others get the next free number of their kind. Both
  // are stored under the storage's lock against every tab's stored files.
  function upload(files) {
    var list = Array.prototype.slice.call(files);
    if (!list.length) return;
    if (!dataRead) say('The files are stored once the data directory has been read.');
    Promise.all(list.map(function (file) {
      return file.arrayBuffer().then(function (buf) { return { file: file, bytes: new Uint8Array(buf) }; },
                                     function () { return { file: file, bytes: null }; });
    })).then(function (loaded) {
      afterDataRead(function () {
        // Each upload in the order given: its base name n, the name it is
        // stored as (a numbered one's own, or '' for the next free number)
        // and, once decided, what became of it.
        var named = new Set();
        var uploads = loaded.map(function (u) {
          var n = String(u.file.name).split(/[\\/]/).pop();
          var ext = uploadExtension(n), stem = n.slice(0, n.lastIndexOf('.'));
          var up = { n: n, ext: ext, bytes: u.bytes, name: '', replacing: false, result: '' };
          if (!u.bytes) up.result = 'failed';
          else if (!ext || u.file.size > UPLOAD_LIMIT) up.result = 'refused';
          else if (NUMBER.test(stem)) {
            up.name = stem + ext;
            up.replacing = localBytes(up.name) !== null || named.has(up.name);
            named.add(up.name);
            if (up.replacing && !window.confirm(up.name + ' is stored already. Replace it with the uploaded ' + n + '?'))
              up.result = 'kept';
          }
          return up;
        });
        var toStore = uploads.filter(function (up) { return !up.result; });
        var stored = !toStore.length ? Promise.resolve(null) : storeNumbered(function (taken, storedNames) {
          var out = [];
          toStore.forEach(function (up) {
            if (!up.name) up.name = nextNumber(up.ext, taken);
            // Stored by another tab since this one looked (and not removed
            // here since): not replaced unasked.
            else if (!up.replacing && storedNames.has(up.name) && !changed.has(up.name)) up.result = 'taken';
            if (!up.name || up.result) return;
            taken.add(up.name);
            out.push(up);
          });
          return out;
        });
        stored.then(function (r) {
          toStore.forEach(function (up) {
            if (!up.result) up.result = !up.written ? 'failed' : up.replacing ? 'replaced' : 'uploaded';
          });
          var of = function (what) { return uploads.filter(function (up) { return up.result === what; }); };
          var names = function (ups, key) { return ups.map(function (up) { return up[key]; }).join(', '); };
          var done = uploads.filter(function (up) { return up.result === 'uploaded' || up.result === 'replaced'; });
          var text = done.length ? 'Uploaded ' + done.map(function (up) {
            return (up.n === up.name ? up.name : up.n + ' \u2192 ' + up.name) + (up.result === 'replaced' ? ' (replaced)' : '');
          }).join(', ') + '.' : '';
          if (of('kept').length) text += ' Kept the stored ' + names(of('kept'), 'name') + '.';
          if (of('taken').length) text += ' Kept the ' + names(of('taken'), 'name') + ' another tab of this page has just stored; ' +
                                          'upload again to replace it.';
          if (of('refused').length) text += ' Not taken (only .vtr, .inp, .s1p and .s2p files up to 8 MiB): ' + names(of('refused'), 'n') + '.';
          if (of('failed').length) text += ' Could not be stored: ' + names(of('failed'), 'n') + '.';
          if (r) text += unkeptNote(r);
          say(text.trim());
          showFiles();
        });
      });
    });
  }

  // --- [exports] ---

  // The PNG bytes of a canvas as it is now (null when the browser made none).
  function pngOf(c) {
    return new Promise(function (resolve) {
      c.toBlob(function (blob) {
        if (!blob) resolve(null);
        else blob.arrayBuffer().then(function (buf) { resolve(new Uint8Array(buf)); }, function () { resolve(null); });
      }, 'image/png');
    });
  }

  function storeCanvas(c, name, done) {
    pngOf(c).then(function (bytes) {
      if (!bytes) { done(false); return; }
      afterDataRead(function () {
        try {
          writeDataFile(name, bytes);
          done(true);
        } catch (err) {
          done(false);
        }
      });
    });
  }

  // F12: the screen as it is (640 x 350) and at 4:3 (640 x 480), which
  // image viewers show undistorted; both under one number.
  function saveScreenPictures() {
    if (!canvas || !canvas.toBlob) return;
    Promise.all([pngOf(VtrScreen.source()), pngOf(VtrScreen.pictureAt(640, 480))]).then(function (pngs) {
      if (!pngs[0]) { say('The screen picture could not be stored.'); return; }
      var shot = { bytes: pngs[0] }, wide = { bytes: pngs[1] };
      storeNumbered(function (taken) {
        shot.name = numberedName('screen', '.png', taken);
        wide.name = shot.name.replace(/\.png$/, '-640x480.png');
        return wide.bytes ? [shot, wide] : [shot];
      }).then(function (r) {
        if (!shot.written) say('The screen picture could not be stored.');
        else say((wide.written ? 'Screen saved as ' + shot.name + ' and, at 4:3, ' + wide.name : 'Screen saved as ' + shot.name) +
                 '.' + unkeptNote(r));
      });
    });
  }

  // A print job of the program, stored as the next free print-NNNN.prn
  // (its number free for the job's page picture print-NNNN.png, and for
  // print-NNNN.pdf as the native programs keep it): resolves with its path
  // (malloc'd, for platform/web), or 0 when it could not be written.
  var JOB_PICTURES = ['.prn', '.png', '.pdf'];
  page.storePrintJob = function (bytes) {
    var job = { bytes: bytes };
    return storeNumbered(function (taken) {
      for (var n = 1; n <= 999999; n++) {
        var stem = 'print-' + String(n).padStart(4, '0');
        if (JOB_PICTURES.some(function (ext) { return taken.has(stem + ext); })) continue;
        job.name = stem + '.prn';
        return [job];
      }
      return [];
    }).then(function (r) {
      if (!job.written) return 0;
      jobNotes[job.name] = unkeptNote(r);
      var path = DATA + '/' + job.name, size = lengthBytesUTF8(path) + 1, p = _malloc(size);
      stringToUTF8(path, p, size);
      return p;
    }, function () { return 0; });
  };
  var jobNotes = {};  // job name: what storePrintJob had to say of its keeping

  // The program has written a print job as a numbered file of the data directory.
  page.printJob = function (file) {
    var name = String(file).split('/').pop();
    say('Print job saved as ' + name + '.' + (jobNotes[name] || ''));
    delete jobNotes[name];
  };

  // The page picture of a print job (web/print_page_picture.cpp decodes the
  // job): US Letter at 100 dots per inch, the text lines at 10 characters
  // per inch, the picture at the printer's size.
  var PAGE_DPI = 100, PAGE_MARGIN = 0.25;
  page.printPicture = function (file, width, height, dpiX, dpiY, top, left, dotsPtr, linesText) {
    var lines = linesText ? linesText.split('\n').map(function (l) {
      var tab = l.indexOf('\t');
      return { top: Number(l.slice(0, tab)), text: l.slice(tab + 1) };
    }) : [];
    var bottom = 11;
    if (dpiY > 0) bottom = Math.max(bottom, PAGE_MARGIN + top + height / dpiY + PAGE_MARGIN);
    lines.forEach(function (l) { bottom = Math.max(bottom, PAGE_MARGIN + l.top + 0.5); });
    bottom = Math.min(bottom, 60);
    var c = document.createElement('canvas');
    c.width = Math.round(8.5 * PAGE_DPI);
    c.height = Math.round(bottom * PAGE_DPI);
    var g = c.getContext('2d', { alpha: false });
    g.fillStyle = '#fff';
    g.fillRect(0, 0, c.width, c.height);
    g.fillStyle = '#000';
    g.font = Math.round(PAGE_DPI / 6) + 'px monospace';
    g.textBaseline = 'alphabetic';
    lines.forEach(function (l) {
      var y = (PAGE_MARGIN + l.top + 0.8 / 6) * PAGE_DPI;
      Array.from(l.text).forEach(function (ch, i) {
        g.fillText(ch, (PAGE_MARGIN + i / 10) * PAGE_DPI, y);
      });
    });
    if (width > 0 && height > 0 && dpiX > 0 && dpiY > 0) {
      var dots = new ImageData(width, height);
      var bits = HEAPU8.subarray(dotsPtr, dotsPtr + width * height);
      for (var i = 0; i < bits.length; i++) {
        var v = bits[i] ? 0 : 255;
        dots.data[i * 4] = dots.data[i * 4 + 1] = dots.data[i * 4 + 2] = v;
        dots.data[i * 4 + 3] = 255;
      }
      var pic = document.createElement('canvas');
      pic.width = width;
      pic.height = height;
      pic.getContext('2d').putImageData(dots, 0, 0);
      g.imageSmoothingEnabled = true;
      g.imageSmoothingQuality = 'high';
      g.drawImage(pic, (PAGE_MARGIN + left) * PAGE_DPI, (PAGE_MARGIN + top) * PAGE_DPI,
                  width / dpiX * PAGE_DPI, height / dpiY * PAGE_DPI);
    }
    var name = String(file).split('/').pop();
    storeCanvas(c, name, function (ok) {
      if (!ok) say('The page picture ' + name + ' could not be stored.');
    });
  };

  // --- [design] ---

  // The net file text of the design on the screen as bytes, or null when
  // there is none worth keeping.
  function designBytes() {
    if (!Module._vtr_design_text || page.ended || page.fault) return null;
    var p = Module._vtr_design_text(), end = p;
    while (HEAPU8[end]) end++;
    return end > p ? HEAPU8.slice(p, end) : null;
  }
  page.designBytes = designBytes;

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  var linkDesign = null;  // the design of the link the page was opened with

  // Whether the design on the screen would be lost with the tab: it is in
  // no kept net file of the data directory, and not the link's own design.
  function designUnsaved() {
    var d = designBytes();
    if (!d || sameBytes(d, linkDesign)) return false;
    return !dataFiles().some(function (f) {
      return f.kept && /\.vtr$/.test(f.name) && sameBytes(localBytes(f.name), d);
    });
  }
  page.designUnsaved = designUnsaved;

  function base64url(bytes) {
    var s = '';
    for (var i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64url(text) {
    var s = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    var out = new Uint8Array(s.length);
    for (var i = 0; i < s.length; i++) out[i] = s.charCodeAt(i);
    return out;
  }

  function through(stream, bytes) {
    return new Response(new Blob([bytes]).stream().pipeThrough(stream)).arrayBuffer()
      .then(function (b) { return new Uint8Array(b); });
  }

  // "Copy link": the design, gzip-compressed, in the page's address after
  // #design=, and on the clipboard.
  function copyLink() {
    var d = designBytes();
    if (!d) {
      say('There is no design to share yet: set a start impedance first.');
      return;
    }
    if (typeof CompressionStream !== 'function') {
      say('This browser cannot make design links (no CompressionStream).');
      return;
    }
    through(new CompressionStream('gzip'), d).then(function (z) {
      var url = location.href.split('#')[0] + '#design=' + base64url(z);
      history.replaceState(null, '', url);
      linkDesign = d;
      var done = function () { say('Link to this design copied (also in the address bar).'); };
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(url).then(done, function () { say('The link to this design is in the address bar.'); });
      else say('The link to this design is in the address bar.');
    });
  }

  // The longest design a link may hold: the program's net file text is
  // some 3 KiB (texts a loaded file brought in can make it a few more).
  var LINK_DESIGN_LIMIT = 65536;
  // The longest #design= text such a design can need: gzip at its worst
  // (stored blocks: 5 bytes a block of 65535, 18 of header and trailer),
  // in base64.
  var LINK_TEXT_LIMIT = Math.ceil((LINK_DESIGN_LIMIT + 5 * Math.ceil(LINK_DESIGN_LIMIT / 65535) + 18) * 4 / 3);
  // The compressed bytes go in this many at a time, each only once the
  // output of the one before has been read: one piece inflates to at most
  // about a megabyte.
  var INFLATE_PIECE = 1024;

  // The bytes a gzip stream inflates to, or a rejection ('too long') as
  // soon as they pass `limit`: a small link that inflates to gigabytes
  // costs no more than the limit and a piece.
  function inflateUpTo(bytes, limit) {
    var inflate = new DecompressionStream('gzip');
    var writer = inflate.writable.getWriter(), reader = inflate.readable.getReader();
    var stopped = false;
    var ignore = function () {};
    var feed = function (at) {
      if (stopped) return;
      if (at >= bytes.length) writer.close().catch(ignore);
      else writer.write(bytes.subarray(at, at + INFLATE_PIECE)).then(function () { feed(at + INFLATE_PIECE); }, ignore);
    };
    feed(0);
    var parts = [], total = 0;
    var read = function () {
      return reader.read().then(function (r) {
        if (r.done) {
          var out = new Uint8Array(total), at = 0;
          parts.forEach(function (p) { out.set(p, at); at += p.length; });
          return out;
        }
        total += r.value.byteLength;
        if (total > limit) {
          stopped = true;
          reader.cancel().catch(ignore);
          throw new Error('too long');
        }
        parts.push(r.value);
        return read();
      });
    };
    return read().catch(function (err) {
      stopped = true;
      writer.abort().catch(ignore);
      throw err;
    });
  }

  // The design of a #design= link, read before the program starts.
  function readLinkDesign() {
    var hash = location.hash;
    if (hash.indexOf('#design=') !== 0) return Promise.resolve(null);
    var refuse = function (why) {
      say(why + '; the program starts as usual.');
      return Promise.resolve(null);
    };
    if (hash.length - 8 > LINK_TEXT_LIMIT) return refuse('This link holds more than any design can: it is not opened');
    var m = /^#design=([A-Za-z0-9_-]+)$/.exec(hash);
    if (!m) return refuse('The design in this link could not be read');
    return Promise.resolve().then(function () {
      if (typeof DecompressionStream !== 'function') throw new Error('no DecompressionStream');
      return inflateUpTo(fromBase64url(m[1]), LINK_DESIGN_LIMIT);
    }).catch(function (err) {
      return refuse(err && err.message === 'too long' ? 'This link holds more than any design can: it is not opened'
                                                      : 'The design in this link could not be read');
    });
  }

  page.startLanguage = function () {
    if (!linkDesign) return '';
    var lang = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return /^it\b/i.test(lang) ? 'I' : 'E';
  };

  page.startDesign = function () {
    if (!linkDesign) return 0;
    var p = _malloc(linkDesign.length + 1);
    HEAPU8.set(linkDesign, p);
    HEAPU8[p + linkDesign.length] = 0;
    return p;
  };

  // --- start ---

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    addRunDependency('vtr-data');
    Promise.all([VtrStore.open().then(function (kept) {
      if (!kept) return [];
      return VtrStore.readAll().catch(function () {
        say('The files kept in this browser could not be read.');
        return [];
      });
    }), readLinkDesign()]).then(function (r) {
      r[0].forEach(function (f) {
        if (isDataName(f.name)) FS.writeFile(DATA + '/' + f.name, f.bytes);
      });
      linkDesign = r[1];
      if (!VtrStore.kept) {
        var note = $('storage-note');
        note.textContent = 'This browser keeps no files for this page (' + VtrStore.reason + '): ' +
          'saved files last only until the tab is closed or reloaded. Download what you want to keep.';
        note.hidden = false;
        $('files-note').textContent = 'Kept for this visit only. Net files (ctrl-S), print jobs and F12 screen ' +
          'pictures appear here.';
      }
      // Watched from here on: the files just read are no change.
      watchDataFiles();
      dataDirectoryRead();
      removeRunDependency('vtr-data');
      showFiles();
    });
  });

  function setUpPage() {
    canvas = $('screen');
    VtrScreen.init(canvas);
    fitScreen();
    window.addEventListener('resize', fitScreen);
    document.addEventListener('fullscreenchange', fitScreen);
    if (window.matchMedia) {
      // A move to a display of another pixel density.
      var watchDensity = function () {
        var q = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        q.addEventListener('change', function () { fitScreen(); watchDensity(); }, { once: true });
      };
      watchDensity();
    }
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', releaseEverything);
    canvas.addEventListener('pointermove', onPointerMove);
    canvas.addEventListener('pointerdown', onPointerDown);
    canvas.addEventListener('pointerup', onPointerUp);
    canvas.addEventListener('pointercancel', releaseEverything);
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    $('keybar').addEventListener('click', onKeyBar);
    $('type-input').addEventListener('input', onTypeInput);
    $('type-input').addEventListener('beforeinput', onTypeBeforeInput);
    $('fullscreen').addEventListener('click', toggleFullScreen);
    $('upload').addEventListener('click', function () { $('upload-input').click(); });
    $('copy-link').addEventListener('click', copyLink);
    $('upload-input').addEventListener('change', function (e) {
      upload(e.target.files);
      e.target.value = '';
    });
    // Files dropped anywhere on the page are uploads.
    document.addEventListener('dragover', function (e) {
      if (e.dataTransfer && Array.from(e.dataTransfer.types || []).indexOf('Files') >= 0) {
        e.preventDefault();
        e.dataTransfer.dropEffect = 'copy';
        document.body.classList.add('dropping');
      }
    });
    document.addEventListener('dragleave', function (e) {
      if (!e.relatedTarget) document.body.classList.remove('dropping');
    });
    document.addEventListener('drop', function (e) {
      document.body.classList.remove('dropping');
      if (!e.dataTransfer || !e.dataTransfer.files || !e.dataTransfer.files.length) return;
      e.preventDefault();
      upload(e.dataTransfer.files);
    });
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') resyncFiles();
    });
    $('restart').addEventListener('click', function () {
      flushFiles(function () { location.reload(); });
    });
    // The browser's leave-page question while the design on the screen is
    // in no kept file.
    window.addEventListener('beforeunload', function (e) {
      flushFiles();
      if (designUnsaved()) {
        e.preventDefault();
        e.returnValue = '';
      }
    });
    canvas.focus();
    // Opened as a file, the page cannot load its .wasm (and the browser
    // hides the failure from the page's error handlers): say so at once.
    if (location.protocol === 'file:')
      fault('The page was opened as a file. Browsers load its program only from a web server: ' +
            'serve this folder (make serve-web, or python3 -m http.server) and open the page\'s http:// address.');
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', setUpPage);
  else setUpPage();
})();
