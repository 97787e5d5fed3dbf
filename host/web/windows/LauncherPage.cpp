// The launcher page in the user's temporary folder, in a folder whose access list lets the user
// alone in, and the system's default browser through the shell, on Windows.
#include "host/web/LauncherPage.h"

#include <windows.h>
#include <sddl.h>
#include <shellapi.h>

#include <random>
#include <utility>
#include <vector>

#include "host/base/SystemError.h"
#include "host/base/SystemHandle.h"
#include "host/base/TemporaryFilesFolder.h"
#include "host/base/Utf8Path.h"
#include "host/base/windows/WindowsError.h"

namespace {

constexpr const char* kPageName = "open-tidewell.html";

// A security descriptor, freed with this object.
class Security {
 public:
  explicit Security(PSECURITY_DESCRIPTOR descriptor) : m_pDescriptor(descriptor) {}
  ~Security() { LocalFree(m_pDescriptor); }
  Security(const Security&) = delete;
  Security& operator=(const Security&) = delete;
  SECURITY_ATTRIBUTES Attributes() const { return {sizeof(SECURITY_ATTRIBUTES), m_pDescriptor, FALSE}; }

 private:
  PSECURITY_DESCRIPTOR m_pDescriptor;
};

// The user this process runs as, in SDDL's form (S-1-5-21-...); empty when it cannot be read.
std::wstring UserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return L"";
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> user(size);
  const bool read = size > 0 && GetTokenInformation(token, TokenUser, user.data(), size, &size);
  CloseHandle(token);
  LPWSTR text = nullptr;
  if (!read || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) return L"";
  std::wstring sid(text);
  LocalFree(text);
  return sid;
}

// Owned by the user, whose full access is the one entry, inherited by what the folder holds,
// and none inherited from the folder above (P: protected).
std::optional<Security> OnlyTheUser() {
  const std::wstring sid = UserSid();
  if (sid.empty()) return std::nullopt;
  const std::wstring sddl = L"O:" + sid + L"D:P(A;OICI;FA;;;" + sid + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
    return std::nullopt;
  }
  return std::optional<Security>(std::in_place, descriptor);
}

// A new folder tidewell-XXXXXXXX in `base`, made with `security` (never one that was there).
std::optional<std::filesystem::path> NewFolder(const std::filesystem::path& base, const Security& security) {
  std::random_device random;
  constexpr char kDigits[] = "0123456789abcdef";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "tidewell-";
    for (int digit = 0; digit < 8; ++digit) name += kDigits[random() % 16];
    const std::filesystem::path folder = base / name;
    SECURITY_ATTRIBUTES attributes = security.Attributes();
    if (CreateDirectoryW(folder.c_str(), &attributes)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
  }
  return std::nullopt;
}

ErrorOr<void> OpenInDefaultBrowser(const std::string& page) {
  const std::wstring path = Utf8Path(page).wstring();
  SHELLEXECUTEINFOW open{};
  open.cbSize = sizeof open;
  open.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  open.lpVerb = L"open";
  open.lpFile = path.c_str();
  open.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&open)) {
    return Failure::FromSystem(ExitStatus::GenerationFailed, "could not open the default browser", LastSystemError());
  }
  return {};
}

}  // namespace

std::optional<LauncherPage> LauncherPage::Write(const std::string& html) {
  const ErrorOr<std::filesystem::path> base = TemporaryFilesFolder();
  const std::optional<Security> security = OnlyTheUser();
  if (!base || !security) return std::nullopt;
  const std::optional<std::filesystem::path> folder = NewFolder(base.Value(), *security);
  if (!folder) return std::nullopt;
  LauncherPage made(Utf8Text(*folder), "");
  const std::filesystem::path page = *folder / kPageName;
  SECURITY_ATTRIBUTES attributes = security->Attributes();
  const SystemHandle file(reinterpret_cast<std::intptr_t>(
      CreateFileW(page.c_str(), GENERIC_WRITE, 0, &attributes, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)));
  if (!file.IsOpen()) return std::nullopt;
  made.m_strPage = Utf8Text(page);
  if (!WriteAll(file, html)) return std::nullopt;
  return made;
}

LauncherPage::LauncherPage(LauncherPage&& other) noexcept
    : m_strFolder(std::exchange(other.m_strFolder, "")), m_strPage(std::exchange(other.m_strPage, "")) {}

LauncherPage::~LauncherPage() {
  if (!m_strPage.empty()) DeleteFileW(Utf8Path(m_strPage).c_str());
  if (!m_strFolder.empty()) RemoveDirectoryW(Utf8Path(m_strFolder).c_str());
}

std::optional<DesktopBrowser> FindDesktopBrowser() { return DesktopBrowser{"", OpenInDefaultBrowser}; }
