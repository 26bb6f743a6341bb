// The data directory's lasting copy in the browser (emcc --pre-js, before
// the other page scripts): one IndexedDB record per file, in the database and
// record layout the page has always used (emscripten's IDBFS: database
// "/data", store FILE_DATA, key "/data/NAME", value {timestamp, mode,
// contents}), so files stored by earlier versions of the page stay.
//
// Several tabs of the site share the records. The rules that keep them from
// losing each other's files:
//   - a tab writes only the files it changed itself, and removes only those
//     it removed itself: never its whole directory over the stored one;
//   - every read and write of the records happens under one Web Lock, so
//     the tabs take turns;
//   - a new numbered file (an upload by another name, a print job, a
//     screen picture) takes its number against the stored records, under
//     the lock and in the transaction that stores it, not against the
//     tab's own directory, which may not have the other tabs' newest files;
//   - after a write the tab tells the others on a BroadcastChannel which
//     names changed, and they read those records again.
// Where IndexedDB is missing or refuses to open (some private modes, some
// embedded browsers) the store says so and keeps nothing: the page runs on
// its in-memory directory for the visit.
'use strict';

var VtrStore = (function () {
  var DB_NAME = '/data', DB_VERSION = 21, RECORDS = 'FILE_DATA';
  var LOCK = 'vantiro-data-directory';
  var FILE_MODE = 33188;  // a regular file, rw-r--r--

  var store = {
    kept: false,      // the records are in IndexedDB (false: memory only)
    reason: '',       // why not
    persistAsked: false,
    onRemoteChange: null  // function (names): another tab wrote these names
  };
  var db = null;
  var channel = null;

  function keyOf(name) { return DB_NAME + '/' + name; }

  // One exclusive lock for every access to the records, where the browser
  // has Web Locks; without them each write is still one transaction of its
  // own files only.
  function underLock(work) {
    if (navigator.locks && navigator.locks.request)
      return navigator.locks.request(LOCK, { mode: 'exclusive' }, work);
    return work();
  }

  function transactionDone(tx) {
    return new Promise(function (resolve, reject) {
      tx.oncomplete = function () { resolve(); };
      tx.onerror = function () { reject(tx.error || new Error('the write failed')); };
      tx.onabort = function () { reject(tx.error || new Error('the write was aborted')); };
    });
  }

  // Opens the database; resolves with false (and a reason) where there is none.
  store.open = function () {
    return new Promise(function (resolve) {
      var req;
      try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser offers no IndexedDB');
        req = indexedDB.open(DB_NAME, DB_VERSION);
      } catch (err) {
        store.reason = String(err && err.message || err);
        resolve(false);
        return;
      }
      req.onupgradeneeded = function () {
        var d = req.result;
        if (!d.objectStoreNames.contains(RECORDS))
          d.createObjectStore(RECORDS).createIndex('timestamp', 'timestamp', { unique: false });
      };
      req.onsuccess = function () {
        db = req.result;
        // Another tab of a newer page version wants the database: let it.
        db.onversionchange = function () { db.close(); db = null; store.kept = false; };
        store.kept = true;
        if (typeof BroadcastChannel === 'function') {
          channel = new BroadcastChannel(LOCK);
          channel.onmessage = function (e) {
            var names = e.data && e.data.names;
            if (Array.isArray(names) && store.onRemoteChange) store.onRemoteChange(names.map(String));
          };
        }
        resolve(true);
      };
      req.onerror = function () {
        store.reason = String(req.error && req.error.message || 'IndexedDB could not be opened');
        resolve(false);
      };
      req.onblocked = function () { /* an old tab still has it open; onsuccess follows */ };
    });
  };

  // Every stored file of the directory: resolves with [{name, bytes}].
  store.readAll = function () {
    if (!store.kept) return Promise.resolve([]);
    return underLock(function () {
      var tx = db.transaction(RECORDS, 'readonly');
      var out = [];
      var cursor = tx.objectStore(RECORDS).openCursor();
      cursor.onsuccess = function () {
        var c = cursor.result;
        if (!c) return;
        var k = c.key, v = c.value;
        if (typeof k === 'string' && k.indexOf(DB_NAME + '/') === 0 && v && v.contents) {
          var name = k.slice(DB_NAME.length + 1);
          if (name.indexOf('/') < 0) out.push({ name: name, bytes: new Uint8Array(v.contents) });
        }
        c.continue();
      };
      return transactionDone(tx).then(function () { return out; });
    });
  };

  // The stored bytes of some names: resolves with {name: bytes or null}.
  store.read = function (names) {
    if (!store.kept) return Promise.resolve({});
    return underLock(function () {
      var tx = db.transaction(RECORDS, 'readonly');
      var records = tx.objectStore(RECORDS);
      var out = {};
      names.forEach(function (name) {
        var req = records.get(keyOf(name));
        req.onsuccess = function () {
          var v = req.result;
          out[name] = v && v.contents ? new Uint8Array(v.contents) : null;
        };
      });
      return transactionDone(tx).then(function () { return out; });
    });
  };

  // Stores the changes of this tab, [{name, bytes}] (bytes null: removed by
  // this tab), in one transaction, then tells the other tabs. Resolves with
  // true when they are kept, false in memory-only mode; rejects when the
  // browser refused them (e.g. no room left).
  store.write = function (changes) {
    if (!store.kept || !changes.length) return Promise.resolve(store.kept);
    if (changes.some(function (c) { return c.bytes; })) askToKeep();
    return underLock(function () {
      var tx = db.transaction(RECORDS, 'readwrite');
      putAll(tx.objectStore(RECORDS), changes);
      return transactionDone(tx);
    }).then(function () {
      tellOthers(changes);
      return true;
    });
  };

  // New files whose names the store decides: in one turn of the lock and
  // one transaction, `choose(storedNames)` gets the names every tab has
  // stored, returns the files [{name, bytes}] it took (and has put them
  // into the tab's directory), and they are stored before any other tab
  // can choose. So two tabs never take the same free number, and the name
  // `choose` took is the one kept. Resolves with {files, kept, error}:
  // kept false and error '' without storage, error the browser's reason
  // when it refused them. Without storage, or when the records could not
  // even be read, `choose` gets no stored names.
  store.writeNew = function (choose) {
    var files = [], chosen = false;
    var run = function (names) {
      chosen = true;
      files = choose(names) || [];
      return files;
    };
    if (!store.kept) return Promise.resolve({ files: run([]), kept: false, error: '' });
    askToKeep();
    return underLock(function () {
      var tx = db.transaction(RECORDS, 'readwrite');
      var records = tx.objectStore(RECORDS);
      var req = records.getAllKeys();
      req.onsuccess = function () {
        var names = [];
        req.result.forEach(function (k) {
          if (typeof k !== 'string' || k.indexOf(DB_NAME + '/') !== 0) return;
          var name = k.slice(DB_NAME.length + 1);
          if (name.indexOf('/') < 0) names.push(name);
        });
        try {
          putAll(records, run(names));
        } catch (err) {
          tx.abort();
        }
      };
      return transactionDone(tx);
    }).then(function () {
      tellOthers(files);
      return { files: files, kept: true, error: '' };
    }, function (err) {
      var why = String(err && err.message || err || 'the write failed');
      return { files: chosen ? files : run([]), kept: false, error: why };
    });
  };

  // The first save asks the browser not to evict the site's files.
  function askToKeep() {
    if (store.persistAsked) return;
    store.persistAsked = true;
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  }

  function putAll(records, changes) {
    changes.forEach(function (c) {
      if (c.bytes) records.put({ timestamp: new Date(), mode: FILE_MODE, contents: c.bytes }, keyOf(c.name));
      else records.delete(keyOf(c.name));
    });
  }

  function tellOthers(changes) {
    if (channel && changes.length) channel.postMessage({ names: changes.map(function (c) { return c.name; }) });
  }

  return store;
})();
