#pragma once
// Where the compile of a project's main file finds the headers it names in
// double quotes besides the main file's own folder: its -iquote folders,
// then its -I folders, as make's dry run prints the compile. The open road
// looks there for a header that is not beside the main file (a shared core
// folder, say), and asks the compiler which headers that compile reads, so
// that one it skips (under a condition the compile does not define) is no
// missing file.

#include <optional>
#include <string>
#include <vector>

#include "services/BuildCommands.h"

namespace vk {

// The compile of mainPath among the commands; nullptr when none reads it.
const TCompileCommand* MainFileCompile(const TBuildCommands& commands, const std::string& mainPath);

// The folders the compile searches, in the order the compiler searches
// them, each absolute (a relative one taken from the folder the compile
// ran in).
std::vector<std::string> QuotedHeaderFolders(const TCompileCommand& compile);

// The headers the compile reads, as the compiler's dependency listing of it
// names them (-M -MG: one it cannot find as the directive names it, one it
// finds by its path); nullopt when the compiler cannot tell. The compile's
// own dependency files are left out, so that asking writes no file.
std::optional<std::vector<std::string>> CompiledHeaders(const TCompileCommand& compile,
                                                        const std::string& installFolder);

// The quoted headers of a project's main file that are not beside it, as
// its compile sees them. make is asked once, at the first such header, and
// the compiler once, at the first header found nowhere.
class TMainFileHeaders {
public:
  TMainFileHeaders(std::string projectFolder, std::string mainFile, std::string installFolder)
      : FProjectFolder(std::move(projectFolder)), FMainFile(std::move(mainFile)),
        FInstallFolder(std::move(installFolder)) {}

  // The first of the compile's folders that holds the header; "" when none
  // does, or make cannot tell the compile.
  std::string Find(const std::string& name);
  // Whether the compile reads the header, named as its directive names it:
  // false only when the compiler's listing leaves it out, true where make or
  // the compiler cannot tell.
  bool Reads(const std::string& name);

private:
  const TCompileCommand* Compile();

  std::string FProjectFolder, FMainFile, FInstallFolder;
  bool FAsked = false;
  std::optional<TCompileCommand> FCompile;
  std::vector<std::string> FFolders;
  std::optional<std::optional<std::vector<std::string>>> FHeaders;
};

}  // namespace vk
