// The page's side of the running program (emcc --pre-js, after
// web/page_storage.js and web/page_screen.js, first of the page scripts):
// the object the web backend calls (Module.vtrPage), the shared parts of
// the page scripts (VtrPageParts), messages and faults, the download's
// progress, the screen's pictures, input events and the program's sleeps
// (through which it hands the processor to the browser), the beep.
'use strict';

var VtrPageParts = {};

(function (vp) {
  var DATA = '/data';
  var WIDTH = 640, HEIGHT = 350;
  var EVENT_LIMIT = 512;  // events the page keeps for a program that is busy
  // The uncompressed size of vantiro.wasm, written in by the build (0 when
  // unknown), for the progress line when the server compresses the download.
  var WASM_BYTES = Number('@VTR_WASM_BYTES@') || 0;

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
    showOverlay(vp.text('faulted') + '\n' + page.fault, true);
  }

  page.programEnded = function (code) {
    page.ended = true;
    vp.stopRepeat();
    vp.flushFiles(function () {
      showOverlay(code ? vp.text('endedCode', code) : vp.text('ended'), false);
    });
  };

  Module.onAbort = function (what) { fault(what); };
  Module.printErr = function (text) { console.warn(text); };
  Module.print = function (text) { console.log(text); };
  window.addEventListener('error', function (e) { fault(e.message || e.error || 'error'); });
  window.addEventListener('unhandledrejection', function (e) { fault(e.reason || 'error'); });

  // --- loading ---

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

  vp.canvas = null;

  function fitScreen() {
    var box = $('screen-box');
    if (!box || !vp.canvas) return;
    VtrScreen.fit(box.clientWidth, box.clientHeight);
  }

  page.show = function (ptr, x, y, w, h) {
    if (!vp.canvas) return;
    VtrScreen.show(HEAPU8.subarray(ptr, ptr + WIDTH * HEIGHT * 4), x, y, w, h);
    afterPicture();
    if (page.firstPictureMs < 0) {
      page.firstPictureMs = performance.now();
      showLoading('');
    }
  };

  // The page's views of the program's state (the chain table, the
  // language) look again after a picture: a change of the state shows on
  // the screen. At most once a frame, and never while nothing is drawn.
  var pictureWatchers = [], watchFrame = 0;
  function afterPicture() {
    if (watchFrame || !pictureWatchers.length) return;
    watchFrame = requestAnimationFrame(function () {
      watchFrame = 0;
      pictureWatchers.forEach(function (f) { f(); });
    });
  }
  function watchPictures(f) { pictureWatchers.push(f); }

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

  // For the other page scripts.
  vp.page = page;
  vp.$ = $;
  vp.say = say;
  vp.fault = fault;
  vp.DATA = DATA;
  vp.WIDTH = WIDTH;
  vp.HEIGHT = HEIGHT;
  vp.kB = kB;
  vp.fitScreen = fitScreen;
  vp.pushEvent = pushEvent;
  vp.wakeProgram = wakeProgram;
  vp.audio = audio;
  vp.watchPictures = watchPictures;
})(VtrPageParts);
