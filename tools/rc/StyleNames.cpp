// The style names a resource script may use, with their values from the system headers.
#include "tools/rc/StyleNames.h"

#include <array>
#include <utility>

#include "platform/win32/Win32.h"

namespace {

// Resolves a style name spelled in a script to its number by walking a table built at compile
// time. The macro takes both halves of an entry from one argument: # turns the name into text
// before it can expand, while the second use expands to the header's value.
#define TIDEWELL_STYLE(name) std::pair<std::string_view, std::uint32_t>{#name, name}
// The array's length is deduced from the list, so a new style needs just its own entry.
constexpr std::array styles = {
    TIDEWELL_STYLE(WS_CHILD),        TIDEWELL_STYLE(WS_VISIBLE),       TIDEWELL_STYLE(WS_DISABLED),
    TIDEWELL_STYLE(WS_CAPTION),      TIDEWELL_STYLE(WS_BORDER),        TIDEWELL_STYLE(WS_SYSMENU),
    TIDEWELL_STYLE(WS_VSCROLL),      TIDEWELL_STYLE(WS_HSCROLL),       TIDEWELL_STYLE(WS_GROUP),
    TIDEWELL_STYLE(WS_TABSTOP),      TIDEWELL_STYLE(WS_POPUP),         TIDEWELL_STYLE(DS_3DLOOK),
    TIDEWELL_STYLE(DS_SETFONT),      TIDEWELL_STYLE(DS_MODALFRAME),    TIDEWELL_STYLE(DS_CONTROL),
    TIDEWELL_STYLE(BS_PUSHBUTTON),   TIDEWELL_STYLE(BS_DEFPUSHBUTTON), TIDEWELL_STYLE(BS_CHECKBOX),
    TIDEWELL_STYLE(BS_AUTOCHECKBOX), TIDEWELL_STYLE(BS_RADIOBUTTON),   TIDEWELL_STYLE(BS_GROUPBOX),
    TIDEWELL_STYLE(BS_AUTORADIOBUTTON), TIDEWELL_STYLE(SS_LEFT),       TIDEWELL_STYLE(SS_CENTER),
    TIDEWELL_STYLE(SS_RIGHT),        TIDEWELL_STYLE(SS_ICON),          TIDEWELL_STYLE(SS_BITMAP),
    TIDEWELL_STYLE(ES_LEFT),         TIDEWELL_STYLE(ES_AUTOHSCROLL),   TIDEWELL_STYLE(ES_READONLY),
    TIDEWELL_STYLE(LBS_NOTIFY),      TIDEWELL_STYLE(LBS_SORT),         TIDEWELL_STYLE(LBS_NOINTEGRALHEIGHT),
};
#undef TIDEWELL_STYLE

}  // namespace

std::optional<std::uint32_t> FindStyle(std::string_view name) {
  for (const auto& [styleName, value] : styles) {
    // The match is exact, including case.
    if (styleName == name) return value;
  }
  // Zero can't signal a miss, since SS_LEFT is itself 0.
  return std::nullopt;
}
