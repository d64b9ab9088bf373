#pragma once
// Before a project's makefile is written over: a makefile the settings
// dialog wrote is its own to write again; the wizard's is written over
// where the new one builds all it builds, else only when the user agrees;
// any other one (the user's) only when the user agrees. A makefile replaced
// on the user's word is kept beside the new one as "<name>.bak". This unit
// decides and keeps the copy; the forms that write makefiles (the settings
// dialog's OK, the makefile wizard) ask the question through
// dialogs/MakefileReplaceQuestion.

#include <string>
#include <vector>

#include "services/MakeDryRun.h"

namespace vk {

enum TMakefileReplace {
  mrFree,        // no file there, or one the settings dialog wrote: write it
  mrWizard,      // the wizard's file: write it where nothing is lost, else as mrForeign
  mrForeign,     // another origin's file: write it only when the user agrees
  mrUnreadable,  // neither known to be ours nor to be kept: it stays
};

// What stands at the path, with the bytes of a foreign file for its copy.
struct TMakefileReplaceCheck {
  TMakefileReplace State = mrFree;
  std::string Old;
};
TMakefileReplaceCheck CheckMakefileReplace(const std::string& path);

// What a new makefile will not do that the project's makefile does, as
// make tells of both (their dry runs, the new text not yet written).
struct TMakefileLosses {
  bool Known = false;   // make told what both run
  std::string Failure;  // else why not, as the question says it
  std::vector<std::string> Lines;
};
// asking: the question's limit and stop, one of its own when null; old:
// the project makefile's dry run already asked, when nothing has changed since.
TMakefileLosses MakefileReplacementLosses(const std::string& projectFolder, const std::string& mainFile,
                                          const std::string& installFolder, const std::string& newText,
                                          TMakeAsking* asking = nullptr, const TMakeDryRun* old = nullptr);

// The comparison of the two builds' commands, one line per difference,
// names relative to the project folder (paths compared by the file they
// name): each compile of the old build the new one does not run, or runs
// by another driver program, in another language, without a compiler
// variable (CPATH, ...) the old makefile or command sets, with another
// -mmcu, -O or -std, other -D/-U or -f options (as each macro and flag
// ends up), its -I folders in another order (a folder named again counts
// where it was named first), or without an option the old one passes (an
// -I folder, a -W option, any other); a source the new build compiles and
// the old one does not; the main program's link by another driver
// program, without a linker variable (LIBRARY_PATH, ...), with another
// -mmcu, with or without an own option of the old link's that the driver
// hands the linker (-mrelax, -L, -T, ...; with -flto the compile options
// too), compared with the old link's own whatever the compiles pass, with
// or without -Wl options (the map's name aside), -nostartfiles, -nostdlib,
// -nodefaultlibs, libraries or files of the old link's, or taking objects
// and libraries in another order; each step of another program (besides
// the shell's and make's own) the new build does not run; each program
// file the old build writes (a link's, a conversion's) the new one does
// not; each target of the old makefile a user names (flash, program) the
// new one lacks (one line for them all where there are many: a boot
// loader's board targets); each makefile the old build would make first
// (a dependency file), whose steps may be missing. Options that do not
// change the program are none: dependency tracking (-M..., -Wp,-M...), the
// form of diagnostics, the map's name. Sources with the same differences
// share a line. installFolder gives the build's PATH, where a driver named
// without a folder is found.
std::vector<std::string> ReplacementLosses(const TMakeDryRun& old, const TMakeDryRun& replacement,
                                           const std::string& projectFolder, const std::string& mainFile,
                                           const std::string& installFolder = "");

// The user's question for a foreign (or the wizard's) makefile, with what
// the new one will not do (losses nullptr: not asked), and the messages of the two failures
// ("<path> Do not open file!", "<path>.bak Do not save file!").
std::string MakefileReplaceQuestion(const std::string& path, const TMakefileLosses* losses = nullptr,
                                    TMakefileReplace state = mrForeign);
// Whether the question defaults to No: the new makefile would not do
// everything the old one does, or make could not tell.
bool ReplacementLosesWork(const TMakefileLosses* losses);
std::string MakefileUnreadableMessage(const std::string& path);
std::string MakefileBackupFailedMessage(const std::string& path);

// Saves the old bytes as "<path>.bak"; false when they could not be saved.
bool KeepMakefileBackup(const std::string& path, const std::string& old);

}  // namespace vk
