/*
 * Forwards the match's label calls to a QLabel, and runs the callback only when a text or
 * visibility call really changed something.
 */
#include "ui/qt_label.h"

#include <QPalette>

namespace skorvane::ui {

QString DisplayText(std::string_view caption) {
  const QString text = QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&') {
      // A pair is consumed as one, so "A&&B" gives "A&B" and "&New" gives "New"; a lone marker at
      // the very end is dropped too.
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        shown += u'&';
        ++i;
      }
      continue;
    }
    shown += text[i];
  }
  return shown;
}

QColor ToQColor(Rgb colour) { return QColor(colour.red, colour.green, colour.blue); }

QtLabel::QtLabel(QLabel& label, std::function<void(QLabel&)> changed)
    : label_(label), changed_(std::move(changed)) {}

void QtLabel::SetText(std::string_view text) {
  const QString shown = DisplayText(text);
  if (shown == label_.text()) return;
  label_.setText(shown);
  Changed();
}

void QtLabel::SetVisible(bool visible) {
  // Asked relative to the parent, this is the label's own flag, so the comparison also holds while
  // the window is still hidden.
  if (visible == label_.isVisibleTo(label_.parentWidget())) return;
  label_.setVisible(visible);
  Changed();
}

void QtLabel::SetColour(Rgb colour) {
  QPalette palette = label_.palette();
  palette.setColor(QPalette::WindowText, ToQColor(colour));
  label_.setPalette(palette);
}

void QtLabel::Repaint() { label_.repaint(); }

void QtLabel::Changed() {
  if (changed_) changed_(label_);
}

}  // namespace skorvane::ui
