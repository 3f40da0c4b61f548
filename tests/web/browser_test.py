#!/usr/bin/env python3
"""The browser build in headless Chromium, driven through the page's contract
(?seed, fast, frames, host; body.dataset.scene/frame/time; #autoplay-summary)
and real touches, against the native headless runner playing the same steps:
the scenes and game times at landmarks, touches on seated patients opening
their scenes, the canvas within a tolerance of the native screenshots, the
autoplay's report, the save surviving a reload and the game starting offline.
usage: browser_test.py MOLAR_CLINIC_BINARY (MMC_WEB_SHOTS=DIR keeps the canvas pictures)"""
import base64
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from toolchain import SiteServer, require

# Canvas against native picture: edges differ by filtering and text by rasteriser,
# so the test bounds the mean absolute difference (0..255, over all channels) and
# the share of pixels off by more than FAR in some channel.
MEAN_LIMIT = 4.0
FAR = 64
FAR_SHARE_LIMIT = 0.02

SEED = 7
# The same steps for both: times in frames of 1/60 s; touches in design units (origin bottom left).
# Loading screen, waiting room (patients 2, 3, 4 seated), patient 2's scene, back to the room
# (patient 1 now on the right seat), patient 1's close-up. Patient 2 gets a mouse click (down and
# up between two frames), patient 1 a finger (down, one frame, up).
LOADING_SHOT = 120
ROOM = 690
PATIENT_2_CLICK = (195, 545)
PATIENT_2_SCENE = ROOM + 420
ROOM_AGAIN = PATIENT_2_SCENE + 330
PATIENT_1_TOUCH = (580, 545)
CLOSE_UP = ROOM_AGAIN + 1 + 690


