#pragma once
// Main, the game's window: the rink with its overlay messages on a navy side
// panel with the scores, the clock and the level, and the menu bar. It only
// shows and forwards: every press, move, click and command goes to the
// handlers it is given (the game is assembled around it in ui/game_shell).

#include <QLabel>
#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "match/label.h"
#include "match/match_input.h"
#include "sim/levels.h"
#include "ui/normal_place.h"
#include "ui/rink_surfaces_view.h"
#include "ui/zoom.h"

class QAction;
class QActionGroup;
class QMenu;

namespace skorvane::ui {

// The replays the Game menu offers as it opens: none while a match is in
// progress.
struct ReplaysOnOffer {
  bool last = false;                       // Watch the last match
  std::array<bool, LevelCount> records{};  // Watch a record > Level n
};

// What the window's input and commands do.
struct MainWindowCommands {
  PointerHandlers pointer;  // presses and moves over the rink and the panel
  // What the menus, the keys and the click on the time left give the match:
  // Game > Start (F2), Game > Records, Level > Level n, Help > Open help (F1),
  // Help > About, the time left clicked, P or Pause, Esc.
  std::function<void(const MatchInput&)> input;
  std::function<void()> exit;  // Game > Exit, and closing the window
  // Asked as the window is being closed: false keeps it open (the game asks
  // the player first, and ends later when told to). None: it closes.
  std::function<bool()> mayClose;
  std::function<void(int)> zoomChosen;                // View: the zoom the player chose, now shown
  std::function<void(bool)> pauseWhenInactiveChosen;  // View > Pause when inactive
  std::function<void(bool)> soundChosen;              // View > Sound (Ctrl+M)
  std::function<void()> minimised;                    // the window was minimised
  std::function<void()> menuOpened;                   // a menu of the menu bar is opening
  std::function<void()> watchLast;                    // Game > Watch the last match (F3)
  std::function<void(int)> watchRecord;               // Game > Watch a record > Level n
  std::function<ReplaysOnOffer()> replaysOnOffer;     // asked as the Game menu opens
  std::function<void()> playFriend;                   // Game > Play a Friend (Ctrl+N)
  std::function<bool()> friendOnOffer;  // asked as the Game menu opens: no match in progress
  std::function<void()> saveVideo;      // Game > Save as Video (Ctrl+S), while a replay plays
  std::function<bool()> videoOnOffer;   // asked as the Game menu opens: a replay plays
  // Game > Replays… (Ctrl+R), offered as Play a Friend is: while no match is in progress.
  std::function<void()> openReplays;
  // Game > Open Replay… (Ctrl+O), offered as Play a Friend is.
  std::function<void()> openReplay;
};

class MainWindow final : public QMainWindow {
 public:
  // `visibleRink` is the surface the rink view paints; it must outlive the window.
  MainWindow(const QImage& visibleRink, MainWindowCommands commands);

  RinkView& Rink() { return *rink_; }
  // The game's area of the client area: the rink and the panel with their
  // labels, as a film of a replay draws it.
  QWidget& Client() { return *client_; }
  SidePanel& Panel() { return *panel_; }
  // The labels the match writes, held from the moment the window makes them;
  // each widget's object name is its label's NameOf.
  QLabel& Label(MatchLabel label) { return *labels_[label]; }
  // Whether the label lies over the rink (an overlay message) rather than on
  // the side panel.
  bool OverRink(MatchLabel label) const { return labels_[label]->parentWidget() == rink_; }
  // While a replay plays: the notice at the top of the rink, and the
  // replay's keys on the panel below the rink, where nothing covers them.
  QLabel& ReplayNotice() { return *replayNotice_; }
  QLabel& ReplayHint() { return *replayHint_; }
  // The panel's hint of the pause key, top right.
  QLabel& PauseHint() { return *pauseHint_; }
  // The top-left corner of `surface` in the client area, in the game's own pixels.
  QPoint SurfaceOrigin(Surface surface) const;
  // The window's one size when it is not maximised: the client area under
  // the menu bar.
  QSize NormalSize() const { return normalSize_; }

  // The zoom the window takes when it is not maximised (1 to LargestZoom,
  // those that fit the screen offered in the View menu): the rink,
  // the panel, the labels and the menus that many times their size. A window
  // that is not maximised shows it at once, placed on the screen: where it
  // stood at that zoom before, unless it was moved since, else around its old
  // centre. Maximised or full screen, the window shows the largest zoom that
  // fits it, and this one again when it is restored.
  void SetZoom(int zoom);
  // The zoom shown now; what the pointer and the drawing go by.
  int Zoom() const { return zoom_; }
  // The zoom a window that is not maximised returns to.
  int KeptZoom() const { return keptZoom_; }
  // The largest zoom at which the window, with its frame, fits the free area
  // of its screen.
  int LargestZoomThatFits() const;
  // The free area of the window's screen (its available geometry), or what
  // `freeArea` says in its place (a test's screen of another size); an empty
  // function goes back to the screen's.
  QRect FreeArea() const;
  void SetFreeArea(std::function<QRect()> freeArea);
  // The size of the window's screen, or of the free area given in its place.
  QSize ScreenSize() const;
  // The size of the window at `zoom` without its frame: the client area under
  // the menu bar.
  QSize SizeAt(int zoom) const;

