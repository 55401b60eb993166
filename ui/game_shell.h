#pragma once
// The game as the program runs it, assembled in one place: the rules' Game
// with its ports on Qt (the timers, the labels, the message boxes, the rink
// drawing with its screen, the sounds, the records file, the random source),
// the main window they show in, and the shell the match reaches: the caption,
// the modal windows, the help page, the rink's input flag and the surfaces'
// places.

#include <QElapsedTimer>
#include <QRect>
#include <QString>
#include <QUrl>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "match/game.h"
#include "match/shell.h"
#include "net/enet_link.h"
#include "records/file_access.h"
#include "records/settings_file.h"
#include "records/stored_record_book.h"
#include "replay/match_recorder.h"
#include "replay/replay_shelf.h"
#include "replay/verify.h"
#include "sim/clock_random.h"
#include "ui/friend_dialog.h"
#include "ui/friend_match.h"
#include "ui/help_page.h"
#include "ui/main_window.h"
#include "ui/qt_label.h"
#include "ui/qt_message_boxes.h"
#include "ui/qt_timer.h"
#include "ui/replay_viewer.h"
#include "ui/replays_window.h"
#include "ui/rink_renderer.h"
#include "ui/screen_rink.h"
#include "ui/sound_player.h"
#include "ui/url_program.h"

namespace skorvane::ui {

struct ShellOptions {
  // The program's folder: the sounds and the help page are found from it
  // (see GameDataFolder), and the records live there unless recordsFolder says
  // otherwise.
  QString programFolder;
  std::string recordsFolder;  // where SKORVANE.INI lives (bytes); the program's folder when empty
  bool makeRecordsFolder = false;  // the first save makes recordsFolder when it is missing
  // The settings file of their own (see SettingsFile::OfTheirOwn): the zoom and the View
  // switches, taken over from the records file's [VIEW] while it does not exist. Empty: the
  // settings live in the records file.
  std::string settingsFile;
  // False when the settings may be read but not written (their folder is not this user's own);
  // the records are kept as keepRecords says.
  bool keepSettings = true;
  // False for a run that keeps no records: they are read from recordsFolder
  // (from nowhere when it is empty) and never written, the zoom neither.
  bool keepRecords = true;
  // Asked before every save of the records, the settings and the replays:
  // empty while they may go on, else why not. The first refusal stops saving
  // for the rest of the run, and is said on standard error, in the caption
  // and, when no match is in progress, in a box. None: saves always go on.
  std::function<QString()> recordsCheck;
  std::optional<std::uint64_t> seed;  // the random source's seed; the clock's when empty
  // The zoom for this run (1 to LargestZoom; the largest that fits the screen
  // when it does not, said on standard error); the one last chosen, kept in
  // the settings file, when empty.
  std::optional<int> scale;
  // For tests: the free area of the screen, in place of the window's screen's
  // (see MainWindow::SetFreeArea).
  std::function<QRect()> freeArea;
  bool playSounds = true;
  // Hands the help page to the desktop and says whether a browser was
  // started. When empty, urlProgram (xdg-open) is started with the page's
  // URL, and the page counts as not opened when it cannot start, crashes or
  // exits with a failure.
  std::function<bool(const QUrl&)> openUrl;
  QString urlProgram = QString::fromLatin1(DesktopOpenerProgram);
  // Ends the program at once (Exit, or closing the window); quits the event
  // loop when empty.
  std::function<void()> exitNow;
  // For tests: a file that takes a digest of the state after every tick of
  // every match played.
  std::optional<std::string> traceHashes;
  // For tests: the clock the match recorder reads, in ms; a steady clock from
  // the start when empty.
  std::function<std::int64_t()> nowMs;
  // For tests: changes the settings of a match against a friend (how soon a
  // silent friend is waited for, and the match ended).
  std::function<void(net::SessionConfig&)> friendSession;
  // For tests: Game > Open Replay's choice of a file (bytes), in place of the
  // file dialog; none when the player cancels.
  std::function<std::optional<std::string>()> chooseReplayFile;
};

// What the caption adds in a run that keeps no records.
QString NotKeptCaption();
// The boxes of a replay that cannot be watched: none kept yet; one that
// cannot be played, and why.
QString NoReplayMessage();
QString UnplayableReplayMessage(const QString& reason);

// Play a Friend opened straight into hosting or joining (the command line's
// --host and --join).
struct FriendStart {
  bool host = false;
  std::uint16_t port = net::DefaultPort;  // hosting: the port to wait on
  std::string address;                    // joining: the friend's address as typed
};

// Where the settings say how many matches the match history keeps (0 to
// 10000; 50 when it is not there or not a number of those).
inline constexpr std::string_view ReplaysSection = "REPLAYS";
inline constexpr std::string_view ReplaysKeepKey = "KEEP";

// Where Play a Friend keeps the player's name and the last addresses joined.
inline constexpr std::string_view FriendSection = "FRIEND";
inline constexpr std::string_view FriendNameKey = "NAME";
// ADDRESS1 (the newest) to ADDRESS5.
std::string FriendAddressKey(std::size_t index);

class GameShell final : private Shell {
 public:
  explicit GameShell(ShellOptions options);  // loads the records
  ~GameShell() override;
  GameShell(const GameShell&) = delete;
  GameShell& operator=(const GameShell&) = delete;

