// The browser host: loads the module and the assets, then steps the game on
// requestAnimationFrame (real time on the fixed 1/60 s clock, or one step per
// animation frame with ?fast) and paints each new frame. Touches and the mouse
// are the game's touches, Escape and the browser's back are the back key, a
// hidden page is the app in the background.
//
// Query: seed=N (seeds the C library's generator), autoplay (the autoplay
// player plays), fast (one fixed step per animation frame), frames=N (stops
// after N frames), host=KEY=VALUE (what the simulated phone host answers, as
// molar-clinic --host; repeatable). document.body.dataset.scene / .frame / .time show where the
// game is, .state is loading, running, stopped (frames=N reached) or ended;
// the autoplay's report is the text of #autoplay-summary when it ends.
// window.clinicPage.runTo(N) lets a page stopped by frames= go on to frame N
// (tests touch the game between two frames that way).
"use strict";

const kStep = 1000 / 60;
const kMaxStepsPerFrame = 4;  // after a stall the game slows down rather than jumping ahead

const params = new URLSearchParams(location.search);
const options = {
  seed: params.has("seed") ? Number.parseInt(params.get("seed"), 10) : null,
  autoplay: params.has("autoplay"),
  fast: params.has("fast"),
  frames: params.has("frames") ? Number.parseInt(params.get("frames"), 10) : Infinity,
  host: params.getAll("host"),
};

const canvas = document.getElementById("game");
const notice = document.getElementById("notice");

function say(text) {
  notice.textContent = text;
  notice.hidden = !text;
}

// Portrait letterbox: the largest 3:4 rectangle that fits, centred, at the device's pixel ratio.
function fitCanvas() {
  const vw = window.innerWidth, vh = window.innerHeight;
  const scale = Math.min(vw / 768, vh / 1024);
  const cssW = Math.round(768 * scale), cssH = Math.round(1024 * scale);
  canvas.style.width = cssW + "px";
  canvas.style.height = cssH + "px";
  canvas.style.left = Math.round((vw - cssW) / 2) + "px";
  canvas.style.top = Math.round((vh - cssH) / 2) + "px";
  const ratio = window.devicePixelRatio || 1;
  canvas.width = Math.max(1, Math.round(cssW * ratio));
  canvas.height = Math.max(1, Math.round(cssH * ratio));
}

async function loadFonts(index) {
  const families = new Map();
  const faces = [["fonts/fallback.ttf", kFallbackFamily, null]];
  for (const name of index.files) if (/\.(otf|ttf)$/i.test(name)) faces.push(["assets/" + encodeURIComponent(name), name, name]);
  await Promise.all(faces.map(async ([url, family, fontName]) => {
    try {
      const face = await new FontFace(family, `url("${url}")`).load();
      document.fonts.add(face);
      if (fontName) families.set(fontName, family);
    } catch (e) {
      console.warn("fonts: cannot load", url, e);
    }
  }));
  return families;
}

// Pointers (fingers, mouse, pen) become engine touches with small ids, in design units from the top left.
function wireInput(session, sound) {
  const ids = new Map();
  const freeId = () => {
    let id = 0;
    while ([...ids.values()].includes(id)) ++id;
    return id;
  };
  const where = (e) => {
    const r = canvas.getBoundingClientRect();
    const x = Math.min(768, Math.max(0, ((e.clientX - r.left) / r.width) * 768));
    const y = Math.min(1024, Math.max(0, ((e.clientY - r.top) / r.height) * 1024));
    return [x, y];
  };
  const send = (phase, e) => {
    if (!ids.has(e.pointerId)) return;
    const [x, y] = where(e);
    session.touch(phase, ids.get(e.pointerId), x, y);
    if (phase >= 2) ids.delete(e.pointerId);
  };
  canvas.addEventListener("pointerdown", (e) => {
    sound.unlock();
    if (e.button > 0) return;
    ids.set(e.pointerId, freeId());
    try {
      canvas.setPointerCapture(e.pointerId);  // the finger keeps its touch when it slides off the canvas
    } catch (error) {
      // Not every browser captures every kind of pointer: the touch then ends at the edge.
    }
    send(0, e);
    e.preventDefault();
  });
  canvas.addEventListener("pointermove", (e) => send(1, e));
  canvas.addEventListener("pointerup", (e) => send(2, e));
  canvas.addEventListener("pointercancel", (e) => send(3, e));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  window.addEventListener("keydown", () => sound.unlock());
  window.addEventListener("keyup", (e) => {
    if (e.key === "Escape" || e.key === "GoBack" || e.key === "BrowserBack") {
      session.keyBack();
      e.preventDefault();
    }
  });
  // The browser's (or the phone's) back button: one history entry of our own, taken again each time.
  history.pushState({ clinic: true }, "");
  window.addEventListener("popstate", () => {
    if (session.running) {
      session.keyBack();
      history.pushState({ clinic: true }, "");
    }
  });

  // Full screen where the browser offers it, and only while the page is not already full screen.
  const fullscreen = document.getElementById("fullscreen");
  const showButton = () => { fullscreen.hidden = !document.fullscreenEnabled || !!document.fullscreenElement; };
  document.addEventListener("fullscreenchange", showButton);
  showButton();
  fullscreen.addEventListener("click", async () => {
    sound.unlock();
    try {
      await document.documentElement.requestFullscreen();
      if (screen.orientation && screen.orientation.lock) await screen.orientation.lock("portrait");
    } catch (e) {
      // Full screen or the orientation lock refused: the game plays as it is.
    }
  });
}

