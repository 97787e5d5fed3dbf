// A wizard script: one action a line, '#' starts a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/answers/ScriptAction.h"

class Script {
 public:
  // Reads a whole script; a malformed line throws HostError "NAME:LINE: message" (usage error).
  static Script Parse(std::string name, std::string_view text);

  const std::string& Name() const { return m_strName; }
  const std::vector<ScriptAction>& Actions() const { return m_actions; }

 private:
  std::string m_strName;
  std::vector<ScriptAction> m_actions;
};
