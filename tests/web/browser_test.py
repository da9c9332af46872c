#!/usr/bin/env python3
"""The browser build played in headless Chromium (software WebGL 2), through
the page's own events and the game's --trace-play lines on the console:

  1. the page boots to the menu;
  2. clicks on the menu's Classic button and a cell of the classic select reach
     a level (Escape closes the advert card the cell opens);
  3. a free pair, clicked at its pixels, leaves the board, with its sounds played
     through Web Audio; another, tapped with
     one finger, leaves it too; a pinch zooms (the pair's pixels move); the
     page left (its window loses the focus), the level pauses, and a key goes on;
     P pauses as on the desktop; after a reload the level left in play goes on
     with the tiles it had (the saved game, a text in IndexedDB);
  4. a demo finishes level 1, and its deal is the desktop's deal of that seed;
  5. after a reload the classic select reads back the best time the demo stored;
  6. stored values that are not numbers of their kind are named and read as 0;
     a browser that refuses its storage, at the start or on a write, gets the
     desktop's warning and the game plays on;
  7. on a phone-shaped page with a device pixel ratio of 2, a pair tapped at
     its pixels (CSS pixels are half the game's) leaves the board; resized to
     a wide page, a pair clicked at its new pixels leaves it too;
  8. a bad option in the address shows the program's error on the page;
  9. the browser's language is the game's device language (zh-TW, zh-HK:
     traditional Chinese; other zh: simplified; else as the locale names it).

A screenshot of each step goes to the output folder. Every wait is bounded.

    tests/web/browser_test.py --site build-web --desktop build/tessera --out DIR
    tests/web/browser_test.py --site build-web --boot-runs 5   (time to the menu)
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "web"))
import cdp  # noqa: E402
import serve  # noqa: E402

SEED = 7
WIDTH, HEIGHT = 1280, 720


class Failure(Exception):
    pass


class Run:
    def __init__(self, browser, base, out):
        self.browser, self.base, self.out = browser, base, out
        self.shots = []

    def load(self, *args):
        query = "&".join(args)
        return self.browser.navigate(self.base + ("?" + query if query else ""))

    def wait(self, pattern, timeout, after=0, what=None):
        regex = re.compile(pattern)
        found = self.browser.wait_console(lambda text: regex.search(text) is not None, timeout, after)
        if not found:
            raise Failure(f"{what or pattern!r}: not seen on the console within {timeout} s")
        return found

    def button(self, path, timeout=30, after=0):
        _, _, line = self.wait(r"^trace button " + re.escape(path) + r" -?\d+ -?\d+$", timeout, after, f"button {path}")
        x, y = line.split()[-2:]
        return int(x), int(y)

    def settled_pair(self, after, what, timeout=30, quiet=1.0):
        """The free pair's pixels once the camera is still: no newer pair line for `quiet` seconds."""
        self.wait(r"^trace pair ", timeout, after, what)
        deadline = time.time() + timeout
        while True:
            lines = [t for _, t in self.browser.console[after:] if t.startswith("trace pair ")]
            time.sleep(quiet)
            if [t for _, t in self.browser.console[after:] if t.startswith("trace pair ")] == lines:
                return tuple(int(v) for v in lines[-1].split()[2:6])
            if time.time() > deadline:
                raise Failure(f"{what}: the pair kept moving for {timeout} s")

    def shot(self, name, settle=1.0):
        time.sleep(settle)  # a few frames, so that what was just asked for is drawn
        path = os.path.join(self.out, name)
        self.browser.screenshot(path)
        self.shots.append(path)
        print(f"  screenshot {path}", flush=True)


def desktop_faces(desktop):
    run = subprocess.run([desktop, "--headless", "--mode", "classic", "--level", "0", "--seed", str(SEED),
                          "--trace-play", "--frames", "30"], capture_output=True, text=True, timeout=60)
    for line in (run.stdout + run.stderr).splitlines():
        if line.startswith("trace faces "):
            return line
    raise Failure(f"{desktop} logged no deal (exit status {run.returncode}): {run.stderr[-500:]}")


