// Loading a string-table text of the module in one expression.
#pragma once

#include "platform/classlib/CString.h"

// The string-table text nID, found through the resource chain; empty when no module has it.
inline CString LoadTableText(UINT nID) {
  CString text;
  text.LoadString(nID);
  return text;
}
