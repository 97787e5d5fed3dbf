// Resource look-ups in one image and through the chain, string-table loads, module entries.
#include "platform/classlib/Resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/classlib/ModuleEntry.h"
#include "tests/platform/TestResources.h"

namespace {
// Covers resource look-ups directly in one image, through the chain of entered images, and through
// the module entry points that fill the chain. The chain is asked in order of entry and the first
// hit wins, so one id can give another text once an image has left. Because the chain is shared
// between tests, entries are made in scopes and the chain is checked to be empty afterwards.
TEST(Resources, LooksUpInsideOneImage) {
  ASSERT_NE(FindDialogTemplate(&kTestImage, test_ids::kDialog), nullptr);
  EXPECT_EQ(FindDialogTemplate(&kTestImage, test_ids::kDialog)->caption, "Test");
  EXPECT_EQ(FindDialogTemplate(&kTestImage, 201), nullptr);
  EXPECT_EQ(FindDialogTemplate(nullptr, test_ids::kDialog), nullptr);

  ASSERT_NE(FindStringTableEntry(&kTestImage, 1), nullptr);
  EXPECT_EQ(FindStringTableEntry(&kTestImage, 1)->text, u"FrameTest");
  EXPECT_EQ(FindStringTableEntry(&kTestImage, 32), nullptr);

  // Names and types compare without regard to case; named and numbered resources are apart.
  EXPECT_NE(FindRawResource(&kTestImage, "template", "newproj.inf"), nullptr);
  EXPECT_EQ(FindRawResource(&kTestImage, "TEMPLATE", "README.TXT"), nullptr);
  EXPECT_NE(FindRawResource(&kTestImage, "ICON", 125), nullptr);
  // The icon is stored with an empty name and the template with number 0. These mark the unused
  // key and must not match when someone asks for them.
  EXPECT_EQ(FindRawResource(&kTestImage, "ICON", ""), nullptr);
  EXPECT_EQ(FindRawResource(&kTestImage, "TEMPLATE", 0), nullptr);
}

TEST(Resources, InitExtensionModuleFillsTheRecord) {
  AFX_EXTENSION_MODULE module{};
  EXPECT_EQ(AfxInitExtensionModule(module, &kTestImage), TRUE);
  EXPECT_EQ(module.bInitialized, TRUE);
  EXPECT_EQ(module.hModule, &kTestImage);
  EXPECT_EQ(module.hResource, &kTestImage);

  AFX_EXTENSION_MODULE none{};
  EXPECT_EQ(AfxInitExtensionModule(none, nullptr), FALSE);
  EXPECT_EQ(none.bInitialized, FALSE);
}

TEST(Resources, ChainKeepsOrderOfEntryAndTheFirstHitWins) {
  CString text;
  EXPECT_FALSE(text.LoadString(1));
  {
    // Both images hold string 1 and only the second holds 99. String 1 is therefore "FrameTest"
    // while the first image is ahead, and "Other" once it has gone.
    ScopedChainEntry test(kTestImage);
    ScopedChainEntry other(kOtherImage);
    EXPECT_EQ(AfxGetResourceChain(), (std::vector<HINSTANCE>{&kTestImage, &kOtherImage}));
    EXPECT_TRUE(text.LoadString(1));
    EXPECT_EQ(text, "FrameTest");
    EXPECT_TRUE(text.LoadString(99));
    EXPECT_EQ(text, "only here");
    EXPECT_EQ(AfxFindDialogTemplate(test_ids::kDialog), &kTestImage.dialogs[0]);
    EXPECT_EQ(AfxFindRawResource("TEMPLATE", "NEWPROJ.INF"), &kTestImage.raw[0]);

    // Takes the image out early. The destructor of test makes the same call again at the end of
    // the scope, so a repeated removal has to be harmless.
    AfxTermResourceChainFor(&kTestImage);
    EXPECT_EQ(AfxGetResourceChain(), (std::vector<HINSTANCE>{&kOtherImage}));
    EXPECT_TRUE(text.LoadString(1));
    EXPECT_EQ(text, "Other");
    EXPECT_EQ(AfxFindDialogTemplate(test_ids::kDialog), nullptr);
  }
  EXPECT_TRUE(AfxGetResourceChain().empty());
  text = "kept";
  EXPECT_FALSE(text.LoadString(1));
  EXPECT_EQ(text, "kept");
}

TEST(Resources, StringTableTextsBecomeUtf8) {
  ScopedChainEntry test(kTestImage);
  CString text;
  ASSERT_TRUE(text.LoadString(2));
  // UTF-16 goes in and UTF-8 comes out: U+00E9 becomes the two bytes C3 A9, U+20AC the three bytes
  // E2 82 AC.
  EXPECT_EQ(text, "Caf\xC3\xA9 \xE2\x82\xAC");
  ASSERT_TRUE(text.LoadString(3));
  // The surrogate pair joins into U+1F600, four bytes. The lone surrogate has no UTF-8 form and
  // becomes U+FFFD, and the text after it is kept.
  EXPECT_EQ(text, "\xF0\x9F\x98\x80 \xEF\xBF\xBD!");
}

// The entry point is a plain function and cannot capture the test's vector, so it reaches it
// through this pointer, which must be set before the first module entry is made.
std::vector<std::string>* g_entryCalls = nullptr;

BOOL RecordingEntryPoint(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
  g_entryCalls->push_back(std::string(hInstance->moduleName) + ":" + std::to_string(dwReason));
  if (dwReason != DLL_PROCESS_ATTACH) return TRUE;
  AFX_EXTENSION_MODULE module{};
  AfxInitExtensionModule(module, hInstance);
  // The pointer is not kept here: constructing the object is what enters the module into the
  // chain.
  new CDynLinkLibrary(module);
  return TRUE;
}

TEST(ModuleEntry, AttachesDetachesAndDropsTheModulesChainEntries) {
  std::vector<std::string> calls;
  g_entryCalls = &calls;
  {
    ExtensionModuleEntry test(&kTestImage, RecordingEntryPoint);
    ExtensionModuleEntry other(&kOtherImage, RecordingEntryPoint);
    EXPECT_EQ(AfxGetResourceChain(), (std::vector<HINSTANCE>{&kTestImage, &kOtherImage}));
    NotifyModulesOfThread(DLL_THREAD_ATTACH);
    NotifyModulesOfThread(DLL_THREAD_DETACH);
  }
  // Attach and thread notices go in load order, process detach in reverse, because other is
  // destroyed first. The numbers are the reason codes: 1 process attach, 2 thread attach, 3 thread
  // detach, 0 process detach.
  EXPECT_EQ(calls, (std::vector<std::string>{"TEST.AWX:1", "OTHER.AWX:1", "TEST.AWX:2", "OTHER.AWX:2", "TEST.AWX:3",
                                             "OTHER.AWX:3", "OTHER.AWX:0", "TEST.AWX:0"}));
  EXPECT_TRUE(AfxGetResourceChain().empty());
  NotifyModulesOfThread(DLL_THREAD_ATTACH);  // nothing loaded: nobody is called
  EXPECT_EQ(calls.size(), 8u);
  g_entryCalls = nullptr;
}
}  // namespace
