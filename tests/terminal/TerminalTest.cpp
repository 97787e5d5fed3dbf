// A fixture with the real module loaded, a started wizard frame and a screen on a fake terminal.
#include "tests/terminal/TerminalTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string ModulePath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tidewell.awx").string();
}

}  // namespace

// Each object is built on the one before it, so the order is fixed. The terminal is not rebuilt,
// so a test that calls TearDown and SetUp itself keeps the terminal's state.
void TerminalTest::SetUp() {
  m_module.emplace(LoadedModule::Load(ModulePath()).ValueOrThrow());
  m_frame.emplace(m_module->Wizard(), "Mailer");
  m_frame->Start();
  m_screen = std::make_unique<WizardScreen>(*m_frame, m_terminal, [] { return std::string(kConfirmation); });
}

// The reverse of SetUp: the screen uses the frame, and the frame uses the wizard that came from
// the module.
void TerminalTest::TearDown() {
  m_screen.reset();
  m_frame.reset();
  m_module.reset();
}

void TerminalTest::Press(const Key& key) { m_screen->HandleKey(key); }

void TerminalTest::Press(KeyCode code, int times) {
  for (int i = 0; i < times; ++i) Press(Key::Of(code));
}

// Sends one key per code point, not per byte, so "é" is a single key press.
void TerminalTest::Type(const std::string& text) {
  for (char32_t ch : DecodeUtf8(text)) Press(Key::Char(ch));
}

// Only goes forward; a step already reached does nothing. A refused move ends the loop, but the
// ASSERT returns from this helper alone and the calling test runs on.
void TerminalTest::NextTo(int step) {
  while (m_frame->StepNumber() < step) {
    ASSERT_EQ(m_frame->Next(), WizardFrame::Move::Moved) << "at step " << m_frame->StepNumber();
  }
}

Window& TerminalTest::Control(int id) {
  Window* control = m_frame->CurrentWindow()->FindChild(id);
  // Throws because an ASSERT cannot be used in a function that returns a value.
  if (control == nullptr) throw std::runtime_error("step " + std::to_string(m_frame->StepNumber()) + " has no control " + std::to_string(id));
  return *control;
}

std::string TerminalTest::Render(int width, int height) {
  CellGrid grid(width, height);
  m_screen->Render(grid);
  return grid.ToAnnotatedText();
}

void TerminalTest::ExpectGolden(const std::string& name) { ExpectGoldenText(name, Render()); }

void TerminalTest::ExpectGoldenText(const std::string& name, const std::string& actual) {
  const std::filesystem::path path = std::filesystem::path(TIDEWELL_GOLDEN_DIR) / (name + ".txt");
  const char* update = std::getenv("TIDEWELL_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the file, and then nothing is compared.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path) << actual;
    return;
  }
  std::ifstream file(path);
  ASSERT_TRUE(file) << "no golden screen " << path << " (run with TIDEWELL_UPDATE_GOLDEN=1 to write it)";
  std::stringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "screen differs from " << path;
}
