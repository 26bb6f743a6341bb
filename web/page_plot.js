// The response plot (emcc --pre-js, after web/page_chain.js): SWR and
// return loss of the design's input over a band the user sets (f0 +- 20 %
// until then), from the engine in the page (web_main.cpp's vtr_response,
// the evaluation vtr-eval runs), drawn again with the chain table (at most
// once a frame, only after a change); the SWR limit as a line and the
// share of the band within it; after a MonteCarlo run (F10) the yield of
// its copies over the band and their SWR from lowest to highest as a
// shaded band. The input over the band can be downloaded as a Touchstone
// .s1p, the design as its net file, the plot as SVG (the page's own
// drawing of the same data) and PNG (the canvas).
'use strict';

(function (vp) {
  var $ = vp.$, say = vp.say, page = vp.page;
  var POINTS = 201;
  var SWR_TOP = 10, RL_TOP = 40;  // the plot's ranges: SWR 1..10, return loss 0..40 dB

  var band = null;     // [f1, f2] set by the user, or null for f0 +- 20 %
  var last = null;     // the last response: {f1, f2, z0, rows: Float64Array(6 n)}
  var spread = null;   // the last F10 run over the band: {copies, passing, asked, tol[6], rows: Float64Array(3 n)}
  var shownRun = 0;    // the run number the plot last asked for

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

  // The yield of the last F10 run over [f1, f2], or null.
  function runYield(f1, f2) {
    if (!Module._vtr_monte_carlo_yield || page.ended || page.fault) return null;
    var p = Module._vtr_monte_carlo_yield(f1, f2, POINTS, limit());
    if (!p) return null;
    var head = HEAPF64.subarray(p / 8, p / 8 + 10);
    return { copies: head[1], passing: head[2], asked: head[3], tol: Array.from(head.subarray(4, 10)),
             rows: HEAPF64.slice(p / 8 + 10, p / 8 + 10 + 3 * POINTS) };
  }

  function limit() {
    var l = Number($('plot-limit').value);
    return l >= 1 ? l : 2;
  }

  function clamp(v, lo, hi) { return isFinite(v) ? Math.max(lo, Math.min(hi, v)) : hi; }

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
    var swrY = function (v) { return B - (clamp(v, 1, SWR_TOP) - 1) / (SWR_TOP - 1) * (B - T); };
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
    if (spread) {
      // The copies' SWR, lowest to highest, as a shaded band.
      g.fillStyle = 'rgba(255, 204, 102, 0.25)';
      g.beginPath();
      for (var i = 0; i < n; i++) g.lineTo(x(spread.rows[3 * i]), swrY(spread.rows[3 * i + 2]));
      for (var j = n - 1; j >= 0; j--) g.lineTo(x(spread.rows[3 * j]), swrY(spread.rows[3 * j + 1]));
      g.closePath();
      g.fill();
    }
    curve(4, swrY, '#fc6');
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

  // The F10 run's yield in words (its tolerances in F10's order).
  function yieldText() {
    if (!spread) return '';
    var t = spread.tol.map(function (p, i) { return 'ZCLTtN'.charAt(i) + ' ' + p + ' %'; });
    t[3] = vp.text('tolLength') + ' ' + spread.tol[3] + ' %';
    t[4] = vp.text('tolImpedance') + ' ' + spread.tol[4] + ' %';
    return vp.text('yieldOf') + ' ' + (100 * spread.passing / spread.copies).toFixed(1) + ' % (' + spread.passing + ' ' +
           vp.text('of') + ' ' + spread.copies + ' ' + vp.text('copiesWithin') + ' ' + Number(limit().toPrecision(6)) + ' ' +
           vp.text('overBand') + '; ' + t.join(', ') + ')';
  }

  function showTexts() {
    $('plot-within').textContent = withinText();
    $('plot-yield').textContent = yieldText();
  }

  function update(v) {
    var b = currentBand(v);
    last = null;
    spread = null;
    if (b) {
      var rows = response(b[0], b[1]);
      if (rows) last = { f1: b[0], f2: b[1], z0: v.z0, rows: rows };
      if (rows) spread = runYield(b[0], b[1]);
    }
    if (!band && b) {
      $('plot-from').value = String(Number(b[0].toPrecision(6)));
      $('plot-to').value = String(Number(b[1].toPrecision(6)));
    }
    draw();
    showTexts();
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
    $('plot-limit').addEventListener('change', function () { update(vp.chainView()); });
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
    $('save-plot-svg').addEventListener('click', function () {
      if (last) vp.offerDownload('response.svg', plotSvg());
      else say(vp.text('noDesign'));
    });
    $('save-plot-png').addEventListener('click', function () {
      if (!last) { say(vp.text('noDesign')); return; }
      $('plot').toBlob(function (blob) {
        if (blob) vp.offerDownload('response.png', blob);
        else say(vp.text('noPicture'));
      }, 'image/png');
    });
    vp.chainChanged.push(update);
    // A MonteCarlo run that ended: its yield on the plot.
    vp.watchPictures(function () {
      var run = Module._vtr_monte_carlo_run ? Module._vtr_monte_carlo_run() : 0;
      if (run === shownRun) return;
      shownRun = run;
      update(vp.chainView());
    });
    vp.languageChanged.push(showTexts);
    window.addEventListener('resize', draw);
  };

  // The plot as a standalone SVG: the same axes, limit line, copies' band
  // and curves as the canvas, drawn 480 x 180.
  function plotSvg() {
    var w = 480, h = 180, L = 30, R = w - 30, T = 8, B = h - 20, n = last.rows.length / 6;
    var X = function (f) { return L + (f - last.f1) / (last.f2 - last.f1) * (R - L); };
    var swrY = function (v) { return B - (clamp(v, 1, SWR_TOP) - 1) / (SWR_TOP - 1) * (B - T); };
    var rlY = function (v) { return T + clamp(v, 0, RL_TOP) / RL_TOP * (B - T); };
    var num = function (v) { return String(Math.round(v * 100) / 100); };
    var esc = function (t) { return String(t).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;'); };
    var points = function (col, y) {
      var p = [];
      for (var i = 0; i < n; i++) p.push(num(X(last.rows[6 * i])) + ',' + num(y(last.rows[6 * i + col])));
      return p.join(' ');
    };
    var out = ['<?xml version="1.0" encoding="UTF-8"?>',
      '<svg xmlns="http://www.w3.org/2000/svg" width="' + w + '" height="' + h + '" viewBox="0 0 ' + w + ' ' + h +
      '" font-family="sans-serif" font-size="10">',
      '<title>' + esc(vp.text('plotLabel')) + '</title>',
      '<rect width="' + w + '" height="' + h + '" fill="#181818"/>',
      '<rect x="' + L + '" y="' + T + '" width="' + (R - L) + '" height="' + (B - T) + '" fill="none" stroke="#777"/>'];
    [1, 2, 3, 5, 10].forEach(function (s) {
      out.push('<text x="' + (L - 3) + '" y="' + num(swrY(s) + 3) + '" fill="#ccc" text-anchor="end">' + s + '</text>');
    });
    [0, 10, 20, 30, 40].forEach(function (d) {
      out.push('<text x="' + (R + 3) + '" y="' + num(rlY(d) + 3) + '" fill="#ccc">' + d + '</text>');
    });
    out.push('<text x="' + L + '" y="' + (h - 5) + '" fill="#ccc" text-anchor="middle">' +
             Number(last.f1.toPrecision(4)) + '</text>');
    out.push('<text x="' + (R - 16) + '" y="' + (h - 5) + '" fill="#ccc" text-anchor="middle">' +
             Number(last.f2.toPrecision(4)) + ' MHz</text>');
    var ly = num(swrY(limit()));
    out.push('<line x1="' + L + '" y1="' + ly + '" x2="' + R + '" y2="' + ly + '" stroke="#c66" stroke-dasharray="4 3"/>');
    if (spread) {
      var band = [];
      for (var i = 0; i < n; i++) band.push(num(X(spread.rows[3 * i])) + ',' + num(swrY(spread.rows[3 * i + 2])));
      for (var j = n - 1; j >= 0; j--) band.push(num(X(spread.rows[3 * j])) + ',' + num(swrY(spread.rows[3 * j + 1])));
      out.push('<polygon class="spread" points="' + band.join(' ') + '" fill="#fc6" fill-opacity="0.25"/>');
      out.push('<text x="' + (L + 4) + '" y="' + (T + 12) + '" fill="#fc6">' + esc(yieldText()) + '</text>');
    }
    out.push('<polyline class="swr" points="' + points(4, swrY) + '" fill="none" stroke="#fc6" stroke-width="1.5"/>');
    out.push('<polyline class="rl" points="' + points(5, rlY) + '" fill="none" stroke="#6cf" stroke-width="1.5"/>');
    out.push('</svg>', '');
    return out.join('\n');
  }
  // The plot's response, for the browser test: {f1, f2, rows: [f, re, im, |G|, SWR, RL] ...}.
  page.plotResponse = function () {
    if (!last) return null;
    var rows = [];
    for (var i = 0; i < last.rows.length / 6; i++) rows.push(Array.from(last.rows.subarray(6 * i, 6 * i + 6)));
    return { f1: last.f1, f2: last.f2, rows: rows };
  };
  // The plot's F10 yield, for the browser test: {copies, passing, tol, text,
  // swr: [highest, lowest] at the band's start} or null.
  page.plotYield = function () {
    return spread ? { copies: spread.copies, passing: spread.passing, tol: spread.tol, text: $('plot-yield').textContent,
                      swr: [spread.rows[1], spread.rows[2]] } : null;
  };
  // The plot's SVG text and PNG bytes (base64), as the buttons download them.
  page.plotSvg = function () { return last ? plotSvg() : ''; };
})(VtrPageParts);
