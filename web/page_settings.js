// The settings form (emcc --pre-js, after web/page_key_sheet.js): the
// items of vtr.cfg a user changes (the language, the colours of the four
// grids, the points per arc, the propagation speed, the key repeat codes)
// kept as the page's own vtr.cfg in the
// browser's local storage; before the program starts the page puts it in
// place of the one that comes with the program (/app/vtr.cfg). A change
// takes effect at the next start, as the program reads vtr.cfg once.
'use strict';

(function (vp) {
  var $ = vp.$, say = vp.say;
  var KEY = 'vantiro-vtr.cfg';
  var CFG = '/app/vtr.cfg';
  var ITEMS = 10;
  // The form's fields: item number (0-based), input id, lowest, highest,
  // whether a fraction is taken (the others are whole numbers).
  var NUMBERS = [[0, 'set-light-speed', 1, 1e6, true], [1, 'set-points', 1, 100], [4, 'set-repeat-start', 0, 32],
                 [5, 'set-repeat-exit', 0, 32], [6, 'set-grid-z', 0, 63], [7, 'set-grid-y', 0, 63],
                 [8, 'set-grid-r', 0, 63], [9, 'set-grid-q', 0, 63]];

  // The items of a vtr.cfg text, at least ten, as texts (a quoted string
  // keeps its quotes); missing ones are ''. Items past the tenth (the
  // printer's destination, which the page's print jobs do not use) are
  // kept as they are.
  function items(text) {
    // Line ends separate as commas do; one right after a comma does not again.
    var flat = text.replace(/,[ \t]*\r?\n/g, ',').replace(/\r?\n/g, ',');
    var out = [], cur = '', quoted = false;
    for (var i = 0; i < flat.length; i++) {
      var c = flat.charAt(i);
      if (c === '"') quoted = !quoted;
      if (c === ',' && !quoted) {
        out.push(cur.trim());
        cur = '';
      } else {
        cur += c;
      }
    }
    if (cur.trim() !== '') out.push(cur.trim());
    while (out.length < ITEMS) out.push('');
    return out;
  }

  function unquoted(t) { return t.replace(/^"(.*)"$/, '$1'); }

  function stored() {
    try { return window.localStorage.getItem(KEY); } catch (err) { return null; }
  }

  // The page's vtr.cfg in place of the program's one (preRun, before main).
  function install() {
    var text = stored();
    if (text === null) return;
    try { FS.writeFile(CFG, text); } catch (err) { say(vp.text('settingsUnused')); }
  }

  var shipped = '';  // the program's own vtr.cfg, for the items the form leaves

  function fill() {
    var it = items(stored() || shipped);
    var lang = unquoted(it[3]).toUpperCase();
    $('set-language').value = lang === 'I' || lang === 'E' ? lang : '';
    NUMBERS.forEach(function (n) { $(n[1]).value = it[n[0]]; });
  }

  function save(e) {
    e.preventDefault();
    var it = items(stored() || shipped);
    for (var i = 0; i < NUMBERS.length; i++) {
      var n = NUMBERS[i], v = Number($(n[1]).value);
      if ($(n[1]).value.trim() === '' || !(n[4] ? isFinite(v) : Number.isInteger(v)) || v < n[2] || v > n[3]) {
        say(vp.text('settingsRange') + ' ' + $(n[1]).labels[0].textContent + ': ' + n[2] + '\u2013' + n[3] + '.');
        $(n[1]).focus();
        return;
      }
      it[n[0]] = String(v);
    }
    it[3] = '"' + $('set-language').value + '"';
    try {
      window.localStorage.setItem(KEY, it.join(', ') + '\r\n');
      say(vp.text('settingsSaved'));
    } catch (err) {
      say(vp.text('settingsNotKept'));
    }
  }

  function reset() {
    try { window.localStorage.removeItem(KEY); } catch (err) { /* nothing kept */ }
    fill();
    say(vp.text('settingsReset'));
  }

  vp.installSettings = function () {
    try { shipped = FS.readFile(CFG, { encoding: 'utf8' }); } catch (err) { shipped = ''; }
    install();
    fill();
  };
  vp.setUpSettings = function () {
    $('settings-form').addEventListener('submit', save);
    $('settings-reset').addEventListener('click', reset);
  };
})(VtrPageParts);
