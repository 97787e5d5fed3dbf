// What the child process promises on Unix besides its contract: the child gets SIGPIPE's
// default action and an empty signal mask whatever this program set, no descriptor but 0 to 2,
// a signal that ends it is reported, and signals that interrupt the waiting change nothing.
#include "host/base/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

ChildProcess::Result Shell(const std::string& command) {
  ChildProcess::Options options;
  options.in = ChildProcess::Stream::Null;
  options.out = ChildProcess::Stream::Captured;
  options.err = ChildProcess::Stream::Captured;
  ErrorOr<ChildProcess::Result> run = ChildProcess::Run("sh", {"-c", command}, options);
  if (!run) ADD_FAILURE() << run.Error().message;
  return run ? run.Value() : ChildProcess::Result();
}

// The signal set of a "SigIgn:"-style line of /proc/PID/status as a number.
unsigned long long SignalSet(const std::string& status, const std::string& field) {
  const std::size_t at = status.find(field + ":\t");
  if (at == std::string::npos) return ~0ull;
  return std::stoull(status.substr(at + field.size() + 2, 16), nullptr, 16);
}

TEST(ChildProcessUnixTest, TheChildGetsDefaultSignalsAndNoneBlocked) {
  // As the program runs: SIGPIPE ignored; and a signal blocked for a while.
  const auto before = std::signal(SIGPIPE, SIG_IGN);
  sigset_t blocked, old;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &blocked, &old);
  // grep runs as the child's image replaced: what it reads of itself is what the child got.
  ChildProcess::Options options;
  options.in = ChildProcess::Stream::Null;
  options.out = ChildProcess::Stream::Captured;
  const ErrorOr<ChildProcess::Result> run = ChildProcess::Run("grep", {"^Sig", "/proc/self/status"}, options);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  std::signal(SIGPIPE, before);
  ASSERT_TRUE(run) << run.Error().message;
  const std::string& status = run.Value().out;
  EXPECT_EQ(SignalSet(status, "SigIgn") & (1ull << (SIGPIPE - 1)), 0u) << status;
  EXPECT_EQ(SignalSet(status, "SigBlk"), 0u) << status;
}

TEST(ChildProcessUnixTest, TheChildInheritsNoDescriptorButTheStandardOnes) {
  // Opened without O_CLOEXEC, as a held lock might be.
  const int open = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(open, 3);
  const ChildProcess::Result result = Shell("ls /proc/$$/fd");
  close(open);
  EXPECT_EQ(result.out, "0\n1\n2\n");
}

TEST(ChildProcessUnixTest, ASignalThatEndsTheChildIsReported) {
  const ChildProcess::Result result = Shell("kill -TERM $$");
  EXPECT_EQ(result.ending.signal, SIGTERM);
  EXPECT_EQ(result.ending.exitStatus, -1);
  EXPECT_FALSE(result.ending.Succeeded());
}

volatile sig_atomic_t g_nInterruptions = 0;

void OnInterruption(int) { g_nInterruptions = g_nInterruptions + 1; }

TEST(ChildProcessUnixTest, InterruptedReadsAndWaitsGoOn) {
  // A handler without SA_RESTART, as the program's cancel handlers are: the child signals this
  // program while it reads the child's output, and again while it waits for the child's end.
  struct sigaction action {}, old {};
  action.sa_handler = OnInterruption;
  sigemptyset(&action.sa_mask);
  sigaction(SIGUSR2, &action, &old);
  g_nInterruptions = 0;
  const ChildProcess::Result result =
      Shell("for i in 1 2 3; do kill -USR2 $PPID; sleep 0.05; done; echo read; exec >&-; "
            "for i in 1 2 3; do kill -USR2 $PPID; sleep 0.05; done; exit 4");
  sigaction(SIGUSR2, &old, nullptr);
  EXPECT_GE(g_nInterruptions, 1);
  EXPECT_EQ(result.out, "read\n");
  EXPECT_EQ(result.ending.exitStatus, 4);
}

}  // namespace
