// What the module asks of the page (hosts/web/browser_services.cpp): sound,
// the store's text in localStorage, and label text measured with the canvas.
"use strict";

const kStoreKey = "molar-meadow-clinic/store";

function makePageHost(sound, fontFamilies) {
  const measuring = document.createElement("canvas").getContext("2d");
  const lineHeights = new Map();
  let memoryStore = null;  // where localStorage is refused (private modes, file pages)
  return {
    music: (op, file, loop, volume) => sound.musicOp(op, file, loop, volume),
    effect: (op, id, file, loop, volume) => sound.effectOp(op, id, file, loop, volume),
    storeRead() {
      try {
        return window.localStorage.getItem(kStoreKey);
      } catch (e) {
        return memoryStore;
      }
    },
    // keepOldAside: the old text could not be read; it is kept for whoever wants to look at it.
    storeWrite(text, keepOldAside) {
      memoryStore = text;
      try {
        if (keepOldAside) window.localStorage.setItem(kStoreKey + ".bad", window.localStorage.getItem(kStoreKey));
        window.localStorage.setItem(kStoreKey, text);
        return true;
      } catch (e) {
        return false;
      }
    },
    // Width of the widest line and the font's line height times the lines, as the label lays them out.
    measureText(fontName, pixelSize, text) {
      const css = fontCss(Math.max(1, Math.round(pixelSize)), fontFamilies.get(fontName));
      if (!lineHeights.has(css)) lineHeights.set(css, lineMetrics(measuring, css).lineHeight);
      measuring.font = css;
      const lines = text.split("\n");
      const widest = Math.max(...lines.map((line) => measuring.measureText(line).width));
      return [widest, lineHeights.get(css) * lines.length];
    },
  };
}
