// skorvane_floor_dressed: the floor dressed as the game's window is. The same
// 240 x 400 image, repainted whole by a 25 ms precise timer, now stands at the
// rink's place on a navy side panel under a menu bar of three menus, with
// labels in Arial (Liberation Sans) at the game's sizes from 8.25 to 60 pt and
// one sound effect loaded from the game's WAV files. The window costs what any
// Qt window dressed like the game's costs; what the game costs above it is the
// game's own. Its own program, not a flag of skorvane_floor: the bare floor
// does not even load Qt Multimedia. `--scale N` (1, 2 or 3) zooms the whole
// window as the game zooms: every place, size and font N times larger, the
// menu bar's too, and the image drawn nearest-neighbour, each of its pixels an
// N x N square.
//
// The rink's three messages show for the first four seconds (the 60 pt one
// counting down) and then hide, as they do before a serve; the clock label
// counts down once a second, when the sound is also played. At exit (closing
// the window) it prints the "tick <start ns> <end ns> 0" lines of skorvane_floor.

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/game/floor_rink.h"

namespace {

using namespace skorvane::bench;

constexpr int ClientWidth = 333;
constexpr int ClientHeight = 446;
constexpr QPoint RinkOrigin(40, 16);
constexpr int MessageSeconds = 4;

// Paints only the parts asked for, as the game's rink does; each tick asks
// for all of it. Zoomed, each part is drawn from the image's pixels under it,
// nearest-neighbour (no smooth transformation), clipped to the part.
class FloorRink final : public QWidget {
 public:
  FloorRink(const QImage& image, int scale, QWidget* parent)
      : QWidget(parent), image_(image), scale_(scale) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(QRect(RinkOrigin * scale, image.size() * scale));
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    for (const QRect& area : event->region()) {
      const int left = area.left() / scale_, top = area.top() / scale_;
      const int right = std::min(image_.width(), (area.right() + scale_) / scale_);
      const int bottom = std::min(image_.height(), (area.bottom() + scale_) / scale_);
      const QRect pixels(left, top, right - left, bottom - top);
      painter.drawImage(QRect(pixels.topLeft() * scale_, pixels.size() * scale_), image_, pixels);
    }
  }

 private:
  const QImage& image_;
  const int scale_;
};

struct LabelLook {
  QRect at;
  double points;
  bool bold;
  QColor text;
  bool opaque;
  Qt::Alignment align;
  const char* initial;
};

QLabel* MakeLabel(QWidget* parent, int scale, const LabelLook& look) {
  auto* label = new QLabel(parent);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setGeometry(QRect(look.at.topLeft() * scale, look.at.size() * scale));
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(look.points * scale);
  font.setBold(look.bold);
  font.setStyleHint(QFont::SansSerif);
  label->setFont(font);
  label->setAlignment(look.align);
  label->setText(QString::fromUtf8(look.initial));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, look.text);
  palette.setColor(QPalette::Window, Qt::black);
  label->setPalette(palette);
  label->setAutoFillBackground(look.opaque);
  return label;
}

