"""tidewell.exe new --web under Wine, driven from Linux's headless chromium with the web tests'
helpers: the clicks write the project the Linux build writes, the token is required, Ctrl-C
cancels, and BROWSER gets the launcher page's path.
    test_web.py LINUX-PROGRAM WINE-RUN PREFIX TIDEWELL.EXE"""
import os
import signal
import subprocess
import sys
import time
import unittest

LINUX, WINE_RUN, PREFIX, PROGRAM = (os.path.abspath(path) for path in sys.argv[1:5])
del sys.argv[1:5]
HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(TESTS, "web"))
sys.path.insert(0, TESTS)
import tidewell_run  # noqa: E402
from tidewell_run import snapshot as Files  # noqa: E402
from test_web import APPLET, CUSTOM_COUNT, PRODUCT, RETRY, RETRY_MINUTES, TECH_SUPPORT, Api, WithABrowser  # noqa: E402
from webrun import DEADLINE, Page, WebRun  # noqa: E402


def WindowsRun(root, name="Mailer", extra=("--no-open",), env=None):
    """tidewell.exe new NAME --web under Wine, its address read as the Linux build's is."""
    destination = os.path.join(root, name)
    return WebRun(WINE_RUN, root, name, env=env,
                  command=[PREFIX, PROGRAM, "new", name, "-o", destination, "--web", *extra])


def Clicked(page):
    """The same clicks as the Linux build's test of the pages, to the end of the run."""
    page.Click(TECH_SUPPORT)
    page.Click(APPLET)
    page.Press("next")
    page.Click(PRODUCT)
    page.Type(CUSTOM_COUNT, "2")
    page.Press("next")
    page.Click(RETRY)
    page.Type(RETRY_MINUTES, "5")
    page.Press("next")
    page.Press("finish")
    page.BoxButton("OK")
    page.WaitStatus("done")


class WindowsPages(WithABrowser):
    def testTheClicksWriteTheProjectTheLinuxBuildWrites(self):
        projects = []
        for system, start in (("linux", lambda root: WebRun(LINUX, root)), ("windows", WindowsRun)):
            root = self.path(system)
            os.mkdir(root)
            run = start(root)
            self.addCleanup(run.Stop)
            Clicked(Page(self.driver, run))
            status, _, err = run.Wait()
            self.assertEqual(status, 0, err)
            projects.append(Files(run.destination))
        self.assertIn("Mailer.java", projects[1])
        self.assertEqual(projects[0], projects[1])


class WindowsRuns(tidewell_run.RunFolder):
    def testARequestWithoutTheTokenIsRefused(self):
        run = WindowsRun(self.folder)
        self.addCleanup(run.Stop)
        api = Api(run)
        self.assertEqual(api.Request("GET", "/api/state")[0], 403)
        self.assertEqual(api.Request("GET", "/api/state", token="0" * len(run.token))[0], 403)
        self.assertEqual(api.State()["frame"]["step"], "Step 1 of 4")

    def testCtrlCCancels(self):
        run = WindowsRun(self.folder)
        self.addCleanup(run.Stop)
        run.process.send_signal(signal.SIGINT)
        status, _, err = run.Wait()
        self.assertEqual(status, 1, err)
        self.assertIn("tidewell: the wizard was cancelled; nothing was written", err)
        self.assertFalse(os.path.exists(run.destination))

    def testBrowserIsStartedWithTheLauncherPage(self):
        # A Linux program started from Wine: it keeps its arguments and the page they name.
        seen = self.path("seen")
        browser = self.path("browser")
        with open(browser, "w") as script:
            script.write(f'#!/bin/sh\npage=$(WINEPREFIX={PREFIX} winepath -u "$2" 2>/dev/null)\n'
                         f'{{ printf "%s\\n" "$*"; cat "$page"; }} > {seen}.new && mv {seen}.new {seen}\n')
        os.chmod(browser, 0o755)
        run = WindowsRun(self.folder, extra=(), env=dict(os.environ, BROWSER=f"{browser} --new-window %s"))
        self.addCleanup(run.Stop)
        deadline = time.monotonic() + DEADLINE
        while not os.path.exists(seen) and time.monotonic() < deadline:
            time.sleep(0.05)
        with open(seen) as file:
            arguments, *page = file.read().splitlines()
        self.assertNotIn(run.token, arguments)
        flag, path = arguments.split(" ", 1)
        self.assertEqual(flag, "--new-window")
        self.assertRegex(path, r"^[A-Z]:\\.*\\Temp\\tidewell-[0-9a-f]{8}\\open-tidewell\.html$")
        self.assertIn(f'url={run.address}"', "\n".join(page))
        run.process.send_signal(signal.SIGINT)
        self.assertEqual(run.Wait()[0], 1)
        # The page and its folder go with the run.
        unix_page = subprocess.run(["winepath", "-u", path], env=dict(os.environ, WINEPREFIX=PREFIX),
                                   capture_output=True, text=True).stdout.strip()
        self.assertFalse(os.path.exists(os.path.dirname(unix_page)), unix_page)


if __name__ == "__main__":
    unittest.main()
