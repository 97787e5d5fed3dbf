// Tests of the one read loop: a pipe and a file read to their end, the cap, and a folder.
#include "host/base/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <thread>

#include "host/base/FileDescriptor.h"
#include "host/base/SystemError.h"

namespace {

// Reads what a writer thread sends through a pipe, in pieces larger than the first buffer.
ErrorOr<std::string> ReadThroughPipe(const std::string& sent, std::size_t cap) {
  std::signal(SIGPIPE, SIG_IGN);  // the writer goes on after a reader that stopped at the cap
  int ends[2];
  if (pipe(ends) != 0) std::abort();
  FileDescriptor in(ends[0]);
  std::thread writer([&sent, out = ends[1]] {
    (void)WriteAll(out, sent);  // the reader may stop early at the cap
    close(out);
  });
  ErrorOr<std::string> read = ReadAll(in.Get(), cap);
  in = FileDescriptor();
  writer.join();
  return read;
}

}  // namespace

TEST(WholeFileTest, ReadsAPipeToItsEndOrFailsPastTheCap) {
  const std::string sent(200000, 'x');
  const ErrorOr<std::string> whole = ReadThroughPipe(sent, std::numeric_limits<std::size_t>::max());
  ASSERT_TRUE(whole) << whole.Error().message;
  EXPECT_EQ(whole.Value(), sent);
  const ErrorOr<std::string> capped = ReadThroughPipe(sent, sent.size());
  ASSERT_TRUE(capped) << capped.Error().message;
  EXPECT_EQ(capped.Value().size(), sent.size());
  const ErrorOr<std::string> tooLarge = ReadThroughPipe(sent, sent.size() - 1);
  ASSERT_FALSE(tooLarge);
  EXPECT_EQ(tooLarge.Error().systemError, ErrnoCode(EFBIG));
}

TEST(WholeFileTest, KeepsTheSystemsReason) {
  std::string pattern = (std::filesystem::temp_directory_path() / "whole-file-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const ErrorOr<std::string> ofFolder = ReadWholeFile(folder);
  ASSERT_FALSE(ofFolder);
  EXPECT_EQ(ofFolder.Error().systemError, ErrnoCode(EISDIR));
  EXPECT_EQ(ofFolder.Error().message, "cannot read " + folder.string() + ": Is a directory");
  const ErrorOr<std::string> missing = ReadWholeFile(folder / "no such file");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.Error().systemError, ErrnoCode(ENOENT));

  const FileDescriptor file(open((folder / "capped").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  ASSERT_TRUE(WriteAll(file.Get(), "12345"));
  ASSERT_EQ(lseek(file.Get(), 0, SEEK_SET), 0);
  EXPECT_EQ(ReadAll(file.Get(), 4).Error().systemError, ErrnoCode(EFBIG));
  ASSERT_EQ(lseek(file.Get(), 0, SEEK_SET), 0);
  EXPECT_EQ(ReadAll(file.Get(), 5).Value(), "12345");
  std::filesystem::remove_all(folder);
}
