// The resources of the real tidewell.awx as the class library finds them once it is loaded:
// string table, the five step pages, version block, bitmap, icons and templates.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/classlib/CDialog.h"
#include "platform/classlib/CString.h"
#include "platform/classlib/Resources.h"
#include "platform/classlib/Window.h"
#include "resources/resource.h"

namespace {

// Loads tidewell.awx once for all tests of the suite and keeps its entry in the resource chain.
// The tests then reach the resources in two ways: through the class library's own calls, such as
// LoadString and CDialog::Create, and directly through s_module where the module's own data is
// counted or compared.
class LoadedResourcesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The module is looked for beside the test program, so the working directory does not matter.
    std::string path = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tidewell.awx").string();
    // RTLD_NOW resolves the functions the module needs at once, so a missing one fails here with
    // dlerror's text and not in the middle of a test. No call stands between this and the search
    // of the chain: loading alone has to enter the module.
    s_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(s_handle, nullptr) << dlerror();
    for (HINSTANCE h : AfxGetResourceChain()) {
      // The chain may hold null entries. The name is compared exactly, in capitals, although the
      // file's name is in small letters.
      if (h != nullptr && h->moduleName == "TIDEWELL.AWX") s_module = h;
    }
  }
  static void TearDownTestSuite() {
    // The handle is null when loading failed, and dlclose must not get it then.
    if (s_handle) dlclose(s_handle);
    s_handle = nullptr;
    s_module = nullptr;
  }
  // A fatal failure in SetUp keeps the test's body from running, so the tests use s_module without
  // checking it again.
  void SetUp() override { ASSERT_NE(s_module, nullptr) << "the module is not in the resource chain"; }

  // Static because googletest makes a new fixture object for each test, while the module stays
  // loaded across them.
  static inline void* s_handle = nullptr;
  static inline HINSTANCE s_module = nullptr;
};

TEST_F(LoadedResourcesTest, StringTableHoldsTextsOneToThirtyTwoExactly) {
  const std::vector<std::string> texts = {
      "FrameTest", "DialogBase", "SmtpMail", "_Dialog", ".java", "support@example.com",
      "I Love Skyloom!!", "Product:", "Custom Label:", "Default", "Brindle", "5", "Cancel", "Accept",
      "Helvetica", "Operating System:", "Version:", "SMTP Host:", "Sender Email Address:",
      "Sender Name:", "Mail To:", "Subject:", "Message", "Send", "Message sent.",
      "Mail failed to transmit, try later.", "Test SMTP mail", "Send Mail", "Exit",
      "Preparing mail...", "Error closing socket.", "Error reading from socket."};
  // String ids start at 1 and the vector at 0, so string 1 is texts[0] and string 32 is texts[31].
  for (UINT id = 1; id <= texts.size(); ++id) {
    CString text;
    ASSERT_TRUE(text.LoadString(id)) << "string " << id;
    EXPECT_EQ(text.str(), texts[id - 1]) << "string " << id;
  }
  // The loop finds missing or changed strings; the count finds additional ones.
  EXPECT_EQ(s_module->strings.size(), texts.size());
  // 1033 is 0x409, US English, the language the version block names too.
  EXPECT_EQ(s_module->language, 1033);
}

// One control of a step page as the page shows it.
struct Expected {
  // Can be -1, and more than once on a page, so controls are matched by their place in the list
  // and not by id.
  int id;
  ControlKind kind;
  const char* text;
  // In the units of the dialog template, not in pixels.
  short x, y, cx, cy;
  // A letter left out is a claim as well: without 't' the control must not be a tab stop. Only 'r'
  // is limited, being looked at for edits alone.
  const char* flags;  // g: starts a group, t: tab stop, d: disabled, r: read-only
};

struct Page {
  int id;
  DWORD style;  // besides DS_SETFONT
  // In the order of the template, which is the order of the window's children.
  std::vector<Expected> controls;
};

constexpr auto Btn = ControlKind::RadioButton;
constexpr auto Chk = ControlKind::CheckBox;
constexpr auto Grp = ControlKind::GroupBox;
constexpr auto Txt = ControlKind::Static;
constexpr auto Edt = ControlKind::Edit;

const char* const kFieldsQuestion =
    "How many custom fields would you like to support?  (They will be set up visible with the "
    "Initial Value \"Default\" for you to change)";

