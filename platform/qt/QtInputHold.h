#pragma once
// The Qt side of TInputHold (platform/InputHold.h): while a hold lives, an
// event filter on the application keeps key and input-method events (with
// the widget or window they were aimed at) and sends them there, in order,
// when the hold ends; it lets mouse, wheel and drop events through only to
// the live controls' widgets (which take no focus meanwhile, so the keys
// stay with the window they were typed in), and turns Escape and a window's
// close into the hold's stop request, made once the event has been
// handled. While a modal box is up, everything goes through. The side of a
// TTypingHold keeps the keys typed before the user paused, and stands in
// for the modality of the box it lives for.

#include <QtWidgets/QWidget>

#include "platform/InputHold.h"

namespace vk {

class TQtInputHolds : public TInputHoldBackend {
public:
  std::unique_ptr<THeldInput> Hold(TInputHold& hold) override;
  std::unique_ptr<THeldInput> HoldTyping(TTypingHold& hold) override;
};

// The modality to show a window that waits for an answer (a message box, a
// modal form) with: the box a TTypingHold lives for is no modal window to Qt,
// whose modality would drop the keys still sent to the windows it blocks;
// the hold blocks them in its stead.
Qt::WindowModality ModalityToShow(QWidget& window);
// The window that waits for an answer, whether modal to Qt or the box of a
// TTypingHold; nullptr when none is up.
QWidget* ActiveModalWindow();

}  // namespace vk
