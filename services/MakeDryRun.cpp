#include "services/MakeDryRun.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "services/BuildRunner.h"
#include "services/TextWords.h"
#include "platform/FilePaths.h"
#include "platform/FileSearch.h"
#include "platform/Processes.h"
#include "platform/ScopeGuard.h"
#include "platform/StringLists.h"
#include "platform/TempFiles.h"

namespace vk {

namespace {

constexpr int SourceFolderDepth = 4;
constexpr size_t MostSourceNames = 2000;

// The source names in the folder below the project folder and in its
// folders (hidden ones left out), a few levels deep.
void AddSourceNames(const std::string& folder, const std::string& relative, int depth,
                    std::vector<std::string>& names) {
  std::vector<std::string> folders;
  TSearchRec entry;
  const std::string searched = relative.empty() ? folder : JoinPath(folder, relative);
  for (int found = FindFirst(JoinPath(searched, "*.*"), faDirectory, entry);
       found == 0 && names.size() < MostSourceNames; found = FindNext(entry)) {
    if (entry.Name == "." || entry.Name == "..") continue;
    const std::string path = relative.empty() ? entry.Name : relative + "/" + entry.Name;
    if (entry.Attr & faDirectory)
      folders.push_back(path);
    else if (IsSourceName(entry.Name))
      names.push_back(path);
  }
  if (depth > 1)
    for (const std::string& path : folders) AddSourceNames(folder, path, depth - 1, names);
}

// The source files below the project folder (C, C++, assembler and their
// headers), as names relative to it, at most a few levels deep: what -W
// names.
std::vector<std::string> ProjectSourceNames(const std::string& projectFolder) {
  std::vector<std::string> names;
  AddSourceNames(projectFolder, "", SourceFolderDepth, names);
  return names;
}

// make's message when it stops ("make: *** No rule to make target ...");
// else its last line.
std::string FailureOf(const std::vector<std::string>& lines, int status) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    if (line->find("*** ") != std::string::npos) return *line;
  return lines.empty() ? Format("make ended with exit status %d", status) : lines.back();
}

std::string TimeLimitFailure(const TMakeAsking& asking) {
  return Format("make did not end within %d seconds", asking.Limit() / 1000);
}

TMakeDryRun Run(const std::string& projectFolder, const std::string& installFolder,
                const std::vector<std::string>& arguments, TMakeAsking& asking) {
  TMakeDryRun result;
  if (asking.Stopped()) {
    result.Stopped = true;
    result.Failure = "make was stopped";
    return result;
  }
  // The question's time is spent: make is not started for nothing.
  if (asking.Remaining() == 0) {
    result.Failure = TimeLimitFailure(asking);
    return result;
  }
  TProcessRunner runner;
  TOutputLines output;
  runner.OnLine = output.Event();
  runner.SetCommand(arguments);
  runner.SetDirectory(projectFolder);
  runner.SetEnvironment("PATH", BuildSearchPath(installFolder));
  int status;
  try {
    status = asking.Run(runner);
  } catch (const EProcessError& e) {
    result.Failure = e.Message();
    return result;
  }
  result.Lines = std::move(output.Lines);
  result.Stopped = runner.Stopped() && !runner.TimedOut();
  if (result.Stopped)
    result.Failure = "make was stopped";
  else if (runner.TimedOut())
    result.Failure = TimeLimitFailure(asking);
  else if (status != 0)
    result.Failure = FailureOf(result.Lines, status);
  else
    result.Known = true;
  result.Ended = !runner.Stopped();
  return result;
}

// The makefile make reads in the folder when none is named, in make's order.
std::string FoundMakefile(const std::string& projectFolder) {
  for (const char* name : {"GNUmakefile", "makefile", "Makefile"})
    if (FileExists(JoinPath(projectFolder, name))) return name;
  return "";
}

struct TMakefilesRead {
  std::string Failure;  // make did not end (asking again would not either), or cannot be asked
  bool Stopped = false;
  std::vector<std::string> Names;
  std::string Missing;                // the first one make needs and would have to make
  std::vector<std::string> Optional;  // those missing that make may do without
  std::vector<std::string> Targets;
  std::map<std::string, std::string> Variables;
};

// The explicit targets of make's data base (-p): the "# Files" part's
// rules but those marked "# Not a target:", make's special targets and a
// rule with neither prerequisites nor a recipe (FORCE:, which only forces
// the targets that name it).
std::vector<std::string> ExplicitTargets(const std::vector<std::string>& lines) {
  std::vector<std::string> targets;
  bool files = false, notTarget = false, bare = false;
  for (const std::string& line : lines) {
    if (line == "# Files" || line.starts_with("# files hash-table")) files = line == "# Files";
    if (!files || line.empty() || line[0] == '\t') continue;
    if (line[0] == '#') {
      notTarget = line == "# Not a target:";
      if (bare && line.starts_with("#  recipe to execute")) bare = false;
      continue;
    }
    if (bare) targets.pop_back();
    bare = false;
    const size_t colon = line.find(':');
    if (!notTarget && colon != std::string::npos && colon > 0 && line[0] != '.') {
      targets.push_back(line.substr(0, colon));
      bare = line.find_first_not_of(" :", colon) == std::string::npos;
    }
    notTarget = false;
  }
  if (bare) targets.pop_back();
  return targets;
}

// The variables the makefiles set, as make's data base (-p) gives them
// (the value as written, before make expands it).
std::map<std::string, std::string> MakefileVariables(const std::vector<std::string>& lines) {
  std::map<std::string, std::string> variables;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!lines[i].starts_with("# makefile (from ")) continue;
    const std::string& line = lines[i + 1];
    for (const char* assignment : {" = ", " := ", " ::= "})
      if (const size_t at = line.find(assignment); at != std::string::npos && line[0] != '#') {
        variables[line.substr(0, at)] = line.substr(at + std::strlen(assignment));
        break;
      }
  }
  return variables;
}