def play(run, desktop):
    print("boot to the menu", flush=True)
    started = run.load("--trace-play", f"--seed={SEED}")
    _, at, _ = run.wait(r"^trace scene Menu$", 90, what="the menu")
    print(f"  menu after {at - started:.2f} s", flush=True)
    classic = run.button("MenuPanel/Canvas/PbRandom")
    run.shot("1-menu.png")

    print("into a classic level through the menu", flush=True)
    mark = run.browser.console_length()
    run.browser.click(*classic)
    run.wait(r"^trace scene Level$", 30, mark, "the classic select")
    cell = run.button("MenuPanel/Canvas/CellList/Cell0/Button", after=mark)
    run.shot("2-select.png")
    # The select asks for the card as it opens, and the card takes a second to
    # load; a cell clicked before that opens the level without it, as it should.
    run.wait(r"^HandleInterstitialLoaded", 30, mark, "the advert card loaded")
    mark = run.browser.console_length()
    run.browser.click(*cell)
    run.wait(r"^trace scene MainGame1$", 30, mark, "the classic level")
    run.wait(r"^HandleInterstitialOpened", 30, mark, "the advert card")
    run.shot("3-advert.png")
    run.browser.key("Escape", "Escape", 27)
    run.wait(r"^trace pair ", 60, mark, "a free pair on the board")
    run.wait(r"^trace tiles [1-9]", 5, mark, "the tile count")
    run.shot("4-level.png")

    print("a free pair clicked at its pixels", flush=True)
    x1, y1, x2, y2 = run.settled_pair(mark, "a free pair on the board")
    count = int([t for _, t in run.browser.console[mark:] if t.startswith("trace tiles ")][-1].split()[-1])
    mark = run.browser.console_length()
    run.browser.click(x1, y1)
    time.sleep(0.3)
    run.browser.click(x2, y2)
    run.wait(rf"^trace tiles {count - 2}$", 20, mark, f"{count - 2} tiles left after the pair")
    run.shot("5-pair.png", settle=1.5)
    silent = [t for _, t in run.browser.console if "without sound" in t]
    if silent:
        raise Failure(silent[0])
    played = run.browser.evaluate("Module.tesseraAudio ? Module.tesseraAudio.played : -1")
    if not played or played < 1:
        raise Failure(f"the picks made no sound (Web Audio played {played})")

    print("a free pair tapped with one finger, then a pinch", flush=True)
    x1, y1, x2, y2 = run.settled_pair(mark, "the next free pair")
    mark = run.browser.console_length()
    run.browser.tap(x1, y1)
    time.sleep(0.3)
    run.browser.tap(x2, y2)
    run.wait(rf"^trace tiles {count - 4}$", 20, mark, f"{count - 4} tiles left after the tapped pair")
    before = run.settled_pair(mark, "the pair after the tapped one")
    mark = run.browser.console_length()
    cx, cy = WIDTH // 2, HEIGHT // 2
    run.browser.touch("touchStart", [(cx - 60, cy), (cx + 60, cy)])
    for step in range(1, 13):
        run.browser.touch("touchMove", [(cx - 60 - 15 * step, cy), (cx + 60 + 15 * step, cy)])
        time.sleep(0.05)
    run.browser.touch("touchEnd", [])
    after = run.settled_pair(mark, "the pair's pixels after the pinch")
    if after == before:
        raise Failure(f"the pinch moved nothing: {before}")
    run.shot("6-pinch.png", settle=1.0)

    print("the page left: the level pauses itself, a key goes on", flush=True)
    mark = run.browser.console_length()
    run.browser.evaluate("window.dispatchEvent(new Event('blur'))")  # as when another window comes forward
    run.wait(r"^Paused \(the window was left\)$", 20, mark, "the pause when the page was left")
    run.shot("6b-paused.png", settle=1.0)
    run.browser.key("a", "KeyA", 65)
    run.wait(r"^Resumed$", 20, mark, "the game going on at a key")
    mark = run.browser.console_length()
    run.browser.key("p", "KeyP", 80)  # the desktop's pause key, by what it prints
    run.wait(r"^Paused \(P\)$", 20, mark, "the pause at P")
    run.browser.key("a", "KeyA", 65)
    run.wait(r"^Resumed$", 20, mark, "the game going on after P")

    print("the level left in play comes back after a reload", flush=True)
    left = count - 4
    run.load("--continue", "--trace-play")
    run.wait(r"^trace scene MainGame1$", 60, what="the level left in play")
    run.wait(rf"^trace tiles {left}$", 30, what=f"the {left} tiles left in play before the reload")
    run.shot("6c-continued.png", settle=1.5)

    print("a demo finishes level 1 with the desktop's deal", flush=True)
    # The run stops at the final panel, which stays on the page.
    run.load("--mode=classic", "--level=0", "--demo", "--exit-after-finish", "--trace-play", f"--seed={SEED}")
    _, _, faces = run.wait(r"^trace faces ", 90, what="the deal of level 1")
    expected = desktop_faces(desktop)
    if faces != expected:
        raise Failure(f"seed {SEED} dealt level 1 differently in the browser:\n  browser {faces}\n  desktop {expected}")
    _, _, written = run.wait(r"^Write a 0 ", 240, what="the demo's finish and its record")
    best = float(written.split()[3])
    run.wait(r"^tessera: the run ended after \d+ frames$", 30, what="the run's end at the final panel")
    run.shot("7-final.png", settle=0.5)

    print("the best time after a reload", flush=True)
    run.load("--mode=select", "--page=0", "--trace-play")
    _, _, read = run.wait(r"^ReadRecord  0 ", 90, what="the classic records")
    if abs(float(read.split()[2]) - best) > 1e-3:
        raise Failure(f"the best time of level 1 was {best} before the reload and reads {read.split()[2]} after it")
    warnings = [t for _, t in run.browser.console if "cannot use the preference store" in t]
    if warnings:
        raise Failure(warnings[0])
    run.wait(r"^trace button MenuPanel/Canvas/CellList/Cell0/Button", 30)
    run.shot("8-select-after-reload.png", settle=1.5)


