// The class library's text: a narrow-character string with value semantics.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/Win32.h"

class CString {
 public:
  CString() = default;
  CString(const char* text) : m_text(text ? text : "") {}  // NOLINT: implicit like the class library's
  CString(std::string_view text) : m_text(text) {}        // NOLINT
  CString(std::string text) : m_text(std::move(text)) {}   // NOLINT

  // Loads string-table text nID through the resource chain; false (and the text unchanged)
  // when no module in the chain has it.
  BOOL LoadString(UINT nID);

  int GetLength() const { return int(m_text.size()); }
  BOOL IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  char GetAt(int index) const { return m_text.at(std::size_t(index)); }
  char operator[](int index) const { return GetAt(index); }

  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  operator const char*() const { return m_text.c_str(); }  // NOLINT: the class library converts implicitly
  const std::string& str() const { return m_text; }
  std::string_view view() const { return m_text; }

  CString& operator+=(const CString& other) { m_text += other.m_text; return *this; }
  CString& operator+=(const char* other) { m_text += other; return *this; }
  CString& operator+=(char c) { m_text += c; return *this; }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.m_text + b); }
  friend CString operator+(const char* a, const CString& b) { return CString(a + b.m_text); }
  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const CString& a, const char* b) { return a.m_text == b; }
  friend auto operator<=>(const CString& a, const CString& b) { return a.m_text <=> b.m_text; }

 private:
  std::string m_text;
};
