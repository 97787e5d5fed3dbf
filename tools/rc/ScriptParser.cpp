// Reads a resource script in the classic form.
#include "tools/rc/ScriptParser.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include "host/template/TemplateText.h"
#include "platform/win32/Win32.h"
#include "tools/rc/CompileError.h"
#include "tools/rc/Lexer.h"
#include "tools/rc/Number.h"
#include "tools/rc/StyleNames.h"
#include "tools/rc/Utf16.h"

namespace {

// Every control is a visible child; each statement adds the styles of its kind.
constexpr std::uint32_t kControlBase = WS_CHILD | WS_VISIBLE;

// One row per keyword: the window class it makes, the styles ParseControl adds to kControlBase,
// and whether a text and a comma stand before the id.
struct ControlStatement {
  const char* keyword;
  const char* windowClass;
  std::uint32_t style;
  bool hasText;
};

// LTEXT, for example, starts from kControlBase 0x50000000 and adds WS_GROUP 0x00020000; SS_LEFT is
// 0, so the style is 0x50020000. CONTROL has no row because it spells out its class and styles
// itself.
constexpr ControlStatement controlStatements[] = {
    {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, true},
    {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, true},
    {"GROUPBOX", "BUTTON", BS_GROUPBOX, true},
    {"AUTORADIOBUTTON", "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, true},
    {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"LISTBOX", "LISTBOX", LBS_NOTIFY | WS_BORDER, false},
};

// Kept in upper case because ParseControl compares them with the class name after Upper, so
// "Button" is accepted and stored as BUTTON.
constexpr const char* windowClasses[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX"};

// A dialog without a STYLE statement.
constexpr std::uint32_t kDefaultDialogStyle = WS_POPUP | WS_BORDER | WS_SYSMENU;

std::string Upper(std::string text) {
  // The lambda takes an unsigned char because toupper is undefined for the negative values a plain
  // char may hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

bool ReadFile(const std::filesystem::path& path, std::string& contents) {
  // Binary mode keeps the bytes exact, which icons and bitmaps need as they come through here too.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  contents = buffer.str();
  // An empty file counts as read: inserting no characters marks only the buffer as failed, so the
  // result is taken from the input stream.
  return !in.bad();
}

}  // namespace

// The folder is computed from the member, not the parameter, which has been moved from by then.
// This relies on m_strScriptPath being declared before m_folder.
ScriptParser::ScriptParser(std::string scriptPath)
    : m_strScriptPath(std::move(scriptPath)),
      m_folder(std::filesystem::path(m_strScriptPath).parent_path()) {}

// Meant for one call per object: the cursor is not rewound and the model is moved out at the end.
// The cursor never passes the End token, because the parse methods take only tokens whose kind
// they have checked; a script that breaks off inside a BEGIN block therefore fails at End instead
// of looping.
ResourceModel ScriptParser::Parse() {
  std::string source;
  if (!ReadFile(m_strScriptPath, source)) throw CompileError(m_strScriptPath, 0, "cannot read file");
  // The tokens hold their own text, so they may outlive the source, which the lexer sees only
  // through a view.
  m_tokens = Lexer(m_strScriptPath, source).Tokenize();
  while (Peek().kind != TokenKind::End) {
    if (TakeIf(TokenKind::Hash)) {
      ParseInclude();
      continue;
    }
    ParseResource();
  }
  // Sorted once all tables are read, since a script may have several STRINGTABLEs in any id order.
  // Ids are unique by now, so the order is fully determined.
  std::sort(m_model.strings.begin(), m_model.strings.end(),
            [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
  return std::move(m_model);
}

bool ScriptParser::TakeIf(TokenKind kind) {
  if (Peek().kind != kind) return false;
  ++m_nNext;
  return true;
}

// The match is case-sensitive and only for unquoted words: a string "END" does not close a block.
bool ScriptParser::TakeWordIf(const char* word) {
  if (Peek().kind != TokenKind::Word || Peek().text != word) return false;
  ++m_nNext;
  return true;
}

// The returned reference stays valid for the rest of the parse, because the token vector is not
// changed after Tokenize. Callers rely on this to report a fault at a token taken earlier.
const Token& ScriptParser::Expect(TokenKind kind, const char* what) {
  if (Peek().kind != kind) Fail(Peek(), std::string("expected ") + what + ", found " + Describe(Peek()));
  return Take();
}

void ScriptParser::ExpectWord(const char* word) {
  if (!TakeWordIf(word)) Fail(Peek(), std::string("expected ") + word + ", found " + Describe(Peek()));
}

void ScriptParser::Fail(const Token& at, const std::string& message) const {
  throw CompileError(m_strScriptPath, at.line, message);
}

// Parse has already taken the "#". The names are added at once, so a script can use them only
// after the #include line.
void ScriptParser::ParseInclude() {
  const Token& directive = Expect(TokenKind::Word, "include");
  if (directive.text != "include") Fail(directive, "unknown directive '#" + directive.text + "'");
  const Token& name = Expect(TokenKind::String, "a header name");
  std::filesystem::path path = m_folder / name.text;
  std::string text;
  if (!ReadFile(path, text)) Fail(name, "cannot read file '" + name.text + "'");
  m_defines.Read(path.string(), text);
  m_model.dependencies.push_back(path.string());
}

void ScriptParser::ParseResource() {
  if (TakeWordIf("STRINGTABLE")) {
    ParseStringTable();
    return;
  }
  // A quoted name keeps its dots for every resource compiler: L"NEWPROJ.INF" TEMPLATE "FILE" (wide,
  // so that no compiler joins it to the string before it).
  if (Peek().kind == TokenKind::String) {
    // The name is stored in upper case, as for an unquoted one, so both spellings of a name meet
    // in the duplicate check.
    const Token& quoted = Take();
    ExpectWord("TEMPLATE");
    ParseFileResource("TEMPLATE", Upper(quoted.text), 0);
    return;
  }
  const Token& name = Expect(TokenKind::Word, "a resource");
  const Token& type = Peek();
  // Tested before any id is parsed: the word before TEMPLATE is a name as it stands and is not
  // looked up in the header, so 101 TEMPLATE is named "101" and has numeric id 0.
  if (type.kind == TokenKind::Word && type.text == "TEMPLATE") {
    Take();
    ParseFileResource(type.text, Upper(name.text), 0);
    return;
  }
  bool known = type.kind == TokenKind::Word &&
               (type.text == "DIALOG" || type.text == "VERSIONINFO" || type.text == "ICON" ||
                type.text == "BITMAP");
  if (!known) {
    // Chooses which word to blame. If the first is a number or a defined name, the type is at
    // fault: 101 MENU gives "unknown resource type 'MENU'". Otherwise FOO BAR gives "unknown
    // statement 'FOO'".
    bool isId = std::isdigit(static_cast<unsigned char>(name.text[0])) || m_defines.Find(name.text);
    if (!isId) Fail(name, "unknown statement '" + name.text + "'");
    Fail(type, "unknown resource type " + Describe(type));
  }
  // Steps back onto the id word so that ParseId can read it with its usual lookup and range check;
  // the Take after it then consumes the type.
  --m_nNext;
  int id = ParseId();
  Take();
  if (type.text == "DIALOG") return ParseDialog(id);
  if (type.text == "VERSIONINFO") return ParseVersionInfo();
  ParseFileResource(type.text, "", id);
}

void ScriptParser::ParseDialog(int id) {
  Dialog dialog{id, kDefaultDialogStyle, 0, 0, 0, 0, "", "", 0, {}};
  ParseRectangle(dialog.x, dialog.y, dialog.cx, dialog.cy);
  for (;;) {
    if (TakeWordIf("STYLE")) {
      // Starting from 0 makes STYLE replace the default style rather than add to it.
      dialog.style = ParseStyle(0);
      continue;
    }
    if (TakeWordIf("CAPTION")) {
      dialog.caption = ParseString();
      dialog.style |= WS_CAPTION;
      continue;
    }
    if (TakeWordIf("FONT")) {
      dialog.pointSize = int(ParseNumber(1, 127));
      Expect(TokenKind::Comma, "','");
      dialog.fontName = ParseString();
      continue;
    }
    if (TakeWordIf("BEGIN")) break;
    Fail(Peek(), "unknown dialog statement " + Describe(Peek()));
  }
  // Added after the loop so that a STYLE statement following FONT cannot drop it.
  if (!dialog.fontName.empty()) dialog.style |= DS_SETFONT;
  while (!TakeWordIf("END")) ParseControl(dialog);
  // Runs once the body is read, so a fault inside a repeated dialog is reported before the
  // repetition. Unique ids also matter to WriteSource, which builds array names from them.
  for (const Dialog& other : m_model.dialogs) {
    if (other.id == id) Fail(m_tokens[m_nNext - 1], "dialog " + std::to_string(id) + " is defined twice");
  }
  m_model.dialogs.push_back(std::move(dialog));
}

// Two forms: CONTROL gives text, id, class, style, rectangle; the keyword forms give an optional
// text, id, rectangle and then optional extra styles. Both start from kControlBase.
void ScriptParser::ParseControl(Dialog& dialog) {
  const Token& keyword = Expect(TokenKind::Word, "a control or END");
  ControlItem item{"", "", 0, kControlBase, 0, 0, 0, 0};
  if (keyword.text == "CONTROL") {
    item.text = ParseString();
    Expect(TokenKind::Comma, "','");
    item.id = ParseId();
    Expect(TokenKind::Comma, "','");
    const Token& windowClass = Expect(TokenKind::String, "a window class");
    item.windowClass = Upper(windowClass.text);
    if (std::find(std::begin(windowClasses), std::end(windowClasses), item.windowClass) ==
        std::end(windowClasses)) {
      Fail(windowClass, "unknown window class \"" + windowClass.text + "\"");
    }
    Expect(TokenKind::Comma, "','");
    item.style = ParseStyle(kControlBase);
    Expect(TokenKind::Comma, "','");
    ParseRectangle(item.x, item.y, item.cx, item.cy);
    dialog.items.push_back(std::move(item));
    return;
  }
  const ControlStatement* statement = nullptr;
  for (const ControlStatement& candidate : controlStatements) {
    if (keyword.text == candidate.keyword) statement = &candidate;
  }
  if (!statement) Fail(keyword, "unknown control '" + keyword.text + "'");
  item.windowClass = statement->windowClass;
  item.style |= statement->style;
  if (statement->hasText) {
    item.text = ParseString();
    Expect(TokenKind::Comma, "','");
  }
  item.id = ParseId();
  Expect(TokenKind::Comma, "','");
  ParseRectangle(item.x, item.y, item.cx, item.cy);
  // The styles so far are passed in, so the script can also remove one: NOT WS_BORDER on an
  // EDITTEXT takes away the border its row has added.
  if (TakeIf(TokenKind::Comma)) item.style = ParseStyle(item.style);
  dialog.items.push_back(std::move(item));
}

void ScriptParser::ParseStringTable() {
  ExpectWord("BEGIN");
  while (!TakeWordIf("END")) {
    // Remembered before ParseId so that a fault is reported at the start of the entry, even when
    // the id has a minus sign.
    const Token& at = Peek();
    int id = ParseId();
    // ParseId admits -1 and values above 16 bits, neither of which is allowed for a string.
    if (id < 0 || id > 0xFFFF) Fail(at, "string id " + std::to_string(id) + " out of range");
    TakeIf(TokenKind::Comma);
    const Token& text = Expect(TokenKind::String, "a string");
    // Compares with the strings of every table read so far, not just this one.
    for (const StringEntry& entry : m_model.strings) {
      if (entry.id == unsigned(id)) Fail(at, "string " + std::to_string(id) + " is defined twice");
    }
    std::u16string wide;
    if (!Utf8ToUtf16(text.text, wide)) Fail(text, "string is not valid UTF-8");
    m_model.strings.push_back({unsigned(id), std::move(wide)});
  }
}

void ScriptParser::ParseVersionInfo() {
  // This is the VERSIONINFO word, which ParseResource has just taken. The id before it is read but
  // not kept.
  const Token& at = m_tokens[m_nNext - 1];
  if (m_model.version) Fail(at, "VERSIONINFO is defined twice");
  Version version;
  for (;;) {
    if (TakeWordIf("FILEVERSION")) {
      version.fileVersion = ParseVersionNumber();
      continue;
    }
    if (TakeWordIf("PRODUCTVERSION")) {
      version.productVersion = ParseVersionNumber();
      continue;
    }
    if (TakeWordIf("FILEOS")) {
      version.fileOs = ParseVersionConstant();
      continue;
    }
    if (TakeWordIf("FILETYPE")) {
      version.fileType = ParseVersionConstant();
      continue;
    }
    if (TakeWordIf("BEGIN")) break;
    Fail(Peek(), "unknown VERSIONINFO statement " + Describe(Peek()));
  }
  while (!TakeWordIf("END")) {
    ExpectWord("BLOCK");
    const Token& block = Expect(TokenKind::String, "a block name");
    if (block.text == "StringFileInfo") {
      ParseStringFileInfo(version);
    } else if (block.text == "VarFileInfo") {
      ParseVarFileInfo(version);
    } else {
      Fail(block, "unknown block \"" + block.text + "\"");
    }
  }
  m_model.version = std::move(version);
}

// FILEOS and FILETYPE: a number or one of the system's names for it.
std::uint32_t ScriptParser::ParseVersionConstant() {
  // The table is tried before ParseNumber, so these names win over the header's. There is no
  // joining with "|", hence a separate row for VOS_NT_WINDOWS32, which is 0x40000 | 4 = 0x40004.
  static constexpr std::pair<std::string_view, std::uint32_t> names[] = {
      {"VOS_UNKNOWN", 0}, {"VOS_NT", 0x40000}, {"VOS__WINDOWS32", 4}, {"VOS_NT_WINDOWS32", 0x40004},
      {"VFT_UNKNOWN", 0}, {"VFT_APP", 1},      {"VFT_DLL", 2},
  };
  for (const auto& [name, value] : names) {
    if (TakeWordIf(name.data())) return value;
  }
  return std::uint32_t(ParseNumber(0, std::numeric_limits<std::uint32_t>::max()));
}

// BLOCK "VarFileInfo" BEGIN VALUE "Translation", language, code page[, language, code page ...] END
void ScriptParser::ParseVarFileInfo(Version& version) {
  ExpectWord("BEGIN");
  while (!TakeWordIf("END")) {
    ExpectWord("VALUE");
    const Token& key = Expect(TokenKind::String, "a value name");
    if (key.text != "Translation") Fail(key, "unknown VarFileInfo value \"" + key.text + "\"");
    // The condition only looks at the comma and the next round takes it, so each further comma
    // must bring a whole pair. "Translation", 0x409, 1200 yields the one pair (1033, 1200).
    do {
      Expect(TokenKind::Comma, "','");
      auto language = std::uint16_t(ParseNumber(0, 0xFFFF));
      Expect(TokenKind::Comma, "','");
      version.translations.emplace_back(language, std::uint16_t(ParseNumber(0, 0xFFFF)));
    } while (Peek().kind == TokenKind::Comma);
  }
}

// BLOCK "StringFileInfo" BEGIN BLOCK "040904b0" BEGIN VALUE "Key", "Value" ... END END
void ScriptParser::ParseStringFileInfo(Version& version) {
  ExpectWord("BEGIN");
  while (!TakeWordIf("END")) {
    ExpectWord("BLOCK");
    const Token& language = Expect(TokenKind::String, "a language block name");
    // The language name is checked for its form, eight hexadecimal digits, and then dropped; the
    // strings of all language blocks go into one list in script order.
    bool hex = language.text.size() == 8 &&
               std::all_of(language.text.begin(), language.text.end(),
                           [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!hex) Fail(language, "bad language block name \"" + language.text + "\"");
    ExpectWord("BEGIN");
    while (!TakeWordIf("END")) {
      ExpectWord("VALUE");
      std::string key = ParseString();
      Expect(TokenKind::Comma, "','");
      version.strings.emplace_back(std::move(key), ParseString());
    }
  }
}

void ScriptParser::ParseFileResource(const std::string& type, std::string name, int id) {
  const Token& path = Expect(TokenKind::String, "a file name");
  // Numbered resources have an empty name and named ones id 0, so comparing type, name and id
  // covers both kinds. The check comes before the file is read.
  for (const RawData& other : m_model.raw) {
    if (other.type == type && other.name == name && other.numericId == id) {
      Fail(path, type + " " + (name.empty() ? std::to_string(id) : name) + " is defined twice");
    }
  }
  std::vector<unsigned char> bytes = ReadNamedFile(path);
  static constexpr unsigned char iconSignature[] = {0, 0, 1, 0};
  if (type == "TEMPLATE") {
    std::string error;
    if (!ToTemplateText(bytes, error)) Fail(path, "'" + path.text + "': " + error);
  } else if (type == "ICON") {
    // The size is tested first because the comparison reads four bytes without looking at the end
    // of the vector.
    if (bytes.size() < 6 || !std::equal(std::begin(iconSignature), std::end(iconSignature), bytes.begin())) {
      Fail(path, "'" + path.text + "' is not an icon file");
    }
  } else if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
    Fail(path, "'" + path.text + "' is not a BMP file");
  }
  m_model.raw.push_back({type, std::move(name), id, std::move(bytes)});
}

// Takes an optional minus, then a literal or a header name. The limits apply after negation: -1
// arrives as Minus and 1, becomes -1 and passes ParseId. Callers choose limits that fit the type
// they cast to.
std::int64_t ScriptParser::ParseNumber(std::int64_t min, std::int64_t max) {
  bool negative = TakeIf(TokenKind::Minus);
  const Token& word = Expect(TokenKind::Word, "a number");
  std::optional<std::int64_t> value;
  bool isName = !std::isdigit(static_cast<unsigned char>(word.text[0]));
  if (isName) {
    value = m_defines.Find(word.text);
    if (!value) Fail(word, "unknown id name '" + word.text + "'");
  } else {
    // The :: is needed because this method hides the free function of the same name.
    value = ::ParseNumber(word.text);
    if (!value) Fail(word, "bad number '" + word.text + "'");
  }
  std::int64_t result = negative ? -*value : *value;
  if (result < min || result > max) Fail(word, "number " + std::to_string(result) + " out of range");
  return result;
}

int ScriptParser::ParseId() { return int(ParseNumber(-1, std::numeric_limits<std::int32_t>::max())); }

int ScriptParser::ParseCoordinate() {
  return int(ParseNumber(std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
}

void ScriptParser::ParseRectangle(int& x, int& y, int& cx, int& cy) {
  x = ParseCoordinate();
  Expect(TokenKind::Comma, "','");
  y = ParseCoordinate();
  Expect(TokenKind::Comma, "','");
  cx = ParseCoordinate();
  Expect(TokenKind::Comma, "','");
  cy = ParseCoordinate();
}

// Names and numbers joined by |; NOT NAME clears that style from what is there so far.
std::uint32_t ScriptParser::ParseStyle(std::uint32_t style) {
  // Terms apply from left to right. Starting from 0x50000000, NOT WS_VISIBLE | WS_BORDER first
  // gives 0x40000000, then 0x40800000. Names come from FindStyle alone; the header's defines are
  // not consulted.
  do {
    bool clear = TakeWordIf("NOT");
    const Token& word = Expect(TokenKind::Word, "a style");
    std::optional<std::uint32_t> value;
    if (std::isdigit(static_cast<unsigned char>(word.text[0]))) {
      std::optional<std::int64_t> number = ::ParseNumber(word.text);
      if (!number) Fail(word, "bad number '" + word.text + "'");
      value = std::uint32_t(*number);
    } else {
      value = FindStyle(word.text);
      if (!value) Fail(word, "unknown style '" + word.text + "'");
    }
    style = clear ? (style & ~*value) : (style | *value);
  } while (TakeIf(TokenKind::Bar));
  return style;
}

// All four parts are required: 1, 2 fails at the missing comma.
std::array<std::uint16_t, 4> ScriptParser::ParseVersionNumber() {
  std::array<std::uint16_t, 4> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) Expect(TokenKind::Comma, "','");
    parts[i] = std::uint16_t(ParseNumber(0, 0xFFFF));
  }
  return parts;
}

std::vector<unsigned char> ScriptParser::ReadNamedFile(const Token& path) {
  std::filesystem::path full = m_folder / path.text;
  std::string contents;
  if (!ReadFile(full, contents)) Fail(path, "cannot read file '" + path.text + "'");
  // Recorded only after a successful read; WriteDependencies lists these paths later.
  m_model.dependencies.push_back(full.string());
  return {contents.begin(), contents.end()};
}
