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
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
sys.path.insert(0, HERE)

from selenium.webdriver.common.keys import Keys  # noqa: E402
from webrun import DEADLINE, Page, Profile, StartBrowser, WebRun  # noqa: E402

ROAD_SCRIPT = os.path.join(os.path.dirname(HERE), "host", "road-of-one-run.script")
APPLET, TECH_SUPPORT, PERSON_TO_PERSON = 1066, 1007, 1009
PRODUCT, CUSTOM_COUNT = 1029, 1073
RETRY, RETRY_MINUTES = 1056, 1057
P2P_HOST_VALUE = 1043


def Files(folder):
    """Every file under folder, by relative path, as bytes."""
    found = {}
    for base, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(base, name)
            with open(path, "rb") as file:
                found[os.path.relpath(path, folder)] = file.read()
    return found


class Browser(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.profile = Profile()
        cls.driver = StartBrowser(cls.profile)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="tidewell-web-")
        self.run = WebRun(PROGRAM, self.folder.name)
        self.addCleanup(self.folder.cleanup)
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
        self.assertIn("Mailer", page.Find("#box-text").text)
        page.BoxButton("OK")
        page.WaitStatus("done")
        status, _, err = self.run.Wait()
        self.assertEqual(status, 0, err)

        scripted = os.path.join(self.folder.name, "Scripted")
        run = subprocess.run([PROGRAM, "new", "Mailer", "-o", scripted, "--script", ROAD_SCRIPT],
                             cwd=self.folder.name, capture_output=True, timeout=DEADLINE)
        self.assertEqual(run.returncode, 0, run.stderr)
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

    def testCancelEndsTheRunWithNothingWritten(self):
        self.page.Press("cancel")
        self.page.WaitStatus("cancelled")
        status, out, err = self.run.Wait()
        self.assertEqual(status, 1, err)
        self.assertIn("cancelled", self.page.Find("#box-text").text)
        self.assertFalse(os.path.exists(self.run.destination))

    def testThePreviewFillsAsStepsAreLeft(self):
        page = self.page
        files = [b.text for b in self.driver.find_elements("css selector", "[data-preview-file]")]
        self.assertIn("[DialogBase: after step 1][.java: after step 1]", files)
        page.Press("next")
        page.Click(PRODUCT)
        page.Press("next")
        files = [b.get_attribute("data-preview-file") for b in self.driver.find_elements("css selector", "[data-preview-file]")]
        self.assertEqual(files, ["README.TXT", "DialogBase.java", "SmtpMail.java", "Mailer.java"])
        page.Find('[data-preview-file="Mailer.java"]').click()
        text = page.Find("#preview-text").text
        self.assertIn('add(new Label("Product:"', text)
        self.assertNotIn(": after step", text)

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
        page.WaitStatus("cancelled")
        self.assertEqual(self.run.Wait()[0], 1)