// An id has meaning only within its page: 1043 is a check box on IDD_STEP2_SUPPORT and an edit on
// IDD_STEP2_PERSON. Radio buttons belong together from one 'g' to the next: on IDD_STEP1 the
// buttons 1065 to 1068 form one group, which the 'g' of 1010 ends. Moving a row or dropping a 'g'
// therefore changes what is tested.
const std::vector<Page> pages = {
    {IDD_STEP1, WS_CHILD | WS_VISIBLE, {
        {1006, Grp, "", 159, 10, 133, 85, "g"},
        {1007, Btn, "Tech Support", 167, 52, 73, 8, "gt"},
        {1009, Btn, "Person to Person", 167, 73, 70, 10, "t"},
        {1063, Grp, "", 16, 96, 193, 90, "g"},
        {1065, Btn, "A Standalone Application", 45, 122, 95, 10, "gt"},
        {1066, Btn, "An Applet", 45, 137, 47, 10, "t"},
        {1067, Btn, "A module to be included in an Application", 45, 152, 146, 10, "t"},
        {1068, Btn, "A module to be included in an Applet", 45, 168, 131, 10, "t"},
        {1010, Txt, "What type of mail would you like this dialog box to send?", 167, 21, 116, 19, "g"},
        {1064, Txt, "What would you like Tidewell to Create?", 23, 106, 182, 12, "g"}}},
    {IDD_STEP2_SUPPORT, WS_CHILD, {
        {1051, Txt, "Please Check the appropriate boxes and edit initial values where desired.", 5, 4, 230, 8, "g"},
        {1022, Grp, "", 67, 11, 224, 18, ""},
        {1019, Txt, "Include", 80, 18, 24, 8, "g"},
        {1018, Txt, "Visible", 111, 18, 21, 8, "g"},
        {1020, Txt, "Read Only", 142, 18, 34, 8, "g"},
        {1021, Txt, "Initial Value", 183, 18, 103, 8, "g"},
        {1011, Txt, "User Name:", 12, 36, 38, 8, "g"},
        {1023, Chk, "", 85, 37, 10, 8, "d"}, {1030, Chk, "", 116, 37, 10, 8, ""},
        {1043, Chk, "", 155, 37, 10, 8, ""}, {1040, Edt, "", 183, 37, 108, 12, "t"},
        {1071, Txt, "User Mail Name:", 12, 53, 53, 8, "g"},
        {1024, Chk, "", 85, 53, 10, 8, "d"}, {1031, Chk, "", 116, 53, 10, 8, ""},
        {1038, Chk, "", 155, 53, 10, 8, ""}, {1041, Edt, "", 183, 53, 108, 12, "t"},
        {1013, Txt, "Host:", 12, 69, 18, 8, "g"},
        {1025, Chk, "", 85, 69, 10, 8, "d"}, {1032, Chk, "", 116, 69, 10, 8, ""},
        {1042, Chk, "", 155, 69, 10, 8, ""}, {1046, Edt, "", 183, 69, 108, 12, "t"},
        {1014, Txt, "To:", 12, 85, 12, 8, "g"},
        {1026, Chk, "", 85, 85, 10, 8, "d"}, {1033, Chk, "", 116, 85, 10, 8, ""},
        {1044, Chk, "", 155, 85, 10, 8, ""}, {1047, Edt, "", 183, 85, 108, 12, "t"},
        {1045, Txt, "Subject:", 12, 101, 33, 8, "g"},
        {1048, Chk, "", 85, 101, 10, 8, ""}, {1052, Chk, "", 116, 101, 10, 8, ""},
        {1053, Chk, "", 155, 101, 10, 8, ""}, {1054, Edt, "", 183, 101, 108, 12, "t"},
        {1016, Txt, "Version:", 12, 117, 26, 8, "g"},
        {1028, Chk, "", 85, 117, 10, 8, ""}, {1035, Chk, "", 116, 117, 10, 8, ""},
        {1056, Chk, "", 155, 117, 10, 8, "d"}, {1049, Edt, "", 183, 117, 108, 12, "t"},
        {1017, Txt, "Product:", 12, 133, 28, 8, "g"},
        {1029, Chk, "", 85, 133, 10, 8, ""}, {1036, Chk, "", 116, 133, 10, 8, ""},
        {1039, Chk, "", 155, 133, 10, 8, ""}, {1050, Edt, "", 183, 133, 108, 12, "t"},
        {1015, Txt, "OS:", 12, 149, 13, 8, "g"},
        {1027, Chk, "", 85, 149, 10, 8, ""}, {1034, Chk, "", 116, 149, 10, 8, ""},
        {1055, Chk, "", 155, 149, 10, 8, "d"},
        {1072, Txt, kFieldsQuestion, 12, 167, 171, 26, "g"},
        {1073, Edt, "", 183, 164, 34, 12, "t"}}},
    {IDD_STEP2_PERSON, WS_CHILD, {
        {-1, Grp, "", 65, 11, 213, 18, ""},
        {1018, Txt, "Visible", 84, 18, 21, 8, "g"},
        {1020, Txt, "Read Only", 131, 18, 34, 8, "g"},
        {1021, Txt, "Initial Value", 212, 18, 37, 8, "g"},
        {1047, Txt, "Host:", 14, 37, 18, 8, "g"},
        {1075, Chk, "", 90, 37, 9, 8, "t"}, {1035, Chk, "", 144, 37, 9, 8, "t"},
        {1043, Edt, "", 182, 37, 96, 12, "t"},
        {1078, Txt, "User Name:", 14, 55, 38, 8, "g"},
        {1079, Chk, "", 90, 55, 9, 8, "t"}, {1081, Chk, "", 144, 55, 9, 8, "t"},
        {1044, Edt, "", 182, 55, 96, 12, "t"},
        {-1, Txt, "User Mail Name:", 14, 73, 53, 8, "g"},
        {1080, Chk, "", 90, 73, 9, 8, "t"}, {1082, Chk, "", 144, 73, 9, 8, "t"},
        {1050, Edt, "", 182, 73, 96, 12, "t"},
        {1048, Txt, "To:", 14, 92, 12, 8, "g"},
        {1076, Chk, "", 90, 92, 9, 8, "t"}, {1036, Chk, "", 144, 92, 9, 8, "t"},
        {1045, Edt, "", 182, 92, 96, 12, "t"},
        {1042, Txt, "Subject:", 14, 111, 27, 8, "g"},
        {1077, Chk, "", 90, 111, 9, 8, "t"}, {1037, Chk, "", 144, 111, 9, 8, "t"},
        {1046, Edt, "", 182, 111, 96, 12, "t"},
        {1049, Txt, "Please enter the apropriate initial values where desired.", 14, 155, 174, 8, "g"}}},
    {IDD_STEP3, WS_CHILD, {
        {-1, Grp, "", 36, 23, 219, 55, ""},
        {-1, Txt, "What title would you like above your dialog box?", 54, 34, 153, 8, "g"},
        {1079, Edt, "", 85, 54, 144, 12, "t"},
        {1053, Grp, "", 69, 101, 157, 80, ""},
        {1054, Txt, "What type of failure support would you like?", 79, 117, 138, 8, "g"},
        {1055, Btn, "None", 81, 140, 33, 10, "gt"},
        {1056, Btn, "Retry every", 79, 156, 52, 10, "t"},
        {1057, Edt, "", 131, 154, 20, 12, "gt"},
        {1058, Txt, "minutes", 155, 157, 25, 8, "g"}}},
    {IDD_STEP4, DS_MODALFRAME | DS_3DLOOK | DS_CONTROL | WS_CHILD, {
        {1059, Txt, "Tidewell will make the following classes:", 42, 36, 137, 8, "g"},
        {1060, ControlKind::ListBox, "", 43, 55, 149, 65, "t"},
        {1061, Txt, "File Name:", 41, 145, 34, 8, "g"},
        {1062, Edt, "", 84, 142, 109, 12, "r"}}},
};

