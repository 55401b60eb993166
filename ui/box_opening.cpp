#include "ui/box_opening.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWindow>

namespace skorvane::ui {

namespace {

// Lets a box opened while the player was away take the focus once they come
// back to it: at the first press of a mouse button on it. Not when the
// application says it is active again: Qt says so as the modal box opens,
// with the focus still in the other program.
class FocusOnFirstPress final : public QObject {
 public:
  explicit FocusOnFirstPress(QDialog& box) : QObject(&box), box_(box) {
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* widget = qobject_cast<QWidget*>(target);
    if (widget == nullptr || widget->window() != &box_) return false;
    qApp->removeEventFilter(this);
    // On its window only: the widget's flags changed while it is shown would
    // hide it, and so close it.
    if (QWindow* shown = box_.windowHandle()) shown->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    box_.activateWindow();
    return false;
  }

 private:
  QDialog& box_;
};

}  // namespace

void PrepareBoxOpening(QDialog& box, QWidget& window, Qt::ApplicationState state) {
  const bool away = state != Qt::ApplicationActive;
  box.setAttribute(Qt::WA_ShowWithoutActivating, away);
  // A modal box is activated as it maps, whatever the attribute says, and a
  // window manager may well grant that: while away the box does not take the
  // focus at all, until the player is back at it.
  box.setWindowFlag(Qt::WindowDoesNotAcceptFocus, away);
  if (!away) return;
  QApplication::alert(&window);
  new FocusOnFirstPress(box);
}

int OpenBox(QDialog& box, QWidget& window) {
  PrepareBoxOpening(box, window);
  return box.exec();
}

}  // namespace skorvane::ui
