#pragma once
// What make would run to build a project, asked of make itself: its dry run
// (make -n -w) with every target forced as -B forces it, in the project
// folder, with the build's environment (the tool chain's folders in front
// of PATH, LC_ALL=C, standard input from /dev/null, no make variables of a
// make that started the program), in a process group of its own that is
// ended after a time limit. A makefile whose -B remakes a source (a rule
// that stops when asked to make one) is asked again with the project's
// sources named by -W instead. Asking changes no file: make remakes a
// makefile it reads before it prints anything, even under -n, so every
// makefile it reads (learned first from its trace) is kept as it is (-o);
// the folders the program's own text makes while make reads it go again.
// make hands -B on to a sub-make but never -o, so $(MAKE) is our own
// program (vornkit-make, beside the running one), which keeps the
// makefiles of the sub-make it stands for as the top one's are kept and
// then runs make. A command make prints that runs make by its own name is
// not run by a dry run, so what it would build is unknown; a missing
// makefile kept from being made may hide the steps it would lead to, and
// the answer names it.
// make -n still runs what the project's makefile runs while it is read
// ($(shell ...)) and its recipe lines marked "+", as the build's make does.
// Its lines are read by ReadBuildCommands with the build's program test
// (TBuildPrograms), so that make's own messages ($(info ...)) are no
// commands.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/BuildCommands.h"

namespace vk {

inline constexpr int MakeDryRunTimeLimit = 20000;  // milliseconds

class TProcessRunner;

// The time make may take to answer one question, however many times it is
// asked for it (its trace, its dry run, a second dry run, the makefile the
// question would write), and the way to stop asking: a dialog holds one
// from its opening to its answer, and Escape calls Stop. Only the time make
// runs counts, not the time a person looks at the dialog.
class TMakeAsking {
public:
  explicit TMakeAsking(int milliseconds = MakeDryRunTimeLimit) : FLimit(milliseconds) {}
  TMakeAsking(const TMakeAsking&) = delete;
  TMakeAsking& operator=(const TMakeAsking&) = delete;

  int Limit() const { return FLimit; }
  // What is left of the limit, in milliseconds; 0 once it has passed.
  int Remaining() const;
  // Ends the make being asked and every later asking (from the process
  // pump, a key handler).
  void Stop();
  bool Stopped() const { return FStopped; }

  // Runs the runner's command within what is left, as the runner that Stop
  // ends; answers its exit status as TProcessRunner::Run does.
  int Run(TProcessRunner& runner);

private:
  int FLimit;
  long long FSpent = 0;
  bool FStopped = false;
  TProcessRunner* FRunner = nullptr;
};

struct TMakeDryRun {
  // make ran to its end and succeeded: the commands are what it would run.
  bool Known = false;
  // Why they are unknown: make's last message, the time limit, or why make
  // could not start.
  std::string Failure;
  bool Ended = false;               // make started and ended by itself
  bool Stopped = false;             // the asking was stopped (TMakeAsking::Stop)
  std::vector<std::string> Lines;  // what make printed
  TBuildCommands Commands;
  // The makefile's explicit targets ("all", "flash", "main.hex"), make's
  // special ones (".PHONY") aside.
  std::vector<std::string> Targets;
  // The variables the makefiles set, name and value as written.
  std::map<std::string, std::string> Variables;
  // The missing makefiles make has a rule for and would make before a
  // build (a dependency file on a fresh clone): what they would lead to
  // is not among the commands, which may therefore be incomplete.
  std::vector<std::string> Unseen;
  // The makefiles make and its sub-makes read, or looked for (an include
  // it did not find), as it names them: relative to the project folder or
  // whole paths.
  std::vector<std::string> Makefiles;
};

// makefile: "" for the one make finds in the folder itself, else the file
// make reads (-f).
// asking: the question's limit and stop; a limit of its own when null.
TMakeDryRun RunMakeDryRun(const std::string& projectFolder, const std::string& installFolder,
                          const std::string& makefile = "", TMakeAsking* asking = nullptr);

// The dry run of a makefile text that is not written yet, as if it stood
// in the project folder (through a temporary file make reads with -f).
TMakeDryRun DryRunMakefileText(const std::string& projectFolder, const std::string& installFolder,
                               const std::string& text, TMakeAsking* asking = nullptr);

// The program that stands in for $(MAKE) in a dry run.
inline constexpr char SubMakeProgramName[] = "vornkit-make";

// How a make command ({"make", ...}) is asked: what it printed, whether it
// ended by itself, and why not.
using TMakeAsker = std::function<TMakeDryRun(const std::vector<std::string>& command)>;

// What a dry run's sub-make ("make arguments", in folder) does as
// vornkit-make: the lines it prints first for the dry run that started it
// (the makefiles it reads, the missing ones it keeps from being made, or
// the one it would have to make first, which ends it), and then the command it runs, the
// same make with every makefile it reads kept as it is (-o), those learned
// through ask; no command where it cannot run.
struct TSubMake {
  std::vector<std::string> Notes;
  std::vector<std::string> Command;
};
TSubMake ProtectedSubMake(const std::vector<std::string>& arguments, const std::string& folder, const TMakeAsker& ask);

}  // namespace vk
