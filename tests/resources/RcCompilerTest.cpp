// The resource compiler on small scripts: what a good script becomes, and the exact message
// for each kind of fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/win32/Win32.h"
#include "tools/rc/CompileError.h"
#include "tools/rc/ScriptParser.h"

namespace {

// The values come in several forms on purpose: a plain number, a number with a comment behind it,
// a negative one and a hexadecimal one. Good.rc uses all four names, so 129, 1001, -1 and 2 have
// to come back out of the model.
constexpr const char* kHeader =
    "// ids\n"
    "#pragma once\n"
    "#define IDD_PAGE 129\n"
    "#define IDC_NAME 1001  // the name edit\n"
    "#define IDC_STATIC -1\n"
    "#define IDS_HELLO 0x2\n";

// Each test works on real files in a folder of its own, because the parser takes a path and opens
// the includes, texts and bitmaps that a script names from beside that script.
class RcCompilerTest : public testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("rc_test_" + std::to_string(::getpid()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    Write("r.h", kHeader);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  void Write(const std::string& name, const std::string& contents) {
    // Binary mode keeps every line end as the test wrote it, which the line-end checks depend on.
    // The unnamed stream closes at the end of the statement, so the parser finds the file
    // complete.
    std::ofstream(m_dir / name, std::ios::binary) << contents;
  }
  std::string Path(const std::string& name) const { return (m_dir / name).string(); }

  // The message the compiler stops with, or "" when the script compiles.
  std::string ErrorOf(const std::string& script) {
    // The same file is overwritten on each call, so a script never sees the one before it, while
    // files the test wrote earlier stay in place for it to name.
    Write("bad.rc", script);
    try {
      // The model is dropped, since only the message matters here. An exception of another type is
      // not caught and so fails the test instead of passing for a message.
      ScriptParser(Path("bad.rc")).Parse();
    } catch (const CompileError& error) {
      return error.what();
    }
    return "";
  }

  std::filesystem::path m_dir;
};

TEST_F(RcCompilerTest, GoodScriptBecomesItsResources) {
  // The three lines end in LF, in CR LF and in nothing, so one file covers each way a line can
  // end.
  Write("page.txt", "line one\nline two\r\nlast line");
  Write("empty.txt", "");
  Write("pic.bmp", "BM" + std::string(60, '\x01'));
  Write("good.rc",
        "#include \"r.h\"\n"
        "/* a page */\n"
        "IDD_PAGE DIALOG 0, 0, 100, 50\n"
        "STYLE WS_CHILD | WS_VISIBLE\n"
        "FONT 8, \"MS Sans Serif\"\n"
        "BEGIN\n"
        "    LTEXT \"Say \"\"hi\"\"\", IDC_STATIC, 1, 2, 30, 8\n"
        "    EDITTEXT IDC_NAME, 40, 2, 50, 12, ES_AUTOHSCROLL | NOT WS_TABSTOP\n"
        "    CONTROL \"\", 1002, \"ListBox\", LBS_NOTIFY | 0x100, 1, 20, 90, -3\n"
        "END\n"
        "STRINGTABLE\n"
        "BEGIN\n"
        "    IDS_HELLO \"caf\xc3\xa9\\tbar\"\n"
        "    1, \"one\"\n"
        "END\n"
        "1 VERSIONINFO\n"
        "FILEVERSION 1, 0, 0, 1\n"
        "PRODUCTVERSION 2, 3, 4, 5\n"
        "FILEOS VOS_NT_WINDOWS32\n"
        "FILETYPE 0x2\n"
        "BEGIN\n"
        "  BLOCK \"StringFileInfo\"\n"
        "  BEGIN\n"
        "    BLOCK \"040904b0\"\n"
        "    BEGIN\n"
        "      VALUE \"FileVersion\", \"1, 0, 0, 1\"\n"
        "    END\n"
        "  END\n"
        "  BLOCK \"VarFileInfo\"\n"
        "  BEGIN\n"
        "    VALUE \"Translation\", 0x409, 1200, 0x407, 1252\n"
        "  END\n"
        "END\n"
        "130 BITMAP \"pic.bmp\"\n"
        "page.txt TEMPLATE \"page.txt\"\n"
        "EMPTY.TXT TEMPLATE \"empty.txt\"\n"
        "L\"quoted.inf\" TEMPLATE \"page.txt\"\n");

  ResourceModel model = ScriptParser(Path("good.rc")).Parse();

  ASSERT_EQ(model.dialogs.size(), 1u);
  const Dialog& dialog = model.dialogs[0];
  EXPECT_EQ(dialog.id, 129);
  // The STYLE line does not name DS_SETFONT. It is the flag by which a dialog template says that
  // it carries a font, and this dialog has a FONT line.
  EXPECT_EQ(dialog.style, WS_CHILD | WS_VISIBLE | DS_SETFONT);
  EXPECT_EQ(dialog.fontName, "MS Sans Serif");
  EXPECT_EQ(dialog.pointSize, 8);
  ASSERT_EQ(dialog.items.size(), 3u);
  EXPECT_EQ(dialog.items[0].windowClass, "STATIC");
  // A doubled quote inside a script string stands for one quote.
  EXPECT_EQ(dialog.items[0].text, "Say \"hi\"");
  EXPECT_EQ(dialog.items[0].id, -1);
  // LTEXT states no style in the script, so all of these bits are the ones the statement brings
  // with it.
  EXPECT_EQ(dialog.items[0].style, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP);
  EXPECT_EQ(dialog.items[1].windowClass, "EDIT");
  EXPECT_EQ(dialog.items[1].id, 1001);
  // NOT takes away a bit that EDITTEXT would otherwise have, here WS_TABSTOP, while WS_BORDER
  // remains without being named.
  EXPECT_EQ(dialog.items[1].style, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL);
  EXPECT_EQ(dialog.items[2].windowClass, "LISTBOX");
  // The script's bare 0x100 is LBS_NOINTEGRALHEIGHT, so names and numbers can be mixed in one
  // style. WS_CHILD and WS_VISIBLE are added to a CONTROL as well.
  EXPECT_EQ(dialog.items[2].style, WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
  // The height of -3 has to stay negative, so sizes are signed. Comparing the four as one vector
  // shows them all when one is wrong.
  EXPECT_EQ((std::vector<int>{dialog.items[2].x, dialog.items[2].y, dialog.items[2].cx, dialog.items[2].cy}),
            (std::vector<int>{1, 20, 90, -3}));

  ASSERT_EQ(model.strings.size(), 2u);
  // Strings come out ordered by id: the script gives 2 first and then 1. It also writes one entry
  // without a comma after the id and one with it.
  EXPECT_EQ(model.strings[0].id, 1u);
  EXPECT_EQ(model.strings[0].text, u"one");
  EXPECT_EQ(model.strings[1].id, 2u);
  // The two UTF-8 bytes C3 A9 become the single UTF-16 unit 00E9, and the script's backslash and t
  // become a tab.
  EXPECT_EQ(model.strings[1].text, u"caf\u00e9\tbar");

  ASSERT_TRUE(model.version);
  EXPECT_EQ(model.version->fileVersion, (std::array<std::uint16_t, 4>{1, 0, 0, 1}));
  EXPECT_EQ(model.version->productVersion, (std::array<std::uint16_t, 4>{2, 3, 4, 5}));
  ASSERT_EQ(model.version->strings.size(), 1u);
  EXPECT_EQ(model.version->strings[0], (std::pair<std::string, std::string>{"FileVersion", "1, 0, 0, 1"}));
  // VOS_NT_WINDOWS32 is 0x40000 for NT joined with 0x4 for 32-bit Windows.
  EXPECT_EQ(model.version->fileOs, 0x40004u);
  EXPECT_EQ(model.version->fileType, 2u);
  // The flat list of four numbers is read two at a time, as a language and its code page.
  EXPECT_EQ(model.version->translations,
            (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{0x409, 1200}, {0x407, 1252}}));

  ASSERT_EQ(model.raw.size(), 4u);
  EXPECT_EQ(model.raw[0].type, "BITMAP");
  EXPECT_EQ(model.raw[0].numericId, 130);
  // Resource names are put in upper case, so a lookup has to ask for PAGE.TXT although the script
  // says page.txt.
  EXPECT_EQ(model.raw[1].name, "PAGE.TXT");
  const std::string page(model.raw[1].bytes.begin(), model.raw[1].bytes.end());
  // Text is brought to CR LF: a lone LF gains a CR, an existing CR LF is not doubled, and the last
  // line gets the end it lacked.
  EXPECT_EQ(page, "line one\r\nline two\r\nlast line\r\n");
  // An empty file stays empty; the line end added to an unfinished last line is not added here.
  EXPECT_TRUE(model.raw[2].bytes.empty());
  EXPECT_EQ(model.raw[3].type, "TEMPLATE");
  EXPECT_EQ(model.raw[3].name, "QUOTED.INF");
  EXPECT_EQ(model.raw[3].bytes, model.raw[1].bytes);

  // Dependencies follow the order of reading and keep repeats: page.txt is there twice because two
  // resources use it. The script itself is not listed.
  EXPECT_EQ(model.dependencies,
            (std::vector<std::string>{Path("r.h"), Path("pic.bmp"), Path("page.txt"), Path("empty.txt"), Path("page.txt")}));
}

TEST_F(RcCompilerTest, EachFaultStopsWithFileLineAndMessage) {
  // The length is given because the text holds a zero byte, where a plain literal would be cut
  // off. The 14 bytes are 4 for the first line, 9 for the second with its zero, and its LF.
  Write("zero.txt", std::string("one\ntwo\0three\n", 14));
  Write("notbmp.bmp", std::string(60, 'x'));
  Write("bad.h", "#define IDX\n");
  struct Case {
    std::string script;
    std::string message;  // after the folder
  };
  const Case cases[] = {
      {"FOO\n", "bad.rc:1: unknown statement 'FOO'"},
      {"1 MENU\n", "bad.rc:1: unknown resource type 'MENU'"},
      {"#define X 1\n", "bad.rc:1: unknown directive '#define'"},
      {"\n1 DIALOG 0, 0, 3x5, 10\n", "bad.rc:2: bad number '3x5'"},
      {"1 DIALOG 0, 0, 70000, 10\n", "bad.rc:1: number 70000 out of range"},
      {"1 DIALOG 0 0, 1, 1\n", "bad.rc:1: expected ',', found '0'"},
      {"#include \"r.h\"\nSTRINGTABLE\nBEGIN\n  IDS_NOPE \"x\"\nEND\n", "bad.rc:4: unknown id name 'IDS_NOPE'"},
      {"STRINGTABLE\nBEGIN\n  1 \"abc\nEND\n", "bad.rc:3: unterminated string"},
      {"STRINGTABLE\nBEGIN\n  1 \"a\\qb\"\nEND\n", "bad.rc:3: unknown escape '\\q' in string"},
      {"STRINGTABLE\nBEGIN\n  1 \"a\"\n  1 \"b\"\nEND\n", "bad.rc:4: string 1 is defined twice"},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  PUSHBOX \"x\", 1, 0, 0, 1, 1\nEND\n", "bad.rc:3: unknown control 'PUSHBOX'"},
      {"1 DIALOG 0, 0, 10, 10\nSTYLE WS_CHILD | WS_FANCY\nBEGIN\nEND\n", "bad.rc:2: unknown style 'WS_FANCY'"},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  CONTROL \"\", 1, \"Slider\", 0, 0, 0, 1, 1\nEND\n",
       "bad.rc:3: unknown window class \"Slider\""},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n", "bad.rc:3: expected a control or END, found end of file"},
      {"A.TXT TEMPLATE \"missing.txt\"\n", "bad.rc:1: cannot read file 'missing.txt'"},
      {"#include \"nope.h\"\n", "bad.rc:1: cannot read file 'nope.h'"},
      {"Z.TXT TEMPLATE \"zero.txt\"\n", "bad.rc:1: 'zero.txt': zero byte on line 2"},
      {"2 BITMAP \"notbmp.bmp\"\n", "bad.rc:1: 'notbmp.bmp' is not a BMP file"},
      {"/* open\n\n", "bad.rc:1: unterminated comment"},
      {"1 DIALOG 0, 0, 10, 10 @\n", "bad.rc:1: unexpected character '@'"},
      {"1 VERSIONINFO\nFILEVERSION 1, 0, 70000, 1\nBEGIN\nEND\n", "bad.rc:2: number 70000 out of range"},
      {"1 VERSIONINFO\nBEGIN\n  BLOCK \"FileInfo\"\nEND\n", "bad.rc:3: unknown block \"FileInfo\""},
      {"1 VERSIONINFO\nFILEOS VOS_DOS\nBEGIN\nEND\n", "bad.rc:2: unknown id name 'VOS_DOS'"},
      {"1 VERSIONINFO\nBEGIN\n  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\", 0x409\n  END\nEND\n",
       "bad.rc:6: expected ',', found 'END'"},
      {"#include \"bad.h\"\n", "bad.h:1: #define needs a name and a number"},
  };
  for (const Case& c : cases) {
    // Joining with the folder gives the full path that a message opens with. A script that wrongly
    // compiles yields an empty string and fails here too, and the script is printed to tell the
    // cases apart.
    EXPECT_EQ(ErrorOf(c.script), (m_dir / c.message).string()) << c.script;
  }
}

TEST_F(RcCompilerTest, TemplateNamedTwiceIsRefused) {
  Write("a.txt", "a\n");
  EXPECT_EQ(ErrorOf("A.TXT TEMPLATE \"a.txt\"\nA.TXT TEMPLATE \"a.txt\"\n"),
            (m_dir / "bad.rc:2: TEMPLATE A.TXT is defined twice").string());
}

}  // namespace
