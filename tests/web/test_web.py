"""The wizard in a browser: tidewell new --web driven through headless chromium, and the
server's refusals of requests that do not come from its own page."""
import http.client
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import tidewell_run  # noqa: E402
from tidewell_run import snapshot as Files  # noqa: E402

PROGRAM = tidewell_run.program_argument()

from selenium.webdriver.common.keys import Keys  # noqa: E402
from webrun import DEADLINE, AxeSource, Page, Profile, SeriousViolations, StartBrowser, WebRun  # noqa: E402

ENDED = "tidewell has ended; you can close this page."
ROAD_SCRIPT = os.path.join(os.path.dirname(HERE), "host", "road-of-one-run.script")
APPLET, TECH_SUPPORT, PERSON_TO_PERSON = 1066, 1007, 1009
PRODUCT, CUSTOM_COUNT = 1029, 1073
TITLE, RETRY, RETRY_MINUTES = 1079, 1056, 1057
P2P_HOST_VALUE = 1043
USER_NAME_INCLUDE = 1023


class WithABrowser(tidewell_run.RunFolder):
    """Tests that share one headless chromium (self.driver)."""

    @classmethod
    def setUpClass(cls):
        cls.profile = Profile()
        cls.driver = StartBrowser(cls.profile)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.profile, ignore_errors=True)


