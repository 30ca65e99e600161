// The web report's script: draws and animates the modes of every file section of the page and
// ties the mode table and the band spectrum to the picture. No library and no network: the data
// are the JSON element of each section, written by the program.
(function () {
  'use strict';

  var CYCLE_MS = 640; // one vibration cycle: 16 frames of 40 ms, as the viewer shows it

  function matMul(a, b) {
    var r = [];
    for (var i = 0; i < 3; i++)
      for (var j = 0; j < 3; j++)
        r.push(a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j]);
    return r;
  }

  function turn(axis, angle) {
    var c = Math.cos(angle), s = Math.sin(angle);
    return axis === 'x' ? [1, 0, 0, 0, c, -s, 0, s, c] : [c, 0, s, 0, 1, 0, -s, 0, c];
  }

  function FileView(section, index) {
    var data = JSON.parse(section.querySelector('script.nmv-data').textContent);
    var view = data.view;
    var canvas = section.querySelector('canvas.molecule');
    var ctx = canvas.getContext('2d');
    var rows = section.querySelectorAll('table.modes tbody tr');
    var bands = section.querySelectorAll('svg .band');
    var label = section.querySelector('.mode-label');
    var vibrate = section.querySelector('input.vibrate');
    var n = data.symbols.length;
    var modeCount = data.modes.length;
    var rotation = [1, 0, 0, 0, 1, 0, 0, 0, 1];
    var mode = Math.min(Math.max(view.mode, 1), Math.max(modeCount, 1));
    var start = performance.now();
    var self = this;

    // Coordinates less the shift, and the centre the mouse turns the molecule about.
    var pos = [], centre = [0, 0, 0];
    for (var i = 0; i < n; i++) {
      pos.push([data.xyz[3 * i] - view.shift[0], data.xyz[3 * i + 1] - view.shift[1],
                data.xyz[3 * i + 2]]);
      for (var k = 0; k < 3; k++) centre[k] += pos[i][k] / n;
    }

    // The fit of the viewer: the x-y box centred, its limiting side spanning zoom/2 of the picture.
    function fit(w, h) {
      var minX = Infinity, maxX = -Infinity, minY = Infinity, maxY = -Infinity;
      pos.forEach(function (p) {
        minX = Math.min(minX, p[0]); maxX = Math.max(maxX, p[0]);
        minY = Math.min(minY, p[1]); maxY = Math.max(maxY, p[1]);
      });
      if (maxX - minX < 0.1) { minX -= 1; maxX += 1; }
      if (maxY - minY < 0.1) { minY -= 1; maxY += 1; }
      var scale = Math.min(w * view.zoom / 2 / (maxX - minX), h * view.zoom / 2 / (maxY - minY));
      return { s: scale, x: w / 2 - (maxX + minX) / 2 * scale, y: h / 2 + (maxY + minY) / 2 * scale };
    }

    function project(p, f) {
      var q = [p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]];
      var r = rotation;
      var x = r[0] * q[0] + r[1] * q[1] + r[2] * q[2] + centre[0];
      var y = r[3] * q[0] + r[4] * q[1] + r[5] * q[2] + centre[1];
      var z = r[6] * q[0] + r[7] * q[1] + r[8] * q[2] + centre[2];
      return [f.x + x * f.s, f.y - y * f.s, z];
    }

    function moved(i, d, t) {
      return [pos[i][0] + t * d[3 * i], pos[i][1] + t * d[3 * i + 1], pos[i][2] + t * d[3 * i + 2]];
    }

    function line(a, b, colour, width) {
      ctx.strokeStyle = colour;
      ctx.lineWidth = width;
      ctx.beginPath();
      ctx.moveTo(a[0], a[1]);
      ctx.lineTo(b[0], b[1]);
      ctx.stroke();
    }

    // A displacement arrow from the +d end to the -d end, its head at the -d end.
    function arrow(from, to) {
      var a = view.arrows;
      if (a.style === 'lines') return;
      var dx = to[0] - from[0], dy = to[1] - from[1], len = Math.hypot(dx, dy);
      if (len < 1) return;
      var ux = dx / len, uy = dy / len, head = Math.max(6, 0.25 * len);
      var bx = to[0] - ux * head, by = to[1] - uy * head;
      if (a.style === 'simple') {
        line(from, to, a.colour, a.width);
        line(to, [bx - uy * head / 2, by + ux * head / 2], a.colour, a.width);
        line(to, [bx + uy * head / 2, by - ux * head / 2], a.colour, a.width);
        return;
      }
      var w = Math.max(a.width / 2, 1);
      ctx.beginPath();
      ctx.moveTo(from[0] - uy * w, from[1] + ux * w);
      ctx.lineTo(bx - uy * w, by + ux * w);
      ctx.lineTo(bx - uy * head / 2, by + ux * head / 2);
      ctx.lineTo(to[0], to[1]);
      ctx.lineTo(bx + uy * head / 2, by - ux * head / 2);
      ctx.lineTo(bx + uy * w, by - ux * w);
      ctx.lineTo(from[0] + uy * w, from[1] - ux * w);
      ctx.closePath();
      ctx.fillStyle = a.colour;
      ctx.fill();
      ctx.strokeStyle = a.line;
      ctx.lineWidth = a.lineWidth;
      ctx.stroke();
    }

    function draw(now) {
      var ratio = window.devicePixelRatio || 1;
      var w = canvas.clientWidth || 640, h = canvas.clientHeight || 480;
      if (canvas.width !== Math.round(w * ratio)) canvas.width = Math.round(w * ratio);
      if (canvas.height !== Math.round(h * ratio)) canvas.height = Math.round(h * ratio);
      ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
      ctx.fillStyle = view.background;
      ctx.fillRect(0, 0, w, h);
      if (modeCount === 0) return;
      var f = fit(w, h), d = data.disp[mode - 1];
      var still = !vibrate.checked;
      // The phase runs as the viewer's frames: -0.5 up to scale - 0.5 and back.
      var t = ((now - start) % CYCLE_MS) / CYCLE_MS;
      var phase = still ? 0 : -0.5 + view.scale * (t < 0.5 ? 2 * t : 2 - 2 * t);
      var p = [], inside = [];
      for (var i = 0; i < n; i++) {
        p.push(project(moved(i, d, phase), f));
        var z = project(pos[i], f)[2];
        inside.push(z > view.clip[0] && z < view.clip[1]);
      }
      for (var b = 0; b < data.bonds.length; b += 2) {
        var a = data.bonds[b], c = data.bonds[b + 1];
        if (inside[a] && inside[c]) line(p[a], p[c], view.bond, view.bondWidth);
      }
      if (still && view.arrows.style !== 'none') {
        var score = [], top = 0;
        for (i = 0; i < n; i++) {
          score.push(d[3 * i] * d[3 * i] + d[3 * i + 1] * d[3 * i + 1] + d[3 * i + 2] * d[3 * i + 2]);
          top = Math.max(top, score[i]);
        }
        for (i = 0; i < n; i++) {
          if (!inside[i] || !(score[i] > view.arrows.cutOff * top / 100)) continue;
          var plus = project(moved(i, d, view.scale), f), minus = project(moved(i, d, -view.scale), f);
          if (view.arrows.style === 'lines') {
            line(p[i], plus, view.arrows.plus, view.arrows.width);
            line(p[i], minus, view.arrows.minus, 2 * view.arrows.width);
          } else {
            arrow(plus, minus);
          }
        }
      }
      ctx.font = view.font;
      ctx.textBaseline = 'top';
      var th = view.fontPx;
      for (i = 0; i < n; i++) {
        if (!inside[i]) continue;
        var text = [], c2 = 0;
        if (view.symbols) { text.push([p[i][0] - th / 2, p[i][1] - th / 2, data.symbols[i]]); c2 = th; }
        if (view.numbers) text.push([p[i][0] - th / 2 + c2, p[i][1] - th / 2 + c2 / 2, String(i + 1)]);
        text.forEach(function (s) {
          if (!view.transparentText) {
            ctx.fillStyle = view.background;
            ctx.fillRect(s[0], s[1], ctx.measureText(s[2]).width, th);
          }
          ctx.fillStyle = view.text;
          ctx.fillText(s[2], s[0], s[1]);
        });
      }
    }

    this.select = function (k) {
      if (!(k >= 1 && k <= modeCount)) return;
      mode = k;
      rows.forEach(function (r) { r.classList.toggle('selected', Number(r.dataset.mode) === k); });
      bands.forEach(function (b) { b.classList.toggle('selected', Number(b.dataset.mode) === k); });
      var m = data.modes[k - 1];
      label.textContent = 'Mode ' + k + ' (' + (m.freq === null ? 'unknown' : m.freq.toFixed(1)) + ' cm\u207b\u00b9)';
    };
    this.selected = function () { return mode; };
    this.draw = draw;

    rows.forEach(function (r) {
      r.addEventListener('click', function () { self.select(Number(r.dataset.mode)); });
    });
    var svg = section.querySelector('svg.spectrum');
    if (svg && bands.length) {
      // A click anywhere on the plot selects the band nearest to it.
      svg.addEventListener('click', function (e) {
        var hit = e.target.closest ? e.target.closest('.band') : null;
        if (hit) return self.select(Number(hit.dataset.mode));
        var m = svg.getScreenCTM();
        if (!m) return;
        var x = (e.clientX - m.e) / m.a, best = null, gap = Infinity;
        bands.forEach(function (b) {
          var g = Math.abs(Number(b.dataset.x) - x);
          if (g < gap) { gap = g; best = b; }
        });
        if (best) self.select(Number(best.dataset.mode));
      });
    }
    section.querySelector('button.prev').addEventListener('click', function () { self.select(mode - 1); });
    section.querySelector('button.next').addEventListener('click', function () { self.select(mode + 1); });

    // Dragging on the picture turns the molecule.
    var drag = null;
    canvas.addEventListener('pointerdown', function (e) {
      drag = [e.clientX, e.clientY];
      canvas.setPointerCapture(e.pointerId);
    });
    canvas.addEventListener('pointermove', function (e) {
      if (!drag) return;
      var dx = e.clientX - drag[0], dy = e.clientY - drag[1];
      drag = [e.clientX, e.clientY];
      rotation = matMul(turn('y', dx * 0.01), matMul(turn('x', dy * 0.01), rotation));
    });
    canvas.addEventListener('pointerup', function () { drag = null; });
    this.select(mode);
    this.index = index;
  }

  var views = [];
  document.querySelectorAll('section.nmv-file').forEach(function (s, i) {
    views.push(new FileView(s, i));
  });
  document.addEventListener('keydown', function (e) {
    if (views.length !== 1 || e.target.tagName === 'INPUT') return;
    if (e.key === '+' || e.key === 'ArrowRight') views[0].select(views[0].selected() + 1);
    if (e.key === '-' || e.key === 'ArrowLeft') views[0].select(views[0].selected() - 1);
  });
  function frame(now) {
    views.forEach(function (v) { v.draw(now); });
    window.requestAnimationFrame(frame);
  }
  window.requestAnimationFrame(frame);

  // For scripts and tests: the mode shown in file section `file` (0-based), and choosing it.
  window.nmvReport = {
    select: function (file, k) { views[file].select(k); },
    selected: function (file) { return views[file].selected(); }
  };
})();
