#include "ui/start_up.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "records/printable_text.h"
#include "records/records_store.h"
#include "ui/frame_placement.h"
#include "ui/game_folders.h"
#include "ui/game_shell.h"
#include "ui/qt_message_boxes.h"
#include "ui/raise_request.h"
#include "ui/records_guard.h"
#include "ui/replay_file.h"
#include "ui/single_instance.h"
#include "ui/splash_window.h"
#include "ui/widget_look.h"
#include "ui/window_placement.h"

namespace skorvane::ui {

QString SecondCopyMessage() {
  return QCoreApplication::translate("StartUp", "このプログラムは複数起動することは出来ません。");
}

QString SecondCopyLine(const QString& folder, bool broughtForward, const QString& why) {
  const QString running =
      broughtForward
          ? QCoreApplication::translate("StartUp",
                                        "成績のフォルダ %1 で起動しているコピーのウィンドウを"
                                        "前に出しました。")
                .arg(folder)
          : QCoreApplication::translate("StartUp",
                                        "成績のフォルダ %1 で起動しているコピーに呼びかけられません"
                                        "でした（%2）。")
                .arg(folder, why);
  return SecondCopyMessage() + QLatin1Char(' ') + running;
}

QString HandedOverLine(const QString& file, const QString& folder) {
  return QCoreApplication::translate("StartUp",
                                     "試合の記録 %1 を、成績のフォルダ %2 で起動しているコピーに"
                                     "渡しました。")
      .arg(file, folder);
}

QString NotHandedOverLine(const QString& file, const QString& folder) {
  return QCoreApplication::translate("StartUp",
                                     "成績のフォルダ %2 で起動しているコピーは、試合の記録 %1 を"
                                     "今は開きません。")
      .arg(file, folder);
}

QString ForeignSettingsMessage(const QString& file, const QString& reason) {
  return QCoreApplication::translate(
             "StartUp",
             "設定のファイル %1 "
             "のフォルダはこのユーザーのものではありません（%2）。設定は読みますが"
             "保存しません。")
      .arg(file, reason);
}

QString NoHomeMessage() {
  return QCoreApplication::translate("StartUp",
                                     "ホームフォルダが見つからないため、今回は成績を保存しません。"
                                     "（HOME が空か、絶対パスではありません。）");
}

QString NoLockMessage(const QString& folder, const QString& reason) {
  return QCoreApplication::translate(
             "StartUp",
             "成績のフォルダ %1 を、ほかに起動しているコピーから守るためのロックが取れませんでした"
             "（%2）。成績が失われないよう、今回は成績を保存しません。")
      .arg(folder, reason);
}

QString ForeignFolderMessage(const QString& folder, const QString& reason) {
  return QCoreApplication::translate(
             "StartUp",
             "成績のフォルダ %1 はこのユーザーのものではありません（%2）。ほかのユーザーの"
             "ファイルを書き換えないよう、今回は成績を保存しません。")
      .arg(folder, reason);
}

namespace {

// A start-up message in a box of the game's own kind: the title, OK, no icon.
void Tell(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(MessageBoxTitle), text, QMessageBox::Ok);
  if (QAbstractButton* ok = box.button(QMessageBox::Ok)) ok->setIcon(QIcon());
  box.exec();
}

}  // namespace

