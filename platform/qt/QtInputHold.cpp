#include "platform/qt/QtInputHold.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <set>
#include <utility>
#include <vector>

#include "platform/qt/QtGuard.h"
#include "platform/qt/QtKeptKeys.h"
#include "platform/qt/QtPeer.h"

namespace vk {

namespace {

bool IsDrag(QEvent::Type type) { return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop; }

class THeldEvents : public QObject, public THeldInput {
public:
  explicit THeldEvents(TInputHold& hold) : FHold(hold) {
    for (TControl* control : hold.LiveControls())
      if (TQtPeer* peer = QtPeerOf(control)) {
        QWidget* widget = peer->Widget();
        FLive.push_back({widget, widget->focusPolicy()});
        widget->setFocusPolicy(Qt::NoFocus);
      }
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~THeldEvents() override {
    QCoreApplication::instance()->removeEventFilter(this);
    for (const TLive& live : FLive)
      if (live.Widget) live.Widget->setFocusPolicy(live.Policy);
    FKept.SendAll();
  }
  THeldEvents(const THeldEvents&) = delete;
  THeldEvents& operator=(const THeldEvents&) = delete;

protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (!event->isInputEvent() && !IsDrag(type) && type != QEvent::InputMethod && type != QEvent::Close) return false;
    // The owner's question takes the keys and clicks meant for it.
    if (ActiveModalWindow()) return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    switch (type) {
      case QEvent::Close:
        // A window's close box, not a tool tip or popup going away.
        if (!widget || !widget->isWindow() ||
            (widget->windowType() != Qt::Window && widget->windowType() != Qt::Dialog))
          return false;
        event->ignore();
        RequestStopLater();
        return true;
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
          if (type == QEvent::KeyPress) RequestStopLater();
          return true;
        }
        [[fallthrough]];
      case QEvent::ShortcutOverride:  // no shortcut (a menu's mnemonic) runs meanwhile
      case QEvent::InputMethod: return FKept.Keep(receiver, event);
      case QEvent::HoverEnter:
      case QEvent::HoverMove:
      case QEvent::HoverLeave: return false;
      default:
        // Mouse, wheel, touch and drops; a window's is decided when it
        // reaches its widget.
        return widget && !IsLive(*widget);
    }
  }

private:
  struct TLive {
    QPointer<QWidget> Widget;
    Qt::FocusPolicy Policy;
  };
  bool IsLive(const QWidget& widget) const {
    for (const TLive& live : FLive)
      if (live.Widget && (live.Widget == &widget || live.Widget->isAncestorOf(&widget))) return true;
    return false;
  }
  // The owner may ask with a modal box: not from inside the event's delivery.
  void RequestStopLater() {
    QMetaObject::invokeMethod(this, [this] { RunGuarded([this] { FHold.RequestStop(); }); }, Qt::QueuedConnection);
  }

