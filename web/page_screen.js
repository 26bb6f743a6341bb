// The program's 640 x 350 screen on the page (emcc --pre-js, before
// the other page scripts). The picture comes from the web backend as the
// rectangle that changed; it is kept at its own size on a canvas off the
// page, and drawn onto the page's canvas (#screen) at 4:3 in device pixels:
//   - by whole multiples in each direction (sx x sy device pixels per screen
//     pixel, nearest pixel) where such a size is within 4 % of 4:3 and fills
//     most of the room: the sharpest picture there is;
//   - otherwise at the largest 4:3 size that fits: first enlarged by whole
//     multiples (nearest pixel) to at least that size, then smoothed down to
//     it. Every column and row of the screen shows (a plain nearest-pixel
//     scaling by a fraction drops some: "matching" became "natching"), with
//     edges no wider than one device pixel of blur.
// Only the view's pixels that the changed rectangle reaches are drawn again.
'use strict';

var VtrScreen = (function () {
  var W = 640, H = 350;
  var ASPECT_TOLERANCE = 0.04;  // whole multiples may be this far from 4:3
  var WHOLE_SHARE = 0.8;        // ... and must fill this share of the largest 4:3 area

  var screen = {
    paints: 0,           // pictures drawn on the page's canvas
    paintedPixels: 0,    // screen pixels drawn again, summed
    lastRect: null,      // [x, y, w, h] of the last picture
    whole: false,        // drawn by whole multiples (sx, sy)
    sx: 1, sy: 1,
    width: W, height: H  // the page canvas's size in device pixels
  };
  var source = null, sourceCtx = null, image = null;  // the screen at 640 x 350
  var big = null, bigCtx = null, kx = 1, ky = 1;      // enlarged by whole multiples
  var view = null, viewCtx = null;

  function canvas2d(w, h) {
    var c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    return c;
  }

  screen.init = function (canvasElement) {
    view = canvasElement;
    viewCtx = view.getContext('2d', { alpha: false });
    source = canvas2d(W, H);
    sourceCtx = source.getContext('2d', { alpha: false });
    image = sourceCtx.createImageData(W, H);
    for (var i = 3; i < image.data.length; i += 4) image.data[i] = 255;
    sourceCtx.fillStyle = '#000';
    sourceCtx.fillRect(0, 0, W, H);
    big = canvas2d(W, H);
    bigCtx = big.getContext('2d', { alpha: false });
  };

  // The screen at its own size (what the program drew, pixel for pixel).
  screen.source = function () { return source; };

  // The sizes for a room of roomW x roomH device pixels: whole multiples, or
  // the largest 4:3 rectangle with the multiples of the enlarged picture.
  screen.layout = function (roomW, roomH) {
    var best = null;
    for (var sx = 1; W * sx <= roomW; sx++) {
      for (var sy = 1; H * sy <= roomH; sy++) {
        var shape = (W * sx) / (H * sy) / (4 / 3);
        if (Math.abs(shape - 1) > ASPECT_TOLERANCE) continue;
        if (!best || sx * sy > best.sx * best.sy) best = { sx: sx, sy: sy };
      }
    }
    var tw = Math.max(1, Math.min(roomW, Math.floor(roomH * 4 / 3)));
    var th = Math.max(1, Math.floor(tw * 3 / 4));
    if (best && W * best.sx * H * best.sy >= WHOLE_SHARE * tw * th)
      return { whole: true, sx: best.sx, sy: best.sy, width: W * best.sx, height: H * best.sy, kx: 1, ky: 1 };
    return { whole: false, sx: 1, sy: 1, width: tw, height: th,
             kx: Math.max(1, Math.ceil(tw / W)), ky: Math.max(1, Math.ceil(th / H)) };
  };

  // Fits the page canvas into a box of boxW x boxH CSS pixels.
  screen.fit = function (boxW, boxH) {
    if (!view) return;
    var dpr = window.devicePixelRatio || 1;
    var l = screen.layout(Math.floor(boxW * dpr), Math.floor(boxH * dpr));
    screen.whole = l.whole;
    screen.sx = l.sx;
    screen.sy = l.sy;
    if (view.width !== l.width || view.height !== l.height) {
      view.width = l.width;
      view.height = l.height;
    }
    screen.width = l.width;
    screen.height = l.height;
    view.style.width = (l.width / dpr) + 'px';
    view.style.height = (l.height / dpr) + 'px';
    kx = l.kx;
    ky = l.ky;
    if (!l.whole && (big.width !== W * kx || big.height !== H * ky)) {
      big.width = W * kx;
      big.height = H * ky;
    }
    draw(0, 0, W, H);
  };

  // Draws the screen rectangle (x, y, w, h) of the source onto the page.
  function draw(x, y, w, h) {
    if (screen.whole) {
      viewCtx.imageSmoothingEnabled = false;
      viewCtx.drawImage(source, x, y, w, h, x * screen.sx, y * screen.sy, w * screen.sx, h * screen.sy);
      return;
    }
    bigCtx.imageSmoothingEnabled = false;
    bigCtx.drawImage(source, x, y, w, h, x * kx, y * ky, w * kx, h * ky);
    // The view's pixels that these screen pixels reach, with a margin for
    // the filter; the whole picture is drawn into that clip, so a part looks
    // exactly as the whole would.
    var fx = screen.width / W, fy = screen.height / H;
    var x0 = Math.max(0, Math.floor(x * fx) - 3), y0 = Math.max(0, Math.floor(y * fy) - 3);
    var x1 = Math.min(screen.width, Math.ceil((x + w) * fx) + 3);
    var y1 = Math.min(screen.height, Math.ceil((y + h) * fy) + 3);
    viewCtx.save();
    viewCtx.beginPath();
    viewCtx.rect(x0, y0, x1 - x0, y1 - y0);
    viewCtx.clip();
    viewCtx.imageSmoothingEnabled = true;
    viewCtx.imageSmoothingQuality = 'high';
    viewCtx.drawImage(big, 0, 0, screen.width, screen.height);
    viewCtx.restore();
  }

  // A new picture: `rgba` holds the whole 640 x 350 RGBA screen, of which
  // the rectangle (x, y, w, h) changed.
  screen.show = function (rgba, x, y, w, h) {
    if (!view) return;
    x = Math.max(0, Math.min(W, x | 0));
    y = Math.max(0, Math.min(H, y | 0));
    w = Math.max(0, Math.min(W - x, w | 0));
    h = Math.max(0, Math.min(H - y, h | 0));
    if (!w || !h) return;
    var from = y * W * 4, to = (y + h) * W * 4;
    image.data.set(rgba.subarray(from, to), from);
    sourceCtx.putImageData(image, 0, 0, x, y, w, h);
    draw(x, y, w, h);
    screen.paints++;
    screen.paintedPixels += w * h;
    screen.lastRect = [x, y, w, h];
  };

  // The screen at 4:3 as a canvas of width x height (a picture that other
  // programs show undistorted), scaled as the page scales it.
  screen.pictureAt = function (width, height) {
    var mx = Math.max(1, Math.ceil(width / W)), my = Math.max(1, Math.ceil(height / H));
    var up = canvas2d(W * mx, H * my), upCtx = up.getContext('2d', { alpha: false });
    upCtx.imageSmoothingEnabled = false;
    upCtx.drawImage(source, 0, 0, W * mx, H * my);
    var out = canvas2d(width, height), outCtx = out.getContext('2d', { alpha: false });
    outCtx.imageSmoothingEnabled = true;
    outCtx.imageSmoothingQuality = 'high';
    outCtx.drawImage(up, 0, 0, width, height);
    return out;
  };

  // A pointer's place on the page canvas as a screen pixel, or null outside.
  screen.pixelAt = function (clientX, clientY) {
    if (!view) return null;
    var r = view.getBoundingClientRect();
    if (!(r.width > 0 && r.height > 0)) return null;
    var px = Math.floor((clientX - r.left) * W / r.width), py = Math.floor((clientY - r.top) * H / r.height);
    if (px < 0 || py < 0 || px >= W || py >= H) return null;
    return { x: px, y: py };
  };

  return screen;
})();
