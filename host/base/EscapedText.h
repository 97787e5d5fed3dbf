// The one escaping of text a message shows (a typed value, a path): control characters and bytes
// that are not UTF-8 written so that echoing the text cannot drive the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `text` as typed, with each control character (C0, DEL, C1) and each byte that is not UTF-8
// written \xNN, and LF, CR and TAB as \n, \r and \t; cut after its first `shownCharacters`
// characters with "\u2026".
std::string EscapedText(std::string_view text, std::size_t shownCharacters = std::string_view::npos);
