/*
 * Lays out a fixed 248 by 40 dialog of text labels and an OK button, with an animated emblem at
 * its left end. A click on the emblem starts a 50 ms timer; each timeout asks NextOwlFrame for a
 * frame, paints it into the unscaled emblem_ and hands the label a picture at the window's zoom.
 * The frame counter belongs to the caller and is only referred to here, so it must outlive the
 * window.
 */
#include "ui/about_window.h"

#include "skorvane_version.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <functional>

#include "ui/frame_placement.h"
#include "ui/product_texts.h"
#include "ui/sprite_sheet.h"
#include "ui/widget_look.h"
#include "ui/window_placement.h"
#include "ui/zoom.h"

namespace skorvane::ui {

namespace {

// The emblem: a picture that reports clicks.
class EmblemPicture final : public QLabel {
 public:
  EmblemPicture(QWidget* parent, std::function<void()> clicked)
      : QLabel(parent), clicked_(std::move(clicked)) {}

 protected:
  // Accepting the press ends its way here; an ignored one would be passed on to the dialog. The
  // button is not looked at, so a right click counts too.
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    if (clicked_) clicked_();
  }

 private:
  std::function<void()> clicked_;
};

QLabel* TextLabel(QWidget* parent, const char* name, const QString& text, QRect at, double points,
                  bool bold, QColor colour) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(at);
  label->setFont(ArialFont(points, bold));
  // Each line is drawn from the top of its box, as the window's layout places
  // them; centred in its box a line would run into its neighbour or out of the
  // window.
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  // The text boxes overlap: the product line covers y -1 to 21 while the product name starts at
  // 11. Presses pass through them to whatever lies beneath.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

AboutWindow::AboutWindow(int& frameCounter, QWidget* owner, int zoom)
    : QDialog(owner), frameCounter_(frameCounter), zoom_(zoom) {
  setObjectName(QStringLiteral("aboutWindow"));
  setWindowTitle(QCoreApplication::translate("AboutWindow", "バージョン情報"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(248, 40);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  setPalette(palette);
  setAutoFillBackground(true);

  InitUiResources();
  // Both images are brought to the same opaque format, so a frame copied from the strip replaces
  // the emblem's pixels without any blending.
  emblem_ = QImage(QString::fromLatin1(EmblemPath)).convertToFormat(QImage::Format_RGB32);
  strip_ = QImage(QString::fromLatin1(OwlStripPath)).convertToFormat(QImage::Format_RGB32);

  emblemLabel_ = new EmblemPicture(this, [this] { OnEmblemClicked(); });
  emblemLabel_->setObjectName(QStringLiteral("emblem"));
  emblemLabel_->setGeometry(0, 0, 40, 40);

  TextLabel(this, "productLine", QString::fromUtf8(texts::ProductLine), QRect(42, -1, 191, 23),
            8.25, false, QColor(255, 224, 192));
  TextLabel(this, "productName", QStringLiteral("Skorvane!"), QRect(48, 11, 93, 17), 12, true,
            QColor(255, 128, 0));
  version_ = TextLabel(this, "version", QStringLiteral(" Ver."), QRect(135, 13, 62, 23), 8.25, true,
                       QColor(255, 255, 0));
  TextLabel(this, "attribution", QString::fromUtf8(texts::Attribution), QRect(45, 27, 179, 21),
            8.25, false, QColor(255, 192, 128));

  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setObjectName(QStringLiteral("okButton"));
  ok_->setGeometry(194, 0, 53, 39);
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  timer_.setInterval(50);
  connect(&timer_, &QTimer::timeout, this, [this] { OnAnimationTick(); });

  // The children have their places at zoom 1 by now, and the window is placed by its outer size
  // only after this call.
  ZoomDialog(*this, zoom_);
  ShowEmblem();

  // Load: a fifth of the free height down, centred across; the version appended.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QSize screenSize = screen->size();
    PlaceByFrame(*this, [screenSize](QSize outer) { return AboutPosition(screenSize, outer); });
  }
  version_->setText(
      version_->text() +
      QString::fromUtf8(VersionText.data(), static_cast<qsizetype>(VersionText.size())));
}

// QTimer::start on a running timer begins its interval anew, so without the check quick clicks
// would hold back the next frame.
void AboutWindow::OnEmblemClicked() {
  if (!timer_.isActive()) timer_.start();
}

// A tick that stops the timer still paints its frame, and that picture stays until the next click.
void AboutWindow::OnAnimationTick() {
  const OwlTick tick = NextOwlFrame(frameCounter_);
  if (tick.stop) timer_.stop();
  // A plain copy of the 32 x 32 frame over the emblem's top-left corner.
  QPainter painter(&emblem_);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // The frames lie side by side in the strip: frame 2 is cut from x = 64.
  painter.drawImage(QPoint(0, 0), strip_, QRect(32 * tick.frame, 0, 32, 32));
  painter.end();
  ShowEmblem();
}

// Only the label's picture is scaled. emblem_ keeps its own size, so the 32-pixel coordinates of
// the animation hold at every zoom.
void AboutWindow::ShowEmblem() {
  emblemLabel_->setPixmap(QPixmap::fromImage(
      zoom_ == 1 ? emblem_
                 : emblem_.scaled(Zoomed(emblem_.size(), zoom_), Qt::IgnoreAspectRatio,
                                  Qt::FastTransformation)));
}

}  // namespace skorvane::ui
