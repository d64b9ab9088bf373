// vornkit-make: what $(MAKE) runs while the program asks make what a build
// would run (MakeDryRun). make hands its -B on to a sub-make but never its
// -o, so a sub-make would remake its own makefiles for real; this program
// learns which makefiles the sub-make reads, as the top make's are learned,
// and runs make with each kept as it is. Its traces run in the dry run's
// process group (so the dry run's time limit and stop end them too), with
// the environment make gave it (MAKEFLAGS, MAKELEVEL).
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/FilePaths.h"
#include "platform/Processes.h"
#include "platform/StringLists.h"
#include "services/MakeDryRun.h"

namespace {

// The words as the system takes them (the file system's spelling), for
// execvp.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) {
    word = vk::FileNameToDisk(word);
    pointers.push_back(word.data());
  }
  pointers.push_back(nullptr);
  return pointers;
}

// Runs a make command and answers its lines.
vk::TMakeDryRun Ask(std::vector<std::string> command) {
  vk::TMakeDryRun answer;
  int ends[2];
  if (pipe(ends) != 0) return answer;
  std::vector<char*> argv = Pointers(command);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(ends[1], 1);
    dup2(ends[1], 2);
    close(ends[0]);
    close(ends[1]);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(ends[1]);
  // The output is read until every process has closed the pipe, but no
  // longer than a moment after make has ended: a process it left running
  // ($(shell tool &)) may hold the pipe open for good.
  constexpr long long LastOutputMilliseconds = 250;
  std::string text;
  char buffer[4096];
  int status = 0;
  long long endedAt = pid > 0 ? -1 : vk::MonotonicMilliseconds();
  for (;;) {
    pollfd wait{ends[0], POLLIN, 0};
    const int ready = poll(&wait, 1, endedAt < 0 ? 50 : static_cast<int>(LastOutputMilliseconds));
    if (ready > 0) {
      const ssize_t n = read(ends[0], buffer, sizeof buffer);
      if (n > 0)
        text.append(buffer, static_cast<size_t>(n));
      else if (n == 0 || errno != EINTR)
        break;
    } else if (ready < 0 && errno != EINTR) {
      break;
    }
    if (endedAt < 0 && waitpid(pid, &status, WNOHANG) == pid) endedAt = vk::MonotonicMilliseconds();
    if (endedAt >= 0 && vk::MonotonicMilliseconds() - endedAt >= LastOutputMilliseconds) break;
  }
  close(ends[0]);
  while (pid > 0 && endedAt < 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  answer.Ended = pid > 0 && WIFEXITED(status);
  if (!answer.Ended) answer.Failure = "make did not end by itself";
  vk::TStringList lines;
  lines.SetTextStr(text);
  for (int i = 0; i < lines.Count(); ++i) answer.Lines.push_back(vk::FileNameFromDisk(lines.Get(i)).value_or(lines.Get(i)));
  return answer;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(vk::FileNameFromDisk(argv[i]).value_or(argv[i]));
  char folder[4096];
  if (!getcwd(folder, sizeof folder)) return 2;
  const vk::TSubMake subMake =
      vk::ProtectedSubMake(arguments, vk::FileNameFromDisk(folder).value_or(folder), Ask);
  for (const std::string& note : subMake.Notes) std::fprintf(stderr, "%s\n", vk::FileNameToDisk(note).c_str());
  if (subMake.Command.empty()) return 2;
  std::vector<std::string> command = subMake.Command;
  std::vector<char*> run = Pointers(command);
  execvp(run[0], run.data());
  std::perror("make");
  return 127;
}