bool Has(const char* flags, char flag) { return std::string_view(flags).find(flag) != std::string_view::npos; }

// Creates each page as a dialog of its own and compares the window with the table: first the
// template's style, font and size, then control by control. The traces name the page, the index
// and the id, as an id alone can be ambiguous.
TEST_F(LoadedResourcesTest, EachStepPageHasItsControlsWhereAndAsItsTemplatePutsThem) {
  for (const Page& page : pages) {
    SCOPED_TRACE("dialog " + std::to_string(page.id));
    CDialog dialog(UINT(page.id));
    ASSERT_TRUE(dialog.Create());
    const Window& window = *dialog.GetSafeHwnd();
    ASSERT_NE(window.dialogTemplate, nullptr);
    // DS_SETFONT says that the template carries a font, whose name and size are checked next. It
    // holds for each page, so the table leaves it out.
    EXPECT_EQ(window.dialogTemplate->style, page.style | DS_SETFONT);
    EXPECT_EQ(window.dialogTemplate->caption, "");
    EXPECT_EQ(window.dialogTemplate->fontName, "MS Sans Serif");
    EXPECT_EQ(window.dialogTemplate->pointSize, 8);
    EXPECT_EQ(window.cx, 305);
    EXPECT_EQ(window.cy, 197);
    // Has to be fatal: the loop indexes the children by the table's length.
    ASSERT_EQ(window.children.size(), page.controls.size());
    for (std::size_t i = 0; i < page.controls.size(); ++i) {
      const Expected& expected = page.controls[i];
      const Window& control = *window.children[i];
      SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(expected.id));
      EXPECT_EQ(control.id, expected.id);
      EXPECT_EQ(control.Kind(), expected.kind);
      EXPECT_EQ(control.text, expected.text);
      // The outer parentheses keep the macro from splitting its arguments at the commas within the
      // braces.
      EXPECT_EQ((std::vector<short>{control.x, control.y, control.cx, control.cy}),
                (std::vector<short>{expected.x, expected.y, expected.cx, expected.cy}));
      EXPECT_EQ(control.StartsGroup(), Has(expected.flags, 'g'));
      EXPECT_EQ(control.IsTabStop(), Has(expected.flags, 't'));
      EXPECT_EQ(control.IsEnabled(), !Has(expected.flags, 'd'));
      // Holds for the controls even on pages that are not WS_VISIBLE themselves.
      EXPECT_TRUE(control.style & WS_VISIBLE);
      if (expected.kind == Edt) {
        EXPECT_EQ((control.style & ES_READONLY) != 0, Has(expected.flags, 'r'));
        EXPECT_TRUE(control.style & WS_BORDER);
        // Each edit scrolls sideways as one types, except the one for the number of custom fields.
        EXPECT_EQ((control.style & ES_AUTOHSCROLL) != 0, expected.id != IDC_SUP_CUSTOM_COUNT);
      }
      if (expected.kind == Txt) {
        // The page is part of the condition because pages share ids: 1021 is a text on both step 2
        // pages. Every other text is left-aligned.
        DWORD align = expected.id == IDC_SUP_HEADER_VALUE && page.id == IDD_STEP2_SUPPORT ? SS_CENTER : SS_LEFT;
        // SS_LEFT is zero and cannot be tested as a bit, so the whole type field is compared.
        EXPECT_EQ(control.style & SS_TYPEMASK, align);
      }
      if (expected.kind == Btn) {
        // Button types are numbers, not flags: BS_AUTORADIOBUTTON is 9 and BS_AUTOCHECKBOX is 3,
        // which share a bit. Without the mask and the comparison one could pass for the other.
        EXPECT_EQ(control.style & BS_TYPEMASK, BS_AUTORADIOBUTTON);
      }
      if (expected.kind == Chk) {
        EXPECT_EQ(control.style & BS_TYPEMASK, BS_AUTOCHECKBOX);
      }
    }
  }
}

