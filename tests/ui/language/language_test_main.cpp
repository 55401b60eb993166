// One QApplication on the offscreen platform, with the interface's language
// chosen from the environment's locale exactly as the program chooses it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>

#include "ui/interface_language.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  QApplication app(argc, argv);
  skorvane::ui::InstallInterfaceLanguage();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
