#include "ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <string_view>

#include "sim/tick_hooks.h"
#include "ui/qt_label.h"
#include "ui/sprite_sheet.h"
#include "ui/widget_look.h"
#include "ui/window_manager.h"
#include "ui/window_placement.h"
#include "ui/zoom.h"

namespace skorvane::ui {

namespace {

const QColor Magenta(255, 0, 255);
const QColor Green(0, 255, 0);
const QColor Pink(255, 128, 255);
const QColor Black(0, 0, 0);

constexpr int ClientWidth = 333;
constexpr int ClientHeight = 446;
constexpr QPoint RinkOrigin(40, 16);
// The black the time left keeps between its digits and its box's right edge.
constexpr int TimeLeftIndent = 2;
// How long a change of the window's size is given to settle.
constexpr int SizeSettleMs = 150;
// How long a window coming back to its place may take to be seen there.
constexpr int ComeBackMs = 1000;

// The menus grow with the rest; at 1x they take the desktop's font.
QFont MenuFont(const char* kind, int zoom) {
  return zoom == 1 ? QFont() : ZoomedFont(QApplication::font(kind), zoom);
}

// A label that reports a click: the press and the release both on it. The
// pointer's moves over it belong to the surface beneath, as over every other
// label: they are handed on in that surface's pixels.
class ClickableLabel final : public QLabel {
 public:
  ClickableLabel(QWidget* parent, std::function<void()> clicked,
                 std::function<void(QPointF)> movedOnParent)
      : QLabel(parent), clicked_(std::move(clicked)), movedOnParent_(std::move(movedOnParent)) {
    setMouseTracking(true);
  }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    event->accept();
    if (movedOnParent_) movedOnParent_(event->position() + QPointF(pos()));
  }
  void mousePressEvent(QMouseEvent* event) override {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && clicked_) clicked_();
  }

 private:
  std::function<void()> clicked_;
  std::function<void(QPointF)> movedOnParent_;
  bool pressed_ = false;
};

struct LabelLook {
  QRect at;
  double points;
  bool bold;
  QColor text;
  bool opaque;  // black behind the text
  Qt::Alignment align;
  const char* initial;
};

QLabel& Styled(QLabel& label, std::string_view name, const LabelLook& look) {
  label.setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  label.setGeometry(look.at);
  label.setFont(ArialFont(look.points, look.bold));
  label.setAlignment(look.align);
  // The window's own texts in the interface's language; the originals are the
  // catalogue's keys, and a text it does not hold is shown as it is.
  label.setText(DisplayText(QCoreApplication::translate("MainWindow", look.initial).toStdString()));
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, look.text);
  palette.setColor(QPalette::Window, Black);
  label.setPalette(palette);
  label.setAutoFillBackground(look.opaque);
  return label;
}

QLabel& MakeLabel(QWidget* parent, std::string_view name, const LabelLook& look) {
  auto* label = new QLabel(parent);
  // Labels pass the pointer on: moves and presses over them belong to the
  // surface beneath.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return Styled(*label, name, look);
}

// The labels the match writes, each under its label's name, in the order the
// window makes them on their surface (where two overlap, the later is drawn
// over the earlier).
struct MatchLabelLook {
  MatchLabel label;
  bool overRink;  // else on the side panel
  bool shown;     // when the window opens
  LabelLook look;
};

const MatchLabelLook MatchLabelLooks[] = {
    // Overlay messages on the rink.
    {.label = MatchLabel::PauseNotice,
     .overRink = true,
     .shown = false,
     .look = {QRect(4, 112, 237, 41), 24, true, Magenta, false, Qt::AlignCenter,
              QT_TRANSLATE_NOOP("MainWindow", "PAUSE. !!")}},
    {.label = MatchLabel::IdlePrompt,
     .overRink = true,
     .shown = true,
     .look = {QRect(0, 120, 241, 37), 18, true, Magenta, false, Qt::AlignCenter,
              QT_TRANSLATE_NOOP("MainWindow", "Left Crick && Start!")}},
    {.label = MatchLabel::CountdownDigit,
     .overRink = true,
     .shown = false,
     .look = {QRect(52, 150, 117, 89), 60, false, Magenta, false, Qt::AlignCenter, ""}},
    // The side panel. The time left is the one label that takes clicks.
    {.label = MatchLabel::OpponentScore,
     .overRink = false,
     .shown = true,
     .look = {QRect(284, 12, 37, 41), 24, true, Green, true, Qt::AlignCenter, "0"}},
    {.label = MatchLabel::TimeLeft,
     .overRink = false,
     .shown = true,
     .look = {QRect(280, 208, 45, 21), 13.5, true, Green, true, Qt::AlignRight | Qt::AlignVCenter,
              "0:00"}},
    {.label = MatchLabel::PlayerScore,
     .overRink = false,
     .shown = true,
     .look = {QRect(284, 376, 37, 41), 24, true, Green, true, Qt::AlignCenter, "0"}},
    {.label = MatchLabel::LevelName,
     .overRink = false,
     .shown = true,
     .look = {QRect(112, 0, 97, 17), 9.75, true, Green, false, Qt::AlignCenter, "Level 0"}},
    {.label = MatchLabel::ResumeHint,
     .overRink = false,
     .shown = false,
     .look = {QRect(2, 2, 125, 13), 8.25, true, Pink, false, Qt::AlignLeft | Qt::AlignVCenter,
              QT_TRANSLATE_NOOP("MainWindow", "Left Button : Resume")}},
};

}  // namespace

