"""The Windows installer (cpack -G NSIS), run silently under Wine in a Wine prefix of its own: it
installs into Program Files, puts tidewell.exe on the user's PATH when /PATH=user asks, enters
itself in the installed programs, and its uninstaller takes away every file, the entry and the
PATH entry.

    test_installer.py BUILD_DIR WINE_RUN
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

BUILD, WINE_RUN = (os.path.abspath(argument) for argument in sys.argv[1:3])
del sys.argv[1:3]
DEADLINE = 180
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tidewell"
INSTALLED = {"tidewell.exe", "tidewell.awx", "tidewell_platform.dll", "libstdc++-6.dll", "libgcc_s_seh-1.dll",
             "libwinpthread-1.dll", "README.md", "LICENSE", "tidewell.schema.json", "Uninstall.exe"}


class Installer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(dir=BUILD, prefix="installer-test-")
        subprocess.run(["cpack", "-G", "NSIS", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B",
                        cls.folder.name], check=True, capture_output=True, timeout=DEADLINE)
        [cls.installer] = [os.path.join(cls.folder.name, name) for name in os.listdir(cls.folder.name)
                           if name.endswith(".exe")]
        cls.prefix = os.path.join(cls.folder.name, "wine-prefix")
        cls.target = os.path.join(cls.prefix, "drive_c", "Program Files", "Tidewell")

    @classmethod
    def tearDownClass(cls):
        cls.Wine("wineserver", "--kill")
        cls.folder.cleanup()

    @classmethod
    def Wine(cls, *command, cwd=None):
        environment = dict(os.environ, WINEPREFIX=cls.prefix, WINEDEBUG="-all")
        return subprocess.run(command, cwd=cwd, env=environment, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=DEADLINE)

    def Run(self, *arguments, cwd=None):
        """A Windows program in the test's prefix, its exit status, and the Wine server's end."""
        run = self.Wine(WINE_RUN, self.prefix, *arguments, cwd=cwd)
        self.Wine("wineserver", "--wait")
        return run

    def Registry(self, key, value=None):
        query = self.Wine("wine", "reg", "query", key, *(["/v", value] if value else []))
        return query.stdout.decode("utf-8", "replace") if query.returncode == 0 else None

    def UserPath(self):
        listing = self.Registry(r"HKCU\Environment", "Path") or ""
        found = re.search(r"Path\s+REG_\w+\s+(.*?)\s*$", listing, re.M | re.I)
        return found.group(1).split(";") if found else []

    def test_a_silent_install_makes_projects_through_the_path_and_its_uninstall_leaves_nothing(self):
        installed = self.Run(self.installer, "/S", "/PATH=user")
        self.assertEqual(installed.returncode, 0, installed.stderr)
        self.assertEqual(set(os.listdir(self.target)), INSTALLED)

        entry = self.Registry(UNINSTALL_KEY)
        self.assertIsNotNone(entry, "no entry in the installed programs")
        for name in ("DisplayName", "DisplayVersion", "Publisher", "UninstallString", "InstallLocation",
                     "EstimatedSize"):
            self.assertRegex(entry, rf"(?m)^\s+{name}\s+REG_", name)
        self.assertRegex(entry, r"DisplayVersion\s+REG_SZ\s+1\.0\.0\.1")
        self.assertRegex(entry, r"(?i)UninstallString\s+REG_SZ\s+\"C:\\Program Files\\Tidewell\\Uninstall\.exe\"")
        self.assertIn(r"C:\Program Files\Tidewell", self.UserPath())

        with tempfile.TemporaryDirectory(dir=self.folder.name) as work:
            made = self.Run("cmd", "/c", "tidewell", "new", "Mailer", "--no-input", cwd=work)
            self.assertEqual(made.returncode, 0, made.stderr)
            self.assertTrue(os.path.isfile(os.path.join(work, "Mailer", "Mailer.java")), made.stdout)

        # The uninstaller copies itself away and returns at once; the copy removes the files.
        uninstalled = self.Run(os.path.join(self.target, "Uninstall.exe"), "/S")
        self.assertEqual(uninstalled.returncode, 0, uninstalled.stderr)
        deadline = time.monotonic() + DEADLINE
        while os.path.exists(self.target) and time.monotonic() < deadline:
            time.sleep(0.2)
        self.Wine("wineserver", "--wait")
        self.assertFalse(os.path.exists(self.target), os.listdir(self.target) if os.path.exists(self.target) else "")
        self.assertIsNone(self.Registry(UNINSTALL_KEY))
        self.assertNotIn(r"C:\Program Files\Tidewell", self.UserPath())

    def test_a_silent_install_without_the_switch_leaves_the_path_alone(self):
        before = self.UserPath()
        installed = self.Run(self.installer, "/S", r"/D=C:\Tools\Tidewell")
        self.assertEqual(installed.returncode, 0, installed.stderr)
        try:
            self.assertIn("tidewell.exe", os.listdir(os.path.join(self.prefix, "drive_c", "Tools", "Tidewell")))
            self.assertEqual(self.UserPath(), before)
        finally:
            self.Run(r"C:\Tools\Tidewell\Uninstall.exe", "/S")
            self.Wine("wineserver", "--wait")

    def test_an_unknown_path_choice_is_refused(self):
        refused = self.Run(self.installer, "/S", "/PATH=everyone", r"/D=C:\Refused")
        self.assertNotEqual(refused.returncode, 0)
        self.assertFalse(os.path.exists(os.path.join(self.prefix, "drive_c", "Refused")))


if __name__ == "__main__":
    unittest.main()
