// The launcher page on Windows: in a folder of its own in the user's temporary folder, the folder
// and the file owned by the user, both gone with the page. (Wine keeps no access list of its
// own for a file here, so the one that lets the user alone in is not read back.)
#include "host/web/LauncherPage.h"

#include <windows.h>
#include <aclapi.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "host/base/TemporaryFilesFolder.h"
#include "host/base/Utf8Path.h"

namespace fs = std::filesystem;

namespace {

PSID UserSid(std::vector<unsigned char>& buffer) {
  HANDLE token = nullptr;
  OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  buffer.resize(size);
  GetTokenInformation(token, TokenUser, buffer.data(), size, &size);
  CloseHandle(token);
  return reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
}

void ExpectOwnedByTheUser(const fs::path& path) {
  SCOPED_TRACE(Utf8Text(path));
  std::vector<unsigned char> user;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                                  nullptr, &descriptor),
            ERROR_SUCCESS);
  EXPECT_TRUE(EqualSid(owner, UserSid(user)));
  LocalFree(descriptor);
}

}  // namespace

TEST(LauncherPage, IsInTheTemporaryFolderOwnedByTheUserAndGoesWithThePage) {
  fs::path page;
  {
    const std::optional<LauncherPage> written = LauncherPage::Write("<!DOCTYPE html>\n");
    ASSERT_TRUE(written);
    page = Utf8Path(written->Path());
    EXPECT_EQ(page.parent_path().parent_path(), TemporaryFilesFolder().Value().parent_path());
    EXPECT_EQ(page.filename(), "open-tidewell.html");
    ExpectOwnedByTheUser(page.parent_path());
    ExpectOwnedByTheUser(page);
  }
  EXPECT_FALSE(fs::exists(page));
  EXPECT_FALSE(fs::exists(page.parent_path()));
}
