#pragma once
// Main, the game's window: the rink with its overlay messages on a navy side
// panel with the scores, the clock and the level, the menu bar, the three
// match timers, and the shell the match reaches through its ports.

#include <QLabel>
#include <QMainWindow>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "match/game.h"
#include "match/match_ports.h"
#include "records/file_access.h"
#include "records/stored_record_book.h"
#include "sim/clock_random.h"
#include "match/window_shell.h"
#include "ui/qt_label.h"
#include "ui/qt_message_boxes.h"
#include "ui/qt_timer.h"
#include "ui/rink_renderer.h"
#include "ui/rink_surfaces_view.h"
#include "ui/screen_rink.h"

class QAction;

namespace skorvane::ui {

struct ShellOptions {
  QString programFolder;  // records, sounds and the help page live here
  std::optional<std::uint64_t> seed;  // the random source's seed; the clock's when empty
  bool playSounds = true;
  // Hands the help page to the desktop; QDesktopServices::openUrl when empty.
  std::function<bool(const QUrl&)> openUrl;
  // Ends the program at once (Exit, or closing the window); quits the event
  // loop when empty.
  std::function<void()> exitNow;
};

class MainWindow final : public QMainWindow,
                         private RinkInputFlag,
                         private SurfacePlacement,
                         private WindowCaption,
                         private ModalWindows {
 public:
  explicit MainWindow(ShellOptions options);
  ~MainWindow() override;

  // The rules' part of the load: caption, level and the match reset. Call
  // once the records are loaded and the window is placed.
  void Load();

  Game& GameState() { return *game_; }
  MatchController& Match() { return game_->Match(); }
  StoredRecordBook& RecordsBook() { return book_; }
  RinkRenderer& Renderer() { return renderer_; }

  RinkView& picRink0() { return *rink_; }
  SidePanel& picRink2() { return *panel_; }
  QLabel& LabelNamed(const char* name);
  QAction& ActionNamed(const char* name);
  QtTimer& timMain() { return *timMain_; }
  QtTimer& timStartCount() { return *timStartCount_; }
  QtTimer& timTimeCounter() { return *timTimeCounter_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The match's ports.
  void SetEnabled(bool on) override;                      // the rink input flag
  BoxOrigin Origin(std::int16_t element) const override;  // where the boxes stand
  void SetCaption(std::string_view caption) override;
  void OpenNameEntry() override;
  void OpenRecords() override;
  void OpenAbout() override;

  void BuildPanel();
  void BuildMenus();
  void ExitNow();

  ShellOptions options_;
  PosixFileAccess files_;
  StoredRecordBook book_;
  RinkRenderer renderer_;
  ScreenRink screen_;
  ClockRandom random_;
  PointerHandlers pointer_;
  std::unique_ptr<SoundCues> sounds_;
  std::unique_ptr<HelpPage> help_;
  QtMessageBoxes messages_;
  std::int16_t owlFrame_ = 0;

  SidePanel* panel_ = nullptr;
  RinkView* rink_ = nullptr;
  std::unique_ptr<QtLabel> lblMsgIDLE_, lblMsgPause_, lblLB_, lblStartCount_, lblTimeRest_, lblMyScore_,
      lblEnemyScore_, lblLevel_;
  std::unique_ptr<QtTimer> timMain_, timStartCount_, timTimeCounter_;
  std::unique_ptr<Game> game_;
};

}  // namespace skorvane::ui