void MainWindow::ShowLevelChosen(int level) {
  for (std::size_t i = 0; i < levelItems_.size(); ++i) {
    levelItems_[i]->setChecked(static_cast<int>(i) == level);
  }
}

void MainWindow::Send(const MatchInput& input) {
  if (commands_.input) commands_.input(input);
}

MainWindow::MainWindow(const QImage& visibleRink, MainWindowCommands commands)
    : commands_(std::move(commands)) {
  setObjectName(QStringLiteral("Main"));
  setWindowTitle(QStringLiteral("Skorvane!"));
  QIcon icon;
  for (const char* path :
       {Icon16Path, Icon32Path, Icon48Path, Icon64Path, Icon128Path, Icon256Path})
    icon.addFile(QString::fromLatin1(path));
  setWindowIcon(icon);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0, 0, 255));
  setPalette(palette);

  BuildPanel(visibleRink);
  BuildMenus();
  BuildViewMenu();
  // A menu open is the player away from the rink, as another program would be.
  for (QAction* item : menuBar()->actions()) {
    if (QMenu* menu = item->menu()) {
      connect(menu, &QMenu::aboutToShow, this, [this] {
        if (commands_.menuOpened) commands_.menuOpened();
      });
    }
  }
  // The blue is the window's own, not the menus': they keep the desktop's colours.
  QPalette menus = QApplication::palette();
  for (QPalette::ColorRole role :
       {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText,
        QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText}) {
    menus.setColor(role, menus.color(role));  // marks each role as set here, not inherited
  }
  menuBar()->setPalette(menus);

  // The window can be minimised and maximised but not resized by dragging: it
  // has one size at each zoom, and maximised or full screen the game shows
  // at the largest zoom that fits, in the middle, with the window's blue
  // around it. A size fixed by equal least and largest sizes would make the
  // window manager offer no maximise at all, so only the least size is set
  // and a drag is undone (see resizeEvent).
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // The menu bar's height at each zoom, for the sizes that fit a screen.
  for (int zoom = SmallestZoom; zoom <= LargestZoom; ++zoom) {
    menuBar()->setFont(MenuFont("QMenuBar", zoom));
    const int height = menuBar()->heightForWidth(ClientWidth * zoom);
    menuBarHeights_.push_back(height > 0 ? height : menuBar()->sizeHint().height());
  }
  menuBar()->setFont(MenuFont("QMenuBar", zoom_));
  TakeNormalSize();
}

QSize MainWindow::NormalSizeHint() {
  // The game's area may have just taken another size: its room's layout
  // first, so that the window's size hint is the new one.
  centralWidget()->layout()->activate();
  layout()->activate();
  return sizeHint();
}

void MainWindow::TakeNormalSize() {
  setMinimumSize(0, 0);
  NormalSizeHint();
  adjustSize();
  normalSize_ = size();
  setMinimumSize(normalSize_);
}

