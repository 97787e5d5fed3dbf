// What a resource script holds once it is read: the resources and the files they came from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ControlItem {
  std::string windowClass;  // BUTTON, EDIT, STATIC, LISTBOX
  std::string text;
  int id;
  std::uint32_t style;
  int x, y, cx, cy;
};

struct Dialog {
  int id;
  std::uint32_t style;
  int x, y, cx, cy;
  std::string caption;
  std::string fontName;
  int pointSize = 0;
  std::vector<ControlItem> items;
};

struct StringEntry {
  unsigned id;
  std::u16string text;
};

struct RawData {
  std::string type;  // TEMPLATE, ICON, BITMAP
  std::string name;  // named resources; empty for numbered ones
  int numericId;
  std::vector<unsigned char> bytes;
};

struct Version {
  std::array<std::uint16_t, 4> fileVersion{};
  std::array<std::uint16_t, 4> productVersion{};
  std::uint32_t fileOs = 0;    // VOS_*
  std::uint32_t fileType = 0;  // VFT_*
  std::vector<std::pair<std::string, std::string>> strings;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;  // language, code page
};

struct ResourceModel {
  std::vector<Dialog> dialogs;
  std::vector<StringEntry> strings;  // ascending ids
  std::vector<RawData> raw;
  std::optional<Version> version;
  std::vector<std::string> dependencies;  // the header and every file the script names
};
