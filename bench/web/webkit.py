#!/usr/bin/python3
"""The browser build in WebKit, the engine of iPhone browsers.

Debian's WebKitGTK MiniBrowser, driven by Debian's python3-selenium, in a
virtual X display: the page is served on 127.0.0.1, the game must draw its
first frame, save its first launch to IndexedDB (under its Web Lock), keep
the profile across a reload, and be served by its service worker on the
reload. Prints one line a check and exits 1 when one fails.

  sudo apt-get install webkit2gtk-driver python3-selenium xvfb
  /usr/bin/python3 bench/web/webkit.py [PAGE_DIR]     (default build-web/game/page)

Not part of `make test`: WebKitGTK is not a phone (no touch, no iOS
storage limits), but it is the same engine for WebAssembly, WebGL,
IndexedDB, Web Locks, service workers and the audio context.
"""
import json
import os
import socket
import subprocess
import sys
import time

from selenium import webdriver

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    page = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-web/game/page")
    port = free_port()
    server = subprocess.Popen(["node", os.path.join(ROOT, "tools/web/serve.mjs"), page, "--port", str(port)],
                              stdout=subprocess.DEVNULL)
    display = ":%d" % (100 + port % 500)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24"], stderr=subprocess.DEVNULL)
    os.environ["DISPLAY"] = display
    time.sleep(1.5)
    opts = webdriver.WebKitGTKOptions()
    opts.binary_location = MINIBROWSER
    opts.add_argument("--automation")
    failed = 0

    def check(ok, what, detail=""):
        nonlocal failed
        failed += 0 if ok else 1
        print(("ok   " if ok else "FAIL ") + what + (" (%s)" % detail if detail else ""))

    d = webdriver.WebKitGTK(options=opts)

    def status():
        return json.loads(d.execute_script(
            "return JSON.stringify(window.Module && Module.mavrokStatus ? Module.mavrokStatus() : {})"))

    def wait(pred, seconds):
        end = time.time() + seconds
        s = status()
        while not pred(s) and time.time() < end:
            time.sleep(0.2)
            s = status()
        return s

    try:
        d.get("http://127.0.0.1:%d/" % port)
        s = wait(lambda x: x.get("firstFrameMs") is not None, 60)
        check(s.get("firstFrameMs") is not None, "the first frame is drawn", "%s ms" % s.get("firstFrameMs"))
        check(d.execute_script("return !!navigator.locks"), "Web Locks are there")
        s = wait(lambda x: x.get("saves", {}).get("synced", 0) > 0 and not x["saves"].get("pending"), 20)
        saves = s.get("saves", {})
        check(saves.get("synced", 0) > 0 and saves.get("failed") == 0 and saves.get("writer") == "here",
              "the first launch is saved to IndexedDB by the writer tab", json.dumps(saves))
        played = s.get("played")
        d.refresh()
        s = wait(lambda x: x.get("firstFrameMs") is not None and x.get("played") is not None, 60)
        check(s.get("played") == played + 1, "the profile is kept across a reload", "played %s -> %s" % (played, s.get("played")))
        controlled = d.execute_script("return !!(navigator.serviceWorker && navigator.serviceWorker.controller)")
        check(controlled, "the reload is served by the service worker")
        d.save_screenshot(os.path.join(os.getcwd(), "webkit-shot.png"))
    finally:
        d.quit()
        server.terminate()
        xvfb.terminate()
    print("%s" % ("all passed" if failed == 0 else "%d failed" % failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
