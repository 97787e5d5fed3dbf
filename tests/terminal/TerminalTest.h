// A fixture with the real module loaded, a started wizard frame and a screen on a fake terminal.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "host/frame/LoadedModule.h"
#include "host/frame/WizardFrame.h"
#include "host/terminal/WizardScreen.h"
#include "tests/terminal/FakeTerminal.h"

class TerminalTest : public testing::Test {
 public:
  static constexpr const char* kConfirmation = "Tidewell will create a new project Mailer.\n\nClasses to be created:\n  DialogBase\n  SmtpMail\n  Mailer\n  FrameTest\n";

  void SetUp() override;
  void TearDown() override;

  WizardFrame& Frame() { return *m_frame; }
  WizardScreen& Screen() { return *m_screen; }
  FakeTerminal& Term() { return m_terminal; }

  // Feeds keys to the screen one by one, as the run loop would.
  void Press(const Key& key);
  void Press(KeyCode code, int times = 1);
  void Type(const std::string& text);
  // Moves the frame on through its own buttons (not the keys).
  void NextTo(int step);

  Window& Control(int id);
  std::string Render(int width = 80, int height = 24);
  // Compares the rendered screen with tests/terminal/golden/NAME.txt; with
  // TIDEWELL_UPDATE_GOLDEN=1 in the environment writes the file instead.
  void ExpectGolden(const std::string& name);
  void ExpectGoldenText(const std::string& name, const std::string& actual);

 private:
  std::optional<LoadedModule> m_module;
  std::optional<WizardFrame> m_frame;
  FakeTerminal m_terminal{80, 24};
  std::unique_ptr<WizardScreen> m_screen;
};