REFUSED_WARNING = ("Warning: cannot use the preference store at the browser's storage (IndexedDB \"tessera\") ("
                   "{why}); records will not be kept in this run")


def refused_storage(run):
    print("a refused store: the desktop's warning, and the game plays on", flush=True)
    # As a private window may: no database at all.
    hook = run.browser.before_each_load(
        "indexedDB.open = function () { throw new DOMException('The user denied permission to access the database.',"
        " 'SecurityError'); };")
    mark = run.browser.console_length()
    run.load("--trace-play")
    expected = REFUSED_WARNING.format(why="cannot open: The user denied permission to access the database.")
    run.wait("^" + re.escape(expected) + "$", 60, what="the warning of a store refused at the start")
    classic = run.button("MenuPanel/Canvas/PbRandom", timeout=60)
    mark = run.browser.console_length()
    run.browser.click(*classic)
    run.wait(r"^trace scene Level$", 30, mark, "the classic select without a store")
    run.browser.stop_before_each_load(hook)

    # As a full disk may: the database opens, a write is refused.
    hook = run.browser.before_each_load(
        "IDBObjectStore.prototype.put = function () { throw new DOMException('The quota has been exceeded.',"
        " 'QuotaExceededError'); };")
    run.load("--trace-play")
    fruit = run.button("MenuPanel/Canvas/StylePanel/PbStyleFruit", timeout=60)
    classic = run.button("MenuPanel/Canvas/PbRandom")
    mark = run.browser.console_length()
    run.browser.click(*fruit)
    run.wait(r"^trace button MenuPanel/Canvas/StylePanel/PbStyleFruit1 ", 10, mark, "the fruit theme chosen")
    time.sleep(1.0)  # the menu's pause between two presses
    run.browser.click(*classic)  # leaving the menu stores the chosen theme
    expected = REFUSED_WARNING.format(why="cannot write: The quota has been exceeded.")
    run.wait("^" + re.escape(expected) + "$", 30, mark, "the warning of a refused write")
    run.wait(r"^trace scene Level$", 30, mark, "the classic select after a refused write")
    run.browser.stop_before_each_load(hook)


