/*
 * Joins the window, the live match, the replay viewer and the friend match into one program. The
 * constructor reads the settings, then builds the recorder, the game around the recorder's ports,
 * and the viewer, in that order. Window commands arrive through callbacks: a friend match, marked
 * by a non-null friendMatch_, takes them first; otherwise most of them stop a replay before they
 * reach the live game. The live match, replays and friend matches share one renderer, screen,
 * sound switch and set of labels, so the functions that start one first check that nothing else is
 * running. Menu commands that open dialogs or replays wait for the event loop, so that the menu
 * has closed by then.
 */
#include "ui/game_shell.h"

#include <sys/stat.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <variant>

#include "net/enet_pipe.h"
#include "records/printable_text.h"
#include "ui/about_window.h"
#include "ui/box_opening.h"
#include "ui/game_folders.h"
#include "ui/name_entry_window.h"
#include "ui/records_window.h"
#include "ui/replay_file.h"
#include "ui/sound_player.h"
#include "ui/sprite_sheet.h"
#include "ui/zoom.h"

namespace skorvane::ui {

namespace {

std::unique_ptr<SoundCues> MakeSounds(const ShellOptions& options) {
  if (options.playSounds) {
    return std::make_unique<SoundPlayer>(GameDataFolder(options.programFolder));
  }
  return std::make_unique<SilentSounds>();
}

// The folder is handed on as bytes. The program's folder stands in only when records are kept and
// no folder was named; a run that keeps none gets the options' folder as it is, which may be
// empty.
std::string RecordsFolderOf(const ShellOptions& options) {
  if (!options.keepRecords || !options.recordsFolder.empty()) return options.recordsFolder;
  return QFile::encodeName(options.programFolder).toStdString();
}

RecordsFolder MakingOf(const ShellOptions& options) {
  return options.makeRecordsFolder ? RecordsFolder::MadeOnFirstSave : RecordsFolder::Existing;
}

// With no settings file named, the settings share the records file and its folder. Otherwise they
// get their own file, and the records file is named as the former home of the three View keys,
// which TakeOver reads from later. With no records folder the former path stays empty, rather than
// a bare file name.
SettingsFile SettingsOf(const ShellOptions& options, FileAccess& files) {
  if (options.settingsFile.empty()) {
    return SettingsFile(RecordsFolderOf(options), files, MakingOf(options));
  }
  const std::string records = AppFilePath(RecordsFolderOf(options), RecordsFileName);
  return SettingsFile::OfTheirOwn(
      options.settingsFile, files,
      FormerSettings{.path = RecordsFolderOf(options).empty() ? std::string() : records,
                     .section = std::string(ViewSection),
                     .keys = {std::string(ZoomKey), std::string(PauseWhenInactiveKey),
                              std::string(SoundKey)}});
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here, so one
// that uses another, as book_ uses files_, must be declared after it. The comma expression runs
// InitUiResources before LoadSpriteSheet. Several callbacks made here use viewer_ or game_, which
// are still null until the constructor's body creates them; they must not run before that.
GameShell::GameShell(ShellOptions options)
    : options_(std::move(options)),
      unwritableFiles_(options_.recordsFolder.empty() && !options_.keepRecords ? nullptr
                                                                               : &posixFiles_),
      files_(options_.keepRecords ? static_cast<FileAccess&>(posixFiles_) : unwritableFiles_),
      readOnlySettings_(&posixFiles_),
      book_(RecordsFolderOf(options_), files_, MakingOf(options_)),
      settings_(SettingsOf(options_, options_.keepSettings ? files_ : readOnlySettings_)),
      renderer_((InitUiResources(), LoadSpriteSheet())),
      screen_(renderer_),
      random_(options_.seed ? ClockRandom(*options_.seed) : ClockRandom()),
      sounds_(MakeSounds(options_)),
      soundSwitch_(*sounds_),
      help_(GameDataFolder(options_.programFolder), HelpOpener(),
            [this](const QString& text) {
              viewer_->HeldWhile([this, &text] { messages_.Show(text.toStdString()); });
            }),
      window_(std::make_unique<MainWindow>(renderer_.VisibleRink(), Commands())),
      messages_(*window_, [this] { return window_->Zoom(); }),
      // An overlay label repaints the rink beneath it.
      labels_(PerMatchLabel<QtLabel>::Made([this](MatchLabel label) {
        // This callback can run as soon as the label is written, even before game_ exists, which
        // is why ShowLevelChosen checks for null.
        if (label == MatchLabel::LevelName) {
          // The Level menu follows every change of the level shown.
          return QtLabel(window_->Label(label), [this](QLabel&) { ShowLevelChosen(); });
        }
        return QtLabel(window_->Label(label),
                       window_->OverRink(label) ? RinkBeneathRepaint() : nullptr);
      })),
      simulationTimer_(std::make_unique<QtTimer>(SimulationIntervalMs, Qt::PreciseTimer,
                                                 [this] { Inputs().Apply(SimulationTick{}); })),
      countdownTimer_(std::make_unique<QtTimer>(CountdownIntervalMs, Qt::CoarseTimer,
                                                [this] { Inputs().Apply(CountdownTick{}); })),
      clockTimer_(std::make_unique<QtTimer>(ClockIntervalMs, Qt::CoarseTimer,
                                            [this] { Inputs().Apply(ClockTick{}); })),
      replays_(options_.keepRecords ? RecordsFolderOf(options_) : std::string(), files_) {
  screen_.Attach(window_->Rink());
  // The pointer is hidden over the rink while the simulation runs (the
  // player's mallet follows it there: the countdown and play), and shown
  // while the match is idle or paused; the side panel always shows it.
  simulationTimer_->SetSwitched([this](bool on) { window_->Rink().SetPointerHidden(on); });
  // Set ahead of TakeOver, Load and Tidy below, so that a save made by one of them already meets
  // the check.
  posixFiles_.SetSaveCheck([this] { return MayKeepRecords(); });
  if (!options_.settingsFile.empty()) {
    // Tidying up is itself a change on disk, so it is done only by a run that both keeps files and
    // keeps its settings.
    if (files_.KeepsFiles() && options_.keepSettings) files_.RemoveStrayTemps(settings_.Path());
    // A settings file that cannot be read is left as it is, and never written over.
    if (const std::string why = settings_.WhyUnreadable(); !why.empty()) {
      std::fprintf(stderr,
                   "skorvane: the settings in %s cannot be read (%s): the game starts with the "
                   "usual zoom and View switches and leaves the file as it is\n",
                   Printable(settings_.Path()).c_str(), Printable(why).c_str());
    }
    // The first run with a settings file of their own takes over the records file's.
    settings_.TakeOver();
  }
  // Holds the zoom as kept, not as shown. RememberZoom compares against it to decide whether a
  // write is needed.
  storedZoom_ = ZoomFromSetting(settings_.Get(ViewSection, ZoomKey));
  // A kept zoom too large for this screen opens at the largest that fits, and
  // stays kept for a larger one; so does a zoom asked for on the command line,
  // which says so.
  if (options_.freeArea) window_->SetFreeArea(options_.freeArea);
  const int largest = window_->LargestZoomThatFits();
  // If the kept zoom were 4 and the largest that fits 3, the window would open at 3 while
  // storedZoom_ stayed 4. Choosing 3 by hand then counts as a change and is written.
  int zoom = std::min(storedZoom_, largest);
  // A zoom from the command line replaces the kept one for this run only: storedZoom_ is left
  // alone. It is cut to the largest that fits in the same way, and the message appears only when
  // it was cut.
  if (options_.scale) {
    zoom = std::min(*options_.scale, largest);
    if (zoom != *options_.scale) {
      std::fprintf(stderr, "%s\n",
                   ScaleDoesNotFit(*options_.scale, window_->ScreenSize(), zoom).c_str());
    }
  }
  window_->SetZoom(zoom);
  window_->SetPauseWhenInactive(
      SwitchFromSetting(settings_.Get(ViewSection, PauseWhenInactiveKey)));
  window_->SetSound(SwitchFromSetting(settings_.Get(ViewSection, SoundKey)));
  // The window holds the menu's state and soundSwitch_ is what the matches play through, so the
  // two are brought into step here. Later changes come through the soundChosen command.
  soundSwitch_.SetOn(window_->Sound());
  // The window is the connection's context object, so Qt drops the connection when the window is
  // destroyed and the callback cannot reach a window that is gone.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, window_.get(),
                   [this](Qt::ApplicationState state) { OnApplicationState(state); });
  // Must be started before anything asks for the time: the recorder's default clock and the friend
  // match's clock both read elapsed() from it, which means nothing on a timer that was not
  // started.
  sinceStart_.start();
  if (options_.traceHashes) {
    hashFile_ = std::fopen(options_.traceHashes->c_str(), "w");
    // A trace that cannot be written does not stop the game. hashes_ then stays null, and the
    // recorder is handed that null pointer just as when no trace was asked for.
    if (hashFile_ == nullptr) {
      std::fprintf(stderr, "skorvane: cannot write %s\n", Printable(*options_.traceHashes).c_str());
    } else {
      hashes_ = std::make_unique<replay::FileHashLog>(hashFile_);
    }
  }
  // Built before the game because the game takes its shell, message and watcher ports from it.
  // Attach closes the circle afterwards by giving the recorder the finished game. Both are given
  // the same random_ and book_.
  recorder_ = std::make_unique<replay::MatchRecorder>(
      messages_, static_cast<Shell&>(*this),
      replay::MatchRecorder::Hooks{
          .records = book_,
          .random = random_,
          .nowMs = options_.nowMs ? options_.nowMs : std::function<std::int64_t()>([this] {
            return static_cast<std::int64_t>(sinceStart_.elapsed());
          }),
          .finished = [this](const replay::Replay& replay) { replays_.Keep(replay); },
          .hashes = hashes_.get()});
  // The labels the match writes, for the live match and for a replay's.
  const MatchLabels labels = MatchLabels::Of(labels_);
  game_ = std::make_unique<Game>(MatchPorts{.simulationTimer = *simulationTimer_,
                                            .countdownTimer = *countdownTimer_,
                                            .clockTimer = *clockTimer_,
                                            .labels = labels,
                                            .shell = recorder_->ShellPort(),
                                            .messages = recorder_->Boxes(),
                                            .drawing = screen_,
                                            .sounds = soundSwitch_,
                                            .random = random_,
                                            .records = book_,
                                            .watcher = &recorder_->Watcher()});
  recorder_->Attach(*game_);
  // The viewer draws with the live match's own renderer, screen and labels, not with copies. That
  // is why a replay has to be stopped before a command goes to the live game.
  viewer_ = std::make_unique<ReplayViewer>(
      ReplayViewer::Parts{.window = *window_,
                          .renderer = renderer_,
                          .screen = screen_,
                          .sounds = soundSwitch_,
                          .labels = labels,
                          .zoom = [this] { return window_->Zoom(); },
                          .turn = [this](bool guest) { TurnRink(guest); },
                          .soundFolder = GameDataFolder(options_.programFolder)});
  // A missing or unreadable number leaves the history's own default in place. This comes before
  // Tidy, so that the chosen number is already set when it runs.
  if (const std::optional<std::string> keep = settings_.Get(ReplaysSection, ReplaysKeepKey)) {
    if (const std::optional<std::size_t> n = replay::HistoryKeepFromSetting(*keep)) {
      replays_.History().SetKeep(*n);
    }
  }
  book_.Load();
  replays_.Tidy();
}

namespace {

// Whether anything stands at `path` for a replay to be read from: a missing
// file (or a link to nowhere) is no replay yet; anything else is one to try,
// and to be told of when it cannot be read.
bool ReplayFileExists(const std::string& path) {
  struct stat info {};
  // lstat looks at the entry itself, so a link passes here even when its target is missing. The
  // stat below then sorts out the links.
  if (path.empty() || ::lstat(path.c_str(), &info) != 0) return false;
  // stat follows the link. A link to nowhere fails with ENOENT and counts as no replay; a link
  // that loops fails with another error and still counts, so that the player is told why it cannot
  // be read.
  return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

}  // namespace

// Once a reason has been found it stays in recordsLost_ and every later call answers false without
// asking again, so the loss is reported once per run. An empty answer from recordsCheck means that
// all is well, and the next save asks anew. Without a check in the options, saving is allowed.
bool GameShell::MayKeepRecords() {
  if (!recordsLost_.isEmpty()) return false;
  if (!options_.recordsCheck) return true;
  recordsLost_ = options_.recordsCheck();
  if (recordsLost_.isEmpty()) return true;
  std::fprintf(stderr, "skorvane: %s\n", Printable(recordsLost_.toStdString()).c_str());
  SetCaption(caption_);
  // The box waits for the save to end, and is not shown over a match.
  QTimer::singleShot(0, window_.get(), [this] {
    // Looked at when the timer fires, not when it is set, since a match or a box may have opened
    // in between. The box is then dropped, not put off; the message on stderr has already been
    // written.
    if (Match().State().PlayState != PlayStatus::Idle || viewer_->Watching()) return;
    if (friendMatch_ != nullptr || QApplication::activeModalWidget() != nullptr) return;
    MakeMessageBox(*window_, recordsLost_.toStdString(), window_->Zoom())->exec();
  });
  return false;
}

// The settings count from 1 and the code from 0: index 0 gives the key ADDRESS1.
std::string FriendAddressKey(std::size_t index) {
  return std::string("ADDRESS") + std::to_string(index + 1);
}

// Fills the dialog's options from the settings and gives it two callbacks that write the player's
// choices back. The callbacks hold this, so the options must not outlive the shell.
FriendDialogOptions GameShell::FriendSettings() {
  FriendDialogOptions options;
  options.name = settings_.Get(FriendSection, FriendNameKey).value_or(std::string());
  for (std::size_t i = 0; i < RecentAddressCount; ++i) {
    // Slots that do not parse or repeat an earlier one are skipped and the rest close up, keeping
    // their order. Slots holding A, A, B offer A, B.
    const std::optional<std::string> kept = settings_.Get(FriendSection, FriendAddressKey(i));
    // Only what reads as an address is offered again.
    if (kept && ParseFriendAddress(*kept).address &&
        std::find(options.recentAddresses.begin(), options.recentAddresses.end(), *kept) ==
            options.recentAddresses.end()) {
      options.recentAddresses.push_back(*kept);
    }
  }
  options.nameChosen = [this](const std::string& name) {
    // An unset name differs from every string, the empty one included, so the first name chosen is
    // always written. The same name again costs no write.
    if (settings_.Get(FriendSection, FriendNameKey) != name)
      settings_.Set(FriendSection, FriendNameKey, name);
  };
  options.addressesChosen = [this](const std::vector<std::string>& addresses) {
    // Goes through all the slots, not just the addresses given, so that a shorter list clears what
    // an older one left behind. With two addresses, the slots from ADDRESS3 on become empty.
    for (std::size_t i = 0; i < RecentAddressCount; ++i) {
      const std::string value = i < addresses.size() ? addresses[i] : std::string();
      // An unset slot is read as empty here, so clearing a slot that was never set writes nothing.
      if (settings_.Get(FriendSection, FriendAddressKey(i)).value_or(std::string()) != value)
        settings_.Set(FriendSection, FriendAddressKey(i), value);
    }
  };
  options.zoom = window_->Zoom();
  return options;
}

// Runs the friend dialog and, once the two sides are joined, the match itself; it returns when
// both are over. It does nothing while a match, a replay or a modal box is up. With a start given,
// the dialog is filled in and set going without the player's click.
void GameShell::PlayFriend(const std::optional<FriendStart>& start,
                           const std::function<void(FriendDialogOptions&)>& adjust) {
  if (Match().State().PlayState != PlayStatus::Idle || viewer_->Watching()) return;
  if (friendMatch_ != nullptr) return;
  if (QApplication::activeModalWidget() != nullptr) return;
  FriendDialogOptions options = FriendSettings();
  // The options, with their joined callback, are needed to construct the dialog, so the callback
  // cannot name the dialog yet. It holds this pointer by reference instead and does nothing while
  // it is null.
  FriendDialog* shown = nullptr;
  options.joined = [&shown] {
    if (shown != nullptr) shown->accept();
  };
  if (adjust) adjust(options);
  FriendDialog dialog(window_.get(), std::move(options));
  shown = &dialog;
  if (start) {
    if (start->host) {
      dialog.PortField().setText(QString::number(start->port));
    } else {
      dialog.AddressField().setEditText(QString::fromStdString(start->address));
    }
    // Waits for the event loop inside exec below, so that hosting or joining starts with the
    // dialog already running and an accept from the joined callback ends that exec. The dialog is
    // the timer's context, so the call is dropped if the dialog goes first.
    QTimer::singleShot(0, &dialog, [&dialog, host = start->host] {
      if (host) {
        dialog.StartHosting();
      } else {
        dialog.StartJoining();
      }
    });
  }
  // Being accepted is not enough: the dialog must also be in its Joined state before a link is
  // taken from it.
  const bool joined =
      dialog.exec() == QDialog::Accepted && dialog.CurrentState() == FriendDialog::State::Joined;
  shown = nullptr;
  if (joined) {
    OnFriendJoined(dialog.TakeLink(), dialog.Side(), dialog.NameField().text().toStdString(),
                   dialog.FriendHello());
  }
}

// Takes ownership of the link and plays the whole match before returning. The pipe refers to the
// link and the match to the pipe, all of them local, so they are destroyed in the safe order:
// match, pipe, link. A null link means there is nothing to play.
void GameShell::OnFriendJoined(std::unique_ptr<net::EnetLink> link, FriendSide side,
                               const std::string& ownName, const net::Hello& theirs) {
  if (link == nullptr) return;
  const bool guest = side == FriendSide::Guest;
  const QString own = QString::fromStdString(ownName);
  const QString friendName = QString::fromStdString(theirs.name);
  net::EnetPipe pipe(*link);
  net::SessionConfig config;
  if (options_.friendSession) options_.friendSession(config);
  FriendMatch match(
      FriendMatchParts{
          .window = *window_,
          .renderer = renderer_,
          .screen = screen_,
          .sounds = soundSwitch_,
          .labels = MatchLabels::Of(labels_),
          .turn = [this](bool turned) { TurnRink(turned); },
          .openHelp = [this] { help_.Open(); },
          .openAbout =
              [this] {
                // Opened with open(), which returns at once, where the live game's About uses
                // exec(): the friend match goes on behind the box. The box therefore has to live
                // on the heap and deletes itself when closed.
                auto* about = new AboutWindow(owlFrame_, window_.get(), window_->Zoom());
                about->setAttribute(Qt::WA_DeleteOnClose);
                PrepareBoxOpening(*about, *window_);
                about->open();
              },
          .openRecords =
              [this] {
                auto* records = new RecordsWindow(book_.All(), *window_, window_->Zoom());
                records->setAttribute(Qt::WA_DeleteOnClose);
                PrepareBoxOpening(*records, *window_);
                records->open();
              },
          .nowMs = [this] { return static_cast<std::int64_t>(sinceStart_.elapsed()); }},
      pipe, config,
      MatchPlayers{.guest = guest,
                   .hostName = guest ? friendName : own,
                   .guestName = guest ? own : friendName});
  // Set only for the length of Play. While it is set, the window's presses, pointer moves,
  // commands and close requests go to this match; it must be null again before match is destroyed
  // at the end of this function.
  friendMatch_ = &match;
  const FriendMatchResult result = match.Play();
  friendMatch_ = nullptr;
  // There is no one to take leave of when the pipe is already gone.
  if (!pipe.Gone()) link->Leave();
  // How the link did, for whoever reads the program's messages.
  std::fprintf(stderr, "skorvane: %s\n", MatchReport(Printable(theirs.name), result).c_str());
  // Comes before the exit check, so that a match the player left by closing the program is kept
  // too.
  replays_.Keep(result.replay, guest ? replay::PlayedSide::Guest : replay::PlayedSide::Host);
  if (result.exit) {
    ExitNow();
    return;
  }
  // A level picked during the friend match reaches the live game only now. The menu is then set to
  // the live game's level in either case.
  if (result.levelChosen) Inputs().Apply(LevelCommand{*result.levelChosen});
  ShowLevelChosen();
}

void GameShell::TurnRink(bool guest) {
  // The guest's own mallet at the bottom, drawn as the player's.
  renderer_.SetMalletArtSwapped(guest);
  window_->Rink().SetTurned(guest);
}

// Refuses the close while a friend match runs and lets the match ask the player first. If the
// match then ends with exit set, OnFriendJoined ends the program.
bool GameShell::MayClose() {
  if (friendMatch_ == nullptr) return true;
  friendMatch_->AskToLeave(true);
  return false;
}

QString NoReplayMessage() {
  return QCoreApplication::translate("ReplayViewer", "まだ見られる試合がありません。");
}

QString UnplayableReplayMessage(const QString& reason) {
  return QCoreApplication::translate("ReplayViewer", "この試合は再生できません。\n%1").arg(reason);
}

// Plays one of the game's own replays by its path. Success returns early from the middle; every
// failure leaves its words in problem and falls through to the one box at the end.
void GameShell::WatchReplay(const std::string& path) {
  if (Match().State().PlayState != PlayStatus::Idle || viewer_->Watching()) return;
  if (friendMatch_ != nullptr) return;
  if (QApplication::activeModalWidget() != nullptr) return;
  QString problem;
  if (!ReplayFileExists(path)) {
    problem = NoReplayMessage();
  } else {
    const replay::ReadResult read = replays_.Load(path);
    // The whole replay is played headless first, so that one the rules refuse
    // opens nothing in the window.
    const replay::PlaybackResult checked =
        read.ok ? replay::PlayHeadless(read.replay) : replay::PlaybackResult{};
    // A file that could not be read leaves checked at its default value, so read.ok has to be
    // tested along with it.
    if (read.ok && checked.status == replay::PlaybackResult::Status::Broken) {
      problem = UnplayableReplayMessage(QString::fromStdString(checked.problem));
    } else if (read.ok) {
      // The last match, when it was one between two players, from this side.
      const std::optional<replay::PlayedSide> side =
          path == replays_.LastPath() ? replays_.LastSide() : std::nullopt;
      const replay::PlaybackResult played = viewer_->Watch(read.replay, side);
      // Watch can still report a broken replay after the headless run has passed, so its result is
      // checked as well.
      if (played.status != replay::PlaybackResult::Status::Broken) return;
      problem = UnplayableReplayMessage(QString::fromStdString(played.problem));
    } else {
      problem = UnplayableReplayMessage(QString::fromStdString(read.error));
    }
  }
  const std::unique_ptr<QMessageBox> box =
      MakeMessageBox(*window_, problem.toStdString(), window_->Zoom());
  box->exec();
}

void GameShell::OpenReplays(const std::function<void(ReplaysWindowActions&)>& adjust) {
  if (Match().State().PlayState != PlayStatus::Idle || viewer_->Watching()) return;
  if (friendMatch_ != nullptr || QApplication::activeModalWidget() != nullptr) return;
  const auto tell = [this](const QString& text) {
    MakeMessageBoxShowing(*window_, text, window_->Zoom())->exec();
  };
  ReplaysWindowActions actions{
      .watch = [this](const std::string& path) { WatchReplay(path); },
      .prove = [](const std::string& path) { return ProofVerdict(path); },
      .showFolder =
          [this, tell](const QString& folder) {
            // The failure may be told after showFolder has returned, so tell and folder are
            // captured by value.
            HelpOpener()(QUrl::fromLocalFile(folder), [tell, folder] {
              tell(QCoreApplication::translate("ReplaysWindow", "%1 を開けませんでした。")
                       .arg(folder));
            });
          },
      .saveAsPath =
          [this](const QString& name) {
            return QFileDialog::getSaveFileName(
                window_.get(), QCoreApplication::translate("ReplaysWindow", "試合を保存"),
                QDir::home().filePath(name),
                QCoreApplication::translate("ReplaysWindow", "試合 (*.replay)"));
          },
      .ask =
          [this](const QString& question) {
            const std::unique_ptr<QMessageBox> box =
                MakeMessageBoxShowing(*window_, question, window_->Zoom());
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box->setDefaultButton(QMessageBox::No);
            // Only Yes counts as consent; any other way out of the box is a no.
            return box->exec() == QMessageBox::Yes;
          },
      .tell = tell,
  };
  // The caller may replace any of the actions here, before they are moved into the window.
  if (adjust) adjust(actions);
  ReplaysWindow window(replays_.History(),
                       settings_.Get(FriendSection, FriendNameKey).value_or(std::string()),
                       std::move(actions), *window_, window_->Zoom());
  OpenBox(window, *window_);
}

// While a replay is being watched an open modal box does not stand in the way, since OpenReplay
// stops the replay first. Without a replay it does.
bool GameShell::MayOpenReplay() const {
  if (game_->Match().State().PlayState != PlayStatus::Idle || friendMatch_ != nullptr) return false;
  return viewer_->Watching() || QApplication::activeModalWidget() == nullptr;
}

void GameShell::OpenReplay(const std::string& path) {
  if (!MayOpenReplay()) return;
  // The path is copied because WatchFile may run after this call has returned. WatchFile checks
  // the state again for the same reason.
  viewer_->StopThen([this, path] { WatchFile(path); });
}

void GameShell::ChooseReplay() {
  if (!MayOpenReplay() || viewer_->Watching()) return;
  std::optional<std::string> chosen;
  // A chooser in the options takes the place of the dialog. In both cases an empty optional means
  // that nothing was chosen, and nothing happens.
  if (options_.chooseReplayFile) {
    chosen = options_.chooseReplayFile();
  } else {
    // Where the game keeps its own, when it keeps them; else the home folder.
    const QString folder = QFile::decodeName(QByteArray::fromStdString(replays_.Folder()));
    QFileDialog dialog(window_.get(), QCoreApplication::translate("ReplayFile", "試合の記録を開く"),
                       !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath(),
                       QCoreApplication::translate("ReplayFile", "試合の記録 (*.replay)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setObjectName(QStringLiteral("openReplayDialog"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      // Encoded to the file system's bytes, the form in which WatchFile compares a path with
      // LastPath.
      chosen = QFile::encodeName(dialog.selectedFiles().front()).toStdString();
    }
  }
  if (chosen) WatchFile(*chosen);
}

// Like WatchReplay, but for a file from anywhere: it is read by OpenReplayFile, and what happens
// is also written to stderr. Success returns early; a failure ends in the box.
void GameShell::WatchFile(const std::string& path) {
  if (!MayOpenReplay() || viewer_->Watching()) return;
  QString problem;
  OpenedReplay opened = OpenReplayFile(path);
  if (opened.problem == ReplayFileProblem::None) {
    std::optional<replay::PlayedSide> side;
    // Only a replay of a match between two players has a side to watch from; for the others side
    // stays empty.
    if (opened.replay.network) {
      // The game's own last match knows its side; any other file is chosen for.
      if (path == replays_.LastPath()) side = replays_.LastSide();
      if (!side) {
        const SideChoice choice =
            ChooseSide(*opened.replay.network, settings_.Get(FriendSection, FriendNameKey));
        side = choice.side;
        std::fprintf(stderr, "skorvane: %s\n", Printable(choice.words.toStdString()).c_str());
      }
    }
    std::fprintf(stderr, "skorvane: watching the replay %s\n", Printable(path).c_str());
    const replay::PlaybackResult played = viewer_->Watch(opened.replay, side);
    if (played.status != replay::PlaybackResult::Status::Broken) return;
    problem = UnplayableReplayMessage(QString::fromStdString(played.problem));
  } else {
    problem = UnplayableReplayMessage(opened.words);
  }
  std::fprintf(stderr, "skorvane: %s\n", Printable(problem.toStdString()).c_str());
  const std::unique_ptr<QMessageBox> box =
      MakeMessageBox(*window_, problem.toStdString(), window_->Zoom());
  box->exec();
}

GameShell::~GameShell() {
  if (hashFile_ != nullptr) std::fclose(hashFile_);
}

// Runs while the window is being constructed, before the game and the viewer exist. The callbacks
// therefore capture only this and look the members up when they are called.
MainWindowCommands GameShell::Commands() {
  return MainWindowCommands{
      .pointer = {.pressed =
                      [this](Surface over, Button button) {
                        const ButtonPress press{.over = over, .button = button};
                        if (friendMatch_ != nullptr) {
                          friendMatch_->Press(press);
                        } else {
                          Inputs().Apply(press);
                        }
                      },
                  .moved =
                      [this](Surface over, float x, float y) {
                        if (friendMatch_ != nullptr) {
                          friendMatch_->Pointer(PointerAt(over, x, y));
                        } else {
                          Inputs().Apply(PointerAt(over, x, y));
                        }
                      }},
      .input = [this](const MatchInput& input) { Command(input); },
      .exit =
          [this] {
            if (friendMatch_ != nullptr) {
              friendMatch_->AskToLeave(true);
              return;
            }
            viewer_->StopThen([this] { ExitNow(); });
          },
      .mayClose = [this] { return MayClose(); },
      .zoomChosen = [this](int zoom) { RememberZoom(zoom); },
      .pauseWhenInactiveChosen = [this](bool on) { RememberSwitch(PauseWhenInactiveKey, on); },
      .soundChosen =
          [this](bool on) {
            soundSwitch_.SetOn(on);
            RememberSwitch(SoundKey, on);
          },
      .minimised = [this] { PlayerAway(); },
      .menuOpened = [this] { PlayerAway(); },
      // The replays start once the menu has closed.
      .watchLast =
          [this] {
            // The path is asked for in the inner callback, once any running replay has stopped, so
            // it is the last match as of that moment.
            QTimer::singleShot(0, window_.get(), [this] {
              viewer_->StopThen([this] { WatchReplay(replays_.LastPath()); });
            });
          },
      .watchRecord =
          [this](int level) {
            QTimer::singleShot(0, window_.get(), [this, level] {
              viewer_->StopThen([this, level] { WatchReplay(replays_.RecordPath(level)); });
            });
          },
      .replaysOnOffer =
          [this] {
            // Stays at its defaults while a match is on. Otherwise the disk is looked at on each
            // call, so a replay saved or removed since the last one is noticed.
            ReplaysOnOffer offer;
            if (Match().State().PlayState != PlayStatus::Idle || friendMatch_ != nullptr)
              return offer;
            offer.last = ReplayFileExists(replays_.LastPath());
            for (int level = 0; level < LevelCount; ++level) {
              offer.records[static_cast<std::size_t>(level)] =
                  ReplayFileExists(replays_.RecordPath(level));
            }
            return offer;
          },
      // The dialog opens once the menu has closed.
      .playFriend =
          [this] {
            QTimer::singleShot(0, window_.get(),
                               [this] { viewer_->StopThen([this] { PlayFriend(); }); });
          },
      .friendOnOffer =
          [this] {
            return Match().State().PlayState == PlayStatus::Idle && friendMatch_ == nullptr;
          },
      // Asked once the menu has closed, the replay standing still meanwhile.
      .saveVideo =
          [this] { QTimer::singleShot(0, window_.get(), [this] { viewer_->SaveAsVideo(); }); },
      .videoOnOffer = [this] { return viewer_->Watching(); },
      // The window opens once the menu has closed.
      .openReplays =
          [this] {
            QTimer::singleShot(0, window_.get(),
                               [this] { viewer_->StopThen([this] { OpenReplays(); }); });
          },
      // The dialog opens once the menu has closed, after the replay that plays.
      .openReplay =
          [this] {
            QTimer::singleShot(0, window_.get(),
                               [this] { viewer_->StopThen([this] { ChooseReplay(); }); });
          },
  };
}

namespace {

// Beside a replay: the View menu (the window's own), Help > Open help and
// Help > About (the replay stands still while About is open, see
// OpenAbout). Start, Records, a level, Exit and watching another replay
// work on the live game or end the program: they end the replay first.
bool RunsBesideAReplay(const MatchInput& input) {
  return std::holds_alternative<HelpCommand>(input) || std::holds_alternative<AboutCommand>(input);
}

}  // namespace

// A friend match takes every command, help and About included, which is why it is given its own
// ways to open them. Otherwise help and About go straight to the game, and the rest waits until a
// replay has stopped.
void GameShell::Command(const MatchInput& input) {
  if (friendMatch_ != nullptr) {
    friendMatch_->Command(input);
    return;
  }
  if (RunsBesideAReplay(input)) {
    Inputs().Apply(input);
    return;
  }
  viewer_->StopThen([this, input] { Inputs().Apply(input); });
}

std::function<void(QLabel&)> GameShell::RinkBeneathRepaint() {
  return [this](QLabel& label) {
    screen_.RepaintFromRetained(window_->Rink().RinkAreaUnder(label.geometry()));
  };
}

// Gives one kind of opener for two sources. The options' function answers at once with true or
// false; the URL program reports through a callback. Either way failed is called only on failure,
// and only if it is set, since calling an empty std::function throws.
UrlOpener GameShell::HelpOpener() {
  if (options_.openUrl) {
    return [open = options_.openUrl](const QUrl& url, const std::function<void()>& failed) {
      if (!open(url) && failed) failed();
    };
  }
  // A failure told after the window is gone is told to no one.
  return [this](const QUrl& url, std::function<void()> failed) {
    StartUrlProgram(options_.urlProgram, url, window_.get(),
                    [failed = std::move(failed)](bool opened) {
                      if (!opened && failed) failed();
                    });
  };
}

void GameShell::SetUpAtLevelZero() {
  Match().SetUpAtLevelZero();
  ShowLevelChosen();  // the label is written there before the level is
}

void GameShell::ShowLevelChosen() {
  // The live match's level, also while a replay shows its own on the panel.
  if (game_ != nullptr) window_->ShowLevelChosen(Match().State().Level);
}

void GameShell::SetCaption(std::string_view caption) {
  caption_ = std::string(caption);
  QString title = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
  // A run that keeps no records says so for as long as it runs.
  if (!KeepsRecords()) title += NotKeptCaption();
  window_->setWindowTitle(title);
}

QString NotKeptCaption() {
  return QCoreApplication::translate("MainWindow", "（成績は保存されません）");
}

void GameShell::OpenNameEntry() {
  // Taken before the box opens, so that the name goes to the level that was played even if the
  // live match's level changes while the box is up.
  const int level = Match().State().Level;
  NameEntryWindow entry(
      *window_,
      [this, level](const std::string& name) {
        Inputs().Apply(NameTyped{name});
        book_.AddName(level, name);
      },
      window_->Zoom());
  OpenBox(entry, *window_);
}

void GameShell::OpenRecords() {
  RecordsWindow records(book_.All(), *window_, window_->Zoom());
  OpenBox(records, *window_);
}

void GameShell::OpenAbout() {
  AboutWindow about(owlFrame_, window_.get(), window_->Zoom());
  viewer_->HeldWhile([&about] { about.exec(); });
}

PointerMove GameShell::PointerAt(Surface over, float x, float y) const {
  // The surfaces' places as they stand now, read at every move.
  const QPoint rink = window_->SurfaceOrigin(Surface::VisibleRink);
  const QPoint panel = window_->SurfaceOrigin(Surface::SidePanel);
  return PointerMove{
      .over = over, .x = x, .y = y, .rink = {rink.x(), rink.y()}, .panel = {panel.x(), panel.y()}};
}

void GameShell::RememberZoom(int zoom) {
  // Written only when it changes: a file that cannot take it is not tried at
  // every key press.
  if (zoom == storedZoom_) return;
  // Updated before the write, whether or not the write succeeds, so choosing the same zoom again
  // does not try the file a second time.
  storedZoom_ = zoom;
  settings_.Set(ViewSection, ZoomKey, ZoomSetting(zoom));
}

void GameShell::RememberSwitch(std::string_view key, bool on) {
  settings_.Set(ViewSection, key, SwitchSetting(on));
}

void GameShell::OnApplicationState(Qt::ApplicationState state) {
  // Everything but active counts as away: inactive, hidden and suspended alike.
  if (state != Qt::ApplicationActive) PlayerAway();
}

void GameShell::PlayerAway() {
  // Comes before the menu switch is looked at: a friend match is told that the player is away
  // whatever the switch says, and decides for itself.
  if (friendMatch_ != nullptr) {
    friendMatch_->Away();
    return;
  }
  if (!window_->PauseWhenInactive()) return;
  // A box or window of the game's own is no leaving; nor is a match behind one.
  if (QApplication::activeModalWidget() != nullptr) return;
  Inputs().Apply(PauseRequest{});
}

void GameShell::ExitNow() {
  // QCoreApplication::exit only asks the event loop to end and then returns, so the timers are
  // switched off first to keep further ticks from the game.
  for (QtTimer* timer : {simulationTimer_.get(), countdownTimer_.get(), clockTimer_.get()})
    timer->SetEnabled(false);
  if (options_.exitNow) {
    options_.exitNow();
  } else {
    QCoreApplication::exit(0);
  }
}

}  // namespace skorvane::ui