class Browser(WithABrowser):
    def setUp(self):
        super().setUp()
        self.run = WebRun(PROGRAM, self.folder)
        self.addCleanup(self.run.Stop)
        self.page = Page(self.driver, self.run)

    def testClicksAndTheScriptWriteTheSameProject(self):
        page = self.page
        self.assertEqual(page.Step(), "Step 1 of 4")
        page.Click(TECH_SUPPORT)
        page.Click(APPLET)
        page.Press("next")
        page.Click(PRODUCT)
        page.Type(CUSTOM_COUNT, "2")
        page.Press("next")
        page.Click(RETRY)
        # The edit's text goes out before the click that follows it at once.
        page.Type(RETRY_MINUTES, "5", wait=False)
        page.Press("next")
        page.Press("finish")
        confirmation = page.Find("#box-text").text
        self.assertIn("Mailer", confirmation)
        self.assertIn("Besides these files, tidewell writes README.TXT and keeps the record of your answers in "
                      ".tidewell/.", " ".join(confirmation.split()))
        # Cancel on the confirmation goes back to the frame with the focus in it.
        page.BoxButton("Cancel")
        self.assertTrue(self.driver.execute_script("return document.getElementById('frame').contains(document.activeElement)"))
        page.Press("finish")
        page.BoxButton("OK")
        page.WaitStatus("done")
        status, _, err = self.run.Wait()
        self.assertEqual(status, 0, err)
        final = page.Find("#box-text").text
        self.assertIn(f"Created Mailer in {self.run.destination}:", final)
        self.assertIn(ENDED, final)
        self.assertTrue(page.Find('[data-box-button="Close"]').is_displayed())

        scripted = os.path.join(self.folder, "Scripted")
        self.run_tidewell("new", "Mailer", "-o", scripted, "--script", ROAD_SCRIPT, status=0)
        clicked = Files(self.run.destination)
        self.assertIn("Mailer.java", clicked)
        self.assertEqual(clicked, Files(scripted))

    def testARefusalIsAModalBoxAndTheRunStaysOnTheStep(self):
        page = self.page
        page.Press("next")
        page.Type(CUSTOM_COUNT, "many")
        page.Press("next")
        self.assertEqual(page.Find("#box-text").text, "Please enter an integer.")
        # While the box is open the frame's buttons are not actions.
        self.assertFalse(page.Find("#overlay").get_attribute("hidden"))
        page.BoxButton("OK")
        self.assertTrue(page.Find("#overlay").get_attribute("hidden"))
        self.assertEqual(page.Step(), "Step 2 of 4")
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("data-id"), str(CUSTOM_COUNT))
        page.Type(CUSTOM_COUNT, "1")
        page.Press("next")
        self.assertEqual(page.Step(), "Step 3 of 4")

    def testBackAndAnotherMailKindShowTheOtherSecondStep(self):
        page = self.page
        page.Press("next")
        self.assertTrue(page.Control(CUSTOM_COUNT).is_displayed())
        page.Press("back")
        self.assertEqual(page.Step(), "Step 1 of 4")
        page.Click(PERSON_TO_PERSON)
        self.assertTrue(page.Control(PERSON_TO_PERSON).is_selected())
        self.assertFalse(page.Control(TECH_SUPPORT).is_selected())
        page.Press("next")
        self.assertEqual(page.Step(), "Step 2 of 4")
        self.assertEqual(page.driver.find_elements("css selector", f'[data-id="{CUSTOM_COUNT}"]'), [])
        self.assertTrue(page.Control(P2P_HOST_VALUE).is_displayed())

    def testCancelAsksFirst(self):
        page = self.page
        page.Press("cancel")
        self.assertEqual(page.Find("#box-text").text, "Cancel the wizard?")
        page.BoxButton("No")
        self.assertTrue(page.Find("#overlay").get_attribute("hidden"))
        self.assertEqual(page.Step(), "Step 1 of 4")
        self.assertTrue(self.driver.execute_script("return document.getElementById('frame').contains(document.activeElement)"))
        page.Active().send_keys(Keys.ESCAPE)
        self.assertEqual(page.Find("#box-text").text, "Cancel the wizard?")
        page.BoxButton("Yes")
        page.WaitStatus("cancelled")
        status, out, err = self.run.Wait()
        self.assertEqual(status, 1, err)
        self.assertIn("cancelled", page.Find("#box-text").text)
        self.assertIn(ENDED, page.Find("#box-text").text)
        self.assertFalse(os.path.exists(self.run.destination))
        # A page its script did not open stays open: the box says so.
        page.Find('[data-box-button="Close"]').click()
        self.assertIn("close it yourself", page.Find("#box-text").text)

    def testTheTokenStaysInTheTab(self):
        script = "return [location.hash, document.cookie, sessionStorage.getItem('tidewell-token')]"
        self.assertEqual(self.driver.execute_script(script), ["", "", self.run.token])
        self.assertEqual(self.driver.get_cookies(), [])

    def testEveryPageHearsOfChangesAndOfTheEnd(self):
        api = Api(self.run)
        self.assertEqual(api.Act("next")[0], 200)
        self.page.Wait(lambda: self.page.Step() == "Step 2 of 4")
        self.assertTrue(self.page.Control(CUSTOM_COUNT).is_displayed())
        self.assertEqual(api.Act("cancel")[0], 200)
        self.page.WaitStatus("cancelled")
        self.assertIn(ENDED, self.page.Find("#box-text").text)
        self.assertEqual(self.run.Wait()[0], 1)

    def testThePageSaysWhyTheIdleTimeoutEndedTheRun(self):
        self.run.Stop()
        # Long enough for the page to load first, even from a ThreadSanitizer build on a busy machine.
        self.run = WebRun(PROGRAM, self.folder, env=dict(os.environ, TIDEWELL_WEB_IDLE_SECONDS="8"))
        self.addCleanup(self.run.Stop)
        page = Page(self.driver, self.run)
        page.WaitStatus("cancelled")
        self.assertIn("No page was heard from for 10 minutes", page.Find("#box-text").text)
        self.assertEqual(self.run.Wait()[0], 1)

    def PreviewFiles(self):
        self.page.WaitPreview()
        return {b.get_attribute("data-preview-file"): b for b in self.driver.find_elements("css selector", "[data-preview-file]")}

    def PreviewOf(self, path):
        self.page.WaitPreview()
        self.page.ClickFound(f'[data-preview-file="{path}"]')
        return self.page.Find("#preview-text").text

    def testThePreviewShowsTheFilesAsIfTheStepWereLeftNow(self):
        page = self.page
        self.assertEqual(list(self.PreviewFiles()), ["README.TXT", "DialogBase.java", "SmtpMail.java", "Mailer.java"])
        page.Press("next")
        page.Click(PRODUCT)
        # The field is in the preview before step 2 is left, and the step is still shown.
        self.assertIn('add(new Label("Product:"', self.PreviewOf("Mailer.java"))
        self.assertEqual(page.Step(), "Step 2 of 4")
        # Clicking a file keeps the focus on it, not on the page.
        self.assertEqual(page.Active().get_attribute("data-preview-file"), "Mailer.java")
        page.Type(CUSTOM_COUNT, "many")
        self.PreviewFiles()
        self.assertIn("step 2 would refuse: Please enter an integer.", page.Find("#preview-heading").text)
        self.assertTrue(page.Find("#overlay").get_attribute("hidden"))
        page.Type(CUSTOM_COUNT, "0")
        page.Press("next")
        page.Type(TITLE, "Hello preview")
        self.assertIn("Hello preview", self.PreviewOf("Mailer.java"))
        self.assertEqual(page.Step(), "Step 3 of 4")
        page.Press("back")
        page.Press("back")
        page.Click(PERSON_TO_PERSON)
        # The person-to-person mail shows no field of the support mail.
        self.assertNotIn('"Product:"', self.PreviewOf("Mailer.java"))

    def testTabReachesEveryControlAPersonCanChange(self):
        page = self.page
        page.Press("next")
        reached = set()
        for _ in range(80):
            reached.add(page.Active().get_attribute("data-id"))
            page.Active().send_keys(Keys.TAB)
        changeable = self.driver.execute_script(
            "return [...document.querySelectorAll('#dialog [data-id]')].filter((e) => !e.disabled && !e.readOnly &&"
            " ['check', 'edit', 'list', 'radio'].includes(e.dataset.kind)).map((e) => e.dataset.id)")
        self.assertIn(str(PRODUCT), changeable)
        self.assertEqual(set(changeable) - reached, set())
        # Focus on the Product box, then Space.
        while page.Active().get_attribute("data-id") != str(PRODUCT):
            page.Active().send_keys(Keys.TAB)
        page.Active().send_keys(Keys.SPACE)
        page.WaitIdle()
        self.assertTrue(page.Control(PRODUCT).is_selected())

    def testTheKeyboardWorksAsInADialog(self):
        page = self.page
        active = lambda: self.driver.switch_to.active_element  # noqa: E731
        self.assertEqual(active().get_attribute("data-id"), str(TECH_SUPPORT))
        active().send_keys(Keys.ARROW_DOWN)
        page.WaitIdle()
        self.assertTrue(page.Control(PERSON_TO_PERSON).is_selected())
        self.assertEqual(active().get_attribute("data-id"), str(PERSON_TO_PERSON))
        # Tab leaves the group for the checked button of the next one.
        active().send_keys(Keys.TAB)
        self.assertEqual(active().get_attribute("data-id"), "1065")
        active().send_keys(Keys.SPACE)
        page.WaitIdle()
        self.assertTrue(page.Control(1065).is_selected())
        active().send_keys(Keys.ENTER)
        page.WaitIdle()
        self.assertEqual(page.Step(), "Step 2 of 4")
        self.assertTrue(page.Control(P2P_HOST_VALUE).is_displayed())
        active().send_keys(Keys.ESCAPE)
        active().send_keys(Keys.ENTER)  # Yes, the question's first button
        page.WaitStatus("cancelled")
        self.assertEqual(self.run.Wait()[0], 1)


