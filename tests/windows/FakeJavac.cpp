// Stands in for javac in the tests of the javac check: writes each argument it was given on a
// line of standard output, an error on standard error, and fails.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

void WriteText(HANDLE out, const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(std::size_t(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), size, nullptr, nullptr);
  DWORD written = 0;
  WriteFile(out, narrow.data(), DWORD(narrow.size()), &written, nullptr);
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) {
    WriteText(GetStdHandle(STD_OUTPUT_HANDLE), std::wstring(L"argument: ") + arguments[i] + L"\n");
  }
  WriteText(GetStdHandle(STD_ERROR_HANDLE), L"Mailer.java:1: error: class, interface, or enum expected\n");
  LocalFree(arguments);
  return 1;
}
