#pragma once
// Whether a widget's text shows whole, judged on the pixels its window shows.
//
// The ink a window shows of a text is what changes in the window's picture
// when the text's colour is made transparent and nothing else: so a part of
// the text covered by another widget, cut by the widget's own edge or by the
// window's edge, is no ink there. That ink is compared with the ink of a copy
// of the widget whose text stands at the same place, in the same font and
// colours and laid out in a box of the same width, but with room all round it
// so that nothing clips it, drawn on a background far from the text's colour:
// every pixel that the copy's text covers by about half or more must be ink
// in the window. (The faintest edge pixels of a glyph may vanish into a
// background close to the text's colour, and are not asked for.)
//
// Labels, push buttons, list widgets (each row) and line edits are known.

#include <QString>
#include <QWidget>

namespace skorvane::ui::testing {

struct TextInk {
  bool whole = false;
  // The extents in the widget's own coordinates and what differed, for the
  // failure message.
  QString detail;
};

// `widget` must be laid out as it is shown (its window polished and sized).
TextInk WholeTextCheck(QWidget& widget);

}  // namespace skorvane::ui::testing
