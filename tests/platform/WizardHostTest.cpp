// The host's wizard library: registration, the step count and the base class's defaults.
#include "platform/wizardlib/WizardHost.h"

#include <gtest/gtest.h>

namespace {
// The registration, the step count and the defaults of the base wizard are exercised directly,
// with no host run around them. The registered wizard is process-wide state, so the first test
// ends with it cleared; destroying a wizard that is not registered must leave the registered one
// in place.
TEST(WizardHost, ADestroyedRegisteredWizardUnregistersItself) {
  auto* wizard = new CustomWizardBase;
  CustomWizardBase other;
  RegisterWizard(wizard);
  EXPECT_EQ(GetRegisteredWizard(), wizard);
  delete wizard;
  EXPECT_EQ(GetRegisteredWizard(), nullptr);

  RegisterWizard(&other);
  {
    CustomWizardBase notRegistered;
  }
  EXPECT_EQ(GetRegisteredWizard(), &other);
  UnregisterWizard();
  EXPECT_EQ(GetRegisteredWizard(), nullptr);
}

TEST(WizardHost, RemembersTheStepCount) {
  SetStepCount(4);
  EXPECT_EQ(GetStepCount(), 4);
  // The setter returns the count it replaces, so 4 comes back while 2 is stored.
  EXPECT_EQ(SetStepCount(2), 4);
  EXPECT_EQ(GetStepCount(), 2);
}

TEST(CustomWizardBaseDefaults, InitializeRunEmptiesTheDictionaryAndNothingElseActs) {
  CustomWizardBase wizard;
  EXPECT_EQ(wizard.m_TemplateDict.GetBlockSize(), 10);
  wizard.m_TemplateDict["PROJTYPE_Win32"] = "1";
  CStringList platforms;
  platforms.AddTail("Win32");
  wizard.FilterPlatforms(platforms);
  EXPECT_EQ(platforms.GetCount(), 1);
  EXPECT_EQ(wizard.Next(nullptr), nullptr);
  EXPECT_EQ(wizard.Back(nullptr), nullptr);
  wizard.ExitRun();
  EXPECT_EQ(wizard.m_TemplateDict.GetCount(), 1);
  wizard.InitializeRun();
  EXPECT_TRUE(wizard.m_TemplateDict.IsEmpty());
  EXPECT_EQ(WizardStepDialog(129).Dismiss(), TRUE);
}
}  // namespace
