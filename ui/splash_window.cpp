#include "ui/splash_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "ui/sprite_sheet.h"
#include "ui/window_placement.h"
#include "ui/zoom.h"

namespace skorvane::ui {

SplashWindow::SplashWindow(std::function<void()> closed, int zoom)
    : onClosed_(std::move(closed)), zoom_(zoom) {
  setObjectName(QStringLiteral("splash"));
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_DeleteOnClose, false);
  InitUiResources();
  picture_ = QImage(QString::fromLatin1(SplashPath));
  // Load: the outer size, then the middle of the screen.
  setFixedSize(Zoomed(QSize(235, 140), zoom_));
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr && PlacesWindows()) {
    move(CenterFormPosition(screen->size(), size()));
  }
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, [this] { OnCloseTimerTick(); });
  timer_.start();
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  // The picture carries the thin single border along its edge pixels; the
  // window draws none over it.
  painter.drawImage(QRect(QPoint(0, 0), Zoomed(picture_.size(), zoom_)), picture_);
}

void SplashWindow::mousePressEvent(QMouseEvent* event) {
  event->accept();
  CloseSplash();
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
  // Any key closes it, as a click does.
  event->accept();
  CloseSplash();
}

void SplashWindow::OnCloseTimerTick() {
  if (ticks_ >= 5) {
    CloseSplash();
    return;
  }
  ++ticks_;
}

void SplashWindow::CloseSplash() {
  if (closed_) return;
  closed_ = true;
  close();
  if (onClosed_) onClosed_();
  timer_.stop();
}

}  // namespace skorvane::ui
