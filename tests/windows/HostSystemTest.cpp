// The host's system-facing pieces on Windows: finding programs on a PATH with PATHEXT, the module
// beside the program, loading a module that is not there, the parts this build does not have,
// and input files opened through the wide calls, capped as on Linux.
#include <io.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "host/answers/InputFile.h"
#include "host/app/StandardStreams.h"
#include "host/base/HostError.h"
#include "host/base/LoadedPart.h"
#include "host/base/ModuleLocation.h"
#include "host/base/ChildProcess.h"
#include "host/base/SystemError.h"
#include "host/base/Utf8Path.h"
#include "host/frame/LoadedModule.h"
#include "host/base/windows/ConsoleText.h"
#include "host/base/windows/WindowsError.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// A null module handle asks for the path of the running executable, so the answer does not depend
// on the current directory.
fs::path ProgramFolder() {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  return fs::path(program).parent_path();
}

// u8string gives char8_t units, which do not convert to std::string, so the bytes are copied over
// one by one; the text stays UTF-8 whatever characters the path holds.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A folder of the test's own, removed at its end, with files made on demand.
class HostSystem : public testing::Test {
 protected:
  fs::path Make(const fs::path& relative, const std::string& bytes = "") {
    const fs::path path = m_folder / relative;
    test_support::Put(path, bytes);
    return path;
  }

  test_support::TestFolder m_testFolder{"tidewell-host-"};
  const fs::path m_folder = m_testFolder.Path();
};

TEST_F(HostSystem, ProgramsAreFoundOnThePathWithTheExtensionsOfPathext) {
  Make("first/javac.txt");
  fs::create_directories(m_folder / "first" / "javac.exe");  // a folder is no program
  const fs::path second = Make("second/javac.cmd");
  const fs::path third = Make("third/javac.exe");
  // The middle entry stands in quotes, as PATH entries on Windows may, so finding anything in it
  // shows that the quotes are taken off.
  const std::string path =
      Utf8(m_folder / "first") + ";\"" + Utf8(m_folder / "second") + "\";" + Utf8(m_folder / "third");
  // An empty path means that nothing was found.
  const auto found = [](std::string_view program, const std::string& searchPath) {
    const std::optional<fs::path> onPath = ProgramOnPath(program, searchPath);
    return onPath ? *onPath : fs::path();
  };

  _putenv_s("PATHEXT", ".EXE;.CMD");
  // The order of the folders counts before the order of the extensions: "first" has only a .txt
  // file and a folder, so javac.cmd in "second" wins over javac.exe in "third", although .EXE is
  // listed before .CMD.
  EXPECT_TRUE(fs::equivalent(found("javac", path), second));
  // A name that already has its extension is matched as it stands, which passes over javac.cmd in
  // "second".
  EXPECT_TRUE(fs::equivalent(found("javac.exe", path), third));
  EXPECT_EQ(found("javac", Utf8(m_folder / "first")), fs::path());
  // Given an empty value, _putenv_s removes the variable.
  _putenv_s("PATHEXT", "");  // none: the system's default list
  EXPECT_TRUE(fs::equivalent(found("javac", Utf8(m_folder / "third")), third));
}

TEST_F(HostSystem, TheModuleIsLookedForBesideTheProgram) {
  EXPECT_EQ(ModuleFolder(), ProgramFolder());
  EXPECT_EQ(Utf8Path(DefaultModulePath()), ProgramFolder() / "tidewell.awx");
}

TEST_F(HostSystem, AModuleThatCannotBeLoadedIsNamedWithTheSystemsReason) {
  const std::string missing = Utf8(m_folder / "gone" / "tidewell.awx");
  const ErrorOr<LoadedModule> gone = LoadedModule::Load(missing);
  ASSERT_FALSE(gone) << "a missing module loaded";
  const std::string& message = gone.Error().message;
  EXPECT_EQ(message.rfind("cannot load the wizard module (" + missing + "): ", 0), 0u) << message;
  EXPECT_GT(message.size(), missing.size() + 36) << "no reason: " << message;
  EXPECT_NE(message.back(), '\n');
  EXPECT_TRUE(gone.Error().systemError);
  // A DLL that registers no wizard.
  const std::string other = Utf8(ProgramFolder() / "libwinpthread-1.dll");
  const ErrorOr<LoadedModule> noWizard = LoadedModule::Load(other);
  ASSERT_FALSE(noWizard) << "a DLL without a wizard was taken for a module";
  EXPECT_EQ(noWizard.Error().message, "cannot load the wizard module (" + other + "): it registered no wizard");
}