bool MainWindow::Filled() const {
  return coveringScreen_ || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (Filled()) {
    FitToWindow();
    return;
  }
  if (size() == normalSize_) {
    NoteNormalPlace();
    return;
  }
  // Maybe dragged to another size while not maximised: back to the one size,
  // once the window manager has finished with this change. A maximise comes
  // as a new size first and as the maximised state a moment later, so the
  // check waits a little, and a size that fills the screen's free width or
  // height (a maximise along one side or both) is left alone.
  QTimer::singleShot(SizeSettleMs, this, [this] {
    if (Filled() || (windowState() & Qt::WindowMinimized)) return;
    // Back from maximised, the least size is the kept zoom's again.
    if (minimumSize() != normalSize_) setMinimumSize(normalSize_);
    if (size() == normalSize_) return;
    if (const QRect area = FreeArea(); !area.isEmpty()) {
      const QSize free = area.size();
      const QRect outer = frameGeometry();
      if (outer.width() >= free.width() || outer.height() >= free.height()) return;
    }
    // Where it stood, not where a drag of its top or left edge took it.
    PlaceNormal(normalSize_);
  });
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  NoteNormalPlace();
  // Maybe onto another screen, with other sizes that fit.
  UpdateZoomChoices();
}

void MainWindow::BuildPanel(const QImage& visibleRink) {
  // The game in the middle of the window's client area: the same size when
  // the window is not maximised, the window's blue around it when it is.
  auto* room = new QWidget(this);
  room->setObjectName(QStringLiteral("gameRoom"));
  auto* layout = new QGridLayout(room);
  layout->setContentsMargins(0, 0, 0, 0);
  client_ = new QWidget(room);
  client_->setObjectName(QStringLiteral("gameArea"));
  client_->setFixedSize(ClientWidth, ClientHeight);
  layout->addWidget(client_, 0, 0, Qt::AlignCenter);
  setCentralWidget(room);

  panel_ = new SidePanel(commands_.pointer, client_);
  panel_->setObjectName(QStringLiteral("sidePanel"));
  panel_->setGeometry(0, 0, 333, 447);
  placed_.push_back({panel_, panel_->geometry(), 0, false});

  rink_ = new RinkView(visibleRink, commands_.pointer, panel_);
  rink_->setObjectName(QStringLiteral("visibleRink"));
  rink_->setGeometry(QRect(RinkOrigin, QSize(240, 400)));
  placed_.push_back({rink_, rink_->geometry(), 0, false});
  const auto label = [this](QWidget* parent, std::string_view name,
                            const LabelLook& look) -> QLabel& {
    return Keep(MakeLabel(parent, name, look), look.at, look.points, look.bold);
  };

  // Overlay messages on the rink.
  const Qt::Alignment centre = Qt::AlignCenter;
  MakeMatchLabels(true);
  // While a replay plays: the notice at the top of the rink.
  replayNotice_ = &label(rink_, "replayNotice",
                         {QRect(0, 4, 241, 29), 18, true, Magenta, false, centre,
                          QT_TRANSLATE_NOOP("MainWindow", "REPLAY")});
  replayNotice_->hide();

  // The side panel; the time left is drawn over its caption's foot.
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  QLabel& restCaption = label(panel_, "timeLeftCaption",
                              {QRect(284, 182, 41, 29), 8.25, true, Pink, false, centre,
                               QT_TRANSLATE_NOOP("MainWindow", "Rest Time")});
  restCaption.setWordWrap(true);
  MakeMatchLabels(false);
  pauseHint_ = &label(panel_, "pauseHint",
                      {QRect(206, 0, 117, 13), 8.25, true, Pink, false, right,
                       QT_TRANSLATE_NOOP("MainWindow", "Right Button : Pause.")});
  // The replay's keys, in the panel's strip below the rink: no mallet, puck
  // or message of the rink ever covers them.
  replayHint_ = &label(panel_, "replayHint",
                       {QRect(40, 417, 240, 28), 8.25, true, Pink, false, centre,
                        QT_TRANSLATE_NOOP("MainWindow",
                                          "クリック/F2/Esc：終了　Space/P：一時停止\n"
                                          "→：倍速・メッセージを飛ばす　←：等速")});
  replayHint_->hide();
}

void MainWindow::MakeMatchLabels(bool overRink) {
  for (const MatchLabelLook& made : MatchLabelLooks) {
    if (made.overRink != overRink) continue;
    const LabelLook& look = made.look;
    QWidget* parent = overRink ? static_cast<QWidget*>(rink_) : panel_;
    const std::string_view name = NameOf(made.label);
    QLabel* label = nullptr;
    if (made.label == MatchLabel::TimeLeft) {
      auto* time = new ClickableLabel(
          parent, [this] { Send(TimeLeftClick{}); },
          [this](QPointF at) { panel_->PointerMovedAt(at); });
      label = &Styled(*time, name, look);
      label->setIndent(TimeLeftIndent);
    } else {
      label = &MakeLabel(parent, name, look);
    }
    labels_[made.label] = &Keep(*label, look.at, look.points, look.bold);
    if (!made.shown) label->hide();
  }
}

