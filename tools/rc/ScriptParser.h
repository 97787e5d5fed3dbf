// Reads a resource script in the classic form, the subset this project uses:
//   #include "header.h"                    numbers by name, from the header's #define lines
//   ID DIALOG x, y, cx, cy                 then STYLE, CAPTION, FONT, and BEGIN controls END
//   STRINGTABLE BEGIN ID, "text" ... END
//   ID VERSIONINFO                         FILEVERSION, PRODUCTVERSION, FILEOS, FILETYPE, then a
//                                          StringFileInfo and a VarFileInfo block
//   ID ICON "file" / ID BITMAP "file" / NAME TEMPLATE "file"
// Controls: LTEXT, CTEXT, GROUPBOX, EDITTEXT, LISTBOX, AUTORADIOBUTTON, AUTOCHECKBOX, CONTROL.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/rc/HeaderDefines.h"
#include "tools/rc/ResourceModel.h"
#include "tools/rc/Token.h"

class ScriptParser {
 public:
  // `scriptPath` is reported in messages as given; files named in the script are found
  // relative to the script's folder.
  explicit ScriptParser(std::string scriptPath);

  // Reads the script and every file it names; throws CompileError at the first fault.
  ResourceModel Parse();

 private:
  const Token& Peek() const { return m_tokens[m_nNext]; }
  const Token& Take() { return m_tokens[m_nNext++]; }
  bool TakeIf(TokenKind kind);
  bool TakeWordIf(const char* word);
  const Token& Expect(TokenKind kind, const char* what);
  void ExpectWord(const char* word);
  [[noreturn]] void Fail(const Token& at, const std::string& message) const;

  void ParseInclude();
  void ParseResource();
  void ParseDialog(int id);
  void ParseControl(Dialog& dialog);
  void ParseStringTable();
  void ParseVersionInfo();
  void ParseStringFileInfo(Version& version);
  void ParseVarFileInfo(Version& version);
  std::uint32_t ParseVersionConstant();
  void ParseFileResource(const std::string& type, std::string name, int id);

  std::int64_t ParseNumber(std::int64_t min, std::int64_t max);
  int ParseId();
  int ParseCoordinate();
  void ParseRectangle(int& x, int& y, int& cx, int& cy);
  std::uint32_t ParseStyle(std::uint32_t style);
  std::array<std::uint16_t, 4> ParseVersionNumber();
  std::string ParseString() { return Expect(TokenKind::String, "a string").text; }

  std::vector<unsigned char> ReadNamedFile(const Token& path);

  std::string m_strScriptPath;
  std::filesystem::path m_folder;
  std::vector<Token> m_tokens;
  std::size_t m_nNext = 0;
  HeaderDefines m_defines;
  ResourceModel m_model;
};