  // The View menu's two switches, as the settings file keeps them.
  void SetPauseWhenInactive(bool on);
  void SetSound(bool on);
  bool PauseWhenInactive() const;
  bool Sound() const;
  // Checks the Level menu's item of `level` (0 to 5), and only that one.
  void ShowLevelChosen(int level);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // A widget of the window with its place and font at 1x.
  struct Placed {
    QWidget* widget;
    QRect at;
    double points;  // 0: the widget keeps the font it has
    bool bold;
  };

  // Hands `input` to the match, where the owner asked for it.
  void Send(const MatchInput& input);
  void BuildPanel(const QImage& visibleRink);
  void BuildMenus();
  void BuildViewMenu();
  // The next size item of the View menu, before `before` (at its end when
  // null).
  void AddZoomItem(QAction* before);
  QLabel& Keep(QLabel& label, const QRect& at, double points, bool bold);
  void MakeMatchLabels(bool overRink);
  void ChooseZoom(int zoom);
  void TakeNormalSize();
  QSize NormalSizeHint();
  // Lays the window out at `zoom` without moving or resizing the window.
  void ShowAt(int zoom);
  // Maximised or full screen, the largest zoom that fits the window now.
  void FitToWindow();
  // Enables the sizes and the zoom keys that fit the screen.
  void UpdateZoomChoices();
  // Gives each menu room for its captions whole at the zoom shown.
  void WidenMenus();
  bool Filled() const;
  // F11: full screen, or back; without a window manager to do it, the window
  // covers its screen itself.
  void SetFullScreen(bool on);
  // Back from maximised or full screen: the kept zoom again, at its size,
  // where the window stood before.
  void ComeBack();
  // Asks for the window's normal size `normal` where it stood before (see
  // NormalPlace), the size and the place in one request.
  void PlaceNormal(QSize normal);
  // Remembers where the window stands while it is at its normal size.
  void NoteNormalPlace();

  MainWindowCommands commands_;
  QWidget* client_ = nullptr;
  SidePanel* panel_ = nullptr;
  RinkView* rink_ = nullptr;
  PerMatchLabel<QLabel*> labels_{};
  QLabel* replayNotice_ = nullptr;
  QLabel* replayHint_ = nullptr;
  QLabel* pauseHint_ = nullptr;
  QAction* watchLast_ = nullptr;
  QAction* playFriend_ = nullptr;
  QAction* saveVideo_ = nullptr;
  QAction* replays_ = nullptr;  // Game > Replays…
  QAction* openReplay_ = nullptr;
  std::vector<QAction*> watchRecord_;  // Level 0 .. 5
  std::vector<QAction*> levelItems_;   // the Level menu's Level 0 .. 5
  std::vector<Placed> placed_;
  int zoom_ = 1;      // shown
  int keptZoom_ = 1;  // when not maximised
  // The menu bar's height at each zoom, measured once.
  std::vector<int> menuBarHeights_;
  // Where the window's outer corner stood at each zoom (indexed by zoom), and
  // where the last change of zoom put it: a window found elsewhere was moved.
  std::vector<std::optional<QPoint>> cornerAt_ =
      std::vector<std::optional<QPoint>>(LargestZoom + 1);
  std::optional<QPoint> placedAt_;
  QAction* fullScreen_ = nullptr;
  QAction* zoomIn_ = nullptr;
  QAction* zoomOut_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QActionGroup* sizes_ = nullptr;  // the size items, one checked
  std::vector<QAction*> zoomTo_;   // 1x, 2x, 3x and the larger ones that fitted
  std::function<QRect()> freeArea_;
  std::vector<QMenu*> menus_;  // Game, Level, Help, View
  QAction* pauseWhenInactive_ = nullptr;
  QAction* sound_ = nullptr;
  QSize normalSize_;
  NormalPlace normalPlace_;
  // Where PlaceNormal asked the window to go, until it is seen there: what
  // the window manager reports meanwhile is where it stood before.
  std::optional<QPoint> comingBackTo_;
  bool askedAgain_ = false;  // whether it was asked once more to go there
  // Full screen made by the window itself, where no window manager does it.
  bool coveringScreen_ = false;
};

}  // namespace skorvane::ui