void MainWindow::BuildMenus() {
  auto add = [this](QMenu* menu, const char* name, const QString& caption,
                    std::function<void()> run) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
  };

  QMenu* game = menuBar()->addMenu(QCoreApplication::translate("MainWindow", "ゲーム(&G)"));
  menus_.push_back(game);
  game->setObjectName(QStringLiteral("gameMenu"));
  add(game, "startAction", QCoreApplication::translate("MainWindow", "スタート(&S)"), [this] {
    Send(StartCommand{});
  })->setShortcut(QKeySequence(Qt::Key_F2));
  add(game, "recordsAction", QCoreApplication::translate("MainWindow", "成績(&R)"),
      [this] { Send(RecordsCommand{}); });
  // A match against a friend over the network, offered while no match is in
  // progress; Ctrl+N stays on for when the menu is closed: the command checks.
  playFriend_ = add(game, "playFriendAction",
                    QCoreApplication::translate("MainWindow", "友達と対戦(&F)…"), [this] {
                      if (commands_.playFriend) commands_.playFriend();
                    });
  playFriend_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  // The replays, offered while no match is in progress. F3 stays on for when
  // the menu is closed: the command itself checks.
  game->addSeparator()->setObjectName(QStringLiteral("watchSeparator"));
  watchLast_ = add(game, "watchLastAction",
                   QCoreApplication::translate("MainWindow", "前の試合を見る(&W)"), [this] {
                     if (commands_.watchLast) commands_.watchLast();
                   });
  watchLast_->setShortcut(QKeySequence(Qt::Key_F3));
  QMenu* records = game->addMenu(QCoreApplication::translate("MainWindow", "記録の試合を見る(&C)"));
  // A replay file from anywhere; Ctrl+O stays on as F3 does.
  openReplay_ = add(game, "openReplayAction",
                    QCoreApplication::translate("MainWindow", "試合を開く(&O)…"), [this] {
                      if (commands_.openReplay) commands_.openReplay();
                    });
  openReplay_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  records->setObjectName(QStringLiteral("watchRecordMenu"));
  records->menuAction()->setObjectName(QStringLiteral("watchRecordMenu"));
  menus_.push_back(records);
  for (int i = 0; i < LevelCount; ++i) {
    const std::string name = "watchRecordAction" + std::to_string(i);
    watchRecord_.push_back(add(records, name.c_str(), QStringLiteral("Level %1").arg(i), [this, i] {
      if (commands_.watchRecord) commands_.watchRecord(i);
    }));
  }
  // The replay watched, as a film; Ctrl+S stays on: the command checks.
  saveVideo_ = add(game, "saveVideoAction",
                   QCoreApplication::translate("MainWindow", "動画として保存(&V)…"), [this] {
                     if (commands_.saveVideo) commands_.saveVideo();
                   });
  saveVideo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  // The match history; Ctrl+R stays on for when the menu is closed: the command checks.
  replays_ = add(game, "replaysAction",
                 QCoreApplication::translate("MainWindow", "試合の記録(&P)…"), [this] {
                   if (commands_.openReplays) commands_.openReplays();
                 });
  replays_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  connect(game, &QMenu::aboutToShow, this,
          [this] { replays_->setEnabled(commands_.friendOnOffer && commands_.friendOnOffer()); });
  connect(game, &QMenu::aboutToHide, this, [this] { replays_->setEnabled(true); });
  connect(game, &QMenu::aboutToShow, this, [this, records] {
    saveVideo_->setEnabled(commands_.videoOnOffer && commands_.videoOnOffer());
    const ReplaysOnOffer offer =
        commands_.replaysOnOffer ? commands_.replaysOnOffer() : ReplaysOnOffer{};
    watchLast_->setEnabled(offer.last);
    playFriend_->setEnabled(commands_.friendOnOffer && commands_.friendOnOffer());
    openReplay_->setEnabled(playFriend_->isEnabled());
    bool any = false;
    for (std::size_t i = 0; i < watchRecord_.size(); ++i) {
      watchRecord_[i]->setEnabled(offer.records[i]);
      any = any || offer.records[i];
    }
    records->setEnabled(any);
  });
  connect(game, &QMenu::aboutToHide, this, [this] {
    saveVideo_->setEnabled(true);
    watchLast_->setEnabled(true);
    playFriend_->setEnabled(true);
    openReplay_->setEnabled(true);
  });
  game->addSeparator()->setObjectName(QStringLiteral("gameSeparator"));
  add(game, "exitAction", QCoreApplication::translate("MainWindow", "終了(&X)"),
      [this] { commands_.exit(); });

  QMenu* levels = menuBar()->addMenu(QCoreApplication::translate("MainWindow", "レベル(&L)"));
  menus_.push_back(levels);
  levels->setObjectName(QStringLiteral("levelMenu"));
  static const char* const captions[] = {
      QT_TRANSLATE_NOOP("MainWindow", "Level 0 (練習用)"),
      QT_TRANSLATE_NOOP("MainWindow", "Level 1 (攻撃的な奴)"),
      QT_TRANSLATE_NOOP("MainWindow", "Level 2 (バランス型)"),
      QT_TRANSLATE_NOOP("MainWindow", "Level 3 (防御が得意)"),
      QT_TRANSLATE_NOOP("MainWindow", "Level 4 (機敏だがそそっかしい)"),
      QT_TRANSLATE_NOOP("MainWindow", "Level 5 (勝てるものなら･･･)")};
  // One item is checked: the level chosen (see ShowLevelChosen). A choice the
  // match ignores or refuses leaves the check where the level stays.
  auto* chosenLevel = new QActionGroup(levels);
  chosenLevel->setExclusive(true);
  for (int i = 0; i < LevelCount; ++i) {
    const std::string name = "levelAction" + std::to_string(i);
    QAction* item =
        add(levels, name.c_str(), QCoreApplication::translate("MainWindow", captions[i]),
            [this, i] { Send(LevelCommand{i}); });
    item->setCheckable(true);
    item->setChecked(i == 0);
    chosenLevel->addAction(item);
    levelItems_.push_back(item);
  }

  QMenu* help = menuBar()->addMenu(QCoreApplication::translate("MainWindow", "ヘルプ(&H)"));
  menus_.push_back(help);
  help->setObjectName(QStringLiteral("helpMenu"));
  add(help, "helpAction", QCoreApplication::translate("MainWindow", "ヘルプを開く"), [this] {
    Send(HelpCommand{});
  })->setShortcut(QKeySequence(Qt::Key_F1));
  help->addSeparator()->setObjectName(QStringLiteral("helpSeparator"));
  add(help, "aboutAction", QCoreApplication::translate("MainWindow", "バージョン情報(&V)"),
      [this] { Send(AboutCommand{}); });
}

