// Tests of reading the keys of escape sequences whole, whichever terminal sent them.
#include "host/terminal/KeySequence.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The key that ESC followed by `sequence` stands for, read byte by byte as the terminal reads
// it; nothing when it is dropped. Fails the test when the sequence does not end where it should.
std::optional<Key> Read(std::string_view sequence) {
  const char introducer = sequence.front();
  std::string body;
  for (const char c : sequence.substr(1)) {
    EXPECT_FALSE(EndsKeySequence(introducer, body)) << sequence;
    body += c;
  }
  EXPECT_TRUE(EndsKeySequence(introducer, body)) << sequence;
  return KeyOfSequence(introducer, body);
}

TEST(KeySequence, KnownKeysOfEveryTerminalAndTheRestDroppedWhole) {
  const struct {
    const char* sequence;  // after ESC
    std::optional<KeyCode> key;
  } cases[] = {
      {"[1~", KeyCode::Home},      // screen, tmux, the Linux console
      {"[4~", KeyCode::End},
      {"[7~", KeyCode::Home},      // rxvt
      {"[8~", KeyCode::End},
      {"[H", KeyCode::Home},       // xterm
      {"OF", KeyCode::End},        // xterm in keypad mode
      {"[A", KeyCode::Up},
      {"OD", KeyCode::Left},
      {"[1;5C", KeyCode::Right},   // with Ctrl: the key itself
      {"[3~", KeyCode::Delete},
      {"[3;2~", KeyCode::Delete},
      {"[5~", KeyCode::PageUp},
      {"[6~", KeyCode::PageDown},
      {"[Z", KeyCode::BackTab},
      {"OM", KeyCode::Enter},
      {"[2~", std::nullopt},       // Insert
      {"[15~", std::nullopt},      // F5
      {"OP", std::nullopt},        // F1
      {"[99~", std::nullopt},
      {"[200~", std::nullopt},     // the start of a bracketed paste
      {"[?1;2c", std::nullopt},    // a terminal's answer, not a key
      {"[M", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sequence);
    const std::optional<Key> key = Read(c.sequence);
    ASSERT_EQ(key.has_value(), c.key.has_value());
    if (key) {
      EXPECT_EQ(key->code, *c.key);
    }
  }
  // A sequence that never ends is given up, and a byte that no sequence holds ends it.
  EXPECT_TRUE(EndsKeySequence('[', std::string(16, '1')));
  EXPECT_TRUE(EndsKeySequence('[', "1\x01"));
  EXPECT_FALSE(KeyOfSequence('[', "1\x01").has_value());
}

}  // namespace