// What make's own arguments say of the makefiles it reads: the folder its
// -C options lead to, whether a -f option names one, where options end
// ("--": what follows is targets and variables), and the arguments
// without the targets.
struct TMakeArguments {
  std::string Folder;
  bool NamesMakefile = false;
  size_t OptionsEnd = 0;
  std::vector<std::string> WithoutTargets;
};

TMakeArguments ReadMakeArguments(const std::vector<std::string>& arguments, const std::string& folder) {
  TMakeArguments read{folder, false, arguments.size(), {}};
  auto take = [&](char option, const std::string& value) {
    if (option == 'C') read.Folder = PathFrom(read.Folder, value);
    if (option == 'f') read.NamesMakefile = true;
  };
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (word == "--" && read.OptionsEnd == arguments.size()) read.OptionsEnd = i;
    if (read.OptionsEnd < i || word.empty() || word[0] != '-') {
      if (word.find('=') != std::string::npos) read.WithoutTargets.push_back(word);
      continue;
    }
    read.WithoutTargets.push_back(word);
    if (read.OptionsEnd == i) continue;
    if (word.starts_with("--")) {
      const size_t equals = word.find('=');
      const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      const char option = name == "directory" ? 'C' : name == "file" || name == "makefile" ? 'f' : 0;
      const bool takesValue = option || name == "include-dir" || name == "eval" || name.ends_with("-file") ||
                              name.starts_with("assume-") || name == "what-if";
      if (option && equals != std::string::npos)
        take(option, word.substr(equals + 1));
      else if (takesValue && equals == std::string::npos && i + 1 < arguments.size())
        take(option, read.WithoutTargets.emplace_back(arguments[++i]));
      continue;
    }
    // A cluster of short options: these take the rest of the word or the
    // next one, and -j, -l and -O the rest of the word alone.
    for (size_t at = 1; at < word.size(); ++at) {
      const char option = word[at];
      if (std::string_view("jlO").find(option) != std::string_view::npos) break;
      if (std::string_view("CfIoW").find(option) == std::string_view::npos) continue;
      if (at + 1 < word.size())
        take(option, word.substr(at + 1));
      else if (i + 1 < arguments.size())
        take(option, read.WithoutTargets.emplace_back(arguments[++i]));
      break;
    }
  }
  return read;
}

