// Compiled resources of a module, and the class library's resource chain through which every
// look-up of a dialog template, a string-table text or a custom resource goes.
#pragma once

// The headless back-end's header: the Windows build has its own, in platform/windows/include.
#ifdef _WIN32
#error "the headless back-end's platform/classlib/Resources.h is included in a Windows build"
#endif

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/CObject.h"
#include "platform/classlib/ResourceChain.h"

struct DialogItemTemplate {
  std::string_view windowClass;  // "BUTTON", "EDIT", "STATIC", "LISTBOX"
  std::string_view text;
  int id;  // -1 for a control without an id of its own
  DWORD style;
  short x, y, cx, cy;  // dialog units
};

struct DialogTemplate {
  int id;
  DWORD style;
  short x, y, cx, cy;
  std::string_view caption;
  std::string_view fontName;
  int pointSize;
  std::span<const DialogItemTemplate> items;  // template order: tab and group order
};

struct StringTableEntry {
  UINT id;
  std::u16string_view text;  // stored as 16-bit characters, used as narrow text
};

// A resource kept as bytes: TEMPLATE texts, icons, bitmaps. Named resources carry their
// upper-case name; numbered ones an empty name and their number.
struct RawResource {
  std::string_view type;  // "TEMPLATE", "ICON", "BITMAP"
  std::string_view name;
  int numericId;
  std::span<const unsigned char> data;
};

struct VersionString {
  std::string_view key;
  std::string_view value;
};

struct VersionTranslation {
  std::uint16_t language;  // 1033
  std::uint16_t codePage;  // 1200, UTF-16
};

struct VersionInfo {
  std::array<std::uint16_t, 4> fileVersion;
  std::array<std::uint16_t, 4> productVersion;
  std::uint32_t fileOs;    // VOS_NT_WINDOWS32
  std::uint32_t fileType;  // VFT_DLL
  std::span<const VersionString> strings;  // CompanyName, FileDescription, ...
  std::span<const VersionTranslation> translations;
};

struct ResourceImage {
  std::string_view moduleName;  // "TIDEWELL.AWX"
  std::uint16_t language;       // 1033
  std::span<const DialogTemplate> dialogs;
  std::span<const StringTableEntry> strings;
  std::span<const RawResource> raw;
  const VersionInfo* version;
};

// Look-ups inside one module's resources.
const DialogTemplate* FindDialogTemplate(HINSTANCE hModule, int id);
const StringTableEntry* FindStringTableEntry(HINSTANCE hModule, UINT id);
const RawResource* FindRawResource(HINSTANCE hModule, std::string_view type, std::string_view name);
const RawResource* FindRawResource(HINSTANCE hModule, std::string_view type, int numericId);

// Look-ups through the whole chain: the first module that has the resource wins.
const DialogTemplate* AfxFindDialogTemplate(int id);
BOOL AfxLoadString(UINT id, std::string& text);
const RawResource* AfxFindRawResource(std::string_view type, std::string_view name);
