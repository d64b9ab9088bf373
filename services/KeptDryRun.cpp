/*
 * Keeps a dry run together with the path, stamp and bytes of each makefile it names. Current takes
 * these again and drops the run at the first makefile that differs.
 */
#include "services/KeptDryRun.h"

#include "platform/FilePaths.h"
#include "platform/Streams.h"

namespace vk {

TKeptDryRun::TKeptDryRun(const std::string& projectFolder, TMakeDryRun dryRun) {
  if (dryRun.Makefiles.empty()) return;
  for (const std::string& name : dryRun.Makefiles) FMakefiles.push_back(StateOf(PathFrom(projectFolder, name)));
  FDryRun = std::move(dryRun);
}

const TMakeDryRun* TKeptDryRun::Current() const {
  if (!FDryRun) return nullptr;
  for (const TMakefileState& makefile : FMakefiles)
    if (StateOf(makefile.Path) != makefile) return nullptr;
  return &*FDryRun;
}

TKeptDryRun::TMakefileState TKeptDryRun::StateOf(const std::string& path) {
  TMakefileState state{path, FileStampOf(path), std::nullopt};
  try {
    // A read error leaves Bytes empty, as for a missing file, so the stamp decides.
    if (state.Stamp.Exists) state.Bytes = LoadBytesFromFile(path);
  } catch (const EStreamError&) {
  }
  return state;
}

}  // namespace vk
