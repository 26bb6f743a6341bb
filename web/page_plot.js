// The response plot (emcc --pre-js, after web/page_chain.js): SWR and
// return loss of the design's input over a band the user sets (f0 +- 20 %
// until then), from the engine in the page (web_main.cpp's vtr_response,
// the evaluation vtr-eval runs), drawn again with the chain table (at most
// once a frame, only after a change); the SWR limit as a line and the
// share of the band within it. The input over the band can be downloaded
// as a Touchstone .s1p, the design as its net file.
'use strict';

(function (vp) {
  var $ = vp.$, say = vp.say, page = vp.page;
  var POINTS = 201;
  var SWR_TOP = 10, RL_TOP = 40;  // the plot's ranges: SWR 1..10, return loss 0..40 dB

  var band = null;     // [f1, f2] set by the user, or null for f0 +- 20 %
  var last = null;     // the last response: {f1, f2, z0, rows: Float64Array(6 n)}

  function currentBand(v) {
    if (band) return band;
    return v && v.f0 > 0 ? [v.f0 * 0.8, v.f0 * 1.2] : null;
  }

  // The response over [f1, f2] at POINTS frequencies, or null.
  function response(f1, f2) {
    if (!Module._vtr_response || page.ended || page.fault) return null;
    var p = Module._vtr_response(f1, f2, POINTS);
    if (!p) return null;
    return HEAPF64.slice(p / 8, p / 8 + 6 * POINTS);
  }

  function limit() {
    var l = Number($('plot-limit').value);
    return l >= 1 ? l : 2;
  }

  function draw() {
    var c = $('plot'), g = c.getContext('2d');
    var dpr = window.devicePixelRatio || 1, w = c.clientWidth, h = c.clientHeight;
    if (c.width !== Math.round(w * dpr) || c.height !== Math.round(h * dpr)) {
      c.width = Math.round(w * dpr);
      c.height = Math.round(h * dpr);
    }
    g.setTransform(dpr, 0, 0, dpr, 0, 0);
    g.fillStyle = '#181818';
    g.fillRect(0, 0, w, h);
    var L = 26, R = w - 26, T = 6, B = h - 18;
    g.strokeStyle = '#777';
    g.lineWidth = 1;
    g.strokeRect(L, T, R - L, B - T);
    g.font = '10px system-ui, sans-serif';
    g.fillStyle = '#ccc';
    g.textAlign = 'right';
    [1, 2, 3, 5, 10].forEach(function (s) {
      var y = B - (s - 1) / (SWR_TOP - 1) * (B - T);
      g.fillText(String(s), L - 3, y + 3);
    });
    g.textAlign = 'left';
    [0, 10, 20, 30, 40].forEach(function (d) {
      var y = T + d / RL_TOP * (B - T);
      g.fillText(String(d), R + 3, y + 3);
    });
    if (!last) return;
    var n = last.rows.length / 6, x = function (f) { return L + (f - last.f1) / (last.f2 - last.f1) * (R - L); };
    g.textAlign = 'center';
    g.fillText(String(Number(last.f1.toPrecision(4))), L, h - 4);
    g.fillText(String(Number(last.f2.toPrecision(4))) + ' MHz', R - 16, h - 4);
    // The SWR limit.
    var ly = B - (Math.min(limit(), SWR_TOP) - 1) / (SWR_TOP - 1) * (B - T);
    g.strokeStyle = '#c66';
    g.setLineDash([4, 3]);
    g.beginPath();
    g.moveTo(L, ly);
    g.lineTo(R, ly);
    g.stroke();
    g.setLineDash([]);
    var curve = function (col, y, colour) {
      g.strokeStyle = colour;
      g.lineWidth = 1.5;
      g.beginPath();
      for (var i = 0; i < n; i++) {
        var v = last.rows[6 * i + col], py = y(v);
        if (i === 0) g.moveTo(x(last.rows[6 * i]), py);
        else g.lineTo(x(last.rows[6 * i]), py);
      }
      g.stroke();
    };
    var clamp = function (v, lo, hi) { return isFinite(v) ? Math.max(lo, Math.min(hi, v)) : hi; };
    curve(4, function (s) { return B - (clamp(s, 1, SWR_TOP) - 1) / (SWR_TOP - 1) * (B - T); }, '#fc6');
    curve(5, function (d) { return T + clamp(d, 0, RL_TOP) / RL_TOP * (B - T); }, '#6cf');
  }

  // The share of the band's frequencies within the SWR limit.
  function withinText() {
    if (!last) return '';
    var n = last.rows.length / 6, ok = 0, l = limit();
    for (var i = 0; i < n; i++) {
      var m = last.rows[6 * i + 3], s = last.rows[6 * i + 4];
      if (m < 1 && s <= l) ok++;
    }
    return vp.text('within') + ' ' + l + ': ' + Math.round(100 * ok / n) + ' %';
  }

  function update(v) {
    var b = currentBand(v);
    last = null;
    if (b) {
      var rows = response(b[0], b[1]);
      if (rows) last = { f1: b[0], f2: b[1], z0: v.z0, rows: rows };
    }
    if (!band && b) {
      $('plot-from').value = String(Number(b[0].toPrecision(6)));
      $('plot-to').value = String(Number(b[1].toPrecision(6)));
    }
    draw();
    $('plot-within').textContent = withinText();
  }

  function setBand() {
    var f1 = Number($('plot-from').value), f2 = Number($('plot-to').value);
    if (!(f1 > 0 && f2 > f1 && isFinite(f2))) {
      say(vp.text('badBand'));
      return;
    }
    band = [f1, f2];
    update(vp.chainView());
  }

  // The input over the plot's band as a Touchstone 1-port (real and
  // imaginary parts against Z0), numbers in their shortest exact form.
  function s1pText() {
    if (!last) return '';
    var out = '! VANTIRO web page: input reflection of the design\n# MHz S RI R ' + last.z0 + '\n';
    for (var i = 0; i < last.rows.length / 6; i++)
      out += last.rows[6 * i] + ' ' + last.rows[6 * i + 1] + ' ' + last.rows[6 * i + 2] + '\n';
    return out;
  }

  vp.setUpPlot = function () {
    $('plot-form').addEventListener('submit', function (e) { e.preventDefault(); setBand(); });
    $('plot-limit').addEventListener('change', function () { draw(); $('plot-within').textContent = withinText(); });
    $('plot-auto').addEventListener('click', function () { band = null; update(vp.chainView()); });
    $('save-s1p').addEventListener('click', function () {
      var t = s1pText();
      if (t) vp.offerDownload('design.s1p', t);
      else say(vp.text('noDesign'));
    });
    $('save-net').addEventListener('click', function () {
      var d = vp.page.designBytes();
      if (d) vp.offerDownload('design.vtr', d);
      else say(vp.text('noDesign'));
    });
    vp.chainChanged.push(update);
    window.addEventListener('resize', draw);
  };
  // The plot's response, for the browser test: {f1, f2, rows: [f, re, im, |G|, SWR, RL] ...}.
  page.plotResponse = function () {
    if (!last) return null;
    var rows = [];
    for (var i = 0; i < last.rows.length / 6; i++) rows.push(Array.from(last.rows.subarray(6 * i, 6 * i + 6)));
    return { f1: last.f1, f2: last.f2, rows: rows };
  };
})(VtrPageParts);
