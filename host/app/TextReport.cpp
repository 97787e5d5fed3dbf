// Printing the text of a run.
#include "host/app/TextReport.h"

#include "host/base/ShownPath.h"

// Builds the listing and forwards output only when the run shows text; paths are escaped one by
// one, while the confirmation goes in unchanged.
std::string TextReport::Listing(const std::string& confirmation, const std::vector<std::string>& files) {
  std::string text = confirmation + "\n";
  for (const std::string& file : files) text += EscapedPath(file) + "\n";
  return text;
}

void TextReport::Output(const std::string& text) {
  if (m_bShown) m_out.Deliver(text);
}

void TextReport::Summary(const std::string& summary) {
  if (m_bShown) m_messages.Summary(summary);
}