class Refusals(unittest.TestCase):
    """Requests that are not the page's own get 403 and change nothing."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="tidewell-web-")
        self.run = WebRun(PROGRAM, self.folder.name)
        self.addCleanup(self.folder.cleanup)
        self.addCleanup(self.run.Stop)
        status, headers, _ = self.Request("GET", "/?token=" + self.run.token)
        self.assertEqual(status, 303)
        self.cookie = headers["Set-Cookie"].split(";")[0]
        self.assertIn("HttpOnly", headers["Set-Cookie"])
        self.assertIn("SameSite=Strict", headers["Set-Cookie"])
        self.assertTrue(self.cookie.startswith(f"tidewell-{self.run.port}="))

    def Request(self, method, path, body=None, host=None, cookie=None, origin=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.run.port, timeout=DEADLINE)
        headers = {"Host": host or f"127.0.0.1:{self.run.port}"}
        if cookie:
            headers["Cookie"] = cookie
        if origin:
            headers["Origin"] = origin
        if body is not None:
            headers["Content-Type"] = "application/json"
        connection.request(method, path, body=body, headers=headers)
        response = connection.getresponse()
        data = response.read()
        response.close()
        connection.close()
        return response.status, dict(response.getheaders()), data

    def State(self):
        status, headers, data = self.Request("GET", "/api/state", cookie=self.cookie)
        self.assertEqual(status, 200)
        self.assertIn("default-src 'none'", headers["Content-Security-Policy"])
        return json.loads(data)

    def Checked(self, control_id):
        return next(c for c in self.State()["dialog"]["controls"] if c["id"] == control_id)["checked"]

    def testEveryForeignRequestIsRefused(self):
        click = json.dumps({"action": f"click {APPLET}"})
        wrong = f"tidewell-{self.run.port}=" + "0" * len(self.run.token)
        cases = {
            "no token": ("GET", "/api/state", None, None, None, None),
            "a wrong token": ("GET", "/api/state", None, None, wrong, None),
            "a wrong token in the address": ("GET", "/?token=" + "0" * len(self.run.token), None, None, None, None),
            "the address's token a second time": ("GET", "/?token=" + self.run.token, None, None, None, None),
            "a foreign Host": ("GET", "/api/state", None, "tidewell.example:80", self.cookie, None),
            "no Origin on a change": ("POST", "/api/action", click, None, self.cookie, None),
            "a foreign Origin": ("POST", "/api/action", click, None, self.cookie, "http://tidewell.example"),
            "another port's Origin": ("POST", "/api/action", click, None, self.cookie, "http://127.0.0.1:1"),
        }
        for name, (method, path, body, host, cookie, origin) in cases.items():
            with self.subTest(name):
                status, _, _ = self.Request(method, path, body, host, cookie, origin)
                self.assertEqual(status, 403)
                self.assertFalse(self.Checked(APPLET))

    def testAnOversizedBodyIsRefused(self):
        body = json.dumps({"action": f"click {APPLET}", "padding": "x" * (1 << 20)})
        status, _, _ = self.Request("POST", "/api/action", body, cookie=self.cookie, origin=self.run.origin)
        self.assertEqual(status, 413)
        self.assertFalse(self.Checked(APPLET))

    def testThePagesOwnRequestsAreTaken(self):
        status, _, data = self.Request("POST", "/api/action", json.dumps({"action": f"click {APPLET}"}),
                                       cookie=self.cookie, origin=self.run.origin)
        self.assertEqual(status, 200, data)
        self.assertTrue(self.Checked(APPLET))
        # The script runner's errors come back as 400 and leave the run as it was.
        for action in ("box OK", "next please", "click 4242", "finish\nnext"):
            with self.subTest(action):
                status, _, data = self.Request("POST", "/api/action", json.dumps({"action": action}),
                                               cookie=self.cookie, origin=self.run.origin)
                self.assertEqual(status, 400, data)
                self.assertEqual(self.State()["frame"]["step"], "Step 1 of 4")


class Runs(unittest.TestCase):
    def testWebDoesNotMixWithScriptsOrAnswers(self):
        with tempfile.TemporaryDirectory() as root:
            for extra in (["--script", ROAD_SCRIPT], ["mail=person"], ["--answers", ROAD_SCRIPT], ["--no-input"],
                          ["--port", "0"], ["--no-open"]):
                with self.subTest(extra):
                    arguments = extra if extra[0] in ("--port", "--no-open") else ["--web", *extra]
                    run = subprocess.run([PROGRAM, "new", "Mailer", *arguments], cwd=root,
                                         capture_output=True, text=True, timeout=DEADLINE)
                    self.assertEqual(run.returncode, 2, run.stderr)

    def testBoxIsAnActionOfThePagesOnly(self):
        with tempfile.TemporaryDirectory() as root:
            run = subprocess.run([PROGRAM, "new", "Mailer", "--script", "-"], input="next\nbox OK\n", cwd=root,
                                 capture_output=True, text=True, timeout=DEADLINE)
            self.assertEqual(run.returncode, 2, run.stderr)
            self.assertIn("<stdin>:2: unknown action 'box'", run.stderr)

    def testTheProgramDoesNotLinkTheServer(self):
        libraries = subprocess.run(["ldd", PROGRAM], capture_output=True, text=True, check=True).stdout
        self.assertNotIn("httplib", libraries)
        self.assertNotIn("libssl", libraries)

    def testAMissingPartIsAClearError(self):
        with tempfile.TemporaryDirectory() as root:
            folder = os.path.dirname(PROGRAM)
            for name in ("tidewell", "tidewell.awx", "libtidewell_platform.so"):
                shutil.copy(os.path.join(folder, name), root)
            run = subprocess.run([os.path.join(root, "tidewell"), "new", "Mailer", "--web", "--no-open"], cwd=root,
                                 capture_output=True, text=True, timeout=DEADLINE)
            self.assertEqual(run.returncode, 4, run.stderr)
            self.assertIn("cannot load the web pages", run.stderr)
            self.assertIn("tidewell-web.so", run.stderr)

    def testTheAddressGoesToTheBrowser(self):
        with tempfile.TemporaryDirectory() as root:
            opened = os.path.join(root, "opened")
            browser = os.path.join(root, "browser")
            with open(browser, "w") as script:
                script.write(f'#!/bin/sh\necho "$1" > {opened}.new && mv {opened}.new {opened}\n')
            os.chmod(browser, 0o755)
            run = WebRun(PROGRAM, root, extra=(), env=dict(os.environ, BROWSER=browser))
            try:
                deadline = time.monotonic() + DEADLINE
                while not os.path.exists(opened) and time.monotonic() < deadline:
                    time.sleep(0.05)
                with open(opened) as file:
                    self.assertEqual(file.read().strip(), run.address)
            finally:
                run.Stop()

    def testTheGivenPortIsUsedAndATakenOneRefused(self):
        with tempfile.TemporaryDirectory() as root, socket.socket() as taken:
            taken.bind(("127.0.0.1", 0))
            taken.listen()
            port = taken.getsockname()[1]
            run = subprocess.run([PROGRAM, "new", "Mailer", "--web", "--no-open", "--port", str(port)], cwd=root,
                                 capture_output=True, text=True, timeout=DEADLINE)
            self.assertEqual(run.returncode, 4, run.stderr)
            self.assertIn(f"cannot listen on 127.0.0.1:{port}", run.stderr)
            taken.close()
            run = WebRun(PROGRAM, root, extra=("--no-open", "--port", str(port)))
            try:
                self.assertEqual(run.port, port)
            finally:
                run.Stop()

    def testSignalsCancelOneWay(self):
        for signal_number in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=signal_number.name), tempfile.TemporaryDirectory() as root:
                run = WebRun(PROGRAM, root, extra=("--no-open", "--json"))
                try:
                    run.process.send_signal(signal_number)
                    status, out, err = run.Wait()
                finally:
                    run.Stop()
                self.assertEqual(status, 1, err)
                self.assertIn("tidewell: the wizard was cancelled; nothing was written", err)
                report = json.loads(out)
                self.assertEqual((report["status"], report["error"]["status"], report["files"]), (1, 1, []))

    def testWithoutAHeartbeatTheRunIsCancelled(self):
        with tempfile.TemporaryDirectory() as root:
            env = dict(os.environ, TIDEWELL_WEB_IDLE_SECONDS="1")
            run = WebRun(PROGRAM, root, env=env)
            try:
                status, _, err = run.Wait()
            finally:
                run.Stop()
            self.assertEqual(status, 1, err)
            self.assertIn("cancelled", err)


if __name__ == "__main__":
    unittest.main()
