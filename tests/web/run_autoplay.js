// Plays the browser build's autoplay under node and prints its report, as the
// native `molar-clinic --headless --autoplay` does on standard error.
// usage: node run_autoplay.js SITE_DIR [SEED]
"use strict";
const fs = require("fs");
const path = require("path");

async function main() {
  const [site, seedText] = process.argv.slice(2);
  const createClinic = require(path.resolve(site, "clinic.js"));
  const { ClinicSession, FrameStatus } = require(path.resolve(site, "session.js"));
  let saved = null;
  const clinicHost = {
    music() {},
    effect() {},
    storeRead: () => saved,
    storeWrite: (text) => ((saved = text), true),
    measureText: () => null,  // no canvas here: the engine's estimate
  };
  const module = await createClinic({ clinicHost, wasmBinary: fs.readFileSync(path.resolve(site, "clinic.wasm")) });
  const session = new ClinicSession(module);
  const index = JSON.parse(fs.readFileSync(path.resolve(site, "assets.json"), "utf8"));
  await session.loadAssets(index, async (name) => fs.readFileSync(path.resolve(site, "assets", name)));
  session.launch(seedText === undefined ? null : Number(seedText), true);
  while (session.step() === FrameStatus.running) {}
  process.stderr.write(session.autoplayReport);
  process.exitCode = session.status === FrameStatus.autoplayFinished ? 0 : 1;
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
