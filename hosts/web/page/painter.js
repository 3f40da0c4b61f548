// Paints the engine's encoded draw list (hosts/web/draw_list_encoder.h) with
// Canvas 2D: the engine's affine goes straight into setTransform, blend factors
// become composite operations, a tint is applied through an off-screen canvas,
// labels are set with fillText by the same layout rules as the native painter.
"use strict";

const Field = {
  kind: 0, transform: 1, source: 7, size: 11, flips: 13, color: 14, blend: 18, name: 20, font: 21,
  fontSize: 22, textColor: 23, outline: 26, outlineWidth: 30, align: 31, box: 32, children: 34, count: 36,
};
const kHeader = 2;
const Kind = { image: 0, text: 1, fill: 2, composed: 3 };
// engine::BlendFactor, in its order.
const Factor = { zero: 0, one: 1, srcColor: 2, oneMinusSrcColor: 3, srcAlpha: 4, oneMinusSrcAlpha: 5,
                 dstAlpha: 6, oneMinusDstAlpha: 7, dstColor: 8, oneMinusDstColor: 9 };
const kDesign = { width: 768, height: 1024 };

// The composite operation closest to a pair of blend factors (pictures are premultiplied).
function compositeFor(src, dst) {
  const sourceAsIs = src === Factor.one || src === Factor.srcAlpha;
  if (sourceAsIs && dst === Factor.one) return "lighter";
  if (src === Factor.dstColor || (src === Factor.zero && dst === Factor.srcColor)) return "multiply";
  if (src === Factor.dstAlpha && dst === Factor.zero) return "source-in";
  if (src === Factor.zero && dst === Factor.oneMinusSrcAlpha) return "destination-out";
  if (src === Factor.zero && dst === Factor.srcAlpha) return "destination-in";
  return "source-over";
}
// These clear everything outside what is drawn; the engine's blending leaves it alone, hence a clip.
const kClearsOutside = new Set(["source-in", "destination-in", "source-out", "destination-atop", "copy"]);

// The pictures of the asset folder, decoded by the browser; all loaded before the game starts.
class ImageStore {
  constructor(baseUrl) {
    this.baseUrl = baseUrl;
    this.images = new Map();
  }
  async preload(names, onProgress) {
    let done = 0;
    await Promise.all(names.map(async (name) => {
      try {
        const response = await fetch(this.baseUrl + encodeURIComponent(name));
        this.images.set(name, await createImageBitmap(await response.blob(), { premultiplyAlpha: "premultiply" }));
      } catch (e) {
        console.warn("assets: cannot decode", name, e);
      }
      if (onProgress) onProgress(++done, names.length);
    }));
  }
  get(name) { return this.images.get(name) || null; }
  // A picture that is not a file of the site (made by the game): decoded once, drawn from then on.
  decodeOnce(name, readBytes) {
    if (this.images.has(name)) return;
    this.images.set(name, null);
    const bytes = readBytes();
    if (!bytes) return;
    createImageBitmap(new Blob([bytes], { type: "image/png" }), { premultiplyAlpha: "premultiply" })
      .then((bitmap) => this.images.set(name, bitmap))
      .catch((e) => console.warn("assets: cannot decode", name, e));
  }
}

// Fonts by the names labels use: a file of that name in the assets if the page loaded one, else the fallback.
const kFallbackFamily = "MMC Fallback";
function fontCss(pixelSize, family) {
  return `${pixelSize}px "${family || kFallbackFamily}", sans-serif`;
}

// Line metrics of a font at a pixel size, as the label layout needs them.
function lineMetrics(ctx, css) {
  ctx.font = css;
  const m = ctx.measureText("Hg");
  const ascent = m.fontBoundingBoxAscent !== undefined ? m.fontBoundingBoxAscent : m.actualBoundingBoxAscent;
  const descent = m.fontBoundingBoxDescent !== undefined ? m.fontBoundingBoxDescent : m.actualBoundingBoxDescent;
  return { ascent, lineHeight: ascent + descent };
}

class Painter {
  constructor(canvas, session, images, fontFamilies) {
    this.canvas = canvas;
    this.ctx = canvas.getContext("2d");
    this.session = session;
    this.images = images;
    this.fontFamilies = fontFamilies || new Map();
    this.tinted = new Map();   // tinted pictures, by picture, rectangle and tint
    this.metrics = new Map();  // line metrics by font
    this.scratch = [];         // off-screen canvases of the compositions, reused frame to frame
  }

