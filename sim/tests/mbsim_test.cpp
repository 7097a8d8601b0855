/*
 * Runs the mbsim program as a child process and checks what it prints, how it exits and what it
 * leaves on disk. RunningSimulator puts both output streams on one pipe, from which a test reads
 * lines; the first line names the root folder when the simulated devices are needed. Under that
 * root a LineClient talks to a loader while platform functions read the drive's files. Tests then
 * wait for the exit status, which is 0 after a normal run or a stop signal and 2 for refused
 * options.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/atomic_file.h"
#include "platform/device_facts.h"
#include "platform/medium_declaration.h"
#include "platform/tray_door.h"
#include "line_client.h"
#include "sim/protocol.h"

extern char** environ;

namespace sim {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// mbsim running as a child process, its standard output and error read through one pipe.
class RunningSimulator {
 public:
  explicit RunningSimulator(const std::vector<std::string>& options) {
    std::vector<std::string> args{MBSIM_PATH};
    args.insert(args.end(), options.begin(), options.end());
    // These pointers lead into the strings of args, so args must be complete before they are taken
    // and must live until the spawn. The closing null ends the list for the child.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child's program; the copies made by adddup2
    // lack the flag and stay open as its standard output and error. If the pipe cannot be made,
    // pid_ and output_ both stay -1 and the destructor has nothing to do.
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    // After a failed spawn the content of pid_ is unspecified, so it is set back to -1, which the
    // destructor takes as no child.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    // Next the parent gives up its own write end. While that stayed open, reading would never
    // reach the end of the output, even after the child had exited.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    output_ = out[0];
  }
  ~RunningSimulator() {
    // Still positive only when wait was not called, for instance after a failed ASSERT. The
    // waitpid after the kill reaps the child so that no zombie remains.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) ::close(output_);
  }
  // A copy would kill the same child and close the same descriptor a second time.
  RunningSimulator(const RunningSimulator&) = delete;
  RunningSimulator& operator=(const RunningSimulator&) = delete;

  /// The next output line; empty at the end of the output or when `bound` passes.
  std::string nextLine(std::chrono::milliseconds bound = kArrivalBound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    for (;;) {
      // The buffer is searched before the pipe is read, because one read may bring several lines.
      // With "a\nb\n" buffered, this call returns "a" and the next returns "b" without touching
      // the pipe.
      if (const auto newline = buffered_.find('\n'); newline != std::string::npos) {
        std::string line = buffered_.substr(0, newline);
        buffered_.erase(0, newline + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd p{output_, POLLIN, 0};
      // When time runs out, an unfinished line stays in buffered_ and a later call can complete
      // it.
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
      char chunk[512];
      const ssize_t n = ::read(output_, chunk, sizeof chunk);
      // At the end of the output a last line without a newline is still handed out. The exchange
      // empties the buffer, so the call after that returns an empty string.
      if (n <= 0) return std::exchange(buffered_, {});
      buffered_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  /// Every line until the output ends (or `bound` passes).
  std::vector<std::string> remainingLines(std::chrono::milliseconds bound = kArrivalBound) {
    std::vector<std::string> lines;
    // One deadline covers all the lines; each nextLine gets only the time that is left.
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
      auto line = nextLine(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
      // An empty string stands for the end of the output, a passed bound and a blank line alike,
      // so collecting stops at the first blank line too.
      if (line.empty()) break;
      lines.push_back(std::move(line));
    }
    return lines;
  }

  // Call it before wait, which forgets the process id.
  void signal(int number) { ::kill(pid_, number); }

  /// Exit status, or -1 when it did not exit normally or not within `bound` (it is then
  /// killed, so that a simulator that goes on serving fails the test instead of hanging it).
  int wait(std::chrono::milliseconds bound = kArrivalBound) {
    const auto end = std::chrono::steady_clock::now() + bound;
    int status = 0;
    pid_t done = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so the loop sleeps and asks
    // again until the deadline.
    while ((done = ::waitpid(pid_, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(10ms);
    if (done == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    // The child has been reaped and its id may be given to another process, so the destructor must
    // not signal it.
    pid_ = -1;
    // After a timeout done is still 0, so a child killed here yields -1 whatever its status says.
    return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  // Bytes read from the pipe but not yet returned as lines.
  std::string buffered_;
};

TEST(Mbsim, PrintsTheRootAndItsLoadersServesThemAndCleansUpOnASignal) {
  for (const int stopSignal : {SIGINT, SIGTERM}) {
    RunningSimulator mbsim({"--loaders", "2", "--tank", "3:CD-R"});
    const std::string first = mbsim.nextLine();
    ASSERT_EQ(first.rfind("MIRABANT_SYSROOT=", 0), 0u) << first;
    // The path is all that follows the first '=', so "MIRABANT_SYSROOT=/tmp/x" gives "/tmp/x".
    const fs::path root = first.substr(first.find('=') + 1);
    EXPECT_EQ(mbsim.nextLine(), "loader 1: drive D:, port 1, 3 CD-R disc(s) in the tank");
    EXPECT_EQ(mbsim.nextLine(), "loader 2: drive E:, port 2, 3 CD-R disc(s) in the tank");

    ::setenv("MIRABANT_SYSROOT", root.c_str(), 1);
    // The platform functions run in this process, not in the child, so they find the simulated
    // devices only while the variable is set here. It is unset again before the next round starts
    // with another root.
    EXPECT_EQ(platform::listOpticalDrives().size(), 2u);
    EXPECT_EQ(platform::listPl2303PortNumbers(), (std::vector<int>{1, 2}));
    ::unsetenv("MIRABANT_SYSROOT");
    {
      // The block ends the client's life, and so closes the line, before the simulator is told to
      // stop.
      LineClient client(root / "dev/ttyUSB1");
      ASSERT_TRUE(client.ok());
      EXPECT_EQ(client.exchange(frameOf(Command::Detect)), "!ZRTSTC8\r\n");
    }

    mbsim.signal(stopSignal);
    // A process that died of the signal would give -1; 0 shows that mbsim caught it and exited by
    // itself, which is also when it removes its root.
    EXPECT_EQ(mbsim.wait(), 0);
    EXPECT_FALSE(fs::exists(root));
  }
}

TEST(Mbsim, DemoPlaysASessionAndEnds) {
  RunningSimulator mbsim({"--demo", "--tank", "1"});
  // Reading to the end before waiting keeps the pipe drained, so the child cannot block on a full
  // pipe and never exit.
  const auto lines = mbsim.remainingLines();
  EXPECT_EQ(mbsim.wait(), 0);
  // Guards the fixed indices below; lines[0] is left unchecked here.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "loader 1: drive D:, port 1, 1 DVD-R disc(s) in the tank");
  EXPECT_EQ(lines[2], "loader 1 <- !ZRTSTC8 Detect");
  EXPECT_EQ(lines.back(), "loader 1: tank 0 | tray - | tub 1 | reject 0 | door closed | arm up | lamp off");
}

/// The folder of this test run, made fresh and removed at the end.
class TestFolder {
 public:
  TestFolder() {
    std::string pattern = (fs::temp_directory_path() / "mbsim-discs-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards. On
    // failure path_ stays empty, which the test asserts against before using it.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TestFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string fileText(const fs::path& file) { return platform::readWholeFile(file).value_or("<none>"); }

TEST(Mbsim, GivenDiscFilesGoOnTopOfTheTankInOrderWithTheirMediumAndCueSheet) {
  TestFolder folder;
  ASSERT_FALSE(folder.path().empty());
  // Discs as a tub leaves them: a written data DVD and a burned audio CD.
  const fs::path data = folder.path() / "001-backup-1.img";
  const fs::path audio = folder.path() / "002-songs.img";
  platform::MediumDeclaration written = platform::typicalMedium(0x11, platform::DiscState::Closed);
  written.capacityBlocks = 12345;  // kept as declared, not a common disc's
  const platform::MediumDeclaration burned =
      platform::typicalMedium(0x09, platform::DiscState::Closed);
  ASSERT_TRUE(platform::writeFileAtomically(data, "ISO CONTENT"));
  ASSERT_TRUE(platform::writeMediumDeclaration(data, written));
  ASSERT_TRUE(platform::writeFileAtomically(audio, "RAW SECTORS"));
  ASSERT_TRUE(platform::writeMediumDeclaration(audio, burned));
  ASSERT_TRUE(platform::writeFileAtomically(platform::cueSheetPath(audio),
                                            "FILE \"x.bin\" BINARY\n  TRACK 01 AUDIO\n"));

  RunningSimulator mbsim({"--disc", data.string(), "--disc", audio.string(), "--tank", "1:CD-R"});
  const std::string first = mbsim.nextLine();
  ASSERT_EQ(first.rfind("MIRABANT_SYSROOT=", 0), 0u) << first;
  const fs::path root = first.substr(first.find('=') + 1);
  EXPECT_EQ(mbsim.nextLine(),
            "loader 1: drive D:, port 1, 2 given disc(s) and 1 CD-R disc(s) in the tank");

  // The loader releases them in the order given, each with what the drive reports about it.
  const fs::path tray = root / "dev/sr0";
  const struct {
    const char* name;
    std::string content;
    std::optional<platform::MediumDeclaration> medium;
    std::string cueSheet;
  } expected[] = {
      {"data", "ISO CONTENT", written, "<none>"},
      {"audio", "RAW SECTORS", burned, fileText(platform::cueSheetPath(audio))},
      {"blank", "", platform::typicalMedium(0x09, platform::DiscState::Blank), "<none>"},
  };
  // Writing the state file opens the door by hand. It stays open for the whole loop, since a disc
  // is released, and lifted out again, only over an open door.
  ASSERT_TRUE(platform::writeFileAtomically(platform::doorStatePath(tray), "open"));
  LineClient client(root / "dev/ttyUSB0");
  ASSERT_TRUE(client.ok());
  for (const auto& disc : expected) {
    EXPECT_EQ(client.exchange(frameOf(Command::LoadDisc)), std::string(frameOf(Command::LoadDisc)) + "\r\n")
        << disc.name;
    EXPECT_EQ(fileText(tray), disc.content) << disc.name;
    EXPECT_EQ(platform::readMediumDeclaration(tray), disc.medium) << disc.name;
    EXPECT_EQ(fileText(platform::cueSheetPath(tray)), disc.cueSheet) << disc.name;
    // An occupied tray would hold back the next disc, so each round has to empty it first.
    client.exchange(frameOf(Command::ArmDownP1));  // lifted into the tub
    client.exchange(frameOf(Command::ArmUp));
  }
  // The given files stay where they were.
  EXPECT_EQ(fileText(data), "ISO CONTENT");
  EXPECT_EQ(platform::readMediumDeclaration(audio), burned);
  mbsim.signal(SIGTERM);
  EXPECT_EQ(mbsim.wait(), 0);
}

TEST(Mbsim, HelpPrintsTheUsageAndEnds) {
  RunningSimulator mbsim({"--help"});
  const auto lines = mbsim.remainingLines();
  EXPECT_EQ(mbsim.wait(), 0);
  ASSERT_FALSE(lines.empty());
  // rfind from position 0 can match only at the start, so a result of 0 means the line begins with
  // this text.
  EXPECT_EQ(lines.front().rfind("usage: mbsim", 0), 0u);
  EXPECT_NE(lines.back().find("--help"), std::string::npos);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "  --loaders N        number of loaders, 1 to 23 (default 1)"),
            lines.end());
}

TEST(Mbsim, RefusesBadOptions) {
  // The last entry names a file that does exist, the program itself, but has no declaration beside
  // it; existence alone is not enough for --disc.
  const std::vector<std::vector<std::string>> bad = {
      {"--loaders", "0"}, {"--loaders", "x"}, {"--tank", "5:FLOPPY"}, {"--tank", "-1"},
      {"--iso", "/nonexistent/image.iso"}, {"--loaders"}, {"--whatever"},
      {"--disc", "/nonexistent/disc.img"}, {"--disc"}, {"--disc", MBSIM_PATH} /* no medium */};
  for (const auto& args : bad) {
    RunningSimulator mbsim(args);
    const auto lines = mbsim.remainingLines();
    EXPECT_EQ(mbsim.wait(), 2) << args[0];
    ASSERT_FALSE(lines.empty()) << args[0];
    // Searched for among all the lines, because the reason for the refusal is printed ahead of the
    // usage.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.starts_with("usage: mbsim"); }),
              lines.end())
        << args[0];
  }
}