// The makefiles "make arguments" (in folder) reads (the one it starts with
// and every one that includes, found or not), as its trace names them and
// as MAKEFILE_LIST names those it found: make remakes each it has a rule
// for before it prints a command, -n or not, and always under -B, so the
// dry run must keep each of them as it is (-o). A makefile read last stops
// make once all are read, before it remakes any; make's data base then
// gives the explicit targets.
TMakefilesRead ReadMakefiles(const std::vector<std::string>& arguments, const std::string& folder,
                             const TMakeAsker& ask) {
  const TMakeArguments given = ReadMakeArguments(arguments, folder);
  const std::string first = given.NamesMakefile ? "" : FoundMakefile(given.Folder);
  if (!given.NamesMakefile && first.empty()) return {};
  constexpr std::string_view kFound = "makefiles read: ";
  const TTempTextFile stop("vornkit-stop-",
                           "$(info " + std::string(kFound) + "$(MAKEFILE_LIST))$(error the makefiles are read)\n");
  // Without the stop make would remake its makefiles for real.
  if (!stop.Written()) {
    TMakefilesRead unread;
    unread.Failure = "Cannot write a temporary makefile";
    return unread;
  }
  std::vector<std::string> command{"make", "-n", "-r", "-p", "--debug=v"};
  command.insert(command.end(), arguments.begin(), arguments.begin() + given.OptionsEnd);
  if (!first.empty()) command.insert(command.end(), {"-f", first});
  command.insert(command.end(), {"-f", stop.FileName()});
  command.insert(command.end(), arguments.begin() + given.OptionsEnd, arguments.end());
  const TMakeDryRun trace = ask(command);
  std::vector<std::string> found;
  for (const std::string& line : trace.Lines)
    if (line.starts_with(kFound)) found = TextWords(line.substr(kFound.size()));
  constexpr std::string_view kReading = "Reading makefile '";
  TMakefilesRead read;
  if (!trace.Ended) read.Failure = trace.Failure;
  read.Stopped = trace.Stopped;
  read.Targets = ExplicitTargets(trace.Lines);
  read.Variables = MakefileVariables(trace.Lines);
  for (const std::string& name : found)
    if (name != stop.FileName()) read.Names.push_back(name);
  for (const std::string& line : trace.Lines) {
    if (!line.starts_with(kReading)) continue;
    const std::string rest = line.substr(kReading.size());
    const size_t end = std::min(rest.find("' ("), rest.rfind("'..."));
    const std::string name = rest.substr(0, end);
    // Found as named, or in an include folder (MAKEFILE_LIST names its path).
    const bool wasFound = std::any_of(found.begin(), found.end(), [&](const std::string& path) {
      return path == name || path.ends_with("/" + name);
    });
    if (end == std::string::npos || wasFound) continue;
    read.Names.push_back(name);
    if (rest.find("(don't care)", end) != std::string::npos)
      read.Optional.push_back(name);
    else if (read.Missing.empty())
      read.Missing = name;
  }
  // A makefile's rule to remake itself is no target a user runs.
  std::erase_if(read.Targets, [&](const std::string& target) {
    return std::find(read.Names.begin(), read.Names.end(), target) != read.Names.end();
  });
  return read;
}

// The arguments that keep the makefiles as they are.
std::vector<std::string> KeptAsTheyAre(const std::vector<std::string>& names) {
  std::vector<std::string> arguments;
  for (const std::string& name : names) arguments.insert(arguments.end(), {"-o", name});
  return arguments;
}

// The missing makefiles make may do without that it has a rule for: asked
// of make with each named as a goal in place of the targets, which make
// does not remake as a makefile (under -n it only prints how it would make
// it), the others kept as they are; make says which it has no rule for.
std::vector<std::string> MadeFirst(const TMakeArguments& arguments, const TMakefilesRead& makefiles,
                                   const TMakeAsker& ask, TMakeDryRun& answer) {
  if (makefiles.Optional.empty()) return {};
  std::vector<std::string> command{"make", "-n", "-k"};
  for (const std::string& name : makefiles.Names)
    if (std::find(makefiles.Optional.begin(), makefiles.Optional.end(), name) == makefiles.Optional.end())
      command.insert(command.end(), {"-o", name});
  command.insert(command.end(), arguments.WithoutTargets.begin(), arguments.WithoutTargets.end());
  command.insert(command.end(), makefiles.Optional.begin(), makefiles.Optional.end());
  answer = ask(command);
  std::vector<std::string> made;
  for (const std::string& name : makefiles.Optional)
    if (std::none_of(answer.Lines.begin(), answer.Lines.end(), [&](const std::string& line) {
          return line.find("No rule to make target '" + name + "'") != std::string::npos;
        }))
      made.push_back(name);
  return made;
}

// What vornkit-make tells the dry run that started it, each with a path.
constexpr std::string_view kSubMakeNeeds = "vornkit-make: would first make ";
constexpr std::string_view kSubMakeUnseen = "vornkit-make: keeps from being made ";
constexpr std::string_view kSubMakeReads = "vornkit-make: reads ";

