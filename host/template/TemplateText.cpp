// TEMPLATE resources are texts whose every line, the last one too, ends in CR LF.
#include "host/template/TemplateText.h"

bool ToTemplateText(std::vector<unsigned char>& bytes, std::string& error) {
  std::vector<unsigned char> text;
  text.reserve(bytes.size() + bytes.size() / 16 + 2);
  int line = 1;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = bytes[i];
    if (c == 0) {
      error = "zero byte on line " + std::to_string(line);
      return false;
    }
    if (c != '\r' && c != '\n') {
      text.push_back(c);
      continue;
    }
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    text.push_back('\r');
    text.push_back('\n');
    ++line;
  }
  if (!text.empty() && text.back() != '\n') {
    text.push_back('\r');
    text.push_back('\n');
  }
  bytes = std::move(text);
  return true;
}
