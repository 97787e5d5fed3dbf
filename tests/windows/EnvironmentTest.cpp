// What every Windows test relies on: the UTF-8 code page from the manifest, Wine's own fonts in
// the test prefix, and an X server on which windows can be made.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

TEST(WindowsEnvironment, NarrowCallsSpeakUtf8) {
  EXPECT_EQ(GetACP(), UINT(CP_UTF8));
  const char text[] = "caf\xC3\xA9";
  wchar_t wide[8] = {};
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 8), 5);
  EXPECT_EQ(std::wstring(wide), L"caf\u00E9");
}

// The dialogs' font is the prefix's own MS Sans Serif, not a substitute of another size.
TEST(WindowsEnvironment, DialogFontIsMsSansSerif) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  const int height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
  HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS Sans Serif");
  ASSERT_NE(font, nullptr);
  HGDIOBJ previous = SelectObject(screen, font);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(screen, LF_FACESIZE, face);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  SelectObject(screen, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(std::wstring(face), L"MS Sans Serif");
  EXPECT_EQ(metrics.tmHeight, 13);
}

TEST(WindowsEnvironment, WindowsCanBeMade) {
  HWND window = CreateWindowExW(0, L"STATIC", L"t\u00E9st", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  char text[16] = {};
  GetWindowTextA(window, text, sizeof text);
  EXPECT_STREQ(text, "t\xC3\xA9st");
  EXPECT_TRUE(DestroyWindow(window));
}
