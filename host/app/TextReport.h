// The text of a run, shown unless -q or --json: what standard output holds (the confirmation
// and the files, the dictionary, an update's diff) and the summary on standard error.
#pragma once

#include <string>
#include <vector>

#include "host/app/StandardOutput.h"
#include "host/base/Messages.h"

class TextReport {
 public:
  // The text of standard output of a run that writes files: the confirmation, an empty line
  // and one line per file.
  static std::string Listing(const std::string& confirmation, const std::vector<std::string>& files);

  // `shown`: the run prints its text; otherwise it writes nothing.
  TextReport(bool shown, StandardOutput& out, Messages& messages) : m_bShown(shown), m_out(out), m_messages(messages) {}

  // Standard output's text, flushed. Throws HostError (generation failed, nothing written) when
  // it cannot be written, which cancels a move still to come.
  void Output(const std::string& text);
  // The summary of a successful run.
  void Summary(const std::string& summary);

 private:
  bool m_bShown;
  StandardOutput& m_out;
  Messages& m_messages;
};
