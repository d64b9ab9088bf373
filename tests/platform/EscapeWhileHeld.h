#pragma once
// Escape pressed while a command runs under an input hold: while Armed, the
// process pump raises the hold's stop request, as the backend does for the
// key. The pump before it comes back with the scope.

#include "platform/InputHold.h"
#include "platform/Processes.h"

namespace vk::test {

struct TEscapeWhileHeld {
  explicit TEscapeWhileHeld(bool armed)
      : Armed(armed), Previous(SetProcessPump(TProcessPump(this, &TEscapeWhileHeld::Pump))) {}
  ~TEscapeWhileHeld() { SetProcessPump(Previous); }
  void Pump() {
    if (Armed && TInputHold::Current()) TInputHold::Current()->RequestStop();
  }
  bool Armed;
  TProcessPump Previous;
};

}  // namespace vk::test
