#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include "sim/tick_hooks.h"
#include "ui/qt_label.h"
#include "ui/sprite_sheet.h"
#include "ui/widget_look.h"

namespace skorvane::ui {

namespace {

const QColor Magenta(255, 0, 255);
const QColor Green(0, 255, 0);
const QColor Pink(255, 128, 255);
const QColor Black(0, 0, 0);

constexpr int ClientWidth = 333;
constexpr int ClientHeight = 446;
constexpr QPoint RinkOrigin(40, 16);
// How long a change of the window's size is given to settle.
constexpr int SizeSettleMs = 150;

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
  const char* name;
  QRect at;
  double points;
  bool bold;
  QColor text;
  bool opaque;  // black behind the text
  Qt::Alignment align;
  const char* initial;
};

QLabel& Styled(QLabel& label, const LabelLook& look) {
  label.setObjectName(QString::fromLatin1(look.name));
  label.setGeometry(look.at);
  label.setFont(ArialFont(look.points, look.bold));
  label.setAlignment(look.align);
  label.setText(DisplayText(look.initial));
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, look.text);
  palette.setColor(QPalette::Window, Black);
  label.setPalette(palette);
  label.setAutoFillBackground(look.opaque);
  return label;
}

QLabel& MakeLabel(QWidget* parent, const LabelLook& look) {
  auto* label = new QLabel(parent);
  // Labels pass the pointer on: moves and presses over them belong to the
  // surface beneath.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return Styled(*label, look);
}

}  // namespace

MainWindow::MainWindow(const QImage& visibleRink, MainWindowCommands commands)
    : commands_(std::move(commands)) {
  setObjectName(QStringLiteral("Main"));
  setWindowTitle(QStringLiteral("Skorvane!"));
  QIcon icon;
  for (const char* path : {Icon16Path, Icon32Path, Icon48Path, Icon256Path})
    icon.addFile(QString::fromLatin1(path));
  setWindowIcon(icon);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0, 0, 255));
  setPalette(palette);

  BuildPanel(visibleRink);
  BuildMenus();
  // The blue is the window's own, not the menus': they keep the desktop's colours.
  QPalette menus = QApplication::palette();
  for (QPalette::ColorRole role :
       {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText,
        QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText}) {
    menus.setColor(role, menus.color(role));  // marks each role as set here, not inherited
  }
  menuBar()->setPalette(menus);

  // The window can be minimised and maximised but not resized by dragging: it
  // has one size, and maximised the client area stays in the top-left corner
  // with the window's blue around it. A size fixed by equal least and largest
  // sizes would make the window manager offer no maximise at all, so only the
  // least size is set and a drag is undone (see resizeEvent).
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  adjustSize();
  normalSize_ = size();
  setMinimumSize(normalSize_);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (size() == normalSize_) return;
  // Maybe dragged to another size while not maximised: back to the one size,
  // once the window manager has finished with this change. A maximise comes
  // as a new size first and as the maximised state a moment later, so the
  // check waits a little, and a size that fills the screen's free width or
  // height (a maximise along one side or both) is left alone.
  QTimer::singleShot(SizeSettleMs, this, [this] {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    if (size() == normalSize_) return;
    if (const QScreen* shown = screen()) {
      const QSize free = shown->availableGeometry().size();
      const QRect outer = frameGeometry();
      if (outer.width() >= free.width() || outer.height() >= free.height()) return;
    }
    resize(normalSize_);
  });
}