# The page at a phone's, a small window's and a desktop's size: (name, width, height, mobile).
SIZES = [("phone", 390, 844, True), ("small", 800, 600, False), ("desktop", 1280, 800, False)]

# What the page must hold to at any size: no sideways scrolling, no text under 12 CSS pixels,
# the frame within the window, and the preview under the dialog below a desktop's width.
LAYOUT = """
const page = document.documentElement;
const small = [];
for (const element of document.querySelectorAll('body *')) {
  const own = [...element.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
  if (own && element.getClientRects().length && parseFloat(getComputedStyle(element).fontSize) < 12) {
    small.push(element.tagName + ' ' + element.textContent.slice(0, 30));
  }
}
const frame = document.getElementById('frame').getBoundingClientRect();
const preview = document.getElementById('preview').getBoundingClientRect();
return {sideways: page.scrollWidth > page.clientWidth, small,
        frameFits: frame.left >= 0 && frame.right <= page.clientWidth,
        previewBelow: preview.top >= frame.bottom, previewBeside: preview.left >= frame.right};
"""


class Looks(WithABrowser):
    """Every step, box and the confirmation at every size, and what axe-core finds on them."""

    @classmethod
    def setUpClass(cls):
        cls.axe = AxeSource(os.path.dirname(os.path.dirname(PROGRAM)))
        super().setUpClass()

    def Views(self, page):
        """The page's states a person meets on the way: (name, a function that shows it)."""
        return [
            ("step 1", lambda: None),
            ("the cancel question", lambda: page.Press("cancel")),
            ("step 2 for support", lambda: (page.BoxButton("No"), page.Press("next"))),
            ("a refusal", lambda: (page.Type(CUSTOM_COUNT, "many"), page.Press("next"))),
            ("step 3", lambda: (page.BoxButton("OK"), page.Type(CUSTOM_COUNT, "1"), page.Press("next"))),
            ("step 4", lambda: page.Press("next")),
            ("the confirmation", lambda: page.Press("finish")),
            ("step 2 for a person", lambda: (page.BoxButton("Cancel"), page.Press("back"), page.Press("back"),
                                              page.Press("back"), page.Click(PERSON_TO_PERSON), page.Press("next"))),
        ]

    def testEveryViewFitsAndHasNoSeriousAccessibilityFault(self):
        for size, width, height, mobile in SIZES:
            with self.subTest(size):
                root = self.path(size)
                os.mkdir(root)
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": width, "height": height, "deviceScaleFactor": 3 if mobile else 1, "mobile": mobile})
                run = WebRun(PROGRAM, root)
                try:
                    page = Page(self.driver, run)
                    for name, show in self.Views(page):
                        show()
                        page.WaitPreview()
                        layout = self.driver.execute_script(LAYOUT)
                        self.assertFalse(layout["sideways"], f"{name} at {size}")
                        self.assertEqual(layout["small"], [], f"{name} at {size}")
                        self.assertTrue(layout["frameFits"], f"{name} at {size}")
                        self.assertTrue(layout["previewBelow" if width < 1200 else "previewBeside"], f"{name} at {size}")
                        if size == "desktop":
                            self.assertEqual(SeriousViolations(self.driver, self.axe), [], name)
                finally:
                    run.Stop()
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})


