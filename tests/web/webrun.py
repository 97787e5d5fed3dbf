"""A tidewell run with --web, and a headless chromium to drive its page."""
import os
import re
import shutil
import subprocess
import tempfile

from selenium import webdriver
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

import tidewell_run

ADDRESS = re.compile(r"(http://127\.0\.0\.1:(\d+))/#token=([0-9a-f]+)")
DEADLINE = 30


class WebRun:
    """tidewell new NAME --web (--no-open unless extra says otherwise) in a folder of its own, or
    the command given (such as update --web in a project); the address read from standard error."""

    def __init__(self, program, root, name="Mailer", extra=("--no-open",), env=None, command=None):
        self.root = root
        self.destination = os.path.join(root, name)
        self.command = [program, *(command or ["new", name, "-o", self.destination, "--web", *extra])]
        self.report = None
        self.process = subprocess.Popen(
            self.command, cwd=root, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            text=True, env=env)
        self.stderr_lines = []
        for line in self.process.stderr:
            self.stderr_lines.append(line)
            match = ADDRESS.search(line)
            if match:
                self.address, self.origin = match.group(0), match.group(1)
                self.port, self.token = int(match.group(2)), match.group(3)
                return
        raise AssertionError("no address on standard error: " + "".join(self.stderr_lines))

    def Wait(self):
        """Waits for the program to end: (status, stdout, stderr); a --json report is checked and
        kept in self.report."""
        out, err = self.process.communicate(timeout=DEADLINE)
        if tidewell_run.asks_for_json(self.command) and out:
            self.report = tidewell_run.checked_report(out)
        return self.process.returncode, out, "".join(self.stderr_lines) + err

    def Stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.communicate()


def StartBrowser(profile):
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--window-size=1400,900",
                     f"--user-data-dir={profile}"):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    return webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                            options=options)


class Page:
    """The wizard's page in the browser, driven as a person would."""

    def __init__(self, driver, run):
        self.driver = driver
        self.run = run
        driver.get(run.address)
        self.WaitIdle()

    def WaitIdle(self):
        WebDriverWait(self.driver, DEADLINE).until(
            lambda d: d.execute_script("return document.body.dataset.busy === '0' && !!document.body.dataset.status"))

    def WaitPreview(self):
        """Waits until the preview shows the state the page shows."""
        self.WaitIdle()
        WebDriverWait(self.driver, DEADLINE).until(
            lambda d: d.execute_script("return document.body.dataset.preview === document.body.dataset.version"))

    def Wait(self, condition):
        WebDriverWait(self.driver, DEADLINE).until(lambda d: condition())

    def Active(self):
        return self.driver.switch_to.active_element

    def Find(self, selector):
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def ClickFound(self, selector):
        """Clicks what the selector finds, found again if the page redrew it before the click."""
        WebDriverWait(self.driver, DEADLINE, ignored_exceptions=[StaleElementReferenceException]).until(
            lambda d: self.Find(selector).click() or True)

    def Control(self, control_id):
        return self.Find(f'[data-id="{control_id}"]')

    def Click(self, control_id):
        self.Control(control_id).click()
        self.WaitIdle()

    def Type(self, control_id, text, wait=True):
        """Types into an edit; without wait the next click may overtake the text's requests."""
        edit = self.Control(control_id)
        edit.click()
        edit.send_keys("\ue009a")  # Ctrl+A
        edit.send_keys("\ue003")  # Backspace
        edit.send_keys(text)
        if wait:
            self.WaitIdle()

    def Press(self, button):
        self.Find(f'[data-button="{button}"]').click()
        self.WaitIdle()

    def BoxButton(self, label):
        self.Find(f'[data-box-button="{label}"]').click()
        self.WaitIdle()

    def Step(self):
        return self.Find("#step").text

    def Status(self):
        return self.driver.execute_script("return document.body.dataset.status")

    def WaitStatus(self, status):
        WebDriverWait(self.driver, DEADLINE).until(lambda d: self.Status() == status)


AXE = "node_modules/axe-core/axe.min.js"
PACKAGES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "tools",
                        "packages.sh")


def AxeSource(build):
    """axe-core from the npm registry, installed into the build folder by tools/packages.sh."""
    folder = os.path.join(build, "npm")
    subprocess.run(["bash", "-c", 'source "$0" && ensure_npm_packages "$1"', PACKAGES, folder], check=True, timeout=300)
    with open(os.path.join(folder, AXE)) as file:
        return file.read()


def Violations(driver, axe):
    """What axe-core, with all its rules, finds on the page as it stands."""
    driver.execute_script(axe + "\n;window.__axe = axe;")
    result = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "const rules = window.__axe.getRules().map((r) => r.ruleId);"
        "window.__axe.run(document, {runOnly: {type: 'rule', values: rules}, resultTypes: ['violations']})"
        ".then((r) => done(r.violations), (e) => done(String(e)));")
    assert isinstance(result, list), result
    return [f"{v['id']} ({v['impact']}): {[n['target'] for n in v['nodes']]}" for v in result]


def Profile():
    return tempfile.mkdtemp(prefix="tidewell-web-chromium-")