// The paths the sub-makes' lines with the marker name, relative to the
// project folder where they lie below it.
std::vector<std::string> SubMakeNotes(const std::vector<std::string>& lines, std::string_view marker,
                                      const std::string& projectFolder) {
  std::vector<std::string> paths;
  for (const std::string& line : lines)
    if (line.starts_with(marker)) {
      const std::string path = line.substr(marker.size());
      paths.push_back(PathBelow(projectFolder, path).value_or(path));
    }
  return paths;
}

std::string MakesFirst(const std::string& makefile) { return "make would make " + makefile + " first"; }

// The program standing in for $(MAKE), beside the running one.
std::string SubMakeProgramPath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string exe(path, static_cast<size_t>(length));
  const std::optional<std::string> folder = FileNameFromDisk(exe.substr(0, exe.rfind('/') + 1));
  return folder ? JoinPath(*folder, SubMakeProgramName) : "";
}

// A path as a recipe's shell reads it, and as make prints the recipe:
// quoted where it holds a blank or a sign (a folder "My Tools").
std::string ShellWord(const std::string& path) {
  constexpr std::string_view kPlain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-+./";
  return path.find_first_not_of(kPlain) == std::string::npos ? path : ShellQuote(path);
}

// $(MAKE)'s value on make's command line: the shell's word, make's $
// doubled.
std::string RecipeWord(const std::string& path) {
  std::string word;
  for (char c : ShellWord(path)) word += c == '$' ? std::string("$$") : std::string(1, c);
  return word;
}

// Whether a printed command runs make itself, which a dry run only prints.
bool RunsMake(const std::string& program) {
  const std::string name = ProgramName(program);
  return name == "make" || name == "gmake";
}

// The names in a folder.
std::set<std::string> EntryNames(const std::string& folder) {
  std::set<std::string> names;
  TSearchRec entry;
  for (int found = FindFirst(JoinPath(folder, "*.*"), faAnyFile, entry); found == 0; found = FindNext(entry))
    names.insert(entry.Name);
  return names;
}

}  // namespace

int TMakeAsking::Remaining() const { return FSpent >= FLimit ? 0 : static_cast<int>(FLimit - FSpent); }

void TMakeAsking::Stop() {
  FStopped = true;
  if (FRunner) FRunner->Stop();
}

int TMakeAsking::Run(TProcessRunner& runner) {
  // A limit of 0 would be none at all: a caller that starts make with
  // nothing left still gets a limit.
  runner.SetTimeLimit(std::max(Remaining(), 1));
  FRunner = &runner;
  const long long start = MonotonicMilliseconds();
  TScopeExit account([&] {
    FRunner = nullptr;
    FSpent += MonotonicMilliseconds() - start;
  });
  return runner.Run();
}

TMakeDryRun DryRunMakefileText(const std::string& projectFolder, const std::string& installFolder,
                               const std::string& text, TMakeAsking* asking) {
  const TTempTextFile makefile("vornkit-makefile-", text);
  if (!makefile.Written()) {
    TMakeDryRun result;
    result.Failure = "Cannot write a temporary makefile";
    return result;
  }
  // The folders the text makes while make reads it ($(shell mkdir ...))
  // belong to a build, not to the question: they go again while empty.
  const std::set<std::string> before = EntryNames(projectFolder);
  TScopeExit removeMadeFolders([&] {
    for (const std::string& name : EntryNames(projectFolder))
      if (!before.contains(name)) RemoveEmptyDir(JoinPath(projectFolder, name));
  });
  return RunMakeDryRun(projectFolder, installFolder, makefile.FileName(), asking);
}

