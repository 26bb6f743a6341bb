// Pictures the page stores in the data directory (emcc --pre-js, after
// web/page_files.js): the F12 screen pictures and the page picture of a
// print job.
'use strict';

(function (vp) {
  var DATA = vp.DATA, page = vp.page, say = vp.say;

  // The PNG bytes of a canvas as it is now (null when the browser made none).
  function pngOf(c) {
    return new Promise(function (resolve) {
      c.toBlob(function (blob) {
        if (!blob) resolve(null);
        else blob.arrayBuffer().then(function (buf) { resolve(new Uint8Array(buf)); }, function () { resolve(null); });
      }, 'image/png');
    });
  }

  function storeCanvas(c, name, done) {
    pngOf(c).then(function (bytes) {
      if (!bytes) { done(false); return; }
      vp.afterDataRead(function () {
        try {
          vp.writeDataFile(name, bytes);
          done(true);
        } catch (err) {
          done(false);
        }
      });
    });
  }

  // F12: the screen as it is (640 x 350) and at 4:3 (640 x 480), which
  // image viewers show undistorted; both under one number.
  function saveScreenPictures() {
    if (!vp.canvas || !vp.canvas.toBlob) return;
    Promise.all([pngOf(VtrScreen.source()), pngOf(VtrScreen.pictureAt(640, 480))]).then(function (pngs) {
      if (!pngs[0]) { say(vp.text('screenNotStored')); return; }
      var shot = { bytes: pngs[0] }, wide = { bytes: pngs[1] };
      vp.storeNumbered(function (taken) {
        shot.name = vp.numberedName('screen', '.png', taken);
        wide.name = shot.name.replace(/\.png$/, '-640x480.png');
        return wide.bytes ? [shot, wide] : [shot];
      }).then(function (r) {
        if (!shot.written) say(vp.text('screenNotStored'));
        else say((wide.written ? vp.text('screenSavedBoth', shot.name, wide.name) : vp.text('screenSaved', shot.name)) +
                 vp.unkeptNote(r));
      });
    });
  }

  // A print job of the program, stored as the next free print-NNNN.prn
  // (its number free for the job's page picture print-NNNN.png, and for
  // print-NNNN.pdf as the native programs keep it): resolves with its path
  // (malloc'd, for platform/web), or 0 when it could not be written.
  var JOB_PICTURES = ['.prn', '.png', '.pdf'];
  page.storePrintJob = function (bytes) {
    var job = { bytes: bytes };
    return vp.storeNumbered(function (taken) {
      for (var n = 1; n <= 999999; n++) {
        var stem = 'print-' + String(n).padStart(4, '0');
        if (JOB_PICTURES.some(function (ext) { return taken.has(stem + ext); })) continue;
        job.name = stem + '.prn';
        return [job];
      }
      return [];
    }).then(function (r) {
      if (!job.written) return 0;
      jobNotes[job.name] = vp.unkeptNote(r);
      var path = DATA + '/' + job.name, size = lengthBytesUTF8(path) + 1, p = _malloc(size);
      stringToUTF8(path, p, size);
      return p;
    }, function () { return 0; });
  };
  var jobNotes = {};  // job name: what storePrintJob had to say of its keeping

  // The program has written a print job as a numbered file of the data directory.
  page.printJob = function (file) {
    var name = String(file).split('/').pop();
    say(vp.text('printSaved', name) + (jobNotes[name] || ''));
    delete jobNotes[name];
  };

  // The page picture of a print job (web/print_page_picture.cpp decodes the
  // job): US Letter at 100 dots per inch, the text lines at 10 characters
  // per inch, the picture at the printer's size.
  var PAGE_DPI = 100, PAGE_MARGIN = 0.25;
  page.printPicture = function (file, width, height, dpiX, dpiY, top, left, dotsPtr, linesText) {
    var lines = linesText ? linesText.split('\n').map(function (l) {
      var tab = l.indexOf('\t');
      return { top: Number(l.slice(0, tab)), text: l.slice(tab + 1) };
    }) : [];
    var bottom = 11;
    if (dpiY > 0) bottom = Math.max(bottom, PAGE_MARGIN + top + height / dpiY + PAGE_MARGIN);
    lines.forEach(function (l) { bottom = Math.max(bottom, PAGE_MARGIN + l.top + 0.5); });
    bottom = Math.min(bottom, 60);
    var c = document.createElement('canvas');
    c.width = Math.round(8.5 * PAGE_DPI);
    c.height = Math.round(bottom * PAGE_DPI);
    var g = c.getContext('2d', { alpha: false });
    g.fillStyle = '#fff';
    g.fillRect(0, 0, c.width, c.height);
    g.fillStyle = '#000';
    g.font = Math.round(PAGE_DPI / 6) + 'px monospace';
    g.textBaseline = 'alphabetic';
    lines.forEach(function (l) {
      var y = (PAGE_MARGIN + l.top + 0.8 / 6) * PAGE_DPI;
      Array.from(l.text).forEach(function (ch, i) {
        g.fillText(ch, (PAGE_MARGIN + i / 10) * PAGE_DPI, y);
      });
    });
    if (width > 0 && height > 0 && dpiX > 0 && dpiY > 0) {
      var dots = new ImageData(width, height);
      var bits = HEAPU8.subarray(dotsPtr, dotsPtr + width * height);
      for (var i = 0; i < bits.length; i++) {
        var v = bits[i] ? 0 : 255;
        dots.data[i * 4] = dots.data[i * 4 + 1] = dots.data[i * 4 + 2] = v;
        dots.data[i * 4 + 3] = 255;
      }
      var pic = document.createElement('canvas');
      pic.width = width;
      pic.height = height;
      pic.getContext('2d').putImageData(dots, 0, 0);
      g.imageSmoothingEnabled = true;
      g.imageSmoothingQuality = 'high';
      g.drawImage(pic, (PAGE_MARGIN + left) * PAGE_DPI, (PAGE_MARGIN + top) * PAGE_DPI,
                  width / dpiX * PAGE_DPI, height / dpiY * PAGE_DPI);
    }
    var name = String(file).split('/').pop();
    storeCanvas(c, name, function (ok) {
      if (!ok) say(vp.text('pageNotStored', name));
    });
  };

  // For the other page scripts.
  vp.saveScreenPictures = saveScreenPictures;
})(VtrPageParts);