  // The rules' part of the main window's opening: caption, level 0 and the match
  // reset. Call once the window is placed.
  void SetUpAtLevelZero();

  // The application went to `state`: a player who leaves the game for another
  // program, while no box or window of the game's own is open, pauses a
  // match in play (when View > Pause when inactive is on).
  void OnApplicationState(Qt::ApplicationState state);
  // The player is away from the rink: in another program, with the window
  // minimised or with one of its menus open. With View > Pause when inactive
  // on and no box or window of the game's own open, the match pauses as for
  // Esc (a countdown holds).
  void PlayerAway();

  MainWindow& Window() { return *window_; }
  Game& GameState() { return *game_; }
  MatchController& Match() { return game_->Match(); }
  // Every input of the rules goes through it: it records the matches.
  replay::MatchRecorder& Inputs() { return *recorder_; }
  // Where the matches are kept as replays.
  replay::ReplayShelf& Replays() { return replays_; }
  // Plays the replay at `path` in the window, while no match is in progress;
  // a replay that cannot be played is said in a box. Returns when it has
  // ended.
  void WatchReplay(const std::string& path);
  // Whether a replay file may be opened now: no match in progress, and no
  // window of the game's open but a replay's own.
  bool MayOpenReplay() const;
  // Watches the replay file at `path` (bytes: Game > Open Replay…, the command
  // line, a second copy's), ending a replay that plays first; one that cannot
  // be watched is said in a box. A match between two players plays from this
  // machine's player's side (see replay_file.h), said on standard error.
  void OpenReplay(const std::string& path);
  ReplayViewer& Viewer() { return *viewer_; }
  // The match against a friend under way, if any.
  FriendMatch* MatchWithFriend() { return friendMatch_; }
  // Game > Play a Friend, while no match is in progress and no other window
  // of the game's is open; `start` goes straight into hosting or joining.
  // Returns when the dialog has closed. `adjust` may change the dialog's
  // options (a test's timeout, what to do with it once open).
  void PlayFriend(const std::optional<FriendStart>& start = std::nullopt,
                  const std::function<void(FriendDialogOptions&)>& adjust = {});
  // Game > Replays…: the match history's window, while no match is in
  // progress and no other window of the game's is open; returns when it has
  // closed. `adjust` may change its actions (a test's answers).
  void OpenReplays(const std::function<void(ReplaysWindowActions&)>& adjust = {});
  StoredRecordBook& RecordsBook() { return book_; }
  RinkRenderer& Renderer() { return renderer_; }
  // The zoom the game is shown at, 1 to 3.
  int Zoom() const { return window_->Zoom(); }
  QtTimer& SimulationTimer() { return *simulationTimer_; }
  QtTimer& CountdownTimer() { return *countdownTimer_; }
  QtTimer& ClockTimer() { return *clockTimer_; }

