"""The Windows package: cpack -G ZIP of the build holds the program, the module, the platform DLL,
MinGW's runtime DLLs, the README, the licence and the JSON Schema in one folder, stripped, with
Windows line ends in its texts and the program's icon and version blocks, and the program unpacked
from it runs under Wine with nothing else beside it.

    test_package.py BUILD_DIR WINE_RUN WINE_PREFIX WINDRES OBJDUMP
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

BUILD, WINE_RUN, WINE_PREFIX = (os.path.abspath(argument) for argument in sys.argv[1:4])
WINDRES, OBJDUMP = sys.argv[4:6]
del sys.argv[1:6]
DEADLINE = 120

BINARIES = {"tidewell.exe", "tidewell.awx", "tidewell_platform.dll", "libstdc++-6.dll", "libgcc_s_seh-1.dll",
            "libwinpthread-1.dll"}
TEXTS = {"README.md", "LICENSE"}
CONTENTS = BINARIES | TEXTS | {"tidewell.schema.json"}
# Stripped, the ZIP is about 1.3 MB; unstripped it was 8 MB, nearly all of it debugging sections.
ZIP_LIMIT = 4 * 1024 * 1024
VOS_NT_WINDOWS32, VFT_APP, VFT_DLL = 0x40004, 1, 2


def VersionBlock(path):
    """The version block of a PE file as windres reads it back: its fixed fields and values."""
    read = subprocess.run([WINDRES, "-i", path, "-O", "rc"], capture_output=True, text=True, timeout=DEADLINE)
    if read.returncode != 0:
        raise AssertionError(f"windres cannot read {os.path.basename(path)}: {read.stderr.strip()}")
    script = read.stdout
    fixed = dict(re.findall(r"^ *(FILEVERSION|PRODUCTVERSION|FILEOS|FILETYPE) +(.+?) *$", script, re.M))
    values = dict(re.findall(r'VALUE "(\w+)", (.+?) *$', script, re.M))
    return script, fixed, values


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        subprocess.run(["cpack", "-G", "ZIP", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B",
                        cls.folder.name], check=True, capture_output=True, timeout=DEADLINE)
        [cls.archive] = [os.path.join(cls.folder.name, name) for name in os.listdir(cls.folder.name)
                         if name.endswith(".zip")]
        cls.unpacked = os.path.join(cls.folder.name, "unpacked")
        with zipfile.ZipFile(cls.archive) as archive:
            archive.extractall(cls.unpacked)
        [top] = os.listdir(cls.unpacked)
        cls.top = os.path.join(cls.unpacked, top)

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

    def test_what_is_shipped_is_stripped(self):
        self.assertLess(os.path.getsize(self.archive), ZIP_LIMIT)
        for name in sorted(BINARIES):
            sections = subprocess.run([OBJDUMP, "-h", os.path.join(self.top, name)], check=True,
                                      capture_output=True, text=True, timeout=DEADLINE).stdout
            self.assertNotIn(".debug_", sections, name)
        # The build's own copies keep their debugging sections for the tests and the debugger.
        built = subprocess.run([OBJDUMP, "-h", os.path.join(BUILD, "bin", "tidewell.exe")], check=True,
                               capture_output=True, text=True, timeout=DEADLINE).stdout
        self.assertIn(".debug_", built)

    def test_the_texts_have_windows_line_ends_and_the_schema_is_the_linux_ones(self):
        source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
        for name, original in (("README.md", "README.md"), ("LICENSE", "LICENSE")):
            with open(os.path.join(self.top, name), "rb") as shipped, open(os.path.join(source, original), "rb") as text:
                self.assertEqual(shipped.read(), text.read().replace(b"\n", b"\r\n"), name)
        with open(os.path.join(self.top, "tidewell.schema.json"), "rb") as shipped, \
                open(os.path.join(source, "docs", "tidewell.schema.json"), "rb") as schema:
            self.assertEqual(shipped.read(), schema.read())

    def test_the_program_and_the_module_carry_their_icon_and_version_blocks(self):
        _, module_fixed, module_values = VersionBlock(os.path.join(self.top, "tidewell.awx"))
        script, fixed, values = VersionBlock(os.path.join(self.top, "tidewell.exe"))
        self.assertIn("RT_GROUP_ICON", script)
        for block, file_type in ((module_fixed, VFT_DLL), (fixed, VFT_APP)):
            self.assertEqual(int(block["FILEOS"], 0), VOS_NT_WINDOWS32)
            self.assertEqual(int(block["FILETYPE"], 0), file_type)
        self.assertEqual(fixed["FILEVERSION"], module_fixed["FILEVERSION"])
        self.assertEqual(fixed["PRODUCTVERSION"], module_fixed["PRODUCTVERSION"])
        for block in (module_values, values):
            self.assertEqual(block["Translation"].replace(" ", ""), "0x409,1200")
        self.assertEqual(values["ProductVersion"], module_values["ProductVersion"])
        self.assertEqual(values["OriginalFilename"], '"tidewell.exe"')
        self.assertEqual(module_values["OriginalFilename"], '"TIDEWELL.AWX"')

    def test_the_unpacked_program_makes_a_project(self):
        with tempfile.TemporaryDirectory() as work:
            program = os.path.join(self.top, "tidewell.exe")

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