class DressedFloor final : public QMainWindow {
 public:
  explicit DressedFloor(int scale) : scale_(scale) {
    setWindowTitle(QStringLiteral("Skorvane dressed floor"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(palette);
    BuildClient();
    BuildMenus();
    LoadSound();

    ticks_.setTimerType(Qt::PreciseTimer);
    ticks_.setInterval(25);
    connect(&ticks_, &QTimer::timeout, this, [this] { Tick(); });
    ticks_.start();
    seconds_.setInterval(1000);
    connect(&seconds_, &QTimer::timeout, this, [this] { Second(); });
    seconds_.start();
  }

  void PrintStamps() const { calls_.Print(); }

 private:
  void BuildClient() {
    auto* client = new QWidget(this);
    client->setFixedSize(ClientWidth * scale_, ClientHeight * scale_);
    setCentralWidget(client);
    auto* panel = new QWidget(client);
    panel->setGeometry(0, 0, 333 * scale_, 447 * scale_);
    panel->setAutoFillBackground(true);
    QPalette navy = panel->palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    panel->setPalette(navy);
    rink_ = new FloorRink(walk_.Image(), scale_, panel);

    const QColor magenta(255, 0, 255), green(0, 255, 0), pink(255, 128, 255);
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    messages_ = {MakeLabel(rink_, scale_,
                           {QRect(4, 112, 237, 41), 24, true, magenta, false, centre, "PAUSE. !!"}),
                 MakeLabel(rink_, scale_,
                           {QRect(0, 160, 241, 37), 18, true, magenta, false, centre,
                            "Left Click to Start"}),
                 MakeLabel(rink_, scale_,
                           {QRect(52, 200, 117, 89), 60, false, magenta, false, centre, "3"})};
    MakeLabel(panel, scale_, {QRect(284, 12, 37, 41), 24, true, green, true, centre, "0"});
    MakeLabel(panel, scale_,
              {QRect(284, 182, 41, 29), 8.25, true, pink, false, centre, "Rest Time"})
        ->setWordWrap(true);
    clock_ =
        MakeLabel(panel, scale_, {QRect(280, 208, 45, 21), 13.5, true, green, true, right, "3:00"});
    MakeLabel(panel, scale_, {QRect(284, 376, 37, 41), 24, true, green, true, centre, "0"});
    MakeLabel(panel, scale_, {QRect(112, 0, 97, 17), 9.75, true, green, false, centre, "Level 2"});
    MakeLabel(panel, scale_,
              {QRect(2, 2, 125, 13), 8.25, true, pink, false, left, "Left Button : Resume"});
    MakeLabel(panel, scale_,
              {QRect(206, 0, 117, 13), 8.25, true, pink, false, right, "Right Button : Pause."});
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  }

  void BuildMenus() {
    QFont font = menuBar()->font();
    if (font.pointSizeF() > 0) {
      font.setPointSizeF(font.pointSizeF() * scale_);
    } else {
      font.setPixelSize(font.pixelSize() * scale_);
    }
    menuBar()->setFont(font);
    QMenu* game = menuBar()->addMenu(QStringLiteral("ゲーム(&G)"));
    game->addAction(QStringLiteral("スタート(&S)"))->setShortcut(QKeySequence(Qt::Key_F2));
    game->addAction(QStringLiteral("成績(&R)"));
    game->addSeparator();
    connect(game->addAction(QStringLiteral("終了(&X)")), &QAction::triggered, this,
            &QWidget::close);
    QMenu* levels = menuBar()->addMenu(QStringLiteral("レベル(&L)"));
    for (const char16_t* caption :
         {u"Level 0 (練習用)", u"Level 1 (攻撃的)", u"Level 2 (バランス型)", u"Level 3 (守備型)",
          u"Level 4 (機敏)", u"Level 5 (最強)"}) {
      levels->addAction(QString::fromUtf16(caption))->setCheckable(true);
    }
    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    help->addAction(QStringLiteral("ヘルプを開く"))->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    help->addAction(QStringLiteral("バージョン情報(&V)"));
    // The menus keep the desktop's colours, not the window's blue.
    menuBar()->setPalette(QApplication::palette());
  }

  void LoadSound() {
    sound_.setSource(QUrl::fromLocalFile(QStringLiteral(SKORVANE_PROGRAM_FOLDER "/Hit.WAV")));
    sound_.setVolume(0.8f);
  }

  void Tick() {
    const std::int64_t start = NowNs();
    walk_.Step();
    rink_->update();
    calls_.Record(start, NowNs());
  }

  void Second() {
    ++elapsed_;
    const int left = 180 - elapsed_ % 180;
    clock_->setText(QStringLiteral("%1:%2").arg(left / 60).arg(left % 60, 2, 10, QLatin1Char('0')));
    if (elapsed_ < MessageSeconds) {
      messages_.back()->setText(QString::number(MessageSeconds - 1 - elapsed_));
    } else if (elapsed_ == MessageSeconds) {
      for (QLabel* message : messages_) message->hide();
    }
    if (sound_.status() != QSoundEffect::Error) sound_.play();
  }

  const int scale_;
  WalkingSquare walk_;
  FloorRink* rink_ = nullptr;
  std::vector<QLabel*> messages_;
  QLabel* clock_ = nullptr;
  QSoundEffect sound_;
  QTimer ticks_, seconds_;
  TimerCalls calls_;
  int elapsed_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int scale = TakeScale(argc, argv);
  QApplication app(argc, argv);
  DressedFloor window(scale);
  window.show();
  const int status = QApplication::exec();
  window.PrintStamps();
  std::fflush(nullptr);
  return status;
}