TEST(Mbsim, NamesAnOptionItDoesNotKnowOrWhoseValueIsMissing) {
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"--whatever"}, "mbsim: unknown option --whatever"},
      {{"--loaders", "2", "-x"}, "mbsim: unknown option -x"},
      {{"--tank"}, "mbsim: a value is missing after --tank"},
  };
  for (const auto& c : cases) {
    RunningSimulator mbsim(c.args);
    const auto lines = mbsim.remainingLines();
    EXPECT_EQ(mbsim.wait(), 2) << c.said;
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.said), lines.end()) << c.said;
  }
}

TEST(Mbsim, SaysWhichValueItRefusesAndWhy) {
  const std::string kinds =
      "kinds: CD-ROM, CD-R, CD-RW, DVD-ROM, DVD-R, DVD-RAM, DVD-RW, DVD-RW-SEQ, DVD+RW, DVD+R, "
      "DVD+R-DL, DDCD-ROM, DDCD-R, DDCD-RW, or an MMC profile number such as 0x11";
  // The limit follows from the letters: D to Z is 26 - 3 = 23 drives, which makes 24 the first
  // number refused.
  const std::string loaders =
      "the number of loaders is a whole number from 1 to 23 (drive letters D: to Z:)";
  const std::string discs = "the number of discs is a whole number from 0 to 100";
  // For --tank a bad number and a bad kind get different reasons: "5:" has a good number and an
  // empty kind, while ":DVD-R" has a good kind and no number. 101 and 24 lie just past their
  // limits.
  const struct {
    std::vector<std::string> args;
    std::string said;
  } cases[] = {
      {{"--tank", "5:BD-R"}, "mbsim: --tank 5:BD-R: \"BD-R\" is no disc kind; " + kinds},
      {{"--tank", "5:"}, "mbsim: --tank 5:: \"\" is no disc kind; " + kinds},
      {{"--tank", "x"}, "mbsim: --tank x: " + discs},
      {{"--tank", "-1:CD-R"}, "mbsim: --tank -1:CD-R: " + discs},
      {{"--tank", ":DVD-R"}, "mbsim: --tank :DVD-R: " + discs},
      {{"--tank", "101"}, "mbsim: --tank 101: " + discs},  // minutes to fill
      {{"--iso", "/nonexistent/image.iso"},
       "mbsim: --iso /nonexistent/image.iso: not a readable file"},
      {{"--disc", "/nonexistent/disc.img"},
       "mbsim: --disc /nonexistent/disc.img: not a disc file with its medium declared in "
       "/nonexistent/disc.img.medium"},
      {{"--loaders", "0"}, "mbsim: --loaders 0: " + loaders},
      {{"--loaders", "24"}, "mbsim: --loaders 24: " + loaders},
      {{"--loaders", "two"}, "mbsim: --loaders two: " + loaders},
  };
  for (const auto& c : cases) {
    RunningSimulator mbsim(c.args);
    const auto lines = mbsim.remainingLines();
    EXPECT_EQ(mbsim.wait(), 2) << c.said;
    ASSERT_FALSE(lines.empty()) << c.said;
    EXPECT_EQ(lines.front(), c.said) << "the reason comes first, then the usage";
  }
}

}  // namespace
}  // namespace sim