class Polish(tidewell_run.RunFolder):
    """A long name, a box over the frame, and disabled boxes that keep their check."""

    def testALongNameIsShortenedAndBoxesStandOverTheFrame(self):
        profile = Profile()
        driver = StartBrowser(profile)
        self.addCleanup(shutil.rmtree, profile, True)
        self.addCleanup(driver.quit)
        run = WebRun(PROGRAM, self.folder, name="M" + "a" * 99)
        self.addCleanup(run.Stop)
        page = Page(driver, run)
        measures = driver.execute_script(
            "const t = document.getElementById('title'), f = document.getElementById('frame');"
            "const d = document.getElementById('dialog');"
            "return [t.scrollWidth > t.clientWidth, getComputedStyle(t).textOverflow,"
            " f.clientWidth - d.offsetWidth];")
        self.assertEqual(measures, [True, "ellipsis", 16])
        page.Press("next")
        # The Include box of User Name is checked and disabled: it keeps an outline.
        include = page.Control(USER_NAME_INCLUDE)
        self.assertEqual((include.is_selected(), include.is_enabled()), (True, False))
        self.assertNotEqual(include.value_of_css_property("outline-style"), "none")
        page.Press("cancel")
        frame = page.Find("#frame").rect
        box = page.Find("#box").rect
        self.assertAlmostEqual(box["x"] + box["width"] / 2, frame["x"] + frame["width"] / 2, delta=2)
        self.assertAlmostEqual(box["y"] + box["height"] / 2, frame["y"] + frame["height"] / 2, delta=2)