TEST_F(HostSystem, ASystemErrorHasTheSystemsTextWithItsPlacesFilled) {
  const std::string text = SystemText(WindowsError(ERROR_BAD_EXE_FORMAT), "C:\\m\\tidewell.awx");
  EXPECT_NE(text.find("C:\\m\\tidewell.awx"), std::string::npos) << text;
  EXPECT_EQ(text.find('%'), std::string::npos) << text;
  EXPECT_EQ(SystemText(WindowsError(ERROR_BAD_EXE_FORMAT)).find('%'), std::string::npos);
  // Not the C runtime's texts, and compared with errno's conditions.
  EXPECT_EQ(SystemText(WindowsError(ERROR_ACCESS_DENIED)).find("Permission denied"), std::string::npos);
  EXPECT_EQ(WindowsError(ERROR_FILE_NOT_FOUND), std::errc::no_such_file_or_directory);
  EXPECT_EQ(WindowsError(ERROR_ALREADY_EXISTS), std::errc::file_exists);
  SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_EQ(LastSystemError(), std::errc::permission_denied);
}

TEST_F(HostSystem, TheTerminalPagesAreNotInThisBuild) {
  const ErrorOr<LoadedPart> loaded = LoadedPart::Load(Part::TerminalPages);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.Error().status, ExitStatus::UsageError);
  EXPECT_EQ(loaded.Error().message, "the terminal pages are not in this build");
}

TEST_F(HostSystem, InputFilesAreReadByTheirUtf8NamesAsTheyStand) {
  const fs::path answers = Make(u8"Änswers.txt", "kind=applet\r\nretry=5\n");
  EXPECT_EQ(ReadInputFile(Utf8(answers), "answers file"), "kind=applet\r\nretry=5\n");

  const auto refusal = [](const std::string& path) {
    try {
      ReadInputFile(path, "script");
    } catch (const HostError& error) {
      EXPECT_EQ(error.Status(), ExitStatus::UsageError);
      return std::string(error.what());
    }
    return std::string("read");
  };
  EXPECT_EQ(refusal(Utf8(m_folder)), "cannot read the script " + Utf8(m_folder) + ": it is a folder, not a file");
  EXPECT_EQ(refusal(Utf8(m_folder / "absent")),
            "cannot read the script " + Utf8(m_folder / "absent") + ": " + SystemText(WindowsError(ERROR_FILE_NOT_FOUND)));
  const fs::path large = Make("large.script", std::string(kMaxInputFileBytes + 1, '#'));
  EXPECT_EQ(refusal(Utf8(large)), "the script " + Utf8(large) + " is larger than 16 MiB");
  const fs::path largest = Make("largest.script", std::string(kMaxInputFileBytes, '#'));
  EXPECT_EQ(ReadInputFile(Utf8(largest), "script").size(), kMaxInputFileBytes);
}

// UTF-8 written to standard error on a real console, a character split between two writes,
// shows as typed there whatever the console's code page; a pipe is no console.
TEST(ConsoleText, AConsoleShowsUtf8AsTypedAndAPipeIsNoConsole) {
  FreeConsole();
  ASSERT_TRUE(AllocConsole());
  const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_TRUE(IsConsole(console));
  SetConsoleOutputCP(437);
  ASSERT_TRUE(SetConsoleCursorPosition(console, COORD{0, 0}));
  const int savedErr = _dup(2);
  std::streambuf* const savedBuffer = std::cerr.rdbuf();
  const int onConsole = _open_osfhandle(reinterpret_cast<intptr_t>(console), 0);
  ASSERT_EQ(_dup2(onConsole, 2), 0);
  PrepareStandardStreams();
  std::cerr << "D\xc3\xa9st_\xe6\x97" << std::flush;
  std::cerr << "\xa5\xe2\x82\xac!" << std::flush;
  EXPECT_TRUE(std::cerr);
  wchar_t shown[6] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadConsoleOutputCharacterW(console, shown, 6, COORD{0, 0}, &read));
  std::cerr.rdbuf(savedBuffer);
  _dup2(savedErr, 2);
  _close(savedErr);
  _close(onConsole);
  FreeConsole();
  EXPECT_EQ(std::wstring(shown, 5), L"D\u00e9st_");
  EXPECT_EQ(shown[5], L'\u65e5');

  HANDLE pipeRead = nullptr;
  HANDLE pipeWrite = nullptr;
  ASSERT_TRUE(CreatePipe(&pipeRead, &pipeWrite, nullptr, 0));
  EXPECT_FALSE(IsConsole(pipeWrite));
  CloseHandle(pipeRead);
  CloseHandle(pipeWrite);
}

}  // namespace
