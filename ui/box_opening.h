#pragma once
// How the game opens a box or window of its own over the main window. While
// the game is the active program it opens as any window does, taking the
// focus. While it is not (the player is in another program), it opens without
// taking the focus from that program, and the main window asks for the
// player's attention instead (the task bar or the window manager shows it).

#include <QDialog>
#include <QGuiApplication>
#include <QWidget>

namespace skorvane::ui {

// Readies `box` to be opened over `window` with the application in `state`.
void PrepareBoxOpening(QDialog& box, QWidget& window,
                       Qt::ApplicationState state = QGuiApplication::applicationState());

// Opens `box` over `window`, readied as above, and waits for it to close.
int OpenBox(QDialog& box, QWidget& window);

}  // namespace skorvane::ui
