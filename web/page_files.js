// The data directory (emcc --pre-js, after web/page_keys.js): the files in
// memory kept per file in the browser (web/page_storage.js), the file list
// (open, download, delete) and uploads.
'use strict';

(function (vp) {
  var $ = vp.$, DATA = vp.DATA, kB = vp.kB, page = vp.page, say = vp.say,
      wakeProgram = vp.wakeProgram;

  var UPLOAD_EXTENSIONS = ['.vtr', '.inp', '.s1p', '.s2p'];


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
      if (!kept && saved.length) say(vp.text(saved.length > 1 ? 'notKeptThem' : 'notKeptIt', saved.join(', ')));
    }, function (err) {
      names.forEach(function (n) { unkept.add(n); });
      say(vp.text(names.length > 1 ? 'notStoredThem' : 'notStoredIt', names.join(', '), err && err.message || err));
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
          if (!vp.sameBytes(localBytes(n), bytes)) FS.writeFile(DATA + '/' + n, bytes);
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
      var open = button(f.name, isNet ? vp.text('openFile', f.name) : vp.text('downloadFile', f.name), function () {
        if (isNet) openInProgram(f.name);
        else download(f.name);
      });
      open.className = 'name';
      var size = document.createElement('span');
      size.className = 'size';
      size.textContent = kB(f.size) + (f.kept ? '' : ' \u00b7 ' + vp.text('notKeptMark'));
      li.appendChild(open);
      li.appendChild(size);
      // A load file of the program's numbers: "use as load" types I F N Enter.
      var load = /^([1-9][0-9]{0,5})\.(inp|s1p|s2p)$/.exec(f.name);
      if (load) li.appendChild(button('\u21e5', vp.text('useAsLoad') + ' ' + f.name, function () {
        if (vp.programCommand(['I', 'F'].concat(load[1].split('')).concat(['Enter']), true)) say(vp.text('usingLoad') + ' ' + f.name + '.');
      }));
      li.appendChild(button('\u2193', vp.text('downloadFile', f.name), function () { download(f.name); }));
      li.appendChild(button('\u00d7', vp.text('deleteFile', f.name), function () { deleteFile(f.name); }));
      list.appendChild(li);
    });
    if (focused) {
      var again = list.querySelector('[aria-label="' + focused.replace(/"/g, '\\"') + '"]');
      if (again) again.focus();
    }
  }

  function download(name) {
    var bytes = localBytes(name);
    if (!bytes) { say(vp.text('cannotRead', name)); return; }
    offerDownload(name, bytes);
  }

  // Bytes (or a text) offered to the browser as a download named `name`.
  function offerDownload(name, bytes) {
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
    if (!window.confirm(vp.text('askDelete', name))) return;
    try {
      FS.unlink(DATA + '/' + name);
      say(vp.text('deleted', name));
    } catch (err) {
      say(vp.text('notDeleted', name));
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
    say(vp.text('opening', name));
    if (vp.canvas) vp.canvas.focus();
    setTimeout(function () {
      if (openRequest === DATA + '/' + name)
        say(vp.text('opensLater', name));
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
    var many = r.files.length > 1;
    return ' ' + (r.error ? vp.text(many ? 'notStoredThem' : 'notStoredIt', names, r.error)
                          : vp.text(many ? 'unkeptThem' : 'unkeptIt', names));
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
    if (!dataRead) say(vp.text('storeFirst'));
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
            if (up.replacing && !window.confirm(vp.text('askReplace', up.name, n)))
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
          var text = done.length ? vp.text('uploaded', done.map(function (up) {
            return (up.n === up.name ? up.name : up.n + ' \u2192 ' + up.name) + (up.result === 'replaced' ? ' ' + vp.text('replaced') : '');
          }).join(', ')) : '';
          if (of('kept').length) text += ' ' + vp.text('keptStored', names(of('kept'), 'name'));
          if (of('taken').length) text += ' ' + vp.text('keptTaken', names(of('taken'), 'name'));
          if (of('refused').length) text += ' ' + vp.text('notTaken', names(of('refused'), 'n'));
          if (of('failed').length) text += ' ' + vp.text('notStored', names(of('failed'), 'n'));
          if (r) text += unkeptNote(r);
          say(text.trim());
          showFiles();
        });
      });
    });
  }

  // For the other page scripts.
  vp.afterDataRead = afterDataRead;
  vp.dataDirectoryRead = dataDirectoryRead;
  vp.dataFiles = dataFiles;
  vp.flushFiles = flushFiles;
  vp.isDataName = isDataName;
  vp.localBytes = localBytes;
  vp.numberedName = numberedName;
  vp.resyncFiles = resyncFiles;
  vp.showFiles = showFiles;
  vp.storeNumbered = storeNumbered;
  vp.unkeptNote = unkeptNote;
  vp.upload = upload;
  vp.watchDataFiles = watchDataFiles;
  vp.writeDataFile = writeDataFile;
  vp.offerDownload = offerDownload;
  vp.button = button;
})(VtrPageParts);
