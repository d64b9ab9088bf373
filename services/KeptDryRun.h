#pragma once
// A dry run kept for a later question about the same makefile (the
// settings dialog asks make at its opening and compares at OK): it stands
// while every makefile make read is as it was, and is asked again
// otherwise. "As it was" is the same stamp and the same bytes, or still
// missing for a makefile make looked for and did not find.

#include <optional>
#include <string>
#include <vector>

#include "services/MakeDryRun.h"
#include "platform/FileStamps.h"

namespace vk {

class TKeptDryRun {
public:
  TKeptDryRun() = default;
  // Notes the makefiles as they are now. A dry run that names no makefile
  // (make was not seen to read one) is not kept.
  TKeptDryRun(const std::string& projectFolder, TMakeDryRun dryRun);

  // The dry run while none of its makefiles has changed; null otherwise.
  const TMakeDryRun* Current() const;

private:
  struct TMakefileState {
    std::string Path;
    TFileStamp Stamp;
    std::optional<std::string> Bytes;  // none: missing or unreadable
    friend bool operator==(const TMakefileState&, const TMakefileState&) = default;
  };
  static TMakefileState StateOf(const std::string& path);

  std::optional<TMakeDryRun> FDryRun;
  std::vector<TMakefileState> FMakefiles;
};

}  // namespace vk
