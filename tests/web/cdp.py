"""A small DevTools-protocol client for headless Chromium over its debugging
pipe (--remote-debugging-pipe: commands in on fd 3, replies out on fd 4, each
a JSON message ended by a NUL byte), so that no WebSocket library is needed."""

import base64
import json
import os
import subprocess
import threading
import time


class BrowserError(Exception):
    pass


class Browser:
    def __init__(self, chromium, profile_dir, width, height, log_path):
        self.width, self.height = width, height
        to_chrome_r, to_chrome_w = os.pipe()
        from_chrome_r, from_chrome_w = os.pipe()

        def wire_pipes():
            os.dup2(to_chrome_r, 3)
            os.dup2(from_chrome_w, 4)

        args = [
            chromium, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--remote-debugging-pipe", f"--user-data-dir={profile_dir}", f"--window-size={width},{height}",
            "--no-first-run", "--no-default-browser-check", "--mute-audio", "--disable-extensions",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
            "--disable-backgrounding-occluded-windows", "about:blank",
        ]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to run as root with its sandbox
        self._log = open(log_path, "ab")
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self._log, stderr=self._log,
                                        preexec_fn=wire_pipes, pass_fds=(3, 4))
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self._out = os.fdopen(to_chrome_w, "wb", buffering=0)
        self._in = os.fdopen(from_chrome_r, "rb", buffering=0)
        self._next_id = 0
        self._lock = threading.Condition()
        self._replies = {}
        self.console = []  # (seconds since the epoch, text) of the page's console lines
        self.exceptions = []
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.session = None

    def _read(self):
        buffer = b""
        while True:
            chunk = self._in.read(65536)
            if not chunk:
                with self._lock:
                    self._replies["closed"] = True
                    self._lock.notify_all()
                return
            buffer += chunk
            while b"\0" in buffer:
                message, buffer = buffer.split(b"\0", 1)
                self._dispatch(json.loads(message))

    def _dispatch(self, message):
        with self._lock:
            if "id" in message:
                self._replies[message["id"]] = message
            elif message.get("method") == "Runtime.consoleAPICalled":
                params = message["params"]
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
                self.console.append((params.get("timestamp", time.time() * 1000) / 1000.0, text))
            elif message.get("method") == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                self.exceptions.append(details.get("exception", {}).get("description") or details.get("text"))
            self._lock.notify_all()

    def send(self, method, params=None, session=True, timeout=30):
        with self._lock:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        self._out.write(json.dumps(message).encode() + b"\0")
        deadline = time.time() + timeout
        with self._lock:
            while ident not in self._replies:
                if "closed" in self._replies:
                    raise BrowserError(f"the browser closed while waiting for {method}")
                if not self._lock.wait(timeout=max(0.0, deadline - time.time())) and time.time() >= deadline:
                    raise BrowserError(f"no reply to {method} within {timeout} s")
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise BrowserError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def open_page(self):
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True}, session=False)["sessionId"]
        self.send("Runtime.enable")
        self.send("Page.enable")
        self.set_viewport(self.width, self.height, 1, False)
        # A touch screen besides the mouse, as on a phone or a tablet.
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def set_viewport(self, width, height, pixel_ratio, mobile):
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": pixel_ratio, "mobile": mobile})

    def navigate(self, url):
        with self._lock:
            self.console.clear()
        started = time.time()
        self.send("Page.navigate", {"url": url})
        return started

    def wait_console(self, predicate, timeout, after=0):
        """The first console line from index `after` on that the predicate takes: (index, seconds, text)."""
        deadline = time.time() + timeout
        with self._lock:
            while True:
                for i in range(after, len(self.console)):
                    if predicate(self.console[i][1]):
                        return i, self.console[i][0], self.console[i][1]
                if self.exceptions:
                    raise BrowserError("the page threw: " + self.exceptions[0])
                left = deadline - time.time()
                if left <= 0:
                    return None
                self._lock.wait(timeout=min(left, 0.5))

    def console_length(self):
        with self._lock:
            return len(self.console)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent",
                      {"type": kind, "x": x, "y": y, "button": "left", "buttons": 1 if kind == "mousePressed" else 0,
                       "clickCount": 1})

    def touch(self, kind, points):
        """kind: touchStart, touchMove or touchEnd; points: the (x, y) of the fingers down."""
        self.send("Input.dispatchTouchEvent",
                  {"type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})

    def tap(self, x, y):
        self.touch("touchStart", [(x, y)])
        self.touch("touchEnd", [])

    def key(self, key, code, key_code):
        for kind in ("keyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": key_code})

    def before_each_load(self, script):
        """Runs the script in the page before its own scripts on every load; returns an id to stop it."""
        return self.send("Page.addScriptToEvaluateOnNewDocument", {"source": script})["identifier"]

    def stop_before_each_load(self, identifier):
        self.send("Page.removeScriptToEvaluateOnNewDocument", {"identifier": identifier})

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True, "returnByValue": True})
        if "exceptionDetails" in result:
            raise BrowserError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.send("Browser.close", session=False, timeout=5)
        except BrowserError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self._log.close()
