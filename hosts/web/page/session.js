// One game in the WebAssembly module, for the page and for node alike: loads
// the asset index into the catalogue, launches, steps one fixed frame at a
// time and reads what the page shows (scene, frame, game time, the autoplay's
// report, the encoded draw list).
"use strict";

const FrameStatus = { running: 0, autoplayFinished: 1, autoplayStuck: 2, ended: 3 };

class ClinicSession {
  // module: the instantiated module; its clinicHost answers sound, storage and text measuring.
  constructor(module) {
    this.m = module;
    this.status = FrameStatus.running;
  }

  // index: {images: {name: [w, h]}, files: [name], read: [name]}; readBytes(name) -> Uint8Array.
  async loadAssets(index, readBytes) {
    for (const [name, [w, h]] of Object.entries(index.images)) this.withText(name, (p) => this.m._mmc_index_file(p, w, h));
    for (const name of index.files) this.withText(name, (p) => this.m._mmc_index_file(p, 0, 0));
    // The game reads these itself (particle definitions): their bytes go in.
    const contents = await Promise.all(index.read.map((name) => readBytes(name)));
    index.read.forEach((name, i) => this.addFile(name, contents[i]));
  }

  addFile(name, bytes) {
    const at = this.m._malloc(Math.max(1, bytes.length));
    this.m.HEAPU8.set(bytes, at);
    this.withText(name, (p) => this.m._mmc_add_file(p, at, bytes.length));
    this.m._free(at);
  }

  withText(text, use) {
    const size = this.m.lengthBytesUTF8(text) + 1;
    const p = this.m._malloc(size);
    this.m.stringToUTF8(text, p, size);
    try {
      return use(p);
    } finally {
      this.m._free(p);
    }
  }

  // "interstitial=YES" and the like, as molar-clinic --host; false for a wrong one.
  setHost(keyEqualsValue) {
    return this.withText(keyEqualsValue, (p) => this.m._mmc_host_setting(p)) !== 0;
  }

  // seed: a number or null (unseeded).
  launch(seed, autoplay) {
    this.m._mmc_launch(seed === null || seed === undefined ? -1 : seed, autoplay ? 1 : 0);
  }

  step() {
    this.status = this.m._mmc_frame();
    return this.status;
  }

  get running() { return this.status === FrameStatus.running; }
  get animating() { return this.m._mmc_is_animating() !== 0; }
  get frames() { return this.m._mmc_frames(); }
  get time() { return this.m._mmc_time(); }
  get sceneName() { return this.m.UTF8ToString(this.m._mmc_scene_name()); }
  get autoplayReport() { return this.m.UTF8ToString(this.m._mmc_autoplay_report()); }

  // phase: 0 began, 1 moved, 2 ended, 3 cancelled; x, y: design units from the top left.
  touch(phase, id, x, y) { this.m._mmc_touch(phase, id, x, y); }
  keyBack() { this.m._mmc_key_back(); }
  background(away) { this.m._mmc_background(away ? 1 : 0); }

  // The encoded draw list of the current frame (a view into the module's memory, valid until the next call).
  drawList() {
    const at = this.m._mmc_render();
    return new Float32Array(this.m.HEAPF32.buffer, at, this.m._mmc_render_size());
  }
  text(id) { return this.m.UTF8ToString(this.m._mmc_text(id)); }

  // A file the game made itself (a picture from a particle file), copied out; null when there is none.
  memoryFile(name) {
    const size = this.m._malloc(4);
    try {
      const at = this.withText(name, (p) => this.m._mmc_memory_file(p, size));
      return at ? this.m.HEAPU8.slice(at, at + this.m.HEAP32[size >> 2]) : null;
    } finally {
      this.m._free(size);
    }
  }
}

if (typeof module !== "undefined") module.exports = { ClinicSession, FrameStatus };
