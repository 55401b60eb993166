// Skorvane!: the program.

#include <QApplication>

#include "ui/start_up.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Skorvane"));
  return skorvane::ui::RunGame({QApplication::applicationDirPath(), {}, {}});
}