def damaged_store(run):
    print("stored values that are not numbers of their kind", flush=True)
    run.load("--trace-play")
    run.wait(r"^trace scene Boot$", 60, what="the boot scene")
    # Written from the page itself, as another program on the same origin could.
    run.browser.evaluate("""new Promise(function (done, failed) {
        var open = indexedDB.open('tessera', 1);
        open.onerror = function () { failed(open.error); };
        open.onsuccess = function () {
          var tx = open.result.transaction('prefs', 'readwrite');
          var prefs = tx.objectStore('prefs');
          prefs.put('seven', 'i:TestText');
          prefs.put(1.5, 'i:TestHalf');
          prefs.put(Infinity, 'f:TestInfinite');
          prefs.put(3, 'stray');
          prefs.put(5, 't:TestNumber');
          tx.oncomplete = function () { open.result.close(); done(true); };
          tx.onabort = function () { failed(tx.error); };
        };
      })""")
    run.load("--trace-play")
    expected = ("Preference store at the browser's storage (IndexedDB \"tessera\"): 5 stored values are not values"
                " of their kind and read as 0 or empty")
    run.wait("^" + re.escape(expected) + "$", 60, what="the message about the damaged values")
    run.wait(r"^trace scene Menu$", 60, what="the menu after the damaged values")
    run.browser.evaluate("""new Promise(function (done) {
        var open = indexedDB.open('tessera', 1);
        open.onsuccess = function () {
          var tx = open.result.transaction('prefs', 'readwrite');
          ['i:TestText', 'i:TestHalf', 'f:TestInfinite', 'stray', 't:TestNumber'].forEach(function (k) { tx.objectStore('prefs').delete(k); });
          tx.oncomplete = function () { open.result.close(); done(true); };
        };
      })""")


def phone_page(run):
    print("a phone-shaped page with a device pixel ratio of 2", flush=True)
    width, height, ratio = 400, 800, 2
    run.browser.set_viewport(width, height, ratio, True)
    try:
        run.load("--mode=classic", "--level=0", "--trace-play", f"--seed={SEED}")
        x1, y1, x2, y2 = (v / ratio for v in run.settled_pair(0, "a free pair on the phone-shaped page", timeout=90))
        mark = run.browser.console_length()
        run.browser.tap(x1, y1)
        time.sleep(0.3)
        run.browser.tap(x2, y2)
        run.wait(r"^trace tiles 62$", 20, mark, "62 tiles left after the pair tapped on the phone-shaped page")
        run.shot("10-phone.png", settle=1.5)

        # The page turned into a wide window while the game runs: the canvas
        # follows, and a pair clicked at its new pixels leaves the board.
        mark = run.browser.console_length()
        run.browser.set_viewport(WIDTH, HEIGHT, 1, False)
        x1, y1, x2, y2 = run.settled_pair(mark, "the pair's pixels after the resize")
        mark = run.browser.console_length()
        run.browser.click(x1, y1)
        time.sleep(0.3)
        run.browser.click(x2, y2)
        run.wait(r"^trace tiles 60$", 20, mark, "60 tiles left after the pair clicked on the resized page")
        run.shot("11-resized.png", settle=1.0)
    finally:
        run.browser.set_viewport(WIDTH, HEIGHT, 1, False)


def bad_option(run):
    print("a bad option in the address", flush=True)
    run.load("--mode=bogus")
    expected = 'tessera: error: --mode takes classic, challenge or select; got "bogus"'
    run.wait("^" + re.escape(expected) + "$", 60, what="the option's error on the console")
    shown = run.browser.evaluate("document.getElementById('status').textContent")
    if shown != expected:
        raise Failure(f"the page shows \"{shown}\", not the option's error")


