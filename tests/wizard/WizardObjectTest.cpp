// The wizard object as the host calls it: platforms, broken call orders, and loading the module.
#include "tests/wizard/WizardRunTest.h"

#include <cstdlib>
#include <fstream>
#include <new>

#include "resources/DictionaryKeys.h"
#include "resources/resource.h"

namespace {

// Allocations of the test binary and the loaded module: n > 0 makes the n-th from now fail.
int g_nAllocationsUntilFailure = 0;
long g_nLiveAllocations = 0;

}  // namespace

// The replacement pair allocates with malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (g_nAllocationsUntilFailure > 0 && --g_nAllocationsUntilFailure == 0) throw std::bad_alloc();
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  ++g_nLiveAllocations;
  return memory;
}

void operator delete(void* memory) noexcept {
  if (memory != nullptr) --g_nLiveAllocations;
  std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
#pragma GCC diagnostic pop

namespace {

std::vector<std::string> Filtered(CustomWizardBase& wizard, const std::vector<std::string>& names) {
  CStringList list;
  for (const std::string& name : names) list.AddTail(name.c_str());
  wizard.FilterPlatforms(list);
  std::vector<std::string> left;
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) left.push_back(list.GetNext(position).str());
  return left;
}

TEST_F(WizardRunTest, OnlyPlatformsBeginningWithJStay) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> left;
  } cases[] = {
      {{"Win32", "Java Virtual Machine"}, {"Java Virtual Machine"}},
      {{"jvm", "J", "", "Java"}, {"J", "Java"}},
      {{"Java 1", "Win32", "Mac", "Java 2"}, {"Java 1", "Java 2"}},
      {{"Win32", "Alpha"}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Filtered(Wizard(), c.names), c.left);
}

// The assertion boxes shown so far: their texts, all with the assertion caption.
std::vector<std::string> AssertionTexts(const std::vector<CapturedBox>& boxes) {
  std::vector<std::string> texts;
  for (const CapturedBox& box : boxes) {
    EXPECT_EQ(box.caption, "Assertion Failed!");
    texts.push_back(box.text);
  }
  return texts;
}

// The line of an assertion text "File <file>, Line <n>" made in `file`.
int LineOf(const std::string& text, const std::string& file) {
  const std::string prefix = "File " + file + ", Line ";
  const std::string line = text.substr(std::min(prefix.size(), text.size()));
  if (text.compare(0, prefix.size(), prefix) != 0 || line.empty() ||
      line.find_first_not_of("0123456789") != std::string::npos) {
    ADD_FAILURE() << "not an assertion of " << file << ": " << text;
    return -1;
  }
  return std::stoi(line);
}

TEST_F(WizardRunTest, CallsOutsideARunAreReportedAndDoNothing) {
  EXPECT_EQ(Wizard().Next(nullptr), nullptr);
  EXPECT_EQ(Wizard().Back(nullptr), nullptr);
  const Dictionary before = Snapshot();
  Wizard().ExitRun();
  EXPECT_EQ(Snapshot(), before);

  const std::vector<std::string> texts = AssertionTexts(m_boxes);
  ASSERT_EQ(texts.size(), 3u);
  const int next = LineOf(texts[0], "wizard/TidewellAw.cpp");
  const int back = LineOf(texts[1], "wizard/TidewellAw.cpp");
  const int exit = LineOf(texts[2], "wizard/TidewellAw.cpp");
  EXPECT_LT(next, back);
  EXPECT_LT(back, exit);
  EXPECT_NE(m_debugOutput.find("Assertion Failed: " + texts[2] + "\n"), std::string::npos);
}