  TInputHold& FHold;
  std::vector<TLive> FLive;
  TQtKeptKeys FKept;
};

// Whether the event's receiver is the window or lies in it or in a popup
// of it.
bool Within(QObject* receiver, const QWidget& window) {
  if (auto* w = qobject_cast<QWindow*>(receiver)) {
    for (; w; w = w->transientParent())
      if (w == window.windowHandle()) return true;
    return false;
  }
  for (auto* w = qobject_cast<QWidget*>(receiver); w; w = w->parentWidget())
    if (w == &window) return true;
  return false;
}

// The Qt side of a TTypingHold: an event filter on the application keeps
// the keys typed before the pause, those aimed at the box for the window
// that had the focus as the hold began; a click on the box opens it.
// Qt drops the keys the window system still sends to a window that a modal
// box blocks (until the box has been mapped and focused): so the box shown
// while the hold lives is no modal window to Qt, and the filter keeps the
// other windows' keys and drops their clicks in its stead.
class THeldTyping : public QObject, public THeldInput {
public:
  explicit THeldTyping(TTypingHold& hold)
      : FHold(hold), FTypedIn(QApplication::focusWidget()), FPrevious(std::exchange(GNewest, this)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~THeldTyping() override {
    GNewest = FPrevious;
    QCoreApplication::instance()->removeEventFilter(this);
    FKept.SendLater();
  }
  THeldTyping(const THeldTyping&) = delete;
  THeldTyping& operator=(const THeldTyping&) = delete;

  // The newest hold takes the first box shown while it lives.
  static bool TakeBox(QWidget& box) {
    if (!GNewest || (GNewest->FBox && GNewest->FBox != &box && GNewest->FBox->isVisible())) return false;
    GNewest->FBox = &box;
    return true;
  }
  static QWidget* HeldBackBox() {
    for (THeldTyping* held = GNewest; held; held = held->FPrevious)
      if (held->FBox && held->FBox->isVisible()) return held->FBox;
    return nullptr;
  }

protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    // A hold that came later (its box over this one) decides alone.
    if (GNewest != this) return false;
    const QEvent::Type type = event->type();
    switch (type) {
      case QEvent::KeyRelease:
        // A release goes where its press went.
        if (FKeptDown.erase(static_cast<QKeyEvent*>(event)->key()) == 0) return false;
        return FKept.Keep(Target(receiver), event);
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
      case QEvent::InputMethod: {
        // Once the box is open it takes the keys; a key for a window waits
        // behind those kept, and while the box is up, until it has gone.
        if (FHold.Open() && (InBox(receiver) || (FKept.Empty() && !HeldBackUp()))) return false;
        if (type == QEvent::KeyPress) FKeptDown.insert(static_cast<QKeyEvent*>(event)->key());
        if (type != QEvent::ShortcutOverride) FHold.Restart();
        return FKept.Keep(Target(receiver), event);
      }
      case QEvent::MouseButtonPress:
        if (InBox(receiver)) FHold.OpenNow();
        [[fallthrough]];
      default:
        return HeldBackUp() && Blocked(receiver, *event);
    }
  }

private:
  QWidget* Box() const {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : FBox.data();
  }
  bool InBox(QObject* receiver) const {
    QWidget* box = Box();
    return box && Within(receiver, *box);
  }
  bool HeldBackUp() const { return FBox && FBox->isVisible() && !QApplication::activeModalWidget(); }
  // What Qt would keep from a window that a modal box blocks: the mouse, a
  // drop and the window manager's close. A click there brings the box back.
  bool Blocked(QObject* receiver, QEvent& event) const {
    const bool close = event.type() == QEvent::Close && event.spontaneous();
    if ((!event.isInputEvent() && !IsDrag(event.type()) && !close) || Within(receiver, *FBox)) return false;
    if (!receiver->isWidgetType() && !receiver->isWindowType()) return false;
    if (event.type() == QEvent::MouseButtonPress) FBox->activateWindow();
    event.ignore();
    return true;
  }
  // A key aimed at the box was typed for the window that had the focus.
  QObject* Target(QObject* receiver) const { return InBox(receiver) ? FTypedIn.data() : receiver; }

  static inline THeldTyping* GNewest = nullptr;
  TTypingHold& FHold;
  QPointer<QWidget> FTypedIn;
  THeldTyping* FPrevious;
  QPointer<QWidget> FBox;
  std::set<int> FKeptDown;
  TQtKeptKeys FKept;
};

}  // namespace

std::unique_ptr<THeldInput> TQtInputHolds::Hold(TInputHold& hold) { return std::make_unique<THeldEvents>(hold); }

std::unique_ptr<THeldInput> TQtInputHolds::HoldTyping(TTypingHold& hold) { return std::make_unique<THeldTyping>(hold); }

Qt::WindowModality ModalityToShow(QWidget& window) {
  return THeldTyping::TakeBox(window) ? Qt::NonModal : Qt::ApplicationModal;
}

QWidget* ActiveModalWindow() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : THeldTyping::HeldBackBox();
}

}  // namespace vk