void MainWindow::BuildPanel(const QImage& visibleRink) {
  auto* client = new QWidget(this);
  client->setFixedSize(ClientWidth, ClientHeight);
  setCentralWidget(client);

  panel_ = new SidePanel(commands_.pointer, client);
  panel_->setObjectName(QStringLiteral("picRink2"));
  panel_->setGeometry(0, 0, 333, 447);

  rink_ = new RinkView(visibleRink, commands_.pointer, panel_);
  rink_->setObjectName(QStringLiteral("picRink0"));
  rink_->setGeometry(QRect(RinkOrigin, QSize(240, 400)));

  // Overlay messages on the rink.
  const Qt::Alignment centre = Qt::AlignCenter;
  QLabel& pause = MakeLabel(rink_, {"lblMsgPause", QRect(4, 112, 237, 41), 24, true, Magenta, false,
                                    centre, "PAUSE. !!"});
  MakeLabel(rink_, {"lblMsgIDLE", QRect(0, 120, 241, 37), 18, true, Magenta, false, centre,
                    "Left Crick && Start!"});
  QLabel& count = MakeLabel(
      rink_, {"lblStartCount", QRect(52, 150, 117, 89), 60, false, Magenta, false, centre, ""});
  pause.hide();
  count.hide();

  // The side panel.
  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
  MakeLabel(panel_, {"lblEnemyScore", QRect(284, 12, 37, 41), 24, true, Green, true, centre, "0"});
  QLabel& restCaption = MakeLabel(
      panel_, {"Label1", QRect(284, 182, 41, 29), 8.25, true, Pink, false, centre, "Rest Time"});
  restCaption.setWordWrap(true);
  auto* time = new ClickableLabel(
      panel_, [this] { commands_.timeLabelClicked(); },
      [this](QPointF at) {
        if (commands_.pointer.moved)
          commands_.pointer.moved(Surface::SidePanel, static_cast<float>(at.x()),
                                  static_cast<float>(at.y()));
      });
  Styled(*time, {"lblTimeRest", QRect(280, 208, 45, 21), 13.5, true, Green, true, right, "0:00"});
  MakeLabel(panel_, {"lblMyScore", QRect(284, 376, 37, 41), 24, true, Green, true, centre, "0"});
  MakeLabel(panel_,
            {"lblLevel", QRect(112, 0, 97, 17), 9.75, true, Green, false, centre, "Label3"});
  QLabel& resumeHint = MakeLabel(panel_, {"lblLB", QRect(2, 2, 125, 13), 8.25, true, Pink, false,
                                          left, "Left Button : Resume"});
  resumeHint.hide();
  MakeLabel(panel_, {"lblRB", QRect(206, 0, 117, 13), 8.25, true, Pink, false, right,
                     "Right Button : Pause."});
}

void MainWindow::BuildMenus() {
  auto add = [this](QMenu* menu, const char* name, const QString& caption,
                    std::function<void()> run) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
  };

  QMenu* game = menuBar()->addMenu(QStringLiteral("ゲーム(&G)"));
  game->setObjectName(QStringLiteral("mnuGame"));
  add(game, "mnuStart", QStringLiteral("スタート(&S)"), [this] {
    commands_.start();
  })->setShortcut(QKeySequence(Qt::Key_F2));
  add(game, "mnuRecords", QStringLiteral("成績(&R)"), [this] { commands_.records(); });
  game->addSeparator()->setObjectName(QStringLiteral("mnuSep1"));
  add(game, "frmExit", QStringLiteral("終了(&X)"), [this] { commands_.exit(); });

  QMenu* levels = menuBar()->addMenu(QStringLiteral("レベル(&L)"));
  levels->setObjectName(QStringLiteral("mnuLevelSelect"));
  static const char16_t* const captions[] = {
      u"Level 0 (練習用)",     u"Level 1 (攻撃的な奴)",           u"Level 2 (バランス型)",
      u"Level 3 (防御が得意)", u"Level 4 (機敏だがそそっかしい)", u"Level 5 (勝てるものなら･･･)"};
  for (std::int16_t i = 0; i < 6; ++i) {
    const std::string name = "mnuLevel" + std::to_string(i);
    add(levels, name.c_str(), QString::fromUtf16(captions[i]), [this, i] { commands_.level(i); });
  }

  QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  add(help, "mnuContents", QStringLiteral("ヘルプを開く"), [this] {
    commands_.contents();
  })->setShortcut(QKeySequence(Qt::Key_F1));
  help->addSeparator()->setObjectName(QStringLiteral("mnuSep10"));
  add(help, "mnuVersion", QStringLiteral("バージョン情報(&V)"), [this] { commands_.version(); });
}

QLabel& MainWindow::LabelNamed(const char* name) {
  QLabel* label = findChild<QLabel*>(QString::fromLatin1(name));
  Q_ASSERT(label != nullptr);
  return *label;
}

QAction& MainWindow::ActionNamed(const char* name) {
  QAction* action = findChild<QAction*>(QString::fromLatin1(name));
  Q_ASSERT(action != nullptr);
  return *action;
}

QPoint MainWindow::SurfaceOrigin(std::int16_t element) const {
  const QWidget* surface = element == VisibleRink ? static_cast<const QWidget*>(rink_) : panel_;
  return surface->mapTo(centralWidget(), QPoint(0, 0));
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  commands_.exit();
}

}  // namespace skorvane::ui
