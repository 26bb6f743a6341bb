// The design beyond the tab (emcc --pre-js, after web/page_exports.js):
// "Copy link" (#design=), opening such a link, and the leave-page question
// while the design on the screen is in no kept file.
'use strict';

(function (vp) {
  var page = vp.page, say = vp.say;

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

  vp.linkDesign = null;  // the design of the link the page was opened with

  // Whether the design on the screen would be lost with the tab: it is in
  // no kept net file of the data directory, and not the link's own design.
  function designUnsaved() {
    var d = designBytes();
    if (!d || sameBytes(d, vp.linkDesign)) return false;
    return !vp.dataFiles().some(function (f) {
      return f.kept && /\.vtr$/.test(f.name) && sameBytes(vp.localBytes(f.name), d);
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
      say(vp.text('noShare'));
      return;
    }
    if (typeof CompressionStream !== 'function') {
      say(vp.text('noLinks'));
      return;
    }
    through(new CompressionStream('gzip'), d).then(function (z) {
      var url = location.href.split('#')[0] + '#design=' + base64url(z);
      history.replaceState(null, '', url);
      vp.linkDesign = d;
      var done = function () { say(vp.text('linkCopied')); };
      if (navigator.clipboard && navigator.clipboard.writeText)
        navigator.clipboard.writeText(url).then(done, function () { say(vp.text('linkInBar')); });
      else say(vp.text('linkInBar'));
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
    if (!vp.linkDesign) return '';
    var lang = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    return /^it\b/i.test(lang) ? 'I' : 'E';
  };

  page.startDesign = function () {
    if (!vp.linkDesign) return 0;
    var p = _malloc(vp.linkDesign.length + 1);
    HEAPU8.set(vp.linkDesign, p);
    HEAPU8[p + vp.linkDesign.length] = 0;
    return p;
  };

  // For the other page scripts.
  vp.copyLink = copyLink;
  vp.designUnsaved = designUnsaved;
  vp.readLinkDesign = readLinkDesign;
  vp.sameBytes = sameBytes;
})(VtrPageParts);
