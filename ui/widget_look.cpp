/*
 * Sets up fonts, colours and frames for the windows, and measures or places them by their outer
 * size, frame included. CentreOver leaves the measuring of the dialog to PlaceByFrame and only
 * works out the corner.
 */
#include "ui/widget_look.h"

#include <QPalette>

#include "ui/frame_placement.h"

namespace skorvane::ui {

QFont ArialFont(double points, bool bold) {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

void SetColours(QWidget& widget, const QColor& text, const QColor& background) {
  QPalette palette = widget.palette();
  // Labels take their colours from WindowText and Window, entry fields from Text and Base; setting
  // both pairs serves either kind.
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Window, background);
  palette.setColor(QPalette::Base, background);
  widget.setPalette(palette);
  widget.setAutoFillBackground(true);
}

void MakeFixedTitlelessDialog(QDialog& dialog, int clientWidth, int clientHeight) {
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
  dialog.setFixedSize(clientWidth, clientHeight);
  dialog.setSizeGripEnabled(false);
}

QSize OuterSize(QWidget& window) {
  (void)window.winId();  // before it is shown, only a native window knows its frame
  return window.frameGeometry().size();
}

void CentreOver(QWidget& dialog, const QWidget& owner) {
  PlaceByFrame(dialog, [&owner](QSize own) {
    const QRect outer = owner.frameGeometry();
    // An owner 500 wide at x 100 and a dialog 301 wide give 100 + 199 / 2 = 199.
    return QPoint(outer.left() + (outer.width() - own.width()) / 2,
                  outer.top() + (outer.height() - own.height()) / 2);
  });
}

}  // namespace skorvane::ui