TMakeDryRun RunMakeDryRun(const std::string& projectFolder, const std::string& installFolder,
                          const std::string& makefile, TMakeAsking* asking) {
  TMakeAsking ownAsking;
  TMakeAsking& limit = asking ? *asking : ownAsking;
  TMakeDryRun result;
  const std::string subMake = SubMakeProgramPath();
  if (!FileExists(subMake)) {
    result.Failure = "the program that keeps a sub-make's makefiles as they are is missing (" + subMake + ")";
    return result;
  }
  std::vector<std::string> given{"MAKE=" + RecipeWord(subMake)};
  if (!makefile.empty()) given.insert(given.end(), {"-f", makefile});
  const TMakeAsker ask = [&](const std::vector<std::string>& command) {
    return Run(projectFolder, installFolder, command, limit);
  };
  const TMakefilesRead makefiles = ReadMakefiles(given, projectFolder, ask);
  if (!makefiles.Failure.empty()) {
    result.Failure = makefiles.Failure;
    result.Stopped = makefiles.Stopped;
    return result;
  }
  // make would write that one first, and read what it wrote.
  if (!makefiles.Missing.empty()) {
    result.Failure = MakesFirst(makefiles.Missing);
    result.Ended = true;
    result.Targets = makefiles.Targets;
    return result;
  }
  TMakeDryRun asked;
  const std::vector<std::string> madeFirst = MadeFirst(ReadMakeArguments(given, projectFolder), makefiles, ask, asked);
  if (!asked.Ended && !asked.Failure.empty()) return asked;
  std::vector<std::string> arguments{"make", "-n", "-w"};
  arguments.insert(arguments.end(), given.begin(), given.end());
  const std::vector<std::string> kept = KeptAsTheyAre(makefiles.Names);
  arguments.insert(arguments.end(), kept.begin(), kept.end());
  std::vector<std::string> forced = arguments;
  forced.push_back("-B");
  result = ask(forced);
  // A sub-make that would first make a missing makefile it needs leaves
  // the answer unknown, as the top make does.
  if (const auto needed = SubMakeNotes(result.Lines, kSubMakeNeeds, projectFolder); !needed.empty()) {
    result.Failure = MakesFirst(needed.front());
  } else if (!result.Known && result.Ended) {
    // A makefile that refuses to remake its sources is asked with them
    // named as changed instead.
    std::vector<std::string> named = arguments;
    for (const std::string& source : ProjectSourceNames(projectFolder)) named.insert(named.end(), {"-W", source});
    if (TMakeDryRun again = ask(named); again.Known) result = std::move(again);
  }
  result.Targets = makefiles.Targets;
  result.Variables = makefiles.Variables;
  result.Makefiles = makefiles.Names;
  for (const std::string& name : SubMakeNotes(result.Lines, kSubMakeReads, projectFolder))
    result.Makefiles.push_back(name);
  if (!result.Known) return result;
  TStringList lines;
  for (const std::string& line : result.Lines) lines.Add(line);
  result.Commands = ReadBuildCommands(lines, projectFolder, TBuildPrograms(installFolder, projectFolder));
  for (TOtherCommand& step : result.Commands.Others) {
    if (step.Words[0] == subMake) {
      // Our $(MAKE) is shown as the build runs it.
      step.Words[0] = "make";
      const std::string printed = ShellWord(subMake);
      if (const size_t at = step.Line.find(printed); at != std::string::npos) step.Line.replace(at, printed.size(), "make");
    } else if (RunsMake(step.Words[0]) && result.Known) {
      result.Known = false;
      result.Failure = "its commands could not all be seen: \"" + Trim(step.Line) +
                       "\" runs make, which a dry run only prints";
    }
  }
  result.Unseen = madeFirst;
  for (const std::string& name : SubMakeNotes(result.Lines, kSubMakeUnseen, projectFolder)) result.Unseen.push_back(name);
  return result;
}

TSubMake ProtectedSubMake(const std::vector<std::string>& arguments, const std::string& folder, const TMakeAsker& ask) {
  TSubMake subMake;
  const TMakeArguments given = ReadMakeArguments(arguments, folder);
  const TMakefilesRead makefiles = ReadMakefiles(arguments, folder, ask);
  if (!makefiles.Failure.empty()) {
    subMake.Notes.push_back(std::string(SubMakeProgramName) + ": *** " + makefiles.Failure);
    return subMake;
  }
  if (!makefiles.Missing.empty()) {
    subMake.Notes.push_back(std::string(kSubMakeNeeds) + PathFrom(given.Folder, makefiles.Missing));
    return subMake;
  }
  for (const std::string& name : makefiles.Names)
    subMake.Notes.push_back(std::string(kSubMakeReads) + PathFrom(given.Folder, name));
  TMakeDryRun asked;
  for (const std::string& name : MadeFirst(given, makefiles, ask, asked))
    subMake.Notes.push_back(std::string(kSubMakeUnseen) + PathFrom(given.Folder, name));
  const std::vector<std::string> kept = KeptAsTheyAre(makefiles.Names);
  subMake.Command = {"make"};
  subMake.Command.insert(subMake.Command.end(), arguments.begin(), arguments.begin() + given.OptionsEnd);
  subMake.Command.insert(subMake.Command.end(), kept.begin(), kept.end());
  subMake.Command.insert(subMake.Command.end(), arguments.begin() + given.OptionsEnd, arguments.end());
  return subMake;
}

}  // namespace vk