class Api:
    """Plain HTTP requests to a run's server, as the page or another local process makes them."""

    def __init__(self, run):
        self.run = run

    def Request(self, method, path, body=None, host=None, token=None, origin=None, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.run.port, timeout=DEADLINE)
        sent = {"Host": host or f"127.0.0.1:{self.run.port}", **(headers or {})}
        if token:
            sent["X-Tidewell-Token"] = token
        if origin:
            sent["Origin"] = origin
        if body is not None:
            sent["Content-Type"] = "application/json"
        connection.request(method, path, body=body, headers=sent)
        response = connection.getresponse()
        data = response.read()
        response.close()
        connection.close()
        return response.status, dict(response.getheaders()), data

    def State(self):
        status, headers, data = self.Request("GET", "/api/state", token=self.run.token)
        assert status == 200, (status, data)
        assert "default-src 'none'" in headers["Content-Security-Policy"]
        return json.loads(data)

    def Act(self, action, version=None):
        """The page's own action: (status, answer)."""
        if version is None:
            version = self.State()["version"]
        status, _, data = self.Request("POST", "/api/action", json.dumps({"action": action, "version": version}),
                                       token=self.run.token, origin=self.run.origin)
        return status, json.loads(data)


class Refusals(tidewell_run.RunFolder):
    """Requests that are not the page's own get 403 and change nothing."""

    def setUp(self):
        super().setUp()
        self.run = WebRun(PROGRAM, self.folder)
        self.addCleanup(self.run.Stop)
        self.api = Api(self.run)

    def Checked(self, control_id):
        return next(c for c in self.api.State()["dialog"]["controls"] if c["id"] == control_id)["checked"]

    def testEveryForeignRequestIsRefused(self):
        token, origin = self.run.token, self.run.origin
        click = json.dumps({"action": f"click {APPLET}", "version": self.api.State()["version"]})
        # Browsers send a cookie to every port of the host: the token must not work as one.
        cookie = {"Cookie": f"tidewell-{self.run.port}={token}"}
        cases = {
            "no token": ("GET", "/api/state", None, None, None, None, None),
            "a wrong token": ("GET", "/api/state", None, None, "0" * len(token), None, None),
            "the token as a cookie": ("POST", "/api/action", click, None, None, origin, cookie),
            "the token in the query": ("POST", f"/api/action?token={token}", click, None, None, origin, None),
            "a foreign Host": ("GET", "/api/state", None, "tidewell.example:80", token, None, None),
            "no Origin on a change": ("POST", "/api/action", click, None, token, None, None),
            "a foreign Origin": ("POST", "/api/action", click, None, token, "http://tidewell.example", None),
            "another port's Origin": ("POST", "/api/action", click, None, token, "http://127.0.0.1:1", None),
        }
        for name, (method, path, body, host, sent_token, sent_origin, headers) in cases.items():
            with self.subTest(name):
                status, _, _ = self.api.Request(method, path, body, host, sent_token, sent_origin, headers)
                self.assertEqual(status, 403)
                self.assertFalse(self.Checked(APPLET))

    def testThePageSetsNoCookie(self):
        for path in ("/", "/index.html", "/page.js", f"/?token={self.run.token}"):
            with self.subTest(path):
                status, headers, _ = self.api.Request("GET", path)
                self.assertEqual(status, 200)
                self.assertNotIn("Set-Cookie", headers)

    def testAnOversizedBodyIsRefused(self):
        body = json.dumps({"action": f"click {APPLET}", "version": 1, "padding": "x" * (1 << 20)})
        status, _, _ = self.api.Request("POST", "/api/action", body, token=self.run.token, origin=self.run.origin)
        self.assertEqual(status, 413)
        self.assertFalse(self.Checked(APPLET))

    def testThePagesOwnRequestsAreTaken(self):
        status, data = self.api.Act(f"click {APPLET}")
        self.assertEqual(status, 200, data)
        self.assertTrue(self.Checked(APPLET))
        # The script runner's errors come back as 400 and leave the run as it was.
        for action in ("box OK", "next please", "click 4242", "finish\nnext"):
            with self.subTest(action):
                status, data = self.api.Act(action)
                self.assertEqual(status, 400, data)
                self.assertEqual(self.api.State()["frame"]["step"], "Step 1 of 4")
        status, _, data = self.api.Request("POST", "/api/action", json.dumps({"action": "next"}),
                                           token=self.run.token, origin=self.run.origin)
        self.assertEqual(status, 400, data)
        self.assertIn("version", json.loads(data)["error"])

    def testAnActionOnAStaleStateIsRefused(self):
        shown = self.api.State()["version"]
        status, data = self.api.Act("next", shown)
        self.assertEqual(status, 200, data)
        self.assertEqual(data["frame"]["step"], "Step 2 of 4")
        self.assertGreater(data["version"], shown)
        # A second page still showing step 1 sends Next: refused with the state as it is.
        status, data = self.api.Act("next", shown)
        self.assertEqual(status, 409, data)
        self.assertEqual(data["frame"]["step"], "Step 2 of 4")
        self.assertEqual(self.api.State()["frame"]["step"], "Step 2 of 4")


