// One key press as the pages see it, independent of the terminal library.
#pragma once

enum class KeyCode {
  Char,  // a printable character in `ch`, any letter of Unicode (with `alt` for Alt+letter)
  Tab,
  BackTab,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Backspace,
  Delete,
  Enter,
  Escape,
  Resize,  // the terminal changed its size
  Closed,  // no more input will come
};

struct Key {
  KeyCode code = KeyCode::Closed;
  char32_t ch = 0;
  bool alt = false;

  static Key Of(KeyCode code) { return Key{code, 0, false}; }
  static Key Char(char32_t ch) { return Key{KeyCode::Char, ch, false}; }
  static Key Alt(char32_t ch) { return Key{KeyCode::Char, ch, true}; }
};