function run(session, painter, sound) {
  const body = document.body;
  let last = null, owed = 0, hidden = document.hidden, limit = options.frames, stopped = false;
  const show = () => {
    body.dataset.scene = session.sceneName;
    body.dataset.frame = String(session.frames);
    body.dataset.time = session.time.toFixed(3);
  };
  const finish = (state) => {
    body.dataset.state = state;
    const report = session.autoplayReport;
    if (report) {
      const summary = document.getElementById("autoplay-summary");
      summary.textContent = report;
      summary.hidden = false;
    }
    if (state === "ended") say("The clinic is closed. Reload the page to play again.");
  };
  document.addEventListener("visibilitychange", () => {
    hidden = document.hidden;
    session.background(hidden);
    sound.suspend(hidden);
    last = null;  // no burst of frames on return
  });
  const tick = (now) => {
    let steps = 0;
    if (!hidden && session.animating) {
      if (options.fast) {
        steps = 1;
      } else {
        owed += last === null ? kStep : Math.min(now - last, kStep * kMaxStepsPerFrame);
        steps = Math.min(kMaxStepsPerFrame, Math.floor(owed / kStep));
        owed -= steps * kStep;
      }
    }
    last = now;
    for (let i = 0; i < steps; ++i) {
      if (session.frames >= limit) break;
      session.step();
      if (!session.running) break;
    }
    if (steps > 0 || painter.dirty) {
      painter.dirty = false;
      painter.paint(session.drawList());
      show();
    }
    if (!session.running) return finish(session.status === FrameStatus.ended ? "ended" : "autoplay-done");
    if (session.frames >= limit) {
      stopped = true;
      return finish("stopped");
    }
    requestAnimationFrame(tick);
  };
  window.clinicPage = {
    runTo(frame) {
      limit = frame;
      if (!stopped || !session.running) return;
      stopped = false;
      last = null;
      body.dataset.state = "running";
      requestAnimationFrame(tick);
    },
  };
  body.dataset.state = "running";
  painter.dirty = true;
  requestAnimationFrame(tick);
}

async function boot() {
  document.body.dataset.state = "loading";
  say("Loading\u2026");
  if ("serviceWorker" in navigator && location.protocol.startsWith("http")) {
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn("offline copy unavailable:", e));
  }
  fitCanvas();
  const index = await (await fetch("assets.json")).json();
  const fontFamilies = await loadFonts(index);
  const sound = new Sound("assets/");
  const module = await createClinic({ clinicHost: makePageHost(sound, fontFamilies) });
  const session = new ClinicSession(module);
  const images = new ImageStore("assets/");
  await Promise.all([
    session.loadAssets(index, async (name) => new Uint8Array(await (await fetch("assets/" + encodeURIComponent(name))).arrayBuffer())),
    images.preload(Object.keys(index.images), (done, all) => say(`Loading\u2026 ${Math.round((100 * done) / all)}%`)),
  ]);
  say("");
  const painter = new Painter(canvas, session, images, fontFamilies);
  window.addEventListener("resize", () => {
    fitCanvas();
    painter.dirty = true;
  });
  wireInput(session, sound);
  for (const setting of options.host) if (!session.setHost(setting)) console.warn("ignoring host=" + setting);
  session.launch(options.seed, options.autoplay);
  run(session, painter, sound);
}

boot().catch((e) => {
  console.error(e);
  document.body.dataset.state = "failed";
  say("The game could not start: " + e.message);
});