TEST_F(LoadedResourcesTest, ClassListBoxIsSingleSelectionNotifyingSortedWithScrollBarAndBorder) {
  CDialog dialog(IDD_STEP4);
  ASSERT_TRUE(dialog.Create());
  const Window* list = dialog.GetSafeHwnd()->FindChild(IDC_S4_CLASSES);
  ASSERT_NE(list, nullptr);
  const DWORD styles = LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
  // Apart from the two styles masked out, the match is exact, so an added style fails as well;
  // that is how a list box with multiple selection would be noticed.
  EXPECT_EQ(list->style & ~(WS_CHILD | WS_VISIBLE), styles);
}

// A Windows DLL's version block: 1.0.0.1, for Windows NT, a DLL, in US English (UTF-16).
TEST_F(LoadedResourcesTest, VersionBlockIsOneZeroZeroOneOfAWindowsDll) {
  const VersionInfo* version = s_module->version;
  ASSERT_NE(version, nullptr);
  const std::array<std::uint16_t, 4> expected = {1, 0, 0, 1};
  EXPECT_EQ(version->fileVersion, expected);
  EXPECT_EQ(version->productVersion, expected);
  // VOS_NT_WINDOWS32, the sum of 0x40000 for NT and 4 for 32-bit Windows; the file type 2 below is
  // VFT_DLL.
  EXPECT_EQ(version->fileOs, 0x40004u);
  EXPECT_EQ(version->fileType, 2u);
  ASSERT_EQ(version->translations.size(), 1u);
  EXPECT_EQ(version->translations[0].language, 0x409);
  EXPECT_EQ(version->translations[0].codePage, 1200);
  // Stays false when the key is missing, so a missing entry fails just as a wrong text does.
  bool fileVersionText = false;
  for (const VersionString& entry : version->strings) {
    if (entry.key == "FileVersion") fileVersionText = entry.value == "1, 0, 0, 1";
  }
  EXPECT_TRUE(fileVersionText);
}

