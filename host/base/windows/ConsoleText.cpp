// UTF-8 written to a Windows console as wide characters.
#include "host/base/windows/ConsoleText.h"

#include <vector>

namespace {

// How many bytes at the end of `text` begin a character whose other bytes have not come yet.
std::size_t IncompleteTail(const std::string& text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const unsigned char byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  m_pending.push_back(traits_type::to_char_type(c));
  return WriteWhole() ? c : traits_type::eof();
}

std::streamsize ConsoleBuffer::xsputn(const char* text, std::streamsize count) {
  m_pending.append(text, std::size_t(count));
  return WriteWhole() ? count : 0;
}

// Writes every whole character that is pending; bytes that are no UTF-8 show as U+FFFD.
bool ConsoleBuffer::WriteWhole() {
  const std::size_t whole = m_pending.size() - IncompleteTail(m_pending);
  if (whole == 0) return true;
  const int length = MultiByteToWideChar(CP_UTF8, 0, m_pending.data(), int(whole), nullptr, 0);
  std::vector<wchar_t> wide(std::size_t(length) + 1);
  MultiByteToWideChar(CP_UTF8, 0, m_pending.data(), int(whole), wide.data(), length);
  m_pending.erase(0, whole);
  for (DWORD done = 0, written = 0; done < DWORD(length); done += written) {
    if (!WriteConsoleW(m_console, wide.data() + done, DWORD(length) - done, &written, nullptr) || written == 0) {
      return false;
    }
  }
  return true;
}
