/*
 * Finds the main file's compile in make's dry run, works out the folders it searches for quoted
 * headers, and asks the compiler which headers that compile reads. TMainFileHeaders runs make only
 * at the first call of Compile(), which both Find and Reads go through, and keeps the compile and
 * its folders. Reads runs the compiler only once and keeps even a failed listing, so neither tool
 * is asked twice. Wherever make or the compiler cannot tell, Reads answers true.
 */
#include "services/HeaderSearch.h"

#include <algorithm>

#include "services/BuildRunner.h"
#include "services/MakeDryRun.h"
#include "services/TextWords.h"
#include "platform/FilePaths.h"

namespace vk {

namespace {

constexpr int ListingTimeLimit = 20000;  // milliseconds
// The target the listing's rule is asked under, which finds it among the
// compiler's lines.
const char* const ListingTarget = "vornkit-headers";

// The compile's options for a listing of its headers on standard output:
// without the dependency files it writes (-MD, -MF file, and those it hands
// the preprocessor by -Wp); nullopt where a file of options the program
// does not read could ask for one.
std::optional<std::vector<std::string>> ListingOptions(const TCompileCommand& compile) {
  std::vector<std::string> options;
  for (const std::string& option : compile.Options) {
    if (option.starts_with("@")) return std::nullopt;
    if (option.starts_with("-Wp,")) {
      // A -Wp option keeps only what is left once tracking is taken out; when nothing is left it
      // is dropped whole.
      if (std::string kept = WithoutPreprocessorTracking(option); !kept.empty()) options.push_back(std::move(kept));
    } else if (!option.starts_with("-M")) {
      options.push_back(option);
    }
  }
  return options;
}

// The files of the listing's rule ("target: source header ... \" over
// lines), make's escapes taken off ("\ ", "\#", "$$"); nullopt without it.
std::optional<std::vector<std::string>> ListedFiles(const std::vector<std::string>& lines) {
  const std::string start = std::string(ListingTarget) + ":";
  auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& text) {
    return text.starts_with(start);
  });
  if (line == lines.end()) return std::nullopt;
  std::string rule = line->substr(start.size());
  while (rule.ends_with('\\') && ++line != lines.end()) rule.replace(rule.size() - 1, 1, " " + *line);
  std::vector<std::string> files;
  std::string file;
  for (size_t i = 0; i < rule.size(); ++i) {
    const char c = rule[i];
    const char next = i + 1 < rule.size() ? rule[i + 1] : '\0';
    if ((c == '\\' && (next == ' ' || next == '\t' || next == '#')) || (c == '$' && next == '$')) {
      file += rule[++i];
    } else if (c != ' ' && c != '\t') {
      file += c;
    } else if (!file.empty()) {
      files.push_back(std::move(file));
      file.clear();
    }
  }
  if (!file.empty()) files.push_back(std::move(file));
  return files;
}

}  // namespace

const TCompileCommand* MainFileCompile(const TBuildCommands& commands, const std::string& mainPath) {
  for (const TCompileCommand& compile : commands.Compiles)
    if (SameFile(PathFrom(compile.Folder, compile.Source), mainPath)) return &compile;
  return nullptr;
}

std::vector<std::string> QuotedHeaderFolders(const TCompileCommand& compile) {
  // The options keep a two-word folder joined to its option.
  std::vector<std::string> quoted, included;
  for (const std::string& option : compile.Options) {
    // "-iquote" is 7 characters long; a bare "-iquote" and "-I-" carry no folder. In folder /p,
    // "-Iinc" gives /p/inc.
    if (option.starts_with("-iquote") && option.size() > 7)
      quoted.push_back(PathFrom(compile.Folder, option.substr(7)));
    else if (option.starts_with("-I") && option.size() > 2 && option != "-I-")
      included.push_back(PathFrom(compile.Folder, option.substr(2)));
  }
  // -iquote folders go ahead of -I folders, the order in which the compiler searches for a quoted
  // header.
  quoted.insert(quoted.end(), included.begin(), included.end());
  return quoted;
}

std::optional<std::vector<std::string>> CompiledHeaders(const TCompileCommand& compile,
                                                        const std::string& installFolder) {
  const std::optional<std::vector<std::string>> options = ListingOptions(compile);
  if (!options) return std::nullopt;
  std::vector<std::string> command{compile.Driver};
  command.insert(command.end(), options->begin(), options->end());
  // -MG lists a header it cannot find as its directive names it, instead of failing, and -MT names
  // the rule so that ListedFiles finds it among the lines.
  command.insert(command.end(), {"-M", "-MG", "-MT", ListingTarget});
  if (compile.Language != slNone) command.insert(command.end(), {"-x", DriverLanguageName(compile.Language)});
  command.push_back(compile.Source);
  const std::optional<std::vector<std::string>> lines =
      ToolChainOutput(std::move(command), compile.Folder, installFolder, ListingTimeLimit);
  // nullopt when the compiler gave no output or its lines hold no rule for the target.
  return lines ? ListedFiles(*lines) : std::nullopt;
}

const TCompileCommand* TMainFileHeaders::Compile() {
  // FAsked is set before make runs, so a dry run that fails is not started again.
  if (!FAsked) {
    FAsked = true;
    const TMakeDryRun dryRun = RunMakeDryRun(FProjectFolder, FInstallFolder);
    const TCompileCommand* compile =
        dryRun.Known ? MainFileCompile(dryRun.Commands, JoinPath(FProjectFolder, FMainFile)) : nullptr;
    if (compile) {
      FCompile = *compile;
      FFolders = QuotedHeaderFolders(*compile);
    }
  }
  return FCompile ? &*FCompile : nullptr;
}

std::string TMainFileHeaders::Find(const std::string& name) {
  // FFolders stays empty when make could not tell the compile, so Find then returns "".
  Compile();
  for (const std::string& folder : FFolders)
    if (const std::string path = JoinPath(folder, name); FileExists(path)) return path;
  return "";
}

bool TMainFileHeaders::Reads(const std::string& name) {
  const TCompileCommand* compile = Compile();
  if (!compile) return true;
  // The outer optional records that the compiler was asked; the inner one is nullopt when it could
  // not tell, kept so that it is not asked again.
  if (!FHeaders) FHeaders = CompiledHeaders(*compile, FInstallFolder);
  if (!*FHeaders) return true;
  // A listed file matches when it equals the name or ends with "/" plus the name, so "core/pins.h"
  // matches "/x/core/pins.h" but "ins.h" does not.
  return std::any_of((*FHeaders)->begin(), (*FHeaders)->end(),
                     [&](const std::string& file) { return file == name || file.ends_with("/" + name); });
}

}  // namespace vk
