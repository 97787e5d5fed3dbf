// Loading and unloading the real tidewell.awx: its trace lines, its registration with the host
// and the thread notices.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/classlib/ModuleEntry.h"
#include "platform/classlib/Resources.h"
#include "platform/win32/Win32.h"
#include "platform/wizardlib/WizardHost.h"

namespace {

// Loads the built module from the folder of the test program, records what it writes on the way in
// and out, and unloads it again. With each line the recorder stores the registered wizard and the
// state of the resource chain at that moment, which is how the tests tell what happened before
// what. Each test has to close its handle, since a module that stayed loaded would write no attach
// line on the next load.
std::string ModulePath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tidewell.awx").string();
}

bool ChainHasModule() {
  std::vector<HINSTANCE> chain = AfxGetResourceChain();
  // The chain can hold null entries, so each is tested before its name is read.
  return std::any_of(chain.begin(), chain.end(),
                     [](HINSTANCE h) { return h != nullptr && h->moduleName == "TIDEWELL.AWX"; });
}

// A line of debugger output, with the wizard registered and whether the module's resources
// were chained at the moment it was written.
struct TraceEvent {
  std::string text;
  CustomWizardBase* registered;
  bool chained;
};

class ModuleLoadTest : public testing::Test {
 protected:
  void SetUp() override {
    SetDebugOutputSink([this](std::string_view text) {
      m_events.push_back({std::string(text), GetRegisteredWizard(), ChainHasModule()});
    });
  }
  void TearDown() override { SetDebugOutputSink(nullptr); }

  std::vector<TraceEvent> m_events;
};

TEST_F(ModuleLoadTest, EachLoadTracesAttachRegistersAndEachUnloadTracesDetachBeforeDestruction) {
  // The second round shows that unloading undid everything: a module still in memory would not run
  // its attach code again, and no event would be recorded.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE("load " + std::to_string(load + 1));
    m_events.clear();
    ASSERT_EQ(GetRegisteredWizard(), nullptr);

    void* handle = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    CustomWizardBase* wizard = GetRegisteredWizard();
    ASSERT_NE(wizard, nullptr);
    Dl_info owner{};
    // dladdr finds the loaded file an address lies in, so this shows that the wizard object is
    // part of the module itself, not on the heap.
    ASSERT_NE(dladdr(wizard, &owner), 0);
    EXPECT_EQ(std::filesystem::path(owner.dli_fname).filename(), "tidewell.awx");
    EXPECT_TRUE(ChainHasModule());
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].text, "TIDEWELL.AWX Initializing!\n");
    EXPECT_EQ(m_events[0].registered, nullptr) << "the attach line comes before the registration";
    EXPECT_FALSE(m_events[0].chained) << "the attach line comes before the resources are chained";

    ASSERT_EQ(dlclose(handle), 0);
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[1].text, "TIDEWELL.AWX Terminating!\n");
    // After the unload the pointer is only compared, because the object it pointed to is gone.
    EXPECT_EQ(m_events[1].registered, wizard) << "the detach line comes before the destruction";
    EXPECT_TRUE(m_events[1].chained);
    EXPECT_EQ(GetRegisteredWizard(), nullptr) << "the destroyed wizard must not stay registered";
    EXPECT_FALSE(ChainHasModule());
  }
}

TEST_F(ModuleLoadTest, ThreadNoticesWriteNothingAndChangeNothing) {
  void* handle = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  CustomWizardBase* wizard = GetRegisteredWizard();
  // Drops the attach line, so that whatever is recorded next comes from the thread notices.
  m_events.clear();

  NotifyModulesOfThread(DLL_THREAD_ATTACH);
  NotifyModulesOfThread(DLL_THREAD_DETACH);

  EXPECT_TRUE(m_events.empty());
  EXPECT_EQ(GetRegisteredWizard(), wizard);
  ASSERT_EQ(dlclose(handle), 0);
}

}  // namespace