int RunGame(const StartUpOptions& start) {
  // A replay file named on the command line, by its absolute path: a running
  // copy handed it has another working folder. The file itself is not
  // looked at here.
  std::optional<std::string> watchPath;
  if (start.watchReplay) {
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(*start.watchReplay, failed);
    watchPath = failed ? *start.watchReplay : absolute.string();
  }
  // Where the records live is decided here, once: the program's folder when
  // this user may write it, else the player's data folder, else nowhere.
  const RecordsPlace place = ChooseRecordsPlace(start.programFolder);
  // One copy per records file; a copy that cannot be sure of that runs
  // without saving, so that it can never write over another's records.
  std::unique_ptr<SingleInstance> instance;
  QString notKept;
  if (place.Nowhere()) {
    notKept = NoHomeMessage();
  } else if (const std::string foreign = ForeignDataFolder(place); !foreign.empty()) {
    // Another user's folder (root with another user's HOME): its links and
    // files are that user's to plant, so nothing is written there.
    notKept =
        ForeignFolderMessage(place.Shown(), QFile::decodeName(QByteArray::fromStdString(foreign)));
  } else {
    PrepareRecordsFolder(place);
    instance = std::make_unique<SingleInstance>(RecordsFilePath(place));
    switch (instance->Acquire()) {
      case SingleInstance::Outcome::Held:
        break;
      case SingleInstance::Outcome::HeldByAnother: {
        QString why;
        if (watchPath) {
          // The running copy watches the file; this one has nothing more to do.
          const std::string socket = SingleInstance::SocketFile(RecordsFilePath(place));
          const QString file = QFile::decodeName(QByteArray::fromStdString(*watchPath));
          switch (HandOverReplay(socket, *watchPath, &why)) {
            case HandOver::Taken:
              std::fprintf(stderr, "skorvane: %s\n",
                           Printable(HandedOverLine(file, place.Shown()).toStdString()).c_str());
              return 0;
            case HandOver::Busy:
              std::fprintf(stderr, "skorvane: %s\n",
                           Printable(NotHandedOverLine(file, place.Shown()).toStdString()).c_str());
              Tell(HandOverBusyMessage());
              return 1;
            case HandOver::Failed:
              // No copy answers as one that watches replays: the usual refusal.
              std::fprintf(stderr, "skorvane: the running copy did not take the replay: %s\n",
                           Printable(why.toStdString()).c_str());
              break;
          }
        }
        // The running copy comes forward first, with the message over it.
        const bool brought =
            AskToBringForward(SingleInstance::SocketFile(RecordsFilePath(place)), &why);
        std::fprintf(stderr, "skorvane: %s\n",
                     Printable(SecondCopyLine(place.Shown(), brought, why).toStdString()).c_str());
        Tell(SecondCopyMessage());
        return 1;
      }
      case SingleInstance::Outcome::Impossible:
        notKept = NoLockMessage(place.Shown(), instance->Failure());
        break;
    }
  }
  if (!notKept.isEmpty()) {
    std::fprintf(stderr, "skorvane: %s\n", Printable(notKept.toStdString()).c_str());
    Tell(notKept);
  }

  ShellOptions options;
  options.programFolder = start.programFolder;
  options.recordsFolder = place.folder;
  options.makeRecordsFolder = place.inDataFolder;
  options.settingsFile = place.settingsFile;
  options.keepRecords = notKept.isEmpty();
  if (const std::string foreign = ForeignSettingsFolder(place);
      options.keepRecords && !foreign.empty()) {
    options.keepSettings = false;
    std::fprintf(stderr, "skorvane: %s\n",
                 Printable(ForeignSettingsMessage(
                               QFile::decodeName(QByteArray::fromStdString(place.settingsFile)),
                               QFile::decodeName(QByteArray::fromStdString(foreign)))
                               .toStdString())
                     .c_str());
  }
  // A second copy's request brings the window forward (see raise_request.h);
  // what it does is set once the windows are there.
  std::function<void()> bringForward;
  RaiseListener listener([&bringForward] {
    if (bringForward) bringForward();
  });
  // And a second copy's replay file is watched (see watchHanded below).
  std::function<bool(const std::string&)> watchHanded;
  listener.OnWatch(
      [&watchHanded](const std::string& path) { return watchHanded && watchHanded(path); });
  const auto listen = [&instance, &listener] {
    if (instance == nullptr) return;
    const QString why = listener.Listen(SingleInstance::SocketFile(instance->RecordsFile()),
                                        instance->HeldFolder());
    if (!why.isEmpty()) {
      std::fprintf(stderr, "skorvane: a second copy cannot bring this one forward: %s\n",
                   Printable(why.toStdString()).c_str());
    }
  };
  std::unique_ptr<RecordsGuard> guard;
  if (options.keepRecords) {
    guard = std::make_unique<RecordsGuard>(*instance, place);
    guard->OnRelocked(listen);
    options.recordsCheck = [&guard] { return guard->Check(); };
    // As soon as the lock is held: a second copy that connects meanwhile is
    // answered once the event loop runs, with the windows there.
    listen();
  }
  options.seed = start.seed;
  options.scale = start.scale;
  options.traceHashes = start.traceHashes;
  // Exit and closing the window end the program at once, from any state and
  // with any window open: nothing is saved on the way out.
  options.exitNow = [&instance, &start, &listener] {
    listener.Stop();
    if (instance != nullptr) instance->Release();
    if (start.beforeExit) start.beforeExit();
    std::fflush(nullptr);
    std::_Exit(0);
  };
  GameShell game(options);  // loads the records
  if (start.windowCreated) start.windowCreated(game);
  MainWindow& main = game.Window();

  main.adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // In the middle of the screen, and whatever its size with its title bar
    // and menus on the screen's free area.
    const QSize screenSize = screen->size();
    const QRect free = screen->availableGeometry();
    PlaceByFrame(main, [screenSize, free](QSize outer) {
      return KeptOnScreen(CenterFormPosition(screenSize, outer), outer, free);
    });
  }
  main.hide();
  // The replay to watch once the window shows: the command line's, or one a
  // second copy hands over while the splash shows (the latest).
  std::optional<std::string> pendingReplay = watchPath;
  std::optional<FriendStart> friendStart;
  if (start.host) friendStart = FriendStart{.host = true, .port = *start.host, .address = {}};
  if (start.join)
    friendStart = FriendStart{.host = false, .port = net::DefaultPort, .address = *start.join};
  SplashWindow splash(
      [&main, &game, friendStart, &pendingReplay] {
        main.show();
        main.raise();
        main.activateWindow();
        if (pendingReplay) {
          QTimer::singleShot(0, &main, [&game, path = *pendingReplay] { game.OpenReplay(path); });
          pendingReplay.reset();
        }
        // --host and --join: the dialog over the window, once it shows.
        if (friendStart) {
          QTimer::singleShot(0, &main, [&game, friendStart] { game.PlayFriend(friendStart); });
        }
      },
      game.Zoom());
  splash.show();
  game.SetUpAtLevelZero();
  bringForward = [&main, &splash] {
    // The splash while it shows; else the main window, out of the task bar
    // when minimised, with whatever box or window of the game's is open over it.
    if (!main.isVisible() && !splash.isVisible()) return;
    QWidget* window = main.isVisible() ? static_cast<QWidget*>(&main) : &splash;
    if (window->isMinimized()) {
      window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != window) {
      modal->raise();
      modal->activateWindow();
    }
  };
  watchHanded = [&main, &splash, &game, &pendingReplay](const std::string& path) {
    if (splash.isVisible() || !main.isVisible()) {
      pendingReplay = path;
      return true;
    }
    if (!game.MayOpenReplay()) return false;
    QTimer::singleShot(0, &main, [&game, path] { game.OpenReplay(path); });
    return true;
  };
  return QApplication::exec();
}

}  // namespace skorvane::ui
