/*
 * Tests TProcessRunner and the desktop shell services. The runner runs a command, hands each
 * output line to OnLine, and returns its exit status. RunScript wraps a runner around /bin/sh -c
 * with a collector. The tests cover line splitting, the child's environment and encoding, starting
 * folders and start failures. They also check that destroying, stopping or timing out a runner
 * ends the whole process group, using ProcessState and Ended to read /proc. Further tests show
 * that a second command cannot start during a run while the process pump keeps turning, and how
 * the real and scripted shells open documents, help and programs.
 */
#include "platform/Processes.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "platform/FilePaths.h"
#include "platform/ScopeGuard.h"
#include "platform/Shell.h"
#include "platform/Streams.h"
#include "tests/platform/TempFolder.h"

namespace vk {
namespace {

struct TCollector {
  std::vector<std::string> Lines;
  void Line(const std::string& line) { Lines.push_back(line); }
};

// The collector sees the lines in order during Run; they are returned once the command has ended.
std::vector<std::string> RunScript(const std::string& script, int* status = nullptr, const std::string& folder = "") {
  TProcessRunner runner;
  TCollector collector;
  runner.OnLine = TLineEvent(&collector, &TCollector::Line);
  runner.SetCommand({"/bin/sh", "-c", script});
  runner.SetDirectory(folder);
  int result = runner.Run();
  if (status) *status = result;
  // Run returns the same status that ExitStatus reports afterwards.
  EXPECT_EQ(result, runner.ExitStatus());
  return collector.Lines;
}

using Lines = std::vector<std::string>;

// Returns "" while the file has not yet been written, for polling.
std::string ReadIfThere(const std::string& fileName) {
  try {
    return LoadBytesFromFile(fileName);
  } catch (const EFOpenError&) {
    return "";
  }
}

TEST(ProcessRunnerTest, OutputArrivesAsWholeLinesInTheOrderWritten) {
  // make's recursion variables are set here so a case can show the command does not receive them.
  setenv("MAKEFLAGS", "-k", 1);
  setenv("MAKELEVEL", "1", 1);
  setenv("MFLAGS", "-k", 1);
  // Unsets them when the test leaves, whether its checks pass or fail.
  TScopeExit restore([] {
    unsetenv("MAKEFLAGS");
    unsetenv("MAKELEVEL");
    unsetenv("MFLAGS");
  });
  struct Case {
    const char* Script;
    Lines Expected;
    int Status;
  } cases[] = {
      {"echo out1; echo err1 >&2; echo out2; echo err2 >&2", {"out1", "err1", "out2", "err2"}, 0},
      {"printf 'a\\r\\nb\\n\\nno break'", {"a", "b", "", "no break"}, 0},
      {"printf 'split '; sleep 0.1; echo line", {"split line"}, 0},
      {"read x; echo \"read $?\"; cat; echo done", {"read 1", "done"}, 0},  // standard input is at its end
      {"echo \"$LC_ALL\"; exit 3", {"C"}, 3},
      // A make started here is not a sub-make of one that started the program.
      {"echo \"${MAKEFLAGS-none} ${MAKELEVEL-none} ${MFLAGS-none}\"", {"none none none"}, 0},
      // The command goes out in UTF-8 and its output comes back in the code
      // page; bytes that are no UTF-8 (a quoted source line) come as printed.
      {"echo 한글; printf '\\307\\321\\n'", {"한글", "\xC7\xD1"}, 0},
      {"kill -9 $$", {}, 128 + SIGKILL},
  };
  for (const auto& c : cases) {
    int status = -1;
    EXPECT_EQ(c.Expected, RunScript(c.Script, &status)) << c.Script;
    EXPECT_EQ(c.Status, status) << c.Script;
  }
  // 70000 bytes with no line break still arrive as one whole line, before the following one.
  Lines longLines = RunScript("head -c 70000 /dev/zero | tr '\\0' x; echo; echo next");
  ASSERT_EQ(2u, longLines.size());
  EXPECT_EQ(std::string(70000, 'x'), longLines[0]);
}

TEST(ProcessRunnerTest, StartsInAFolderWhoseNameHoldsBlanksQuotesDollarsOrHangul) {
  test::TTempFolder temp;
  // Blanks, both quote kinds, a dollar sign and Hangul each reach the process's directory
  // unchanged.
  for (const char* name : {"a b'c\"$HOME", "프로젝트"}) {
    std::string folder = temp.File(name);
    ForceFolders(folder);
    EXPECT_EQ(Lines{folder}, RunScript("pwd", nullptr, folder));
  }
}

TEST(ProcessRunnerTest, ACommandThatCannotStartIsAnError) {
  struct Case {
    std::vector<std::string> Command;
    std::string Folder;
  } cases[] = {
      {{"/nonexistent/program"}, ""},
      {{"no-such-program-anywhere"}, ""},
      {{"/bin/sh", "-c", "true"}, "/nonexistent/folder"},
      {{}, ""},
  };
  // A missing path, a name not on PATH, a missing folder and an empty command each throw
  // EProcessError, and none leaves the runner running.
  for (const auto& c : cases) {
    TProcessRunner runner;
    runner.SetCommand(c.Command);
    runner.SetDirectory(c.Folder);
    EXPECT_THROW(runner.Run(), EProcessError) << (c.Command.empty() ? "" : c.Command[0]);
    EXPECT_FALSE(runner.Running());
  }
}

// Reads a process's state letter; ' ' when it is gone.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // rfind is used because the command name in parentheses may itself hold ')'. In "123 (sh) S 1",
  // ')' is at 7 and the state letter at 9.
  size_t paren = text.rfind(')');
  return paren == std::string::npos || paren + 2 >= text.size() ? ' ' : text[paren + 2];
}

// Waits a little for a process to be gone (or a zombie waiting for its new parent).
bool Ended(pid_t pid) {
  // 150 polls of 20 ms give the process up to 3 s to end.
  for (int i = 0; i < 150 && ProcessState(pid) != ' ' && ProcessState(pid) != 'Z'; ++i) usleep(20000);
  return ProcessState(pid) == ' ' || ProcessState(pid) == 'Z';
}

struct TDestroyer {
  TProcessRunner* Runner = nullptr;
  std::vector<pid_t> Pids;
  // The two lines are the background sleep's pid and the shell's pid, in that order.
  void Line(const std::string& line) {
    Pids.push_back(std::stoi(line));
    if (Pids.size() == 2) {
      // Deleting the runner from inside its own line callback is the case under test.
      delete Runner;  // while its command runs
      Runner = nullptr;
    }
  }
};

TEST(ProcessRunnerTest, DestroyingTheRunnerEndsTheWholeProcessGroup) {
  TDestroyer destroyer;
  destroyer.Runner = new TProcessRunner;
  TProcessRunner* runner = destroyer.Runner;
  runner->OnLine = TLineEvent(&destroyer, &TDestroyer::Line);
  runner->SetCommand({"/bin/sh", "-c", "sleep 30 & echo $!; echo $$; wait"});
  // Run's caller sees EAbort when the runner is destroyed during the run.
  EXPECT_THROW(runner->Run(), EAbort);
  ASSERT_EQ(2u, destroyer.Pids.size());
  // A child of the command ends too.
  for (pid_t pid : destroyer.Pids) EXPECT_TRUE(Ended(pid)) << pid << " is " << ProcessState(pid);
}

struct TStopper {
  TProcessRunner* Runner = nullptr;
  std::vector<pid_t> Pids;
  void Line(const std::string& line) {
    Pids.push_back(std::stoi(line));
    // Runner is null when a case relies on the time limit rather than a stop.
    if (Pids.size() == 2 && Runner) Runner->Stop();
  }
};

TEST(ProcessRunnerTest, AStopOrTheTimeLimitEndsTheWholeProcessGroup) {
  struct Case {
    const char* Name;
    const char* Script;
    int TimeLimit;
    bool StopFromHandler;
    int Status;
  } cases[] = {
      {"stopped", "sleep 30 & echo $!; echo $$; wait", 0, true, 128 + SIGTERM},
      {"past the time limit", "sleep 30 & echo $!; echo $$; wait", 300, false, 128 + SIGTERM},
      // A group that does not end when asked is killed a moment later.
      {"deaf to the request", "trap '' TERM; sleep 30 & echo $!; echo $$; wait; wait", 300, false, 128 + SIGKILL},
      // What the command leaves running is killed too, once it has ended.
      {"ended, a child deaf", "sh -c \"trap '' TERM; echo \\$\\$; exec sleep 30\" & echo $$; wait", 0, true,
       128 + SIGTERM},
      {"ended, a child deaf, time limit", "sh -c \"trap '' TERM; echo \\$\\$; exec sleep 30\" & echo $$; wait", 300,
       false, 128 + SIGTERM},
      {"done within the limit", "echo 1; echo 2", 5000, false, 0},
      // The group is asked first: a process in it may end in its own way.
      {"asked before killed",
       "trap : TERM; sh -c 'trap \"exit 7\" TERM; echo $$; exec 2>/dev/null; while :; do sleep 0.05; done' & "
       "echo $$; wait $!; wait $!",
       0, true, 7},
      // A process in a session of its own holds the output open; the
      // command's end ends the wait, and a command that ended in time did.
      {"ended, output held", "setsid sleep 2 & echo 1", 1000, false, 0},
      {"ended, output held past the limit", "setsid sleep 2 & echo 1", 100, false, 0},
      {"stopped, output held", "setsid sh -c 'echo $$; exec sleep 2' & echo $$; wait", 0, true, 128 + SIGTERM},
  };
  for (const auto& c : cases) {
    TProcessRunner runner;
    TStopper stopper{c.StopFromHandler ? &runner : nullptr, {}};
    runner.OnLine = TLineEvent(&stopper, &TStopper::Line);
    runner.SetCommand({"/bin/sh", "-c", c.Script});
    runner.SetTimeLimit(c.TimeLimit);
    const long long start = MonotonicMilliseconds();
    EXPECT_EQ(c.Status, runner.Run()) << c.Name;
    // Every case must finish within 1.5 s past its time limit, even when a process ignores
    // SIGTERM.
    EXPECT_LT(MonotonicMilliseconds() - start, c.TimeLimit + 1500) << c.Name;
    // A nonzero status here comes only from ending the group; TimedOut is set only when no handler
    // stopped it.
    EXPECT_EQ(c.Status != 0, runner.Stopped()) << c.Name;
    EXPECT_EQ(c.Status != 0 && !c.StopFromHandler, runner.TimedOut()) << c.Name;
    // Pids are checked only for stopped runs; a run that ended normally may leave no pids or live
    // ones.
    for (pid_t pid : stopper.Pids) EXPECT_TRUE(c.Status == 0 || Ended(pid)) << c.Name << ": " << pid;
  }
}

struct TReentry {
  TProcessRunner* Runner = nullptr;
  std::string Refusal;
  int Pumps = 0;
  void Line(const std::string&) {
    // Runs a second command from inside the first one's line callback. The refusal message is kept
    // to check it.
    try {
      TProcessRunner other;
      other.SetCommand({"/bin/true"});
      other.Run();
    } catch (const EProcessError& e) {
      Refusal = e.Message();
    }
  }
  void Pump() { ++Pumps; }
};

TEST(ProcessRunnerTest, ThePumpRunsMeanwhileButNoSecondCommandStarts) {
  TReentry probe;
  // Installs a counting pump and keeps the previous one so it can be put back after the run.
  TProcessPump previous = SetProcessPump(TProcessPump(&probe, &TReentry::Pump));
  TProcessRunner runner;
  runner.OnLine = TLineEvent(&probe, &TReentry::Line);
  runner.SetCommand({"/bin/sh", "-c", "echo first; sleep 0.3"});
  EXPECT_EQ(0, runner.Run());
  SetProcessPump(previous);
  EXPECT_EQ("A command is already running", probe.Refusal);
  // During the 0.3 s sleep the pump is called at least three times, so waiting does not block it.
  EXPECT_GE(probe.Pumps, 3);
  runner.SetCommand({"/bin/true"});
  // The refusal lasts only while a command runs; the same runner runs again afterwards.
  EXPECT_EQ(0, runner.Run());  // free again afterwards
}

TEST(ShellTest, TheDesktopOpensWithAnArgumentVectorAndReportsFailures) {
  test::TTempFolder temp;
  std::string opener = temp.File("opener");
  // The opener records its arguments in <opener>.args and exits 3 for any .HLP file.
  SaveBytesToFile(opener, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args\"\ncase \"$1\" in *.HLP) exit 3;; esac\n");
  chmod(opener.c_str(), 0755);
  TDesktopShell shell(opener);
  std::string odd = "/p a t h/it's \"$HOME\".hex";
  // The whole odd path reaches the opener as a single argument, with no shell quoting applied.
  shell.OpenDocument(odd);
  EXPECT_EQ(odd + "|", LoadBytesFromFile(opener + ".args"));
  try {
    shell.OpenHelp("/help/VornkitHelpE.HLP");
    ADD_FAILURE() << "no failure reported";
  } catch (const EProcessError& e) {
    // The opener's nonzero exit becomes an EProcessError naming the file.
    EXPECT_EQ("Cannot open \"/help/VornkitHelpE.HLP\". No program is set up to open it", e.Message());
  }
  // A missing opener and a missing program both throw rather than fail silently.
  EXPECT_THROW(TDesktopShell(temp.File("none")).OpenDocument(odd), EProcessError);
  EXPECT_THROW(shell.StartProgram(temp.File("FontEdit/FontEdit.exe"), {}), EProcessError);

  shell.StartProgram("/bin/sh", {"-c", "echo started > \"$0\"", temp.File("started")});
  // The started program runs on its own, so the file is polled for up to 2 s (100 × 20 ms).
  for (int i = 0; i < 100 && ReadIfThere(temp.File("started")).empty(); ++i) usleep(20000);
  EXPECT_EQ("started\n", ReadIfThere(temp.File("started")));
}

TEST(ShellTest, TheScriptedShellRecordsAndAnswers) {
  // After SetShellService(nullptr), ScriptedShell returns the scripted shell that answers the
  // Shell() calls below.
  SetShellService(nullptr);
  TScriptedShell& shell = *ScriptedShell();
  // An empty answer lets a request succeed; a non-empty one is thrown as EProcessError with that
  // text.
  shell.Answers.Push("");
  shell.Answers.Push("Cannot open it");
  Shell().StartProgram("/opt/FontEdit", {"-x"});
  EXPECT_THROW(Shell().OpenHelp("/help/a.HLP"), EProcessError);
  // A request with no queued answer throws EUnscriptedRequest, and it is still recorded as the
  // third request.
  EXPECT_THROW(Shell().OpenDocument("a.hex"), EUnscriptedRequest);
  ASSERT_EQ(3u, shell.Answers.Requests().size());
  EXPECT_EQ(TShellRequest::Help, shell.Answers.Requests()[1].Kind);
  EXPECT_EQ(std::vector<std::string>{"-x"}, shell.Answers.Requests()[0].Arguments);
}

}  // namespace
}  // namespace vk
