"""The Windows package: cpack -G ZIP of the build holds the program, the module, the platform DLL,
MinGW's runtime DLLs, the README and the licence in one folder, and the program unpacked from it
runs under Wine with nothing else beside it.

    test_package.py BUILD_DIR WINE_RUN WINE_PREFIX
"""
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

BUILD, WINE_RUN, WINE_PREFIX = (os.path.abspath(argument) for argument in sys.argv[1:4])
del sys.argv[1:4]
DEADLINE = 120

CONTENTS = {"tidewell.exe", "tidewell.awx", "tidewell_platform.dll", "libstdc++-6.dll", "libgcc_s_seh-1.dll",
            "libwinpthread-1.dll", "README.md", "LICENSE"}


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        subprocess.run(["cpack", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", cls.folder.name],
                       check=True, capture_output=True, timeout=DEADLINE)
        [cls.archive] = [os.path.join(cls.folder.name, name) for name in os.listdir(cls.folder.name)
                         if name.endswith(".zip")]

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_the_archive_holds_one_folder_with_the_program_and_all_it_loads(self):
        with zipfile.ZipFile(self.archive) as archive:
            names = [name for name in archive.namelist() if not name.endswith("/")]
        top = {name.split("/")[0] for name in names}
        self.assertEqual(top, {os.path.basename(self.archive)[:-len(".zip")]})
        self.assertRegex(top.pop(), r"^tidewell-\d+\.\d+\.\d+\.\d+-win64$")
        self.assertEqual({name.split("/", 1)[1] for name in names}, CONTENTS)

    def test_the_unpacked_program_makes_a_project(self):
        with tempfile.TemporaryDirectory() as unpacked, tempfile.TemporaryDirectory() as work:
            with zipfile.ZipFile(self.archive) as archive:
                archive.extractall(unpacked)
            [folder] = os.listdir(unpacked)
            program = os.path.join(unpacked, folder, "tidewell.exe")

            def run(*arguments):
                return subprocess.run([WINE_RUN, WINE_PREFIX, program, *arguments], cwd=work,
                                      stdin=subprocess.DEVNULL, capture_output=True, timeout=DEADLINE)

            version = run("--version")
            self.assertEqual(version.returncode, 0, version.stderr)
            self.assertIn(b"1.0.0.1", version.stdout)
            made = run("new", "Mailer", "--no-input")
            self.assertEqual(made.returncode, 0, made.stderr)
            self.assertTrue(os.path.isfile(os.path.join(work, "Mailer", "Mailer.java")), made.stdout)


if __name__ == "__main__":
    unittest.main()