  // The window's parts, by the names the game gives them.
  RinkView& Rink() { return window_->Rink(); }
  SidePanel& Panel() { return window_->Panel(); }

 private:
  // The shell the match reaches.
  void SetCaption(std::string_view caption) override;
  void OpenNameEntry() override;
  void OpenRecords() override;
  void OpenAbout() override;
  void OpenHelp() override { help_.Open(); }
  void SetRinkInput(bool on) override { window_->Rink().SetTakesInput(on); }
  // A move over a surface with the surfaces' places at the move.
  PointerMove PointerAt(Surface over, float x, float y) const;

  MainWindowCommands Commands();
  // A command of the window's menus and keys for the match; one that cannot
  // run beside a replay ends it first.
  void Command(const MatchInput& input);
  // What the help page is handed to the desktop with (see ShellOptions::openUrl).
  UrlOpener HelpOpener();
  // Game > Open Replay…: the file dialog, then the file chosen.
  void ChooseReplay();
  void WatchFile(const std::string& path);
  // Checks the Level menu's item of the match's level.
  void ShowLevelChosen();
  // For an overlay label: showing, hiding or retexting it repaints the rink
  // beneath it from the retained image.
  std::function<void(QLabel&)> RinkBeneathRepaint();
  void ExitNow();
  // The friend joined: the match between the two, then the game alone again.
  void OnFriendJoined(std::unique_ptr<net::EnetLink> link, FriendSide side,
                      const std::string& ownName, const net::Hello& theirs);
  // Shows the rink as the guest sees it, or as usual.
  void TurnRink(bool guest);
  // Whether the window may go (closing it during a match against a friend
  // asks first).
  bool MayClose();
  // Play a Friend's kept name and addresses.
  FriendDialogOptions FriendSettings();
  // Keeps the zoom the player chose for the next run.
  void RememberZoom(int zoom);
  // Keeps one of the View menu's switches for the next run.
  void RememberSwitch(std::string_view key, bool on);
  // Whether saves may go on (see ShellOptions::recordsCheck).
  bool MayKeepRecords();
  bool KeepsRecords() const { return options_.keepRecords && recordsLost_.isEmpty(); }

  ShellOptions options_;
  QString recordsLost_;  // why saving stopped during the run; empty while it goes on
  std::string caption_;  // the caption the match last set
  PosixFileAccess posixFiles_;
  UnwritableFiles unwritableFiles_;
  FileAccess& files_;  // what the records and the settings are kept with
  UnwritableFiles readOnlySettings_;
  StoredRecordBook book_;
  SettingsFile settings_;
  int storedZoom_ = 1;  // what the settings file says
  RinkRenderer renderer_;
  ScreenRink screen_;
  ClockRandom random_;
  std::unique_ptr<SoundCues> sounds_;
  SoundSwitch soundSwitch_;  // the View menu's Sound
  DesktopHelpPage help_;
  int owlFrame_ = 0;  // the About window's animation goes on from here
  std::unique_ptr<MainWindow> window_;
  QtMessageBoxes messages_;
  // The labels the match writes, over the window's own.
  PerMatchLabel<QtLabel> labels_;
  std::unique_ptr<QtTimer> simulationTimer_, countdownTimer_, clockTimer_;
  replay::ReplayShelf replays_;
  QElapsedTimer sinceStart_;  // the recorder's clock
  std::FILE* hashFile_ = nullptr;
  std::unique_ptr<replay::FileHashLog> hashes_;
  std::unique_ptr<replay::MatchRecorder> recorder_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<ReplayViewer> viewer_;
  FriendMatch* friendMatch_ = nullptr;
};

}  // namespace skorvane::ui
