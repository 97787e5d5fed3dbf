// Failures as values: TRY passes a value on and returns a failure from where it stands, and a
// system failure carries the system's code and its text.
#include "host/base/Failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "host/base/SystemError.h"

namespace {

ErrorOr<std::unique_ptr<int>> Made(bool fail) {
  if (fail) return Failure::FromSystem(ExitStatus::InputRefused, "cannot make it", ErrnoCode(ENOENT));
  return std::make_unique<int>(7);
}

ErrorOr<void> Checked(bool fail) {
  if (fail) return Failure(ExitStatus::UsageError, "not checked");
  return {};
}

// Takes the value through TRY (a type that is only moved) and adds one.
ErrorOr<int> PlusOne(bool fail) {
  const std::unique_ptr<int> made = TRY(Made(fail));
  return *made + 1;
}

ErrorOr<int> AfterCheck(bool fail) {
  TRY(Checked(fail));
  return 1;
}

TEST(FailureTest, TryPassesTheValueOnAndReturnsTheFailure) {
  EXPECT_EQ(PlusOne(false).Value(), 8);
  const ErrorOr<int> failed = PlusOne(true);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.Error().status, ExitStatus::InputRefused);
  EXPECT_EQ(failed.Error().message, "cannot make it: No such file or directory");
  EXPECT_EQ(failed.Error().systemError, std::errc::no_such_file_or_directory);

  EXPECT_EQ(AfterCheck(false).Value(), 1);
  ASSERT_FALSE(AfterCheck(true));
  EXPECT_EQ(AfterCheck(true).Error().message, "not checked");
}

TEST(FailureTest, AFailureWithoutASystemCallHasNoSystemCode) {
  EXPECT_FALSE(Failure(ExitStatus::UsageError, "x").systemError);
  errno = EACCES;
  EXPECT_EQ(LastSystemError(), std::errc::permission_denied);
  EXPECT_EQ(SystemText(ErrnoCode(EACCES)), "Permission denied");
}

}  // namespace
