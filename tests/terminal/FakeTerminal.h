// A terminal for tests: a fixed size, keys from a queue, and the last screen it was shown.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/terminal/Terminal.h"
#include "host/terminal/TextWidth.h"

class FakeTerminal : public Terminal {
 public:
  FakeTerminal(int width, int height) : m_nWidth(width), m_nHeight(height) {}

  int Width() const override { return m_nWidth; }
  int Height() const override { return m_nHeight; }
  void Show(const CellGrid& grid) override {
    m_lastScreen = grid;
    m_screens.push_back(grid.ToText());
  }
  // Once the queue is empty the input has ended.
  Key ReadKey() override {
    if (m_keys.empty()) return Key::Of(KeyCode::Closed);
    const Key key = m_keys.front();
    m_keys.pop_front();
    if (key.code == KeyCode::Resize) {
      m_nWidth = m_sizes.front().first;
      m_nHeight = m_sizes.front().second;
      m_sizes.pop_front();
    }
    return key;
  }
  void Suspend() override { ++m_nSuspended; }

  void Push(Key key) { m_keys.push_back(key); }
  // Each character of the UTF-8 text as one key.
  void Type(const std::string& text) {
    for (char32_t ch : DecodeUtf8(text)) m_keys.push_back(Key::Char(ch));
  }
  // Queues a resize to the given size, taking effect when the key is read.
  void PushResize(int width, int height) {
    m_sizes.emplace_back(width, height);
    m_keys.push_back(Key::Of(KeyCode::Resize));
  }
  const std::optional<CellGrid>& LastScreen() const { return m_lastScreen; }
  int Suspended() const { return m_nSuspended; }
  // Whether any screen shown so far held `text`.
  bool Showed(const std::string& text) const {
    for (const std::string& screen : m_screens) {
      if (screen.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  int m_nWidth;
  int m_nHeight;
  std::deque<std::pair<int, int>> m_sizes;  // for the queued resizes
  std::deque<Key> m_keys;
  std::optional<CellGrid> m_lastScreen;
  std::vector<std::string> m_screens;
  int m_nSuspended = 0;
};
