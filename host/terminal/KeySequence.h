// The keys that terminals send as escape sequences (control sequences, ESC [ ..., and SS3,
// ESC O x), read whole whatever TERM says: a key that the terminal type does not describe never
// reaches an edit as characters.
#pragma once

#include <optional>
#include <string_view>

#include "host/terminal/Key.h"

// Whether `body`, the bytes after ESC and `introducer` ('[' or 'O'), is a whole sequence (or
// one that cannot become one).
bool EndsKeySequence(char introducer, std::string_view body);
// The key that a whole sequence stands for; nothing for a key the pages do not use, which is
// dropped whole.
std::optional<Key> KeyOfSequence(char introducer, std::string_view body);
