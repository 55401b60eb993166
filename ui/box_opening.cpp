#include "ui/box_opening.h"

#include <QApplication>

namespace skorvane::ui {

void PrepareBoxOpening(QDialog& box, QWidget& window, Qt::ApplicationState state) {
  const bool away = state != Qt::ApplicationActive;
  box.setAttribute(Qt::WA_ShowWithoutActivating, away);
  if (away) QApplication::alert(&window);
}

int OpenBox(QDialog& box, QWidget& window) {
  PrepareBoxOpening(box, window);
  return box.exec();
}

}  // namespace skorvane::ui
