#include "ui/start_up.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

#include "records/records_store.h"
#include "ui/frame_placement.h"
#include "ui/game_folders.h"
#include "ui/game_shell.h"
#include "ui/opening_window.h"
#include "ui/qt_message_boxes.h"
#include "ui/single_instance.h"
#include "ui/widget_look.h"
#include "ui/window_placement.h"

namespace skorvane::ui {

QString SecondCopyMessage() {
  return QCoreApplication::translate("StartUp", "このプログラムは複数起動することは出来ません。");
}

int RunGame(const StartUpOptions& start) {
  // Where the records live is decided here, once: the program's folder when
  // this user may write it, else the player's data folder.
  const RecordsPlace place = ChooseRecordsPlace(start.programFolder);
  // One copy per records file: the lock is tied to the file the records live in.
  const QString recordsFile =
      QString::fromStdString(AppFilePath(place.folder.toStdString(), RecordsFileName));
  PrepareLockFolder(place);
  SingleInstance instance(RecordsLockPath(place), FallbackLockPath(recordsFile));
  if (!instance.Acquire()) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(MessageBoxTitle), SecondCopyMessage(),
                    QMessageBox::Ok);
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setIcon(QIcon());
    box.exec();
    return 0;
  }

  ShellOptions options;
  options.programFolder = start.programFolder;
  options.recordsFolder = place.folder;
  options.makeRecordsFolder = place.inDataFolder;
  options.seed = start.seed;
  options.scale = start.scale;
  // Exit and closing the window end the program at once, from any state and
  // with any window open: nothing is saved on the way out.
  options.exitNow = [&instance, &start] {
    instance.Release();
    if (start.beforeExit) start.beforeExit();
    std::fflush(nullptr);
    std::_Exit(0);
  };
  GameShell game(options);  // loads the records
  if (start.windowCreated) start.windowCreated(game);
  MainWindow& main = game.Window();

  main.adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize screenSize = screen->size();
    PlaceByFrame(main, [screenSize](QSize outer) { return CenterFormPosition(screenSize, outer); });
  }
  main.hide();
  OpeningWindow splash(
      [&main] {
        main.show();
        main.raise();
        main.activateWindow();
      },
      game.Zoom());
  splash.show();
  game.Load();
  return QApplication::exec();
}

}  // namespace skorvane::ui