TEST_F(LoadedResourcesTest, BitmapIs134By31AtOneBitPerPixelAndBothIconsExist) {
  const RawResource* bitmap = FindRawResource(s_module, "BITMAP", IDB_TIDEWELL);
  ASSERT_NE(bitmap, nullptr);
  std::span<const unsigned char> bytes = bitmap->data;
  // 14 bytes of file header, 40 of info header and two palette entries of 4 make 62. The reads
  // below end at byte 58 + 4 = 62, so this check covers them all.
  ASSERT_GE(bytes.size(), 62u);  // file and info headers, two palette entries
  // Reads a little-endian number, starting at its highest byte: 86 00 00 00 in hex gives 0x86,
  // which is 134.
  auto little = [&](std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + std::size_t(i)];
    return value;
  };
  EXPECT_EQ(little(18, 4), 134u);  // width
  EXPECT_EQ(little(22, 4), 31u);   // height
  EXPECT_EQ(little(28, 2), 1u);    // bits per pixel
  // Monochrome: the two palette entries after the 40-byte header are black and white.
  const std::uint32_t black = 0x000000, white = 0xFFFFFF;
  // An entry is blue, green, red and an unused byte, which is the highest one here and is masked
  // off.
  const std::uint32_t first = little(54, 4) & 0xFFFFFF, second = little(58, 4) & 0xFFFFFF;
  // Either order will do, since the pixels refer to the entries by index.
  EXPECT_TRUE((first == black && second == white) || (first == white && second == black))
      << std::hex << first << ", " << second;
  EXPECT_EQ(bytes.size(), little(2, 4));  // the whole file as its header counts it
  for (int icon : {IDI_TIDEWELL, IDI_TIDEWELL_SMALL}) {
    const RawResource* found = FindRawResource(s_module, "ICON", icon);
    ASSERT_NE(found, nullptr) << "icon " << icon;
    EXPECT_FALSE(found->data.empty());
  }
}

// The templates are looked up by name through the whole resource chain, not in s_module alone. A
// line end has to be the pair CR LF, checked from both sides, so that neither a lone LF nor a lone
// CR gets by.
TEST_F(LoadedResourcesTest, TemplatesEndEveryLineInCrLfAndHoldNoZeroByte) {
  for (const char* name : {"NEWPROJ.INF", "CONFIRM.INF", "README.TXT", "DIALOGBASE.JAVA", "SMTPMAIL.JAVA",
                           "MAILTPLT.JAVA"}) {
    SCOPED_TRACE(name);
    const RawResource* found = AfxFindRawResource("TEMPLATE", name);
    ASSERT_NE(found, nullptr);
    // The length is passed along because the data need not end in a zero byte; the test even
    // demands that it holds none.
    std::string_view text(reinterpret_cast<const char*>(found->data.data()), found->data.size());
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(text.ends_with("\r\n"));
    EXPECT_EQ(text.find('\0'), std::string_view::npos);
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        // The test of i comes first, so that an LF at the very start fails without a read before
        // the text.
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "LF without CR at " << i;
      }
      if (text[i] == '\r') {
        // In "\r\r\n" the first CR fails here, although the LF has its CR.
        ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "CR without LF at " << i;
      }
    }
  }
  // Not null at this point: the loop has found README.TXT by the same call, or the test has
  // already ended.
  const RawResource* readMe = AfxFindRawResource("TEMPLATE", "README.TXT");
  std::string_view text(reinterpret_cast<const char*>(readMe->data.data()), readMe->data.size());
  EXPECT_TRUE(text.starts_with("This Project was created with Tidewell.\r\n"));
}

}  // namespace
