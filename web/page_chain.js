// The chain as a table and the live readouts (emcc --pre-js, after
// web/page_language.js): the design as the program holds it (web_main.cpp's
// vtr_design_view), read again after a picture that may show a change; the
// table's buttons type the program's own keys (F6 to select, F8 to edit,
// Del, ctrl-Z, ctrl-Y), so the screen, the state and the net file stay the
// one truth.
'use strict';

(function (vp) {
  var $ = vp.$, page = vp.page;

  // The last view read (its text, to see whether anything changed) and the
  // node the readouts show: -1 follows the program (the selected element,
  // else the one tuned last, else the input).
  var view = null, viewText = '', readoutNode = -1;

  function readView() {
    if (!Module._vtr_design_view || page.ended || page.fault) return null;
    var text = UTF8ToString(Module._vtr_design_view());
    if (text === viewText) return view;
    viewText = text;
    try { view = text ? JSON.parse(text) : null; } catch (err) { view = null; }
    return view;
  }

  // A value to 6 significant digits, without the zeros after its last digit.
  function sig6(v) {
    if (v === null || v === undefined) return '\u2013';
    if (!isFinite(v)) return v > 0 ? '\u221e' : '\u2212\u221e';
    return String(Number(v.toPrecision(6))).replace('-', '\u2212');
  }

  var UNITS = { uH: '\u00b5H', pF: 'pF', m: 'm', ohm: '\u03a9', '': '' };

  // The auxiliary values an element's kind uses: X of a "Z", the line's
  // impedance, velocity factor and loss of a "T".
  function auxText(e) {
    if (e.kind === 'Z') return 'X ' + sig6(e.aux[0]) + ' \u03a9';
    if (e.kind === 'T') return sig6(e.aux[0]) + ' \u03a9, v ' + sig6(e.aux[1]) + ', ' + sig6(e.aux[2]) + ' dB/m';
    return '';
  }

  // The node the readouts show.
  function shownNode(v) {
    var n = v.elements.length;
    if (readoutNode >= 0 && readoutNode <= n) return readoutNode;
    if (v.sel >= 1 && v.sel <= n) return v.sel;
    if (v.tuned >= 1 && v.tuned <= n) return v.tuned;
    return n;
  }

  function cell(tr, text, cls) {
    var td = document.createElement('td');
    td.textContent = text;
    if (cls) td.className = cls;
    tr.appendChild(td);
    return td;
  }

  function showChain(v) {
    var body = $('chain-body');
    var focused = document.activeElement && body.contains(document.activeElement)
      ? document.activeElement.getAttribute('aria-label') : null;
    body.textContent = '';
    var els = v ? v.elements : [];
    els.forEach(function (e, i) {
      var k = i + 1, tr = document.createElement('tr');
      if (v.sel === k) tr.className = 'selected';
      cell(tr, String(k));
      cell(tr, e.kind + (e.noAuto ? ' /' : ''));
      cell(tr, sig6(e.value) + (UNITS[e.unit] !== undefined ? (e.unit ? ' ' + UNITS[e.unit] : '') : ' ' + e.unit), 'value');
      cell(tr, e.conn.trim());
      var td = cell(tr, '');
      td.appendChild(vp.button('\u270e', vp.text('edit') + ' ' + k, function () { edit(k); }));
      td.appendChild(vp.button('\u00d7', vp.text('delete') + ' ' + k, function () { remove(k); }));
      body.appendChild(tr);
      // The auxiliary values, where the kind has any, in a line of their own.
      var aux = auxText(e);
      if (aux) {
        var more = document.createElement('tr');
        more.className = 'aux-row';
        cell(more, '');
        cell(more, aux, 'aux').colSpan = 4;
        body.appendChild(more);
      }
    });
    $('chain-empty').hidden = els.length > 0;
    if (focused) {
      var again = body.querySelector('[aria-label="' + focused + '"]');
      if (again) again.focus();
    }
    // The readouts' choice of node: the start point, each element's output.
    var pick = $('readout-node'), chosen = pick.value;
    pick.textContent = '';
    var follow = document.createElement('option');
    follow.value = '-1';
    follow.textContent = vp.text('follow');
    pick.appendChild(follow);
    for (var k = 0; k <= els.length; k++) {
      var o = document.createElement('option');
      o.value = String(k);
      o.textContent = k === 0 ? vp.text('start') : vp.text('after') + ' ' + k;
      pick.appendChild(o);
    }
    pick.value = Number(chosen) <= els.length ? chosen : '-1';
    if (pick.value === '') pick.value = '-1';
  }

  // The readouts of a node: Z, Y, Gamma (magnitude, angle), SWR, return loss, Q.
  function readoutTexts(q) {
    if (!q) return ['\u2013', '\u2013', '\u2013', '\u2013', '\u2013', '\u2013'];
    var j = function (re, im, unit) {
      return sig6(re) + (im < 0 ? ' \u2212 j' : ' + j') + sig6(Math.abs(im)) + ' ' + unit;
    };
    return [j(q.r, q.x, '\u03a9'), j(q.g * 1000, q.b * 1000, 'mS'), sig6(q.mag) + ' \u2220 ' + sig6(q.deg) + '\u00b0',
            sig6(q.swr), sig6(q.rl) + ' dB', sig6(q.q)];
  }

  function showReadouts(v) {
    var n = v ? shownNode(v) : 0, nodes = v ? v.nodes : [];
    var node = readoutTexts(nodes[n]), input = readoutTexts(nodes[nodes.length - 1]);
    $('readout-node-name').textContent = !v ? '' : n === 0 ? vp.text('start') : vp.text('after') + ' ' + n;
    Array.prototype.forEach.call($('readouts').querySelectorAll('tbody tr'), function (tr, i) {
      tr.children[1].textContent = node[i];
      tr.children[2].textContent = input[i];
    });
    $('readout-f0').textContent = v ? 'f0 ' + sig6(v.f0) + ' MHz, Z0 ' + sig6(v.z0) + ' \u03a9' : '';
  }

  var shownText = null;
  function update() {
    var v = readView();
    if (viewText === shownText) return;
    shownText = viewText;
    showChain(v);
    showReadouts(v);
    vp.chainChanged.forEach(function (f) { f(v); });
  }
  vp.chainChanged = [];

  // F6 presses from the program's selection to element k: the selection
  // cycles 9 (none) -> 1 -> ... -> the last element -> 9.
  function selectKeys(k) {
    var v = readView(), n = v ? v.elements.length : 0, at = v && v.sel >= 1 && v.sel <= n ? v.sel : 0;
    var keys = [];
    for (var i = (k - at + n + 1) % (n + 1); i > 0; i--) keys.push('F6');
    return keys;
  }

  function edit(k) { vp.programCommand(selectKeys(k).concat(['F8']), true); }
  function remove(k) { vp.programCommand(selectKeys(k).concat(['Delete']), true); }

  function setUp() {
    $('undo').addEventListener('click', function () { vp.programCommand(['ctrl-z'], false); });
    $('redo').addEventListener('click', function () { vp.programCommand(['ctrl-y'], false); });
    $('readout-node').addEventListener('change', function (e) {
      readoutNode = Number(e.target.value);
      showReadouts(view);
    });
    vp.watchPictures(update);
  }

  vp.chainView = function () { return view; };
  vp.setUpChain = setUp;
  page.chainView = function () { readView(); return view; };
})(VtrPageParts);