def browser_languages(run):
    print("the browser's language as the device language", flush=True)
    user_agent = run.browser.evaluate("navigator.userAgent")
    for browser_language, device_language in [("zh-TW", "ChineseTraditional"), ("zh-HK", "ChineseTraditional"),
                                              ("zh-CN", "ChineseSimplified"), ("zh", "ChineseSimplified"),
                                              ("en-GB", "English")]:
        run.browser.send("Emulation.setUserAgentOverride", {"userAgent": user_agent, "acceptLanguage": browser_language})
        run.load("--trace-play")
        _, _, line = run.wait(r"^trace language ", 60, what=f"the device language for {browser_language}")
        if line != "trace language " + device_language:
            raise Failure(f"a browser in {browser_language} gave the game \"{line[15:]}\", not {device_language}")
        if browser_language == "zh-TW":
            run.wait(r"^trace scene Menu$", 60, what="the menu")
            run.shot("9-menu-zh-TW.png", settle=1.5)
    run.browser.send("Emulation.setUserAgentOverride", {"userAgent": user_agent})


def boot_times(chromium, base, out, count):
    """Each load in a fresh browser with an empty profile, as a first visit: nothing cached."""
    times, first = [], []
    for n in range(count):
        profile = tempfile.mkdtemp(prefix="tessera-chromium-")
        browser = cdp.Browser(chromium, profile, WIDTH, HEIGHT, os.path.join(out, "chromium.log"))
        try:
            browser.open_page()
            run = Run(browser, base, out)
            started = run.load("--trace-play")
            _, booted, _ = run.wait(r"^trace scene Boot$", 90, what="the boot scene")
            _, at, _ = run.wait(r"^trace scene Menu$", 90, what="the menu")
            times.append(at - started)
            first.append(booted - started)
            print(f"  load {n + 1}: first frame (boot scene) after {first[-1]:.2f} s, menu after {times[-1]:.2f} s",
                  flush=True)
        finally:
            browser.close()
            shutil.rmtree(profile, ignore_errors=True)
    print(f"time from page load to the first frame: median {statistics.median(first):.2f} s; to the menu (after the"
          f" boot scene's own wait): median {statistics.median(times):.2f} s; {count} first visits", flush=True)


def main():
    parser = argparse.ArgumentParser(description="Play the browser build in headless Chromium")
    parser.add_argument("--site", default="build-web")
    parser.add_argument("--desktop", default="build/tessera", help="the desktop program, for the deal to compare")
    parser.add_argument("--out", default="build-web-test")
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    parser.add_argument("--timeout", type=float, default=420, help="seconds for the whole run")
    parser.add_argument("--boot-runs", type=int, default=0,
                        help="only time N first visits (fresh browser, empty cache) from page load to the menu")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    server = serve.make_server(args.site, 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    if args.boot_runs > 0:
        try:
            boot_times(args.chromium, base, args.out, args.boot_runs)
        except (Failure, cdp.BrowserError) as e:
            print(f"browser test: FAILED: {e}", flush=True)
            return 1
        finally:
            server.shutdown()
        return 0
    profile = tempfile.mkdtemp(prefix="tessera-chromium-")
    browser = cdp.Browser(args.chromium, profile, WIDTH, HEIGHT, os.path.join(args.out, "chromium.log"))
    # The whole run is bounded: a hung browser is ended, and the run fails.
    watchdog = threading.Timer(args.timeout, lambda: (print(f"browser test: FAILED: over {args.timeout} s", flush=True),
                                                     browser.process.kill(), os._exit(1)))
    watchdog.daemon = True
    watchdog.start()
    run = Run(browser, base, args.out)
    status = 0
    try:
        browser.open_page()
        play(run, args.desktop)
        damaged_store(run)
        refused_storage(run)
        phone_page(run)
        bad_option(run)
        browser_languages(run)
        print(f"browser test: passed ({len(run.shots)} screenshots in {args.out})", flush=True)
    except (Failure, cdp.BrowserError) as e:
        status = 1
        print(f"browser test: FAILED: {e}", flush=True)
        try:
            run.shot("failure.png", settle=0)
        except cdp.BrowserError:
            pass
        print("--- last console lines", flush=True)
        for _, text in browser.console[-25:]:
            print("  " + text[:300], flush=True)
    finally:
        watchdog.cancel()
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
