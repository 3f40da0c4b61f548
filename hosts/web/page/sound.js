// The game's sound on WebAudio: one music track and effects by id, each with
// its volume. Browsers let a page make sound only after the player touched it,
// so the audio context starts at the first touch or key (unlock); until then
// effects are skipped and the music waits to start.
"use strict";

class Sound {
  constructor(baseUrl) {
    this.baseUrl = baseUrl;
    this.ctx = null;
    this.buffers = new Map();  // file -> Promise of an AudioBuffer
    this.effects = new Map();  // id -> {source, file, loop, startedAt, offset, paused}
    this.music = null;         // {file, loop, source, paused}
    this.volumes = { music: 1, effects: 1 };
  }

  unlock() {
    if (this.ctx) {
      if (this.ctx.state === "suspended" && !this.suspended) this.ctx.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    this.ctx = new Context();
    this.musicGain = this.ctx.createGain();
    this.effectsGain = this.ctx.createGain();
    this.musicGain.connect(this.ctx.destination);
    this.effectsGain.connect(this.ctx.destination);
    this.musicGain.gain.value = this.volumes.music;
    this.effectsGain.gain.value = this.volumes.effects;
    if (this.music && !this.music.paused) this.startMusic();
  }

  // The page is hidden or shown again: everything stops and goes on where it was.
  suspend(away) {
    this.suspended = away;
    if (!this.ctx) return;
    if (away) this.ctx.suspend();
    else this.ctx.resume();
  }

  buffer(file) {
    if (!this.buffers.has(file)) {
      this.buffers.set(file, fetch(this.baseUrl + encodeURIComponent(file))
        .then((r) => r.arrayBuffer())
        .then((bytes) => new Promise((resolve, reject) => this.ctx.decodeAudioData(bytes, resolve, reject)))
        .catch((e) => {
          console.warn("sound: cannot play", file, e);
          return null;
        }));
    }
    return this.buffers.get(file);
  }

  // Starts a buffer on a gain at an offset; the source once it plays, through `keep`.
  start(file, loop, gain, offset, keep) {
    this.buffer(file).then((buffer) => {
      if (!buffer || !keep()) return;
      const source = this.ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      source.connect(gain);
      source.start(0, loop ? offset % buffer.duration : Math.min(offset, buffer.duration));
      keep(source);
    });
  }

  musicOp(op, file, loop, volume) {
    switch (op) {
      case "play":
        this.stopMusic();
        this.music = { file, loop, source: null, paused: false };
        if (this.ctx) this.startMusic();
        break;
      case "pause":
        if (this.music) {
          this.music.paused = true;
          this.stopMusic(true);
        }
        break;
      case "resume":
        if (this.music && this.music.paused) {
          this.music.paused = false;
          if (this.ctx) this.startMusic();
        }
        break;
      case "volume":
        this.volumes.music = volume;
        if (this.ctx) this.musicGain.gain.value = volume;
        break;
    }
  }

  startMusic() {
    const track = this.music;
    this.start(track.file, track.loop, this.musicGain, 0, (source) => {
      if (this.music !== track || track.paused) return false;
      if (source) track.source = source;
      return true;
    });
  }

  stopMusic(keepTrack) {
    if (this.music && this.music.source) this.music.source.stop();
    if (this.music) this.music.source = null;
    if (!keepTrack) this.music = null;
  }

  effectOp(op, id, file, loop, volume) {
    switch (op) {
      case "play": {
        if (!this.ctx || this.ctx.state !== "running") return;  // no sound before the first touch
        const effect = { file, loop, source: null, startedAt: this.ctx.currentTime, offset: 0, paused: false };
        this.effects.set(id, effect);
        this.play(id, effect);
        break;
      }
      case "stop": this.stopEffect(id); break;
      case "stop-all": for (const id of [...this.effects.keys()]) this.stopEffect(id); break;
      case "pause-all":
        for (const effect of this.effects.values()) {
          if (effect.paused) continue;
          effect.paused = true;
          effect.offset += this.ctx.currentTime - effect.startedAt;
          if (effect.source) effect.source.stop();
          effect.source = null;
        }
        break;
      case "resume-all":
        for (const [id, effect] of this.effects) {
          if (!effect.paused) continue;
          effect.paused = false;
          effect.startedAt = this.ctx.currentTime;
          this.play(id, effect);
        }
        break;
      case "volume":
        this.volumes.effects = volume;
        if (this.ctx) this.effectsGain.gain.value = volume;
        break;
    }
  }

  play(id, effect) {
    this.start(effect.file, effect.loop, this.effectsGain, effect.offset, (source) => {
      if (this.effects.get(id) !== effect || effect.paused) return false;
      if (source) {
        effect.source = source;
        // A one-shot effect is forgotten once it has played.
        if (!effect.loop) source.onended = () => { if (this.effects.get(id) === effect && !effect.paused) this.effects.delete(id); };
      }
      return true;
    });
  }

  stopEffect(id) {
    const effect = this.effects.get(id);
    if (!effect) return;
    this.effects.delete(id);
    if (effect.source) effect.source.stop();
  }
}