class Connections(tidewell_run.RunFolder):
    """Connections that send slowly or stay open cannot keep the page's requests from an answer."""

    SLOW = 70  # more than any worker pool the server had
    EVENT_STREAMS = 16  # the most the server keeps open

    def setUp(self):
        super().setUp()
        self.run = WebRun(PROGRAM, self.folder)
        self.addCleanup(self.run.Stop)
        self.api = Api(self.run)
        self.sockets = []
        self.addCleanup(lambda: [s.close() for s in self.sockets])

    def Connect(self, first_bytes):
        connection = socket.create_connection(("127.0.0.1", self.run.port), timeout=DEADLINE)
        connection.sendall(first_bytes)
        self.sockets.append(connection)
        return connection

    def EventStream(self):
        connection = self.Connect((f"GET /api/events HTTP/1.1\r\nHost: 127.0.0.1:{self.run.port}\r\n"
                                   f"X-Tidewell-Token: {self.run.token}\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            got = connection.recv(4096)
            if not got:
                break
            head += got
        return head.split(b"\r\n", 1)[0]

    def testSlowConnectionsAndOpenStreamsHoldNothingUp(self):
        for _ in range(self.EVENT_STREAMS):
            self.assertIn(b" 200 ", self.EventStream())
        self.assertIn(b" 503 ", self.EventStream())
        slow = [self.Connect(b"GET /api/state HTTP/1.1\r\n") for _ in range(self.SLOW)]
        # A byte a second: a timeout per read never ends such a connection.
        stop = threading.Event()

        def Trickle():
            while not stop.is_set():
                for connection in slow:
                    try:
                        connection.send(b"X")
                    except OSError:
                        pass
                stop.wait(1)

        trickler = threading.Thread(target=Trickle)
        trickler.start()
        try:
            self.assertEqual(self.api.State()["frame"]["step"], "Step 1 of 4")
            # The server ends every slow connection at its request's deadline (with a 400 or not).
            for connection in slow:
                answer = b""
                try:
                    while got := connection.recv(4096):
                        answer += got
                except ConnectionResetError:
                    pass
                self.assertTrue(answer in (b"",) or answer.startswith(b"HTTP/1.1 400 "), answer)
        finally:
            stop.set()
            trickler.join()


class Runs(tidewell_run.RunFolder):
    folder_prefix = "tidewell-web-"

    def testWebDoesNotMixWithScriptsOrAnswers(self):
        for extra in (["--script", ROAD_SCRIPT], ["mail=person"], ["--answers", ROAD_SCRIPT], ["--no-input"],
                      ["--port", "0"], ["--no-open"]):
            with self.subTest(extra):
                arguments = extra if extra[0] in ("--port", "--no-open") else ["--web", *extra]
                self.run_tidewell("new", "Mailer", *arguments, status=2)

    def testBoxIsAnActionOfThePagesOnly(self):
        run = self.run_tidewell("new", "Mailer", "--script", "-", stdin="next\nbox OK\n", status=2)
        self.assertIn("<stdin>:2: unknown action 'box'", run.stderr)

    def testTheProgramDoesNotLinkTheServer(self):
        libraries = subprocess.run(["ldd", PROGRAM], capture_output=True, text=True, check=True).stdout
        self.assertNotIn("httplib", libraries)
        self.assertNotIn("libssl", libraries)

    def testAMissingPartIsAClearError(self):
        folder = os.path.dirname(PROGRAM)
        for name in ("tidewell", "tidewell.awx", "libtidewell_platform.so"):
            shutil.copy(os.path.join(folder, name), self.folder)
        run = self.run_tidewell("new", "Mailer", "--web", "--no-open", program=self.path("tidewell"), status=4)
        self.assertIn("cannot load the web pages", run.stderr)
        self.assertIn("tidewell-web.so", run.stderr)

    def testTheBrowserGetsAPrivateLauncherPageAndNeverTheToken(self):
        root = self.folder
        runtime = os.path.join(root, "runtime")
        os.mkdir(runtime, 0o700)
        seen = os.path.join(root, "seen")
        browser = os.path.join(root, "browser")
        # The browser keeps what it was given and what the page it got holds.
        with open(browser, "w") as script:
            script.write(f'#!/bin/sh\n{{ printf "%s\\n" "$*"; stat -c %a "$1" "$(dirname "$1")"; cat "$1"; }}'
                         f' > {seen}.new && mv {seen}.new {seen}\n')
        os.chmod(browser, 0o755)
        run = WebRun(PROGRAM, root, extra=(), env=dict(os.environ, BROWSER=browser, XDG_RUNTIME_DIR=runtime))
        try:
            deadline = time.monotonic() + DEADLINE
            while not os.path.exists(seen) and time.monotonic() < deadline:
                time.sleep(0.05)
            with open(seen) as file:
                arguments, page_mode, folder_mode, *page = file.read().splitlines()
            self.assertNotIn(run.token, arguments)
            self.assertTrue(arguments.startswith(runtime + "/"), arguments)
            self.assertEqual((page_mode, folder_mode), ("600", "700"))
            self.assertIn(f'url={run.address}"', "\n".join(page))
            run.process.send_signal(signal.SIGINT)
            self.assertEqual(run.Wait()[0], 1)
            # The page goes with the run.
            self.assertEqual(os.listdir(runtime), [])
        finally:
            run.Stop()

    def testTheGivenPortIsUsedAndATakenOneRefused(self):
        with socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            run = self.run_tidewell("new", "Mailer", "--web", "--no-open", "--port", str(port), status=4)
            self.assertIn(f"cannot listen on 127.0.0.1:{port}", run.stderr)
            taken.close()
            run = WebRun(PROGRAM, self.folder, extra=("--no-open", "--port", str(port)))
            try:
                self.assertEqual(run.port, port)
            finally:
                run.Stop()

    def testSignalsCancelOneWay(self):
        for signal_number in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=signal_number.name):
                root = self.path(signal_number.name)
                os.mkdir(root)
                run = WebRun(PROGRAM, root, extra=("--no-open", "--json"))
                try:
                    run.process.send_signal(signal_number)
                    status, _, err = run.Wait()
                finally:
                    run.Stop()
                self.assertEqual(status, 1, err)
                self.assertIn("tidewell: the wizard was cancelled; nothing was written", err)
                report = run.report
                self.assertEqual((report["status"], report["error"]["status"], report["files"]), (1, 1, []))

    def testWithoutAHeartbeatTheRunIsCancelled(self):
        env = dict(os.environ, TIDEWELL_WEB_IDLE_SECONDS="1")
        run = WebRun(PROGRAM, self.folder, env=env)
        try:
            status, _, err = run.Wait()
        finally:
            run.Stop()
        self.assertEqual(status, 1, err)
        self.assertIn("cancelled", err)

if __name__ == "__main__":
    unittest.main()