  paint(list) {
    const ctx = this.ctx;
    const w = this.canvas.width, h = this.canvas.height;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalCompositeOperation = "source-over";
    ctx.globalAlpha = 1;
    ctx.fillStyle = "#000";
    ctx.fillRect(0, 0, w, h);
    // Design space has y up; pixels have y down.
    const toPixels = [w / kDesign.width, 0, 0, -h / kDesign.height, 0, h];
    this.depth = 0;
    let at = kHeader;
    for (let i = 0; i < list[1]; ++i) at = this.command(ctx, toPixels, list, at);
    const fade = list[0];
    if (fade > 0) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = Math.min(1, fade);
      ctx.fillStyle = "#000";
      ctx.fillRect(0, 0, w, h);
      ctx.globalAlpha = 1;
    }
  }

  // Paints the record at `at` (with a composition's own records); returns where the next one starts.
  command(ctx, parent, L, at) {
    const kind = L[at + Field.kind];
    const next = at + Field.count * (kind === Kind.composed ? L[at + Field.children] + 1 : 1);
    const alpha = L[at + Field.color + 3];
    if (alpha === 0) return next;
    const t = at + Field.transform;
    const m = multiply(parent, [L[t], L[t + 1], L[t + 2], L[t + 3], L[t + 4], L[t + 5]]);
    const w = L[at + Field.size], h = L[at + Field.size + 1];
    const op = compositeFor(L[at + Field.blend], L[at + Field.blend + 1]);
    ctx.save();
    ctx.setTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
    ctx.globalAlpha = alpha / 255;
    ctx.globalCompositeOperation = op;
    if (kClearsOutside.has(op) && kind !== Kind.text) {
      ctx.beginPath();
      ctx.rect(0, 0, w, h);
      ctx.clip();
    }
    switch (kind) {
      case Kind.image: {
        const name = this.session.text(L[at + Field.name]);
        const image = this.images.get(name);
        if (image) this.picture(ctx, image, name, L, at);
        else this.images.decodeOnce(name, () => this.session.memoryFile(name));
        break;
      }
      case Kind.fill:
        ctx.fillStyle = rgb(L, at + Field.color);
        ctx.fillRect(0, 0, w, h);
        break;
      case Kind.text:
        this.text(ctx, L, at);
        break;
      case Kind.composed: {
        const canvas = this.compose(L, at, next);
        if (canvas) this.picture(ctx, canvas, null, L, at);
        break;
      }
    }
    ctx.restore();
    return next;
  }

  // A picture's source rectangle over the command's rectangle (origin bottom left), mirrored for flips.
  picture(ctx, image, name, L, at) {
    const s = at + Field.source;
    let sx = L[s], sy = L[s + 1];
    const sw = L[s + 2], sh = L[s + 3];
    const w = L[at + Field.size], h = L[at + Field.size + 1];
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
    const flips = L[at + Field.flips];
    const flipX = (flips & 1) !== 0, flipY = (flips & 2) !== 0;
    ctx.transform(flipX ? -1 : 1, 0, 0, flipY ? 1 : -1, flipX ? w : 0, flipY ? 0 : h);
    const c = at + Field.color;
    let source = image;
    if (L[c] !== 255 || L[c + 1] !== 255 || L[c + 2] !== 255) {
      source = this.tint(image, name, sx, sy, sw, sh, L[c], L[c + 1], L[c + 2]);
      sx = 0;
      sy = 0;
    }
    ctx.drawImage(source, sx, sy, sw, sh, 0, 0, w, h);
  }

  // The source rectangle multiplied by a colour, alpha kept; pictures with a name are cached.
  tint(image, name, sx, sy, sw, sh, r, g, b) {
    const key = name === null ? null : `${name}|${sx}|${sy}|${sw}|${sh}|${r}|${g}|${b}`;
    if (key !== null && this.tinted.has(key)) return this.tinted.get(key);
    const canvas = makeCanvas(Math.ceil(sw), Math.ceil(sh));
    const c = canvas.getContext("2d");
    c.drawImage(image, sx, sy, sw, sh, 0, 0, sw, sh);
    c.globalCompositeOperation = "multiply";
    c.fillStyle = `rgb(${r},${g},${b})`;
    c.fillRect(0, 0, sw, sh);
    c.globalCompositeOperation = "destination-in";
    c.drawImage(image, sx, sy, sw, sh, 0, 0, sw, sh);
    if (key !== null) {
      if (this.tinted.size > 256) this.tinted.clear();
      this.tinted.set(key, canvas);
    }
    return canvas;
  }

  // A composition's commands painted into an off-screen canvas of its buffer's size.
  compose(L, at, next) {
    const bw = Math.ceil(L[at + Field.box]), bh = Math.ceil(L[at + Field.box + 1]);
    if (bw <= 0 || bh <= 0) return null;
    const depth = this.depth++;
    if (!this.scratch[depth]) this.scratch[depth] = makeCanvas(bw, bh);
    const canvas = this.scratch[depth];
    if (canvas.width !== bw || canvas.height !== bh) {
      canvas.width = bw;
      canvas.height = bh;
    }
    const ctx = canvas.getContext("2d");
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalCompositeOperation = "source-over";
    ctx.globalAlpha = 1;
    ctx.clearRect(0, 0, bw, bh);
    // The buffer's own pixels, origin bottom left.
    const own = [1, 0, 0, -1, 0, L[at + Field.box + 1]];
    for (let i = at + Field.count; i < next;) i = this.command(ctx, own, L, i);
    this.depth--;
    return canvas;
  }

  // A label: lines set inside its box (origin top left), aligned, with the outline under the glyphs.
  text(ctx, L, at) {
    const text = this.session.text(L[at + Field.name]);
    if (!text) return;
    const pixelSize = Math.max(1, Math.round(L[at + Field.fontSize]));
    const css = fontCss(pixelSize, this.fontFamilies.get(this.session.text(L[at + Field.font])));
    if (!this.metrics.has(css)) this.metrics.set(css, lineMetrics(ctx, css));
    const { ascent, lineHeight } = this.metrics.get(css);
    const boxW = L[at + Field.box], boxH = L[at + Field.box + 1];
    ctx.transform(1, 0, 0, -1, 0, boxH);
    ctx.font = css;
    ctx.textBaseline = "alphabetic";
    ctx.textAlign = "left";
    const lines = text.split("\n");
    const inset = L[at + Field.outlineWidth];
    const align = L[at + Field.align] % 3, valign = Math.floor(L[at + Field.align] / 3);
    const block = lineHeight * lines.length;
    let top = inset;
    if (valign === 1) top = (boxH - block) / 2;
    if (valign === 2) top = boxH - inset - block;
    const c = at + Field.color, tc = at + Field.textColor, o = at + Field.outline;
    // The node's tint applies to glyphs and outline together.
    const tinted = (i, alpha) =>
      `rgba(${(L[i] * L[c]) / 255},${(L[i + 1] * L[c + 1]) / 255},${(L[i + 2] * L[c + 2]) / 255},${alpha})`;
    const outlined = inset > 0 && L[o + 3] > 0;
    lines.forEach((line, n) => {
      const width = ctx.measureText(line).width;
      let left = inset;
      if (align === 1) left = (boxW - width) / 2;
      if (align === 2) left = boxW - inset - width;
      const baseline = top + lineHeight * n + ascent;
      if (outlined) {
        ctx.strokeStyle = tinted(o, L[o + 3] / 255);
        ctx.lineWidth = 2 * inset;
        ctx.lineJoin = "round";
        ctx.strokeText(line, left, baseline);
      }
      ctx.fillStyle = tinted(tc, 1);
      ctx.fillText(line, left, baseline);
    });
  }
}

// p * q for affine transforms [a b c d tx ty] (q applied first).
function multiply(p, q) {
  return [p[0] * q[0] + p[2] * q[1], p[1] * q[0] + p[3] * q[1], p[0] * q[2] + p[2] * q[3],
          p[1] * q[2] + p[3] * q[3], p[0] * q[4] + p[2] * q[5] + p[4], p[1] * q[4] + p[3] * q[5] + p[5]];
}

function rgb(L, i) { return `rgb(${L[i]},${L[i + 1]},${L[i + 2]})`; }

function makeCanvas(w, h) {
  if (typeof OffscreenCanvas !== "undefined") return new OffscreenCanvas(w, h);
  const c = document.createElement("canvas");
  c.width = w;
  c.height = h;
  return c;
}
