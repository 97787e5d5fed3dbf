// The keys of escape sequences, as xterm, the Linux console, rxvt, screen and tmux send them.
#include "host/terminal/KeySequence.h"

#include <charconv>

namespace {

constexpr char kControlSequence = '[';
constexpr std::size_t kLongest = 16;  // longer than any key's sequence

bool IsFinal(char c) { return c >= 0x40 && c <= 0x7E; }

// The key of a final byte that names it alone: ESC [ A, ESC O A, ESC [ 1 ; 5 A (a modifier is
// ignored).
std::optional<Key> KeyOfFinal(char final) {
  switch (final) {
    case 'A': return Key::Of(KeyCode::Up);
    case 'B': return Key::Of(KeyCode::Down);
    case 'C': return Key::Of(KeyCode::Right);
    case 'D': return Key::Of(KeyCode::Left);
    case 'H': return Key::Of(KeyCode::Home);
    case 'F': return Key::Of(KeyCode::End);
    default: return std::nullopt;
  }
}

// The key of ESC [ N ~ (with or without a modifier after N).
std::optional<Key> KeyOfNumber(std::string_view parameters) {
  int number = 0;
  const auto [end, error] = std::from_chars(parameters.data(), parameters.data() + parameters.size(), number);
  if (error != std::errc() || (end != parameters.data() + parameters.size() && *end != ';')) return std::nullopt;
  switch (number) {
    case 1:
    case 7: return Key::Of(KeyCode::Home);
    case 4:
    case 8: return Key::Of(KeyCode::End);
    case 3: return Key::Of(KeyCode::Delete);
    case 5: return Key::Of(KeyCode::PageUp);
    case 6: return Key::Of(KeyCode::PageDown);
    default: return std::nullopt;
  }
}

}  // namespace

bool EndsKeySequence(char introducer, std::string_view body) {
  if (body.empty()) return false;
  if (introducer != kControlSequence || body.size() >= kLongest) return true;
  const char last = body.back();
  return IsFinal(last) || last < 0x20 || last > 0x7E;
}

std::optional<Key> KeyOfSequence(char introducer, std::string_view body) {
  if (body.empty() || !IsFinal(body.back())) return std::nullopt;
  const char final = body.back();
  if (introducer != kControlSequence) {
    if (body.size() != 1) return std::nullopt;
    if (final == 'M') return Key::Of(KeyCode::Enter);  // the keypad's Enter
    return KeyOfFinal(final);
  }
  const std::string_view parameters = body.substr(0, body.size() - 1);
  if (parameters.find_first_not_of("0123456789;") != std::string_view::npos) return std::nullopt;
  if (final == '~') return KeyOfNumber(parameters);
  if (final == 'Z') return Key::Of(KeyCode::BackTab);
  return KeyOfFinal(final);
}