def native_reference(binary, workdir):
    """Screenshots and scene dumps of the native run at every landmark."""
    script = f"""host interstitial=YES
wait {LOADING_SHOT / 60}
dump
screenshot {workdir}/loading.png
wait {(ROOM - LOADING_SHOT) / 60}
dump
screenshot {workdir}/room.png
down {PATIENT_2_CLICK[0]} {PATIENT_2_CLICK[1]}
up {PATIENT_2_CLICK[0]} {PATIENT_2_CLICK[1]}
wait {(PATIENT_2_SCENE - ROOM) / 60}
dump
key back
wait {(ROOM_AGAIN - PATIENT_2_SCENE) / 60}
dump
tap {PATIENT_1_TOUCH[0]} {PATIENT_1_TOUCH[1]}
wait {(CLOSE_UP - ROOM_AGAIN - 1) / 60}
dump
screenshot {workdir}/closeup.png
"""
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([binary, "--headless", "--seed", str(SEED), "--data-dir", data, "--script", "-",
                              "--trace", "-"], input=script, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise RuntimeError("native run failed: " + run.stderr)
    dumps = [json.loads(line) for line in run.stdout.splitlines() if '"ev":"dump"' in line]
    return [(d["frame"], d["scene"], d["t"]) for d in dumps]


def native_autoplay(binary):
    with tempfile.TemporaryDirectory() as data:
        run = subprocess.run([binary, "--headless", "--autoplay", "--seed", str(SEED), "--data-dir", data],
                             capture_output=True, text=True, timeout=300)
    return run.stderr


def start_chromium():
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--user-data-dir=" + tempfile.mkdtemp(prefix="mmc-chromium-"),
            # One fixed step per animation frame: let the animation frames come as fast as they can.
            "--disable-frame-rate-limit", "--disable-gpu-vsync"]
    if os.geteuid() == 0:
        args.append("--no-sandbox")  # Chromium's sandbox refuses to start as root
    for a in args:
        options.add_argument(a)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    # The design size at one device pixel per CSS pixel: the canvas is 768 x 1024, as the native pictures.
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": 768, "height": 1024, "deviceScaleFactor": 1, "mobile": False})
    return driver


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.binary = sys.argv[1]
        cls.shots = tempfile.TemporaryDirectory()
        cls.landmarks = native_reference(cls.binary, cls.shots.name)
        cls.server = SiteServer()
        cls.driver = start_chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        cls.shots.cleanup()

    def open(self, query, server=None):
        self.driver.get((server or self.server).url + "?" + query)
        return self.wait_for_state("stopped", "autoplay-done")

    # A whole autoplay in the browser runs for minutes on a slow or busy machine:
    # the bound only ends a page that hangs, it measures nothing.
    def wait_for_state(self, *states, timeout=900):
        from selenium.webdriver.support.ui import WebDriverWait

        WebDriverWait(self.driver, timeout, poll_frequency=0.05).until(
            lambda d: d.execute_script("return document.body.dataset.state") in states + ("failed",))
        state = self.page("state")
        self.assertNotEqual(state, "failed", self.driver.find_element("id", "notice").text)
        return state

    def page(self, key):
        return self.driver.execute_script(f"return document.body.dataset.{key}")

    def run_to(self, frame):
        self.driver.execute_script(f"window.clinicPage.runTo({frame})")
        self.wait_for_state("stopped")
        self.assertEqual(int(self.page("frame")), frame)

    def at_landmark(self, index):
        frame, scene, t = self.landmarks[index]
        self.assertEqual((int(self.page("frame")), self.page("scene")), (frame, scene))
        self.assertAlmostEqual(float(self.page("time")), t, places=3)

    def click(self, design_point):
        """A mouse click on the canvas (which fills the 768 x 1024 viewport) at a design point."""
        from selenium.webdriver.common.action_chains import ActionChains

        actions = ActionChains(self.driver)
        actions.w3c_actions.pointer_action.move_to_location(design_point[0], 1024 - design_point[1]).click()
        actions.perform()

    def finger(self, design_point, phase):
        """A finger on the screen, down or up, through the browser's touch input."""
        points = [{"x": design_point[0], "y": 1024 - design_point[1], "id": 1}] if phase == "down" else []
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                    {"type": "touchStart" if phase == "down" else "touchEnd", "touchPoints": points})

    def assert_canvas_like(self, native_png):
        from PIL import Image, ImageChops

        data = self.driver.execute_script("return document.getElementById('game').toDataURL('image/png')")
        web = Image.open(io.BytesIO(base64.b64decode(data.split(",", 1)[1]))).convert("RGB")
        native = Image.open(native_png).convert("RGB")
        self.assertEqual(web.size, native.size)
        diff = ImageChops.difference(web, native)
        channels = list(diff.getdata())
        mean = sum(sum(p) for p in channels) / (3 * len(channels))
        far = sum(1 for p in channels if max(p) > FAR) / len(channels)
        if os.environ.get("MMC_WEB_SHOTS"):  # a folder to keep the canvas pictures in, to look at them
            web.save(Path(os.environ["MMC_WEB_SHOTS"]) / ("web-" + Path(native_png).name))
        if mean > MEAN_LIMIT or far > FAR_SHARE_LIMIT:
            kept = Path(tempfile.mkdtemp(prefix="mmc-web-shot-"))
            web.save(kept / "web.png")
            native.save(kept / "native.png")
            self.fail(f"{Path(native_png).name}: mean difference {mean:.2f} (limit {MEAN_LIMIT}), "
                      f"{100 * far:.2f}% of pixels far off (limit {100 * FAR_SHARE_LIMIT}%); pictures in {kept}")
        print(f"{Path(native_png).name}: mean difference {mean:.2f}, {100 * far:.2f}% far off")

    def test_touches_landmarks_and_pictures_follow_the_native_run(self):
        self.open(f"seed={SEED}&fast&host=interstitial=YES&frames={LOADING_SHOT}")
        self.at_landmark(0)
        self.assert_canvas_like(f"{self.shots.name}/loading.png")

        self.run_to(ROOM)
        self.at_landmark(1)
        self.assert_canvas_like(f"{self.shots.name}/room.png")

        self.click(PATIENT_2_CLICK)
        self.run_to(PATIENT_2_SCENE)
        self.at_landmark(2)

        self.driver.back()  # the browser's (a phone's) back button is the back key
        self.run_to(ROOM_AGAIN)
        self.at_landmark(3)

        # As the native tap: the finger goes down, one frame runs, it lifts.
        self.finger(PATIENT_1_TOUCH, "down")
        self.run_to(ROOM_AGAIN + 1)
        self.finger(PATIENT_1_TOUCH, "up")
        self.run_to(CLOSE_UP)
        self.at_landmark(4)
        self.assert_canvas_like(f"{self.shots.name}/closeup.png")
        errors = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [], "the page reported errors")

    def test_autoplay_reports_what_the_native_autoplay_reports(self):
        self.assertEqual(self.open(f"seed={SEED}&autoplay&fast"), "autoplay-done")
        self.assertEqual(self.driver.find_element("id", "autoplay-summary").get_attribute("textContent"),
                         native_autoplay(self.binary))

    def test_the_save_survives_a_reload_and_the_game_starts_offline(self):
        self.driver.get(self.server.url)
        self.driver.execute_script("localStorage.clear()")
        # The branded loading screen notes the first start in the store.
        self.open("fast&host=interstitial=YES&frames=600")
        stored = lambda: json.loads(self.driver.execute_script(
            "return localStorage.getItem('molar-meadow-clinic/store') || 'null'"))
        self.assertEqual(stored(), {"FirstTimeRateUs": True})
        self.driver.execute_script("return navigator.serviceWorker.ready")  # every file is cached now
        self.open("fast&frames=30")  # loaded again, on the branded loading screen
        self.assertEqual(stored(), {"FirstTimeRateUs": True})
        # Escape is the back key too; on the branded loading screen it quits the game.
        self.driver.find_element("tag name", "body").send_keys("\ue00c")
        self.driver.execute_script("window.clinicPage.runTo(40)")
        self.assertEqual(self.wait_for_state("ended"), "ended")

        # Offline: nothing answers at the site's address any more.
        url = self.server.url
        self.server.stop()
        try:
            self.driver.get(url + "?fast&frames=30")
            self.assertEqual(self.wait_for_state("stopped"), "stopped")
            self.assertEqual(self.page("scene"), "LodingScreen_PortraitQuillbay")
        finally:
            type(self).server = SiteServer()


if __name__ == "__main__":
    require("emcc", "chromium", "chromedriver")
    try:
        import PIL  # noqa: F401
        import selenium  # noqa: F401
    except ImportError as e:
        print(f"skipped: {e.name} is not installed for {sys.executable}")
        sys.exit(77)
    unittest.main(argv=sys.argv[:1], verbosity=2)
