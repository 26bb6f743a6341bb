// The page side of the web program, put before the module's own code
// (emcc --pre-js). It gives the program the objects the web backend calls
// (Module.vtrPage: input events, the canvas, the beep, print jobs and the
// sleeps through which the program hands the processor to the browser) and
// runs the page around the screen: the data directory in IndexedDB, the file
// list with downloads, uploads, full screen, the end of the program and any
// fault of the module.
'use strict';

(function () {
  var DATA = '/data';
  var WIDTH = 640, HEIGHT = 350;
  var UPLOAD_EXTENSIONS = ['.vtr', '.inp', '.s1p'];
  var EVENT_LIMIT = 512;  // events the page keeps for a program that is busy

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
    lastSync: 0          // performance.now() of the last completed save to IndexedDB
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
    messageTimer = setTimeout(function () { m.textContent = ''; }, 6000);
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
    showOverlay('The program stopped with a fault:\n' + page.fault, true);
  }

  page.programEnded = function (code) {
    page.ended = true;
    stopRepeat();
    syncData(function () {
      showOverlay('The program has ended' + (code ? ' (code ' + code + ').' : '.'), false);
    });
  };

  Module.onAbort = function (what) { fault(what); };
  Module.printErr = function (text) { console.warn(text); };
  Module.print = function (text) { console.log(text); };
  window.addEventListener('error', function (e) { fault(e.message || e.error || 'error'); });
  window.addEventListener('unhandledrejection', function (e) { fault(e.reason || 'error'); });

  // --- the canvas ---

  var canvas = null, ctx = null, image = null;

  function fitScreen() {
    var box = $('screen-box');
    if (!box || !canvas) return;
    // The largest 4:3 rectangle of whole CSS pixels inside the box.
    var w = box.clientWidth, h = box.clientHeight;
    if (w * 3 > h * 4) w = Math.floor(h * 4 / 3);
    else h = Math.floor(w * 3 / 4);
    w = Math.max(Math.floor(w), 1);
    h = Math.max(Math.floor(w * 3 / 4), 1);
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
  }

  page.show = function (ptr) {
    if (!ctx) return;
    image.data.set(HEAPU8.subarray(ptr, ptr + WIDTH * HEIGHT * 4));
    ctx.putImageData(image, 0, 0);
    if (page.firstPictureMs < 0) page.firstPictureMs = performance.now();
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

  // --- keyboard ---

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
    var cp = k.codePointAt(0);
    if (cp !== undefined && String.fromCodePoint(cp) === k && cp >= 32) return (CHARACTER << 24) | cp;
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

  function onKeyDown(e) {
    if (e.key === 'Enter' && e.altKey && !e.ctrlKey) {
      // As in the window program: Alt+Enter is full screen, not a key.
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (e.key === 'F12') {
      e.preventDefault();
      if (!e.repeat && !page.ended) saveScreenPicture();
      return;
    }
    if (page.ended || page.fault) return;
    if (e.target && e.target.tagName === 'INPUT') return;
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

  // --- mouse ---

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

  // --- the data directory ---

  var dirty = false, syncing = false, syncWaiters = [];

  // Saves the data directory to IndexedDB; `done` runs when it is saved.
  function syncData(done) {
    if (done) syncWaiters.push(done);
    if (syncing) return;
    if (!dirty && !syncing) {
      var w = syncWaiters;
      syncWaiters = [];
      w.forEach(function (f) { f(); });
      return;
    }
    dirty = false;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) say('The data directory could not be saved in this browser.');
      page.lastSync = performance.now();
      syncData();
    });
  }

  var listTimer = 0;
  function dataChanged() {
    dirty = true;
    // After the program's current step: it writes a file in one go.
    if (!listTimer) listTimer = setTimeout(function () {
      listTimer = 0;
      syncData();
      showFiles();
    }, 0);
  }

  // Files of the program's data directory that change mark the directory for saving.
  function watchDataFiles() {
    var inData = function (p) { return typeof p === 'string' && (p === DATA || p.indexOf(DATA + '/') === 0); };
    var close = FS.close;
    FS.close = function (stream) {
      var written = stream && (stream.flags & 3) !== 0 && inData(stream.path);
      var r = close.apply(this, arguments);
      if (written) dataChanged();
      return r;
    };
    ['unlink', 'rename', 'rmdir', 'truncate'].forEach(function (name) {
      var f = FS[name];
      FS[name] = function (p) {
        var r = f.apply(this, arguments);
        if (inData(p) || inData(arguments[1])) dataChanged();
        return r;
      };
    });
  }

  function dataFiles() {
    var names = [];
    try {
      FS.readdir(DATA).forEach(function (n) {
        if (n === '.' || n === '..') return;
        var st = FS.stat(DATA + '/' + n);
        if (FS.isFile(st.mode)) names.push({ name: n, size: st.size });
      });
    } catch (err) { /* no directory yet */ }
    names.sort(function (a, b) { return a.name < b.name ? -1 : a.name > b.name ? 1 : 0; });
    return names;
  }
  page.dataFiles = dataFiles;

  function showFiles() {
    var list = $('files');
    if (!list) return;
    list.textContent = '';
    dataFiles().forEach(function (f) {
      var li = document.createElement('li');
      var a = document.createElement('a');
      a.href = '#';
      a.textContent = f.name;
      a.title = 'Download ' + f.name;
      a.addEventListener('click', function (e) {
        e.preventDefault();
        download(f.name);
      });
      var size = document.createElement('span');
      size.className = 'size';
      size.textContent = f.size + ' B';
      li.appendChild(a);
      li.appendChild(size);
      list.appendChild(li);
    });
  }

  function download(name) {
    var bytes;
    try { bytes = FS.readFile(DATA + '/' + name); } catch (err) { say('Cannot read ' + name); return; }
    var url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  // The next free name PREFIX-NNNN.EXT of the data directory (0001 first).
  function numberedName(prefix, ext) {
    var highest = 0;
    var re = new RegExp('^' + prefix + '-(\\d{4,})\\' + ext + '$');
    dataFiles().forEach(function (f) {
      var m = re.exec(f.name);
      if (m) highest = Math.max(highest, Number(m[1]));
    });
    return prefix + '-' + String(highest + 1).padStart(4, '0') + ext;
  }

  // The data directory is read from IndexedDB once, before the program
  // starts. Nothing may be written into it before: the first save would
  // take the directory without the stored files for the whole of it and
  // remove them from IndexedDB, and the reading would then drop the new file.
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
    } finally {
      dataChanged();
    }
  }

  // The program has written a print job as a numbered file of the data directory.
  page.printJob = function (file) {
    say('Print job saved as ' + String(file).split('/').pop());
  };

  function saveScreenPicture() {
    if (!canvas || !canvas.toBlob) return;
    canvas.toBlob(function (blob) {
      if (!blob) return;
      blob.arrayBuffer().then(function (buf) {
        afterDataRead(function () {
          var name = numberedName('screen', '.png');
          try {
            writeDataFile(name, new Uint8Array(buf));
            say('Screen saved as ' + name);
          } catch (err) {
            say('The screen picture could not be stored.');
          }
        });
      });
    }, 'image/png');
  }

  // A safe file name for an upload: no folders, plain characters only. The
  // extension is stored in small letters, the only ones the program opens
  // (a 7.VTR from elsewhere becomes 7.vtr).
  function uploadName(name) {
    var n = String(name).split(/[\\/]/).pop();
    if (!/^[A-Za-z0-9_][A-Za-z0-9 _.+-]{0,79}$/.test(n)) return '';
    var dot = n.lastIndexOf('.');
    var ext = dot < 0 ? '' : n.slice(dot).toLowerCase();
    if (UPLOAD_EXTENSIONS.indexOf(ext) < 0) return '';
    return n.slice(0, dot) + ext;
  }
  page.uploadName = uploadName;

  // Net files are some 3 KiB and load files a few hundred rows: anything
  // larger than this is no file of the program.
  var UPLOAD_LIMIT = 8 * 1024 * 1024;

  function upload(files) {
    var done = [], refused = [], failed = [];
    var jobs = Array.prototype.map.call(files, function (file) {
      var name = uploadName(file.name);
      if (!name || file.size > UPLOAD_LIMIT) {
        refused.push(file.name);
        return Promise.resolve();
      }
      return file.arrayBuffer().then(function (buf) {
        return new Promise(function (stored) { afterDataRead(stored); }).then(function () {
          writeDataFile(name, new Uint8Array(buf));
          done.push(name);
        });
      }).catch(function () { failed.push(file.name); });
    });
    if (!dataRead && jobs.length) say('The files are stored once the data directory has been read.');
    Promise.all(jobs).then(function () {
      var text = done.length ? 'Uploaded ' + done.join(', ') + '.' : '';
      if (refused.length) text += ' Not taken (only .vtr, .inp and .s1p files up to 8 MiB, with plain names): ' + refused.join(', ') + '.';
      if (failed.length) text += ' Could not be stored: ' + failed.join(', ') + '.';
      say(text.trim());
    });
  }

  // --- start ---

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('vtr-data');
    FS.syncfs(true, function (err) {
      if (err) say('The data directory of this browser could not be read; files will not be kept.');
      // Watched from here on: the files just read from IndexedDB are no change.
      watchDataFiles();
      dataDirectoryRead();
      removeRunDependency('vtr-data');
      showFiles();
    });
  });

  function setUpPage() {
    canvas = $('screen');
    ctx = canvas.getContext('2d', { alpha: false });
    image = ctx.createImageData(WIDTH, HEIGHT);
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, WIDTH, HEIGHT);
    fitScreen();
    window.addEventListener('resize', fitScreen);
    document.addEventListener('fullscreenchange', fitScreen);
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    window.addEventListener('blur', releaseEverything);
    canvas.addEventListener('pointermove', onPointerMove);
    canvas.addEventListener('pointerdown', onPointerDown);
    canvas.addEventListener('pointerup', onPointerUp);
    canvas.addEventListener('pointercancel', releaseEverything);
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    $('fullscreen').addEventListener('click', function (e) {
      e.currentTarget.blur();
      toggleFullScreen();
    });
    $('upload-input').addEventListener('change', function (e) {
      upload(e.target.files);
      e.target.value = '';
      canvas.focus();
    });
    $('restart').addEventListener('click', function () {
      syncData(function () { location.reload(); });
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