// The View menu comes after the game's own three, so that each of them keeps
// its place and access key, and holds what a player looks for there: zoom in
// and out, and the three sizes, the one shown checked.
void MainWindow::BuildViewMenu() {
  QMenu* view = menuBar()->addMenu(QCoreApplication::translate("MainWindow", "表示(&V)"));
  menus_.push_back(view);
  view->setObjectName(QStringLiteral("viewMenu"));
  zoomIn_ = view->addAction(QCoreApplication::translate("MainWindow", "拡大(&I)"));
  zoomIn_->setObjectName(QStringLiteral("zoomInAction"));
  // Ctrl+Plus, also without the Shift that a plus needs on many keyboards.
  zoomIn_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  connect(zoomIn_, &QAction::triggered, this,
          [this] { ChooseZoom(FittingZoomIn(keptZoom_, LargestZoomThatFits())); });
  zoomOut_ = view->addAction(QCoreApplication::translate("MainWindow", "縮小(&O)"));
  zoomOut_->setObjectName(QStringLiteral("zoomOutAction"));
  zoomOut_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  connect(zoomOut_, &QAction::triggered, this,
          [this] { ChooseZoom(FittingZoomOut(keptZoom_, LargestZoomThatFits())); });
  view->addSeparator()->setObjectName(QStringLiteral("viewSeparator"));
  viewMenu_ = view;
  sizes_ = new QActionGroup(view);
  sizes_->setExclusive(true);
  for (int zoom = SmallestZoom; zoom <= ListedZoom; ++zoom) AddZoomItem(nullptr);
  zoomTo_.front()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
  zoomTo_.front()->setChecked(true);
  zoomOut_->setEnabled(false);
  // Which sizes fit depends on the screen the window is on now.
  connect(view, &QMenu::aboutToShow, this, [this] { UpdateZoomChoices(); });
  fullScreen_ = view->addAction(QCoreApplication::translate("MainWindow", "全画面表示(&F)"));
  fullScreen_->setObjectName(QStringLiteral("fullScreenAction"));
  fullScreen_->setCheckable(true);
  fullScreen_->setShortcut(QKeySequence(Qt::Key_F11));
  connect(fullScreen_, &QAction::triggered, this, [this](bool on) { SetFullScreen(on); });

  view->addSeparator()->setObjectName(QStringLiteral("switchSeparator"));
  pauseWhenInactive_ =
      view->addAction(QCoreApplication::translate("MainWindow", "非アクティブ時に一時停止(&P)"));
  pauseWhenInactive_->setObjectName(QStringLiteral("pauseWhenInactiveAction"));
  pauseWhenInactive_->setCheckable(true);
  pauseWhenInactive_->setChecked(true);
  connect(pauseWhenInactive_, &QAction::triggered, this, [this](bool on) {
    if (commands_.pauseWhenInactiveChosen) commands_.pauseWhenInactiveChosen(on);
  });
  sound_ = view->addAction(QCoreApplication::translate("MainWindow", "サウンド(&S)"));
  sound_->setObjectName(QStringLiteral("soundAction"));
  sound_->setCheckable(true);
  sound_->setChecked(true);
  sound_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  connect(sound_, &QAction::triggered, this, [this](bool on) {
    if (commands_.soundChosen) commands_.soundChosen(on);
  });

  // The pause keys, wherever the focus is in the window.
  const auto key = [this](const char* name, const QList<QKeySequence>& keys,
                          const MatchInput& input) {
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, input] { Send(input); });
    addAction(action);
  };
  key("pauseKeyAction", {QKeySequence(Qt::Key_P), QKeySequence(Qt::Key_Pause)}, PauseKey{});
  key("escapeKeyAction", {QKeySequence(Qt::Key_Escape)}, PauseRequest{});
}