TEST_F(WizardRunTest, BrokenCallOrdersInsideARunAreReportedByTheChooser) {
  WizardFrame& frame = StartRun("Mailer");
  WizardStepDialog* first = frame.CurrentStep();

  // Back at position 1 with a step that is not the shown one; ignored, the chooser goes on.
  WizardStepDialog stranger(IDD_STEP1);
  EXPECT_EQ(Wizard().Back(&stranger), nullptr);
  // Back before the first step: nothing to return.
  EXPECT_EQ(Wizard().Back(nullptr), nullptr);
  // Next from position 0 with a step: the first step all the same.
  EXPECT_EQ(Wizard().Next(first), first);

  const std::vector<std::string> texts = AssertionTexts(m_boxes);
  ASSERT_EQ(texts.size(), 3u);
  const int backStep = LineOf(texts[0], "wizard/Chooser.cpp");
  const int backPosition = LineOf(texts[1], "wizard/Chooser.cpp");
  const int nextStep = LineOf(texts[2], "wizard/Chooser.cpp");
  EXPECT_EQ(backStep, backPosition + 1);
  EXPECT_NE(nextStep, backStep);

  // The frame's own moves go on from the chooser's position.
  m_boxes.clear();
  Next();
  EXPECT_EQ(frame.StepNumber(), 2);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(WizardRunTest, NextOnTheLastStepStaysThere) {
  WizardFrame& frame = StartRun("Mailer");
  NextTo(4);
  WizardStepDialog* last = frame.CurrentStep();
  EXPECT_EQ(Wizard().Next(last), last);
  const std::vector<std::string> texts = AssertionTexts(m_boxes);
  ASSERT_EQ(texts.size(), 1u);
  LineOf(texts[0], "wizard/Chooser.cpp");
  // Still at position 4: Back returns step 3.
  m_boxes.clear();
  Back();
  EXPECT_EQ(frame.StepNumber(), 3);
  EXPECT_TRUE(m_boxes.empty());
}

TEST_F(WizardRunTest, AnUnendedRunGivesWayToTheNextOne) {
  Wizard().InitializeRun();
  ASSERT_NE(Wizard().Next(nullptr), nullptr);
  // A new chooser, back before the first step: Next with no step is no broken order.
  Wizard().InitializeRun();
  EXPECT_NE(Wizard().Next(nullptr), nullptr);
  EXPECT_TRUE(m_boxes.empty());
  // Left open: unloading the module releases the run.
}

TEST_F(WizardRunTest, AFailedAllocationLeavesTheOpenRunAsItWas) {
  Wizard().InitializeRun();
  WizardStepDialog* first = Wizard().Next(nullptr);
  ASSERT_NE(first, nullptr);
  Wizard().m_TemplateDict.RemoveKey(Keys::ProjTypeJava);

  // The chooser is the first allocation of a run.
  g_nAllocationsUntilFailure = 1;
  EXPECT_THROW(Wizard().InitializeRun(), std::bad_alloc);

  // The rest of the run's set-up did not happen, and the held chooser still stands at step 1.
  CString value;
  EXPECT_FALSE(Wizard().m_TemplateDict.Lookup(Keys::ProjTypeJava, value));
  EXPECT_NE(Wizard().Next(first), nullptr);
  EXPECT_TRUE(m_boxes.empty());
  Wizard().ExitRun();
}

TEST_F(WizardRunTest, AChooserThatFailsHalfBuiltLeavesNothingBehind) {
  // A first run loads what the steps need once, so later runs allocate only their own.
  Wizard().InitializeRun();
  Wizard().ExitRun();
  const Dictionary before = Snapshot();
  // Failing on the chooser itself, on the first step, and once the first step is made.
  for (int failure = 1; failure <= 3; ++failure) {
    SCOPED_TRACE(failure);
    const long live = g_nLiveAllocations;
    g_nAllocationsUntilFailure = failure;
    EXPECT_THROW(Wizard().InitializeRun(), std::bad_alloc);
    g_nAllocationsUntilFailure = 0;
    EXPECT_EQ(g_nLiveAllocations, live);
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST(LoadedModuleTest, MissingOrBrokenModulesNameThePathAndTheCause) {
  const std::string missing = testing::TempDir() + "no-such-module.awx";
  const std::string broken = testing::TempDir() + "broken-module.awx";
  std::ofstream(broken) << std::string(200, '#');
  struct Case {
    std::string path;
    std::string cause;
  } cases[] = {
      {missing, "No such file or directory"},
      {broken, "invalid ELF header"},
      {NO_WIZARD_MODULE_PATH, "it registered no wizard"},
  };
  for (const Case& c : cases) {
    const ErrorOr<LoadedModule> module = LoadedModule::Load(c.path);
    ASSERT_FALSE(module) << c.path << " loaded";
    const std::string& message = module.Error().message;
    EXPECT_EQ(module.Error().status, ExitStatus::GenerationFailed);
    EXPECT_EQ(message.rfind("cannot load the wizard module (" + c.path + "): ", 0), 0u) << message;
    EXPECT_NE(message.find(c.cause), std::string::npos) << message;
  }
}

}  // namespace
