#include "tests/ui/shell/whole_text.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRect>
#include <QStyle>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>

namespace skorvane::ui::testing {
namespace {

// The room first left around a copy's text, in pixels; doubled while the
// copy's text reaches its edge.
constexpr int FirstRoom = 400;
constexpr int LargestRoom = 3200;
// A pixel of the copy this far from its background is at least about half
// covered by the text, which stands out from the copy's background by 128 or
// more in each colour.
constexpr int FullInk = 96;

QPalette::ColorRole TextRole(const QWidget& widget) {
  if (qobject_cast<const QLabel*>(&widget) != nullptr) return QPalette::WindowText;
  if (qobject_cast<const QAbstractButton*>(&widget) != nullptr) return QPalette::ButtonText;
  return QPalette::Text;
}

QImage Picture(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int Distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

// The picture of `top` with `widget`'s text in its colour and with it
// transparent; the widget's palette is left as it was.
std::pair<QImage, QImage> WithAndWithoutText(QWidget& widget, QPalette::ColorRole role,
                                             QWidget& top) {
  const bool ownPalette = widget.testAttribute(Qt::WA_SetPalette);
  const QPalette kept = widget.palette();
  const QImage with = Picture(top);
  QPalette clear = kept;
  clear.setColor(role, Qt::transparent);
  widget.setPalette(clear);
  const QImage without = Picture(top);
  widget.setPalette(ownPalette ? kept : QPalette());
  return {with, without};
}

// A copy of `widget` whose text stands where the widget's does, with room
// around it; `offset` is where the widget's top-left corner falls in it.
struct Copy {
  std::unique_ptr<QWidget> widget;
  QPoint offset;
  Qt::Edges grown = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
};

// A label's plain text drawn as the label draws it, in the same box, but
// never clipped: a label clips a text that overflows its box to the box.
class LabelCopy final : public QWidget {
 public:
  LabelCopy(const QLabel& label, int room) : text_(label.text()) {
    setFont(label.font());
    setPalette(label.palette());
    setAutoFillBackground(label.autoFillBackground());
    flags_ = static_cast<int>(QStyle::visualAlignment(label.layoutDirection(), label.alignment())) |
             (label.wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextForceLeftToRight |
             Qt::TextDontClip;
    // The label's text box: its contents, less its margin and its indent
    // (which a framed label takes as half an x when none is set).
    QRect box = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(),
                                              -label.margin());
    const int indent = label.indent() < 0 && label.frameWidth() > 0
                           ? label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                           : label.indent();
    if (indent > 0) {
      const Qt::Alignment align = label.alignment();
      if (align & (Qt::AlignLeft | Qt::AlignJustify)) box.setLeft(box.left() + indent);
      if (align & Qt::AlignRight) box.setRight(box.right() - indent);
      if (align & Qt::AlignTop) box.setTop(box.top() + indent);
      if (align & Qt::AlignBottom) box.setBottom(box.bottom() - indent);
    }
    box_ = box.translated(room, room);
    resize(label.size() + QSize(2 * room, 2 * room));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    style()->drawItemText(&painter, box_, flags_, palette(), true, text_, QPalette::WindowText);
  }

 private:
  QString text_;
  QRect box_;
  int flags_ = 0;
};

Copy CopyOfLabel(const QLabel& label, int room) {
  if (label.textFormat() == Qt::RichText ||
      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text())))
    return {};
  return {std::make_unique<LabelCopy>(label, room), QPoint(room, room)};
}

Copy CopyOfButton(const QPushButton& button, int room) {
  auto copy = std::make_unique<QPushButton>(button.text());
  copy->setFont(button.font());
  copy->setPalette(button.palette());
  copy->setFlat(button.isFlat());
  copy->setDefault(button.isDefault());
  copy->setIcon(button.icon());
  copy->setIconSize(button.iconSize());
  // Grown as much on each side, its text stays centred where it was.
  copy->resize(button.size() + QSize(2 * room, 2 * room));
  return {std::move(copy), QPoint(room, room)};
}

Copy CopyOfList(const QListWidget& list, int room) {
  auto copy = std::make_unique<QListWidget>();
  copy->setFont(list.font());
  copy->setPalette(list.palette());
  copy->setAutoFillBackground(list.autoFillBackground());
  copy->setFrameStyle(list.frameStyle());
  copy->setLineWidth(list.lineWidth());
  copy->setWordWrap(list.wordWrap());
  copy->setTextElideMode(list.textElideMode());
  copy->setUniformItemSizes(list.uniformItemSizes());
  copy->setSpacing(list.spacing());
  for (int i = 0; i < list.count(); ++i) copy->addItem(list.item(i)->clone());
  // The rows start at the top left: room to the right and below only.
  copy->resize(list.size() + QSize(2 * room, 2 * room));
  return {std::move(copy), QPoint(0, 0), Qt::RightEdge | Qt::BottomEdge};
}

Copy CopyOfLineEdit(const QLineEdit& edit, int room) {
  auto copy = std::make_unique<QLineEdit>(edit.text());
  copy->setFont(edit.font());
  copy->setPalette(edit.palette());
  copy->setAutoFillBackground(edit.autoFillBackground());
  copy->setFrame(edit.hasFrame());
  copy->setAlignment(edit.alignment());
  copy->setTextMargins(edit.textMargins());
  // The same height, as the line is centred in it; room to the right.
  copy->resize(edit.width() + 2 * room, edit.height());
  copy->setCursorPosition(0);
  return {std::move(copy), QPoint(0, 0), Qt::RightEdge};
}

Copy CopyOfWidget(QWidget& widget, int room) {
  if (auto* label = qobject_cast<QLabel*>(&widget)) return CopyOfLabel(*label, room);
  if (auto* button = qobject_cast<QPushButton*>(&widget)) return CopyOfButton(*button, room);
  if (auto* list = qobject_cast<QListWidget*>(&widget)) return CopyOfList(*list, room);
  if (auto* edit = qobject_cast<QLineEdit*>(&widget)) return CopyOfLineEdit(*edit, room);
  return {};
}

// The copy, its text on a background far from the text's colour in each
// channel, so that how much of a pixel the text covers shows plainly.
Copy CopyOf(QWidget& widget, int room) {
  Copy copy = CopyOfWidget(widget, room);
  if (!copy.widget) return copy;
  const QColor text = widget.palette().color(TextRole(widget));
  const QColor far(text.red() < 128 ? 255 : 0, text.green() < 128 ? 255 : 0,
                   text.blue() < 128 ? 255 : 0);
  QPalette palette = copy.widget->palette();
  for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
    palette.setColor(role, far);
  copy.widget->setPalette(palette);
  copy.widget->setAutoFillBackground(true);
  return copy;
}

QString Text(const QRect& r) {
  if (r.isEmpty()) return QStringLiteral("none");
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Whether any of the text's ink touches one of the picture's `edges`.
bool InkAtTheEdge(const QImage& with, const QImage& without, Qt::Edges edges) {
  const int right = with.width() - 1;
  const int bottom = with.height() - 1;
  const auto inked = [&](int x, int y) { return with.pixel(x, y) != without.pixel(x, y); };
  for (int x = 0; x <= right; ++x) {
    if (edges.testFlag(Qt::TopEdge) && inked(x, 0)) return true;
    if (edges.testFlag(Qt::BottomEdge) && inked(x, bottom)) return true;
  }
  for (int y = 0; y <= bottom; ++y) {
    if (edges.testFlag(Qt::LeftEdge) && inked(0, y)) return true;
    if (edges.testFlag(Qt::RightEdge) && inked(right, y)) return true;
  }
  return false;
}

}  // namespace

TextInk WholeTextCheck(QWidget& widget) {
  int room = FirstRoom;
  Copy copy;
  QImage copyWith, copyWithout;
  for (;;) {
    copy = CopyOf(widget, room);
    if (!copy.widget)
      return {false, QStringLiteral("no copy for ") + widget.metaObject()->className()};
    copy.widget->ensurePolished();
    std::tie(copyWith, copyWithout) =
        WithAndWithoutText(*copy.widget, TextRole(widget), *copy.widget);
    if (!InkAtTheEdge(copyWith, copyWithout, copy.grown)) break;
    if (room >= LargestRoom)
      return {false, widget.objectName() + QStringLiteral(": the text reaches beyond any room")};
    room *= 2;
  }

  QWidget& top = *widget.window();
  const auto [shownWith, shownWithout] = WithAndWithoutText(widget, TextRole(widget), top);
  const QPoint origin = widget.mapTo(&top, QPoint(0, 0));

  // Everything within reach of the text, in the widget's coordinates.
  const QRect reach = widget.rect().adjusted(-room, -room, room, room);
  QRect wanted, shown;
  int missing = 0;
  QPoint firstMissing;
  for (int y = reach.top(); y <= reach.bottom(); ++y) {
    for (int x = reach.left(); x <= reach.right(); ++x) {
      const QPoint inCopy = QPoint(x, y) + copy.offset;
      const int ink = copyWith.rect().contains(inCopy)
                          ? Distance(copyWith.pixel(inCopy), copyWithout.pixel(inCopy))
                          : 0;
      const QPoint inTop = QPoint(x, y) + origin;
      const int seen = shownWith.rect().contains(inTop)
                           ? Distance(shownWith.pixel(inTop), shownWithout.pixel(inTop))
                           : 0;
      if (ink >= FullInk) wanted |= QRect(x, y, 1, 1);
      if (seen > 0) shown |= QRect(x, y, 1, 1);
      if (ink >= FullInk && seen == 0) {
        if (missing == 0) firstMissing = QPoint(x, y);
        ++missing;
      }
    }
  }
  QString detail;
  QTextStream(&detail) << widget.objectName() << " (" << widget.metaObject()->className() << ", "
                       << widget.width() << "x" << widget.height() << "): ink wanted "
                       << Text(wanted) << ", shown " << Text(shown) << ", " << missing
                       << " inked pixels not shown" << (missing > 0 ? " from " : "")
                       << (missing > 0
                               ? QStringLiteral("%1,%2").arg(firstMissing.x()).arg(firstMissing.y())
                               : QString());
  return {!wanted.isEmpty() && missing == 0, detail};
}

}  // namespace skorvane::ui::testing