void MainWindow::AddZoomItem(QAction* before) {
  static const char* const captions[] = {QT_TRANSLATE_NOOP("MainWindow", "1×(&1)"),
                                         QT_TRANSLATE_NOOP("MainWindow", "2×(&2)"),
                                         QT_TRANSLATE_NOOP("MainWindow", "3×(&3)")};
  const int zoom = static_cast<int>(zoomTo_.size()) + 1;
  // Past the three the game names, the 1x caption with the number changed:
  // its access key too up to 9, none from 10 on.
  QString caption;
  if (zoom <= ListedZoom) {
    caption = QCoreApplication::translate("MainWindow", captions[zoom - 1]);
  } else if (zoom <= 9) {
    caption = QCoreApplication::translate("MainWindow", captions[0])
                  .replace(QLatin1Char('1'), QString::number(zoom));
  } else {
    caption = QStringLiteral("%1×").arg(zoom);
  }
  auto* size = new QAction(caption, viewMenu_);
  if (before != nullptr) {
    viewMenu_->insertAction(before, size);
  } else {
    viewMenu_->addAction(size);
  }
  size->setObjectName(QStringLiteral("zoomAction%1").arg(zoom));
  size->setCheckable(true);
  size->setActionGroup(sizes_);
  connect(size, &QAction::triggered, this, [this, zoom] { ChooseZoom(zoom); });
  zoomTo_.push_back(size);
}

