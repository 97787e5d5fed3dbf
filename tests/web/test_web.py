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
from webrun import DEADLINE, AxeSource, Page, Profile, StartBrowser, Violations, WebRun  # noqa: E402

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
        self.page.WaitPreview()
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

    def testAClickFetchesOnlyWhatChangedAndThePageShowsTheWholeFile(self):
        page = self.page
        page.Press("next")
        page.Press("next")
        self.PreviewOf("Mailer.java")
        self.driver.execute_script("performance.clearResourceTimings()")
        page.Control(TITLE).send_keys("!")
        page.WaitPreview()
        sizes = self.driver.execute_script(
            "return performance.getEntriesByType('resource').filter((e) => e.name.includes('/api/'))"
            ".map((e) => [new URL(e.name).pathname, e.transferSize])")
        self.assertEqual(sorted(path for path, _ in sizes), ["/api/action", "/api/preview"])
        self.assertLess(sum(size for _, size in sizes), 4096, sizes)
        # The page's text, rebuilt from the lines that changed, is the file's whole text, and a
        # file not fetched before comes whole when it is opened.
        for path, part in (("Mailer.java", 'super(f, "Brindle!");'), ("SmtpMail.java", "class SmtpMail")):
            self.PreviewOf(path)
            _, _, data = Api(self.run).Request("GET", "/api/preview?file=" + path, token=self.run.token)
            whole = next(f for f in json.loads(data)["files"] if f["path"] == path)["text"]
            self.assertIn(part, whole)
            self.assertEqual(self.driver.execute_script("return document.getElementById('preview-text').textContent"),
                             whole)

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


