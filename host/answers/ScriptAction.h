// One line of a wizard script: an action on a control of the shown step or a frame button.
#pragma once

#include <string>

struct ScriptAction {
  enum class Verb { Click, Check, Text, Select, Next, Back, Finish, Cancel };

  Verb verb = Verb::Next;
  int line = 0;        // 1-based line of the script
  int controlId = 0;   // click, check, text, select
  bool on = false;     // check
  std::string text;    // text, escapes decoded
  int index = 0;       // select
};