void MainWindow::SetPauseWhenInactive(bool on) { pauseWhenInactive_->setChecked(on); }
void MainWindow::SetSound(bool on) { sound_->setChecked(on); }
bool MainWindow::PauseWhenInactive() const { return pauseWhenInactive_->isChecked(); }
bool MainWindow::Sound() const { return sound_->isChecked(); }

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  fullScreen_->setChecked(coveringScreen_ || (windowState() & Qt::WindowFullScreen) != 0);
  if (windowState() & Qt::WindowMinimized) {
    if (commands_.minimised) commands_.minimised();
  } else if (Filled()) {
    FitToWindow();
  } else if ((static_cast<QWindowStateChangeEvent*>(event)->oldState() &
              (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
             zoom_ != keptZoom_) {
    ComeBack();
  }
}

void MainWindow::SetFullScreen(bool on) {
  // With nobody else to do it, the window covers its screen itself, and
  // comes back from it as from any full screen. (Qt's own state would say
  // full screen without it, and forget it at the window's next change of
  // size.)
  if (coveringScreen_ || (on && !Filled() && !WindowManagerShowsFullScreen())) {
    const QScreen* shown = screen();
    if (on && shown == nullptr) return;
    coveringScreen_ = on;
    fullScreen_->setChecked(on);
    if (on) {
      setMinimumSize(0, 0);
      setGeometry(shown->geometry());
    } else {
      ComeBack();
    }
    return;
  }
  setWindowState(on ? windowState() | Qt::WindowFullScreen : windowState() & ~Qt::WindowFullScreen);
}

void MainWindow::ComeBack() {
  ShowAt(keptZoom_);
  if (!PlacesWindows()) {
    TakeNormalSize();
    return;
  }
  PlaceNormal(NormalSizeHint());
}

void MainWindow::PlaceNormal(QSize normal) {
  const QPoint at = normalPlace_.ClientCorner(normal, FreeArea(), ScreenSize());
  normalSize_ = normal;  // first: the window may report its new geometry at once
  comingBackTo_ = at;
  askedAgain_ = false;
  setMinimumSize(0, 0);
  setGeometry(QRect(at, normal));
  setMinimumSize(normal);
  // Placed elsewhere after all (a window manager's rules), the window stands
  // where it is seen next.
  QTimer::singleShot(ComeBackMs, this, [this, at] {
    if (comingBackTo_ != at) return;
    comingBackTo_.reset();
    NoteNormalPlace();
  });
}

void MainWindow::NoteNormalPlace() {
  if (Filled() || (windowState() & Qt::WindowMinimized) || size() != normalSize_) return;
  const QPoint client = geometry().topLeft();
  if (comingBackTo_ && client != *comingBackTo_) {
    // At its size but elsewhere: a window manager that was resizing it when
    // it asked (a drag) takes the size at the drag's end and leaves the
    // place. Once more, when this has settled.
    if (!askedAgain_) {
      askedAgain_ = true;
      QTimer::singleShot(SizeSettleMs, this, [this] {
        if (comingBackTo_ && !Filled() && size() == normalSize_ &&
            geometry().topLeft() != *comingBackTo_)
          setGeometry(QRect(*comingBackTo_, normalSize_));
      });
    }
    return;
  }
  comingBackTo_.reset();
  normalPlace_.Seen(client,
                    windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins());
}

QLabel& MainWindow::Keep(QLabel& label, const QRect& at, double points, bool bold) {
  placed_.push_back({&label, at, points, bold});
  return label;
}

void MainWindow::ChooseZoom(int zoom) {
  SetZoom(zoom);
  if (commands_.zoomChosen) commands_.zoomChosen(keptZoom_);
}

QRect MainWindow::FreeArea() const {
  if (freeArea_) return freeArea_();
  const QScreen* shown = screen();
  return shown != nullptr ? shown->availableGeometry() : QRect();
}

QSize MainWindow::ScreenSize() const {
  if (freeArea_) return freeArea_().size();
  const QScreen* shown = screen();
  return shown != nullptr ? shown->size() : QSize();
}

void MainWindow::SetFreeArea(std::function<QRect()> freeArea) {
  freeArea_ = std::move(freeArea);
  UpdateZoomChoices();
}

QSize MainWindow::SizeAt(int zoom) const {
  zoom = std::clamp(zoom, SmallestZoom, LargestZoom);
  return Zoomed(QSize(ClientWidth, ClientHeight), zoom) + QSize(0, menuBarHeights_[zoom - 1]);
}

int MainWindow::LargestZoomThatFits() const {
  const QRect free = FreeArea();
  if (free.isEmpty()) return ListedZoom;
  // The frame is the window manager's: known once it has framed the window,
  // none before (and none without a window manager).
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  return ::skorvane::ui::LargestZoomThatFits(free.size(), [this, frame](int zoom) {
    return SizeAt(zoom) + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
  });
}

void MainWindow::UpdateZoomChoices() {
  if (zoomTo_.empty()) return;
  const int largest = LargestZoomThatFits();
  // The sizes past the three listed are there while they fit (or are shown).
  const int listed = std::max({ListedZoom, largest, keptZoom_});
  while (static_cast<int>(zoomTo_.size()) < listed) AddZoomItem(fullScreen_);
  for (int zoom = SmallestZoom; zoom <= static_cast<int>(zoomTo_.size()); ++zoom) {
    QAction* size = zoomTo_[zoom - 1];
    size->setVisible(zoom <= listed);
    size->setEnabled(zoom <= largest);
    size->setChecked(zoom == keptZoom_);
  }
  zoomIn_->setEnabled(FittingZoomIn(keptZoom_, largest) != keptZoom_);
  zoomOut_->setEnabled(FittingZoomOut(keptZoom_, largest) != keptZoom_);
}

void MainWindow::SetZoom(int zoom) {
  zoom = std::clamp(zoom, SmallestZoom, LargestZoom);
  keptZoom_ = zoom;
  UpdateZoomChoices();
  if (Filled()) {
    // The screen keeps the window's size and the game the zoom that fits it;
    // only the size the window returns to changes.
    normalSize_ = SizeAt(zoom);
    return;
  }
  if (zoom == zoom_) return;

  const bool placed = isVisible() && !(windowState() & Qt::WindowMinimized);
  const QRect outerBefore = frameGeometry();
  const QSize frame = outerBefore.size() - geometry().size();
  const int before = zoom_;
  ShowAt(zoom);
  // Where the window cannot be placed (Wayland), it only takes its new size.
  if (!placed || !PlacesWindows()) {
    TakeNormalSize();
    return;
  }

  // Back to a zoom, the window goes back to where it stood at it, unless the
  // player has moved it since the last change; else it keeps its middle.
  const QPoint corner = outerBefore.topLeft();
  if (placedAt_ && corner != *placedAt_)
    std::fill(cornerAt_.begin(), cornerAt_.end(), std::nullopt);
  cornerAt_[before] = corner;
  const QSize normal = NormalSizeHint();
  const QSize outer = normal + frame;
  QPoint at = cornerAt_[zoom].value_or(outerBefore.center() -
                                       QPoint(outer.width() / 2, outer.height() / 2));
  if (const QRect free = FreeArea(); !free.isEmpty()) at = KeptOnScreen(at, outer, free);
  // The new size and place in one request: a window manager given the size
  // first may place the larger window by its own rules before the move comes.
  const QPoint inside = geometry().topLeft() - outerBefore.topLeft();
  normalSize_ = normal;  // first: the window may report its new geometry at once
  setMinimumSize(0, 0);
  setGeometry(QRect(at + inside, normal));
  setMinimumSize(normal);
  placedAt_ = at;
}

void MainWindow::FitToWindow() {
  // A least size of its own, however small: left to the layout, the least
  // size would grow with the zoom shown, and a window manager restoring the
  // window would first give it that size.
  setMinimumSize(1, 1);
  ShowAt(::skorvane::ui::LargestZoomThatFits(size(), [this](int zoom) { return SizeAt(zoom); }));
}

void MainWindow::ShowAt(int zoom) {
  if (zoom == zoom_ && client_->size() == Zoomed(QSize(ClientWidth, ClientHeight), zoom)) return;
  zoom_ = zoom;
  client_->setFixedSize(Zoomed(QSize(ClientWidth, ClientHeight), zoom));
  for (const Placed& part : placed_) {
    part.widget->setGeometry(Zoomed(part.at, zoom));
    if (part.points > 0) part.widget->setFont(ArialFont(part.points * zoom, part.bold));
  }
  // The time left keeps a little black to its right, at every size.
  Label(MatchLabel::TimeLeft).setIndent(TimeLeftIndent * zoom);
  panel_->SetZoom(zoom);
  rink_->SetZoom(zoom);
  rink_->update();
  menuBar()->setFont(MenuFont("QMenuBar", zoom));
  for (QMenu* menu : menus_) menu->setFont(MenuFont("QMenu", zoom));
  WidenMenus();
}

void MainWindow::WidenMenus() {
  // Fusion lays a menu out with a check column of one width and draws it with
  // one that grows with the font, so at a larger zoom its captions would be
  // cut short by the difference; a row's height more of width covers it.
  for (QMenu* menu : menus_) {
    menu->setMinimumWidth(0);
    if (zoom_ == 1 || menu->actions().isEmpty()) continue;
    const int row = menu->actionGeometry(menu->actions().front()).height();
    menu->setMinimumWidth(menu->sizeHint().width() + row);
  }
}

QPoint MainWindow::SurfaceOrigin(Surface surface) const {
  const QWidget* shown =
      surface == Surface::VisibleRink ? static_cast<const QWidget*>(rink_) : panel_;
  // In the game's own pixels, at every zoom.
  return shown->mapTo(client_, QPoint(0, 0)) / zoom_;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (commands_.mayClose && !commands_.mayClose()) {
    event->ignore();
    return;
  }
  event->accept();
  commands_.exit();
}

}  // namespace skorvane::ui
