#pragma once
// Shared look of the game's windows: fonts, colours, frames and placement.

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QWidget>

namespace skorvane::ui {

// Arial at the given point size (Liberation Sans stands in for it).
QFont ArialFont(double points, bool bold = false);

void SetColours(QWidget& widget, const QColor& text, const QColor& background);

// A fixed, title-less dialog frame around a client area of the given size.
void MakeFixedTitlelessDialog(QDialog& dialog, int clientWidth, int clientHeight);

// A window's outer size, its frame included: the window is made a native
// window first, so that the frame is known before it is first shown where
// the platform can tell it then.
QSize OuterSize(QWidget& window);

// Puts `dialog` over the middle of `owner` by their outer sizes: each half
// difference drops its fraction, so the dialog follows the owner anywhere.
void CentreOver(QWidget& dialog, const QWidget& owner);

}  // namespace skorvane::ui
