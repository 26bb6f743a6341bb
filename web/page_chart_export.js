// The Smith chart with the design's path as SVG and PNG (emcc --pre-js,
// after web/page_plot.js): the page's own vector drawing of the path as
// the chart shows it (web_main.cpp's vtr_chain_path: the points of each
// arc the program drew), over the circles of constant resistance and
// reactance; the PNG is that SVG drawn on a canvas.
'use strict';

(function (vp) {
  var $ = vp.$, say = vp.say, page = vp.page;
  var SIZE = 400, C = SIZE / 2, RAD = SIZE / 2 - 10;

  // The path: {start: [re, im], arcs: [[[re, im], ...], ...]}, or null.
  function path() {
    if (!Module._vtr_chain_path || page.ended || page.fault) return null;
    var p = Module._vtr_chain_path();
    if (!p) return null;
    var v = HEAPF64, i = p / 8, arcs = [], count = v[i];
    var start = [v[i + 1], v[i + 2]];
    i += 3;
    for (var a = 0; a < count; a++) {
      var n = v[i++], arc = [];
      for (var k = 0; k < n; k++, i += 2) arc.push([v[i], v[i + 1]]);
      arcs.push(arc);
    }
    return { start: start, arcs: arcs };
  }

  function num(v) { return String(Math.round(v * 100) / 100); }
  function X(g) { return num(C + RAD * g[0]); }
  function Y(g) { return num(C - RAD * g[1]); }

  // The chart as a standalone SVG, or '' without a design.
  function chartSvg() {
    var p = path(), v = vp.chainView();
    if (!p) return '';
    var out = ['<?xml version="1.0" encoding="UTF-8"?>',
      '<svg xmlns="http://www.w3.org/2000/svg" width="' + SIZE + '" height="' + SIZE + '" viewBox="0 0 ' + SIZE + ' ' +
      SIZE + '" font-family="sans-serif" font-size="10">',
      '<title>' + vp.text('chartTitle') + (v ? ', f0 ' + Number(v.f0.toPrecision(6)) + ' MHz, Z0 ' +
                                           Number(v.z0.toPrecision(6)) + ' \u03a9' : '') + '</title>',
      '<rect width="' + SIZE + '" height="' + SIZE + '" fill="#000"/>',
      '<defs><clipPath id="unit"><circle cx="' + C + '" cy="' + C + '" r="' + RAD + '"/></clipPath></defs>',
      '<g fill="none" stroke="#33a" stroke-width="0.7" clip-path="url(#unit)">'];
    // Circles of constant r (centre r/(r+1), radius 1/(r+1)) and arcs of
    // constant x (centre (1, 1/x), radius 1/|x|), clipped to the unit circle.
    [0.2, 0.5, 1, 2, 5].forEach(function (r) {
      out.push('<circle cx="' + num(C + RAD * r / (r + 1)) + '" cy="' + C + '" r="' + num(RAD / (r + 1)) + '"/>');
      [r, -r].forEach(function (x) {
        out.push('<circle cx="' + num(C + RAD) + '" cy="' + num(C - RAD / x) + '" r="' + num(RAD / Math.abs(x)) + '"/>');
      });
    });
    out.push('<line x1="' + (C - RAD) + '" y1="' + C + '" x2="' + (C + RAD) + '" y2="' + C + '"/>', '</g>');
    out.push('<circle cx="' + C + '" cy="' + C + '" r="' + RAD + '" fill="none" stroke="#aaa"/>');
    // Each arc from the node before it.
    var from = p.start;
    p.arcs.forEach(function (arc) {
      var pts = [from].concat(arc);
      out.push('<polyline class="path" points="' + pts.map(function (g) { return X(g) + ',' + Y(g); }).join(' ') +
               '" fill="none" stroke="#ff5" stroke-width="1.5"/>');
      if (arc.length) from = arc[arc.length - 1];
    });
    var nodes = [p.start].concat(p.arcs.filter(function (a) { return a.length; }).map(function (a) { return a[a.length - 1]; }));
    nodes.forEach(function (g, k) {
      out.push('<circle class="node" cx="' + X(g) + '" cy="' + Y(g) + '" r="3" fill="' + (k === 0 ? '#f55' : '#5f5') + '"/>');
      out.push('<text x="' + num(C + RAD * g[0] + 5) + '" y="' + num(C - RAD * g[1] - 4) + '" fill="#ddd">' + k + '</text>');
    });
    out.push('</svg>', '');
    return out.join('\n');
  }

  // The PNG of an SVG text, drawn at twice its size; resolves with a Blob or null.
  function pngOfSvg(svg) {
    return new Promise(function (resolve) {
      var img = new Image(), url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
      img.onload = function () {
        var c = document.createElement('canvas');
        c.width = 2 * SIZE;
        c.height = 2 * SIZE;
        c.getContext('2d').drawImage(img, 0, 0, c.width, c.height);
        URL.revokeObjectURL(url);
        c.toBlob(function (b) { resolve(b); }, 'image/png');
      };
      img.onerror = function () { URL.revokeObjectURL(url); resolve(null); };
      img.src = url;
    });
  }

  vp.setUpChartExport = function () {
    $('save-chart-svg').addEventListener('click', function () {
      var svg = chartSvg();
      if (svg) vp.offerDownload('chart.svg', svg);
      else say(vp.text('noDesign'));
    });
    $('save-chart-png').addEventListener('click', function () {
      var svg = chartSvg();
      if (!svg) { say(vp.text('noDesign')); return; }
      pngOfSvg(svg).then(function (b) {
        if (b) vp.offerDownload('chart.png', b);
        else say(vp.text('noPicture'));
      });
    });
  };
  // The chart's SVG text, for the browser test.
  page.chartSvg = chartSvg;
})(VtrPageParts);