class Situations(WithABrowser):
    """What a person meets: a second tab acting while this one is slow, a page without the token,
    too many tabs, a value the project cannot hold, and the preview leaving step 4 as it was."""

    def setUp(self):
        super().setUp()
        self.run = WebRun(PROGRAM, self.folder)
        self.addCleanup(self.run.Stop)

    def testTextTypedOnAStaleStepIsRefusedNotMovedToAnotherField(self):
        page = Page(self.driver, self.run)
        page.Click(PERSON_TO_PERSON)
        page.Press("next")
        api = Api(self.run)
        # This tab's requests take 3 s to leave; meanwhile another client goes back and picks
        # the other kind of mail, and the tab's refresh is queued before what the person types.
        self.driver.execute_script(
            "const direct = window.fetch;"
            "window.fetch = (...request) => new Promise((r) => setTimeout(r, 3000)).then(() => direct(...request));")
        self.assertEqual(api.Act("back")[0], 200)
        self.assertEqual(api.Act(f"click {TECH_SUPPORT}")[0], 200)
        self.assertEqual(api.Act("next")[0], 200)
        # The page heard of the change and queued its refresh, and still shows the person's step.
        page.Wait(lambda: self.driver.execute_script("return document.body.dataset.busy !== '0'"))
        page.Type(1050, "Typed for the person", wait=False)
        page.Wait(lambda: "changed meanwhile" in page.Find("#notice").text)
        page.WaitIdle()
        controls = {c["id"]: c for c in api.State()["dialog"]["controls"]}
        self.assertNotIn("Typed", controls[1050]["text"])

    def testAPageWithoutTheTokenSaysWhatToDo(self):
        self.driver.get(self.run.origin + "/")
        self.driver.execute_script("sessionStorage.clear()")
        self.driver.get(self.run.origin + "/")
        page = Page.__new__(Page)
        page.driver, page.run = self.driver, self.run
        page.Wait(lambda: self.driver.execute_script("return document.body.dataset.status") == "no-token")
        self.assertIn("Open the address tidewell printed on the terminal", page.Find("#notice").text)
        self.assertFalse(page.Find('[data-button="next"]').is_enabled())

    def testAValueTheProjectCannotHoldIsRefusedAsItsStepIsLeft(self):
        page = Page(self.driver, self.run)
        page.Press("next")
        page.Press("next")
        api = Api(self.run)
        # 11,000 faces: 66,000 bytes in a Java string, more than javac takes.
        self.assertEqual(api.Act(f'text {TITLE} "' + "\U0001f600" * 11000 + '"')[0], 200)
        page.Wait(lambda: page.Control(TITLE).get_attribute("value").startswith("\U0001f600"))
        page.Press("next")
        text = page.Find("#box-text").text
        self.assertIn("the dialog's title, step 3 (answer title) is too long for the project", text)
        self.assertNotIn("MAILTPLT", text)
        page.BoxButton("OK")
        self.assertEqual(page.Step(), "Step 3 of 4")
        self.assertEqual(page.Active().get_attribute("data-id"), str(TITLE))

    def testAnEditTakesNoMoreTextThanTheModel(self):
        page = Page(self.driver, self.run)
        page.Press("next")
        page.Press("next")
        api = Api(self.run)
        limit = next(c for c in api.State()["dialog"]["controls"] if c["id"] == TITLE)["maxLength"]
        # A paste of 600,000 bytes, past the body cap: the page keeps the faces that fit whole
        # (65,534 UTF-16 units), as the model does.
        pasted = self.driver.execute_script(
            "const edit = arguments[0]; edit.focus(); edit.select();"
            "document.execCommand('insertText', false, '\\u{1f600}'.repeat(150000));"
            "return edit.value;", page.Control(TITLE))
        page.WaitIdle()
        self.assertEqual(len(pasted.encode("utf-16-le")) // 2, limit - 1)
        self.assertEqual(pasted, "\U0001f600" * (limit // 2))
        title = next(c for c in api.State()["dialog"]["controls"] if c["id"] == TITLE)
        self.assertEqual(title["text"], pasted)
        # Whoever sends more, the model keeps as much as the page would.
        self.assertEqual(api.Act(f'text {TITLE} "' + "x" * 70000 + '"')[0], 200)
        page.Wait(lambda: len(page.Control(TITLE).get_attribute("value")) == limit)
        self.assertEqual(page.Control(TITLE).get_property("maxLength"), limit)

    def testThePreviewLeavesStepFourAsItWas(self):
        page = Page(self.driver, self.run)
        page.WaitPreview()
        page.Click(APPLET)
        page.WaitPreview()
        for _ in range(3):
            page.Press("next")
        items = next(c for c in Api(self.run).State()["dialog"]["controls"] if c["kind"] == "list")["items"]
        self.assertEqual(items, ["DialogBase", "SmtpMail", "Mailer", "Mailer_Dialog", "FrameTest"])


# The page at a phone's, a small window's and a desktop's size: (name, width, height, mobile).
SIZES = [("phone", 390, 844, True), ("small", 800, 600, False), ("desktop", 1280, 800, False)]

# What the page must hold to at any size: no sideways scrolling, no text drawn under 12 CSS
# pixels, the frame within the window, and the preview under the dialog below a desktop's width;
# also the targets drawn smaller than 24 pixels, which a phone must not have.
LAYOUT = """
const page = document.documentElement;
// The scale the element is drawn at: its own and its ancestors' transforms.
const drawn = (element) => {
  let scale = 1;
  for (let e = element; e; e = e.parentElement) {
    const transform = getComputedStyle(e).transform;
    if (transform !== 'none') scale *= new DOMMatrix(transform).a;
  }
  return scale;
};
const shown = (element) => element.getClientRects().length && !element.closest('[hidden]');
const small = [];
for (const element of document.querySelectorAll('body *')) {
  const own = [...element.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim());
  if (own && shown(element) && parseFloat(getComputedStyle(element).fontSize) * drawn(element) < 12) {
    small.push(element.tagName + ' ' + element.textContent.slice(0, 30));
  }
}
const targets = [...document.querySelectorAll('input, button, [role=option]')].filter(shown).filter((element) => {
  const box = element.getBoundingClientRect();
  return box.width < 23.95 || box.height < 23.95;
}).map((element) => element.dataset.id || element.textContent.slice(0, 30));
const frame = document.getElementById('frame').getBoundingClientRect();
const preview = document.getElementById('preview').getBoundingClientRect();
return {sideways: page.scrollWidth > page.clientWidth, small, targets,
        flow: !!document.querySelector('#dialog .page.flow'),
        frameFits: frame.left >= 0 && frame.right <= page.clientWidth,
        previewBelow: preview.top >= frame.bottom, previewBeside: preview.left >= frame.right};
"""

# The caption's text against both ends of its gradient.
CAPTION_CONTRAST = """
const luminance = (rgb) => rgb.map((c) => c / 255).map((c) => c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4)
  .reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
const colours = (text) => [...text.matchAll(/rgb\\((\\d+), (\\d+), (\\d+)\\)/g)].map((m) => m.slice(1).map(Number));
const caption = getComputedStyle(document.querySelector('#frame .caption'));
const text = luminance(colours(getComputedStyle(document.getElementById('step')).color)[0]);
return colours(caption.backgroundImage).map((c) => {
  const [light, dark] = [text, luminance(c)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
});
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

    def testEveryViewFitsAndAxeFindsNothing(self):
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
                        # A phone gets the flowing form; wider windows the template's geometry.
                        self.assertEqual(layout["flow"], mobile, f"{name} at {size}")
                        if mobile:
                            self.assertEqual(layout["targets"], [], f"{name} at {size}")
                        self.assertTrue(layout["frameFits"], f"{name} at {size}")
                        self.assertTrue(layout["previewBelow" if width < 1200 else "previewBeside"], f"{name} at {size}")
                        self.assertEqual(Violations(self.driver, self.axe), [], f"{name} at {size}")
                finally:
                    run.Stop()
        self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def testTheStepNumberStandsOutOfTheCaptionsGradient(self):
        run = WebRun(PROGRAM, self.folder)
        self.addCleanup(run.Stop)
        Page(self.driver, run)
        contrasts = self.driver.execute_script(CAPTION_CONTRAST)
        self.assertEqual(len(contrasts), 2)
        self.assertGreaterEqual(min(contrasts), 4.5, contrasts)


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
        for path in ("/", "/index.html", "/page.mjs", f"/?token={self.run.token}"):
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
    """A crowd of connections from anyone on the machine cannot keep the page's own requests from
    an answer: the strangers (no token) share a bounded pool, the page's connections are kept."""

    POLLERS = 260  # more than the threads the server once had
    SLOW = 300
    EVENT_STREAMS = 16  # the most the server keeps open
    POOL = 64  # connections without the token the server keeps

    def setUp(self):
        super().setUp()
        self.run = WebRun(PROGRAM, self.folder)
        self.addCleanup(self.run.Stop)
        self.api = Api(self.run)
        self.sockets = []
        self.addCleanup(lambda: [s.close() for s in self.sockets])

    def Connect(self, first_bytes=b""):
        connection = socket.create_connection(("127.0.0.1", self.run.port), timeout=DEADLINE)
        if first_bytes:
            connection.sendall(first_bytes)
        self.sockets.append(connection)
        return connection

    def Request(self, path):
        return f"GET {path} HTTP/1.1\r\nHost: 127.0.0.1:{self.run.port}\r\n\r\n".encode()

    def Head(self, connection):
        head = b""
        while b"\r\n\r\n" not in head:
            got = connection.recv(4096)
            if not got:
                break
            head += got
        return head

    def EventStream(self):
        connection = self.Connect((f"GET /api/events HTTP/1.1\r\nHost: 127.0.0.1:{self.run.port}\r\n"
                                   f"X-Tidewell-Token: {self.run.token}\r\n\r\n").encode())
        return self.Head(connection).split(b"\r\n", 1)[0]

    def Closed(self, connection):
        """Whether the server closed the connection (waits for it, or for an answer)."""
        try:
            return connection.recv(4096) == b""
        except ConnectionResetError:
            return True

    def testKeepAlivePollersLeaveTheOwnerAnAnswerAndTheOldestGo(self):
        # Each stranger asks for the icon on a connection it keeps, as a page polling would.
        pollers = [self.Connect(self.Request("/favicon.ico")) for _ in range(self.POLLERS)]
        answered = 0
        for connection in pollers:
            head = self.Head(connection)
            answered += head.startswith(b"HTTP/1.1 204 ")
        self.assertEqual(answered, self.POLLERS)
        # The owner's page loads and acts while they are all connected.
        for path in ("/", "/page.mjs", "/page.css"):
            status, _, _ = self.api.Request("GET", path)
            self.assertEqual(status, 200, path)
        self.assertEqual(self.api.Act(f"click {APPLET}")[0], 200)
        # Each newcomer beyond the pool closed the stranger heard from longest ago.
        for connection in pollers:
            connection.settimeout(0.2)
        still_open = 0
        for connection in pollers:
            try:
                still_open += connection.recv(1) != b""
            except socket.timeout:
                still_open += 1
            except ConnectionResetError:
                pass
        self.assertLessEqual(still_open, self.POOL)
        self.assertGreater(still_open, 0)

    def testSlowConnectionsAndOpenStreamsHoldNothingUp(self):
        for _ in range(self.EVENT_STREAMS):
            self.assertIn(b" 200 ", self.EventStream())
        # One page too many hears why.
        status, _, data = self.api.Request("GET", "/api/events", token=self.run.token)
        self.assertEqual(status, 503)
        self.assertIn("pages of this run are open", json.loads(data)["error"])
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
            # The server ends every slow connection: the pool or the request's deadline.
            for connection in slow:
                self.assertTrue(self.Closed(connection))
        finally:
            stop.set()
            trickler.join()

    def testAConnectionThatShowedTheTokenIsKept(self):
        owner = self.Connect((f"GET /api/state HTTP/1.1\r\nHost: 127.0.0.1:{self.run.port}\r\n"
                              f"X-Tidewell-Token: {self.run.token}\r\n\r\n").encode())
        self.assertTrue(self.Head(owner).startswith(b"HTTP/1.1 200 "))
        # The owner's connection is now the one heard from longest ago; strangers come.
        strangers = [self.Connect(self.Request("/favicon.ico")) for _ in range(self.POOL + 8)]
        for connection in strangers:
            self.Head(connection)
        owner.settimeout(0.5)
        with self.assertRaises(socket.timeout):
            owner.recv(1)


# Requests that could be read two ways, or that are too large: (name, bytes after the request
# line and Host, the status).
AMBIGUOUS = [
    ("two Content-Length", b"Content-Length: 2\r\nContent-Length: 40\r\n\r\n{}", 400),
    ("an unknown coding with a length", b"Transfer-Encoding: xchunked\r\nContent-Length: 2\r\n\r\n{}", 400),
    ("chunked with a length", b"Transfer-Encoding: chunked\r\nContent-Length: 2\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
     400),
    ("a signed length", b"Content-Length: +2\r\n\r\n{}", 400),
    ("a second Host", b"Host: 127.0.0.1:1\r\nContent-Length: 2\r\n\r\n{}", 400),
    ("a space before the colon", b"Host : x\r\nContent-Length: 2\r\n\r\n{}", 400),
    ("5,000 headers", b"".join(b"X-%d: y\r\n" % n for n in range(5000)) + b"Content-Length: 2\r\n\r\n{}", 431),
]


class Strictness(tidewell_run.RunFolder):
    """Each ambiguous request is answered 400 and its connection closed; HEAD is GET without the
    body; the headers say what the server does."""

    def setUp(self):
        super().setUp()
        self.run = WebRun(PROGRAM, self.folder)
        self.addCleanup(self.run.Stop)
        self.api = Api(self.run)

    def Raw(self, data):
        """Sends `data` on a connection of its own: the whole answer, until the server closes."""
        with socket.create_connection(("127.0.0.1", self.run.port), timeout=DEADLINE) as connection:
            connection.sendall(data)
            answer = b""
            try:
                while got := connection.recv(65536):
                    answer += got
            except ConnectionResetError:
                pass
            return answer

    def Start(self, method, path, token=True):
        head = f"{method} {path} HTTP/1.1\r\nHost: 127.0.0.1:{self.run.port}\r\n"
        if token:
            head += f"X-Tidewell-Token: {self.run.token}\r\nOrigin: {self.run.origin}\r\n"
        return head.encode()

    def Checked(self, control_id):
        return next(c for c in self.api.State()["dialog"]["controls"] if c["id"] == control_id)["checked"]

    def testAmbiguousRequestsAreRefusedAndClosed(self):
        click = json.dumps({"action": f"click {APPLET}", "version": self.api.State()["version"]}).encode()
        for name, rest, status in AMBIGUOUS:
            with self.subTest(name):
                # A second request follows on the same connection: it must never be read.
                second = self.Start("POST", "/api/action") + b"Content-Length: %d\r\n\r\n" % len(click) + click
                answer = self.Raw(self.Start("POST", "/api/action") + rest + second)
                self.assertTrue(answer.startswith(b"HTTP/1.1 %d " % status), answer[:200])
                self.assertEqual(answer.count(b"HTTP/1.1 "), 1, answer[:400])
                self.assertIn(b"Connection: close", answer)
                self.assertFalse(self.Checked(APPLET))
        for method in ("GET", "HEAD"):
            with self.subTest(f"a body on {method}"):
                answer = self.Raw(self.Start(method, "/api/state") + b"Content-Length: 2\r\n\r\n{}")
                self.assertTrue(answer.startswith(b"HTTP/1.1 400 "), answer[:200])

    def testEveryBodyIsCappedHoweverItIsFramed(self):
        chunk = b"x" * 65536
        chunked = b"".join(b"%x\r\n%s\r\n" % (len(chunk), chunk) for _ in range(64)) + b"0\r\n\r\n"
        answer = self.Raw(self.Start("POST", "/api/action") + b"Transfer-Encoding: chunked\r\n\r\n" + chunked)
        self.assertTrue(answer.startswith(b"HTTP/1.1 413 "), answer[:200])
        self.assertFalse(self.Checked(APPLET))

    def testHeadIsGetWithoutTheBody(self):
        for path in ("/api/state", "/"):
            with self.subTest(path):
                status, got, body = self.api.Request("GET", path, token=self.run.token)
                answer = self.Raw(self.Start("HEAD", path) + b"\r\n")
                head, _, rest = answer.partition(b"\r\n\r\n")
                self.assertTrue(head.startswith(b"HTTP/1.1 200 "), head)
                self.assertIn(b"Content-Length: %d" % len(body), head)
                self.assertEqual(rest, b"")

    def testTheHeadersSayWhatTheServerDoes(self):
        _, headers, _ = self.api.Request("GET", "/")
        self.assertEqual(headers.get("Keep-Alive"), "timeout=5")
        # A connection is kept for as many requests as it sends within the deadline.
        with socket.create_connection(("127.0.0.1", self.run.port), timeout=DEADLINE) as connection:
            request = f"GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1:{self.run.port}\r\n\r\n".encode()
            answers = b""
            for _ in range(120):
                connection.sendall(request)
                answers += connection.recv(4096)
            self.assertEqual(answers.count(b"HTTP/1.1 204 "), 120)

    def testOnlyRequestsWithTheTokenKeepTheRunAlive(self):
        self.run.Stop()
        self.run = WebRun(PROGRAM, self.folder, env=dict(os.environ, TIDEWELL_WEB_IDLE_SECONDS="3"))
        self.addCleanup(self.run.Stop)
        api = Api(self.run)
        stop = threading.Event()

        def Poll():
            while not stop.is_set():
                try:
                    api.Request("GET", "/")
                    api.Request("GET", "/favicon.ico")
                except OSError:
                    return
                stop.wait(0.5)

        poller = threading.Thread(target=Poll)
        poller.start()
        try:
            status, _, err = self.run.Wait()
        finally:
            stop.set()
            poller.join()
        self.assertEqual(status, 1, err)
        self.assertIn("no page was heard from for 10 minutes", err)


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
        symbols = subprocess.run(["nm", "-C", "--defined-only", PROGRAM], capture_output=True, text=True,
                                 check=True).stdout
        self.assertNotIn("boost::asio", symbols)
        self.assertNotIn("HttpServer", symbols)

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
        # The browser keeps what it was given and what the page it got (its last argument) holds.
        with open(browser, "w") as script:
            script.write(f'#!/bin/sh\nfor page; do :; done\n'
                         f'{{ printf "%s\\n" "$*"; stat -c %a "$page" "$(dirname "$page")"; cat "$page"; }}'
                         f' > {seen}.new && mv {seen}.new {seen}\n')
        os.chmod(browser, 0o755)
        # BROWSER's list: a program that is not there, then one with a flag and the page's place.
        browsers = f"{root}/no-such-browser:{browser} --new-window %s"
        run = WebRun(PROGRAM, root, extra=(), env=dict(os.environ, BROWSER=browsers, XDG_RUNTIME_DIR=runtime))
        try:
            deadline = time.monotonic() + DEADLINE
            while not os.path.exists(seen) and time.monotonic() < deadline:
                time.sleep(0.05)
            with open(seen) as file:
                arguments, page_mode, folder_mode, *page = file.read().splitlines()
            self.assertNotIn(run.token, arguments)
            self.assertTrue(arguments.startswith("--new-window " + runtime + "/"), arguments)
            self.assertEqual((page_mode, folder_mode), ("600", "700"))
            self.assertIn(f'url={run.address}"', "\n".join(page))
            run.process.send_signal(signal.SIGINT)
            self.assertEqual(run.Wait()[0], 1)
            # The page goes with the run.
            self.assertEqual(os.listdir(runtime), [])
        finally:
            run.Stop()

    def testABrowserThatCannotStartOrFailsAtOnceIsAWarning(self):
        started = os.path.join(self.folder, "started")
        browser = os.path.join(self.folder, "browser")
        with open(browser, "w") as script:
            script.write(f"#!/bin/sh\ntouch {started}\n")
        os.chmod(browser, 0o755)
        # (BROWSER, whether a browser starts in the end)
        cases = [(f"{self.folder}/no-such-browser", False), ("/bin/false", False),
                 ("/bin/false:/bin/false", False), (f"/bin/false:{browser}", True)]
        for browsers, starts in cases:
            with self.subTest(browsers):
                if os.path.exists(started):
                    os.unlink(started)
                run = WebRun(PROGRAM, self.folder, extra=(), env=dict(os.environ, BROWSER=browsers))
                try:
                    warning = f"tidewell: warning: could not start {browsers}; open the address above yourself\n"
                    deadline = time.monotonic() + DEADLINE
                    if starts:
                        while not os.path.exists(started) and time.monotonic() < deadline:
                            time.sleep(0.05)
                        self.assertTrue(os.path.exists(started))
                    else:
                        while warning not in run.stderr_lines and time.monotonic() < deadline:
                            run.stderr_lines.append(run.process.stderr.readline())
                    run.process.send_signal(signal.SIGINT)
                    status, _, err = run.Wait()
                    self.assertEqual(status, 1)
                    self.assertEqual(err.count(warning), 0 if starts else 1, err)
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
        # At once after the address, and while the run is stopped there, so that the signal is
        # waiting before the pages are served.
        cases = [(signal_number, stopped) for signal_number in (signal.SIGINT, signal.SIGTERM) for stopped in (False, True)]
        for signal_number, stopped in cases:
            with self.subTest(signal=signal_number.name, stopped=stopped):
                root = self.path(f"{signal_number.name}-{stopped}")
                os.mkdir(root)
                env = dict(os.environ, TIDEWELL_TEST_STOP_AFTER_ADDRESS="1") if stopped else None
                run = WebRun(PROGRAM, root, extra=("--no-open", "--json"), env=env)
                try:
                    if stopped:
                        self.assert_stopped(run.process)
                    run.process.send_signal(signal_number)
                    if stopped:
                        run.process.send_signal(signal.SIGCONT)
                    status, _, err = run.Wait()
                finally:
                    run.Stop()
                self.assertEqual(status, 1, err)
                self.assertIn("tidewell: the wizard was cancelled; nothing was written", err)
                report = run.report
                self.assertEqual((report["status"], report["error"]["status"], report["files"]), (1, 1, []))

    def testWithoutAPageTheTerminalSaysHowToOpenOneAndThenWhyItCancelled(self):
        env = dict(os.environ, TIDEWELL_WEB_HINT_SECONDS="1", TIDEWELL_WEB_IDLE_SECONDS="4")
        run = WebRun(PROGRAM, self.folder, env=env)
        try:
            status, _, err = run.Wait()
        finally:
            run.Stop()
        self.assertEqual(status, 1, err)
        hint = next((line for line in err.splitlines() if "no page has been heard from" in line), "")
        self.assertIn(f"to go on, open {run.address} ", hint, err)
        self.assertIn("no page was heard from for 10 minutes", err.split(hint)[1])
        self.assertIn("the wizard was cancelled", err)


if __name__ == "__main__":
    unittest.main()
