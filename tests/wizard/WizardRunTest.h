// A fixture that loads the built module and drives wizard runs through the frame as a user would.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/frame/LoadedModule.h"
#include "platform/classlib/Window.h"
#include "host/frame/WizardFrame.h"

struct CapturedBox {
  std::string text;
  std::string caption;
  UINT type;
};

using Dictionary = std::map<std::string, std::string>;
// Expected entries: a value, or nullopt for a key that must be absent.
using Expected = std::vector<std::pair<std::string, std::optional<std::string>>>;

class WizardRunTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  CustomWizardBase& Wizard() { return m_module->Wizard(); }
  // A frame for a project named `name`, its run started.
  WizardFrame& StartRun(const std::string& name = "Mailer");
  WizardFrame& Frame() { return *m_frame; }

  // The shown step's controls.
  Window& Control(int id);
  void Click(int id);
  void SetText(int id, const std::string& text);
  std::string Text(int id);
  bool Checked(int id);
  void Select(int listId, int index);
  std::vector<std::string> Items(int listId);

  // Moves that must succeed.
  void Next();
  void Back();
  void NextTo(int stepNumber);
  void BackTo(int stepNumber);

  Dictionary Snapshot();
  void ExpectEntries(const Expected& expected);
  static std::string TableText(UINT id);

  std::vector<CapturedBox> m_boxes;
  std::string m_debugOutput;

 private:
  std::optional<LoadedModule> m_module;
  std::optional<WizardFrame> m_frame;
};
