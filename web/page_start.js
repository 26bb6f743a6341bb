// The page's start (emcc --pre-js, last of the page scripts): the data
// directory read before the program runs, the page's controls wired.
'use strict';

(function (vp) {
  var $ = vp.$, DATA = vp.DATA, fault = vp.fault, fitScreen = vp.fitScreen, say = vp.say;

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
    }), vp.readLinkDesign()]).then(function (r) {
      r[0].forEach(function (f) {
        if (vp.isDataName(f.name)) FS.writeFile(DATA + '/' + f.name, f.bytes);
      });
      vp.linkDesign = r[1];
      if (!VtrStore.kept) {
        var note = $('storage-note');
        note.textContent = 'This browser keeps no files for this page (' + VtrStore.reason + '): ' +
          'saved files last only until the tab is closed or reloaded. Download what you want to keep.';
        note.hidden = false;
        $('files-note').removeAttribute('data-text');
        $('files-note').textContent = 'Kept for this visit only. Net files (ctrl-S), print jobs and F12 screen ' +
          'pictures appear here.';
      }
      vp.installSettings();
      // Watched from here on: the files just read are no change.
      vp.watchDataFiles();
      vp.dataDirectoryRead();
      removeRunDependency('vtr-data');
      vp.showFiles();
    });
  });

  function setUpPage() {
    vp.canvas = $('screen');
    VtrScreen.init(vp.canvas);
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
    window.addEventListener('keydown', vp.onKeyDown);
    window.addEventListener('keyup', vp.onKeyUp);
    window.addEventListener('blur', vp.releaseEverything);
    vp.canvas.addEventListener('pointermove', vp.onPointerMove);
    vp.canvas.addEventListener('pointerdown', vp.onPointerDown);
    vp.canvas.addEventListener('pointerup', vp.onPointerUp);
    vp.canvas.addEventListener('pointercancel', vp.releaseEverything);
    vp.canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    vp.setUpLanguage();
    vp.languageChanged.push(vp.showFiles);
    vp.setUpChain();
    vp.setUpPlot();
    vp.setUpChartExport();
    vp.setUpKeySheet();
    vp.setUpSettings();
    $('keybar').addEventListener('click', vp.onKeyBar);
    $('type-input').addEventListener('input', vp.onTypeInput);
    $('type-input').addEventListener('beforeinput', vp.onTypeBeforeInput);
    $('fullscreen').addEventListener('click', vp.toggleFullScreen);
    $('upload').addEventListener('click', function () { $('upload-input').click(); });
    $('copy-link').addEventListener('click', vp.copyLink);
    $('upload-input').addEventListener('change', function (e) {
      vp.upload(e.target.files);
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
      vp.upload(e.dataTransfer.files);
    });
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'visible') vp.resyncFiles();
    });
    $('restart').addEventListener('click', function () {
      vp.flushFiles(function () { location.reload(); });
    });
    // The browser's leave-page question while the design on the screen is
    // in no kept file.
    window.addEventListener('beforeunload', function (e) {
      vp.flushFiles();
      if (vp.designUnsaved()) {
        e.preventDefault();
        e.returnValue = '';
      }
    });
    vp.canvas.focus();
    // Opened as a file, the page cannot load its .wasm (and the browser
    // hides the failure from the page's error handlers): say so at once.
    if (location.protocol === 'file:')
      fault('The page was opened as a file. Browsers load its program only from a web server: ' +
            'serve this folder (make serve-web, or python3 -m http.server) and open the page\'s http:// address.');
  }

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', setUpPage);
  else setUpPage();
})(VtrPageParts);
