#pragma once
// ReplaysWindow (Game > Replays…): the match history, newest first, one row a
// match -- its date, the level or the friend, how it ended, the score, how
// long the clock ran -- read from each file's lines before its events. A
// record's match is marked; a file that is no replay is listed as unreadable.
// The buttons work on the chosen row: Watch, Prove, Save As…, Show in Folder
// and Delete (which asks first, and is not offered for a record's match).
// In the records window's look: a grey title bar, green on black.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "replay/replay_history.h"

namespace skorvane::ui {

// What the window's buttons hand on to the game.
struct ReplaysWindowActions {
  // Watch: plays the replay at the path; called once the window has closed.
  std::function<void(const std::string& path)> watch;
  // Prove: the proof's verdict of the replay at the path, to be shown.
  std::function<QString(const std::string& path)> prove;
  // Show in Folder: hands the folder to the desktop.
  std::function<void(const QString& folder)> showFolder;
  // Save As…: where to copy the file named `name`; empty: not saved.
  std::function<QString(const QString& name)> saveAsPath;
  // Delete asks first: whether the player said yes.
  std::function<bool(const QString& question)> ask;
  // A message in a box: a verdict, a copy that failed.
  std::function<void(const QString& text)> tell;
};

// The texts of one row: date, level or friend, result, score, length. The
// friend is the player of the two that is not `ownName`, and the result and
// the score are from this side; where neither is, from the host's, with
// both names.
QStringList HistoryRow(const replay::HistoryEntry& entry, const std::string& ownName);

// Prove's verdict: the replay at `path` played through the rules as
// --verify-replay plays it, in this process; the verdict's headline, then
// what the proof printed.
QString ProofVerdict(const std::string& path);

class ReplaysWindow final : public QDialog {
 public:
  ReplaysWindow(replay::ReplayHistory& history, std::string ownName, ReplaysWindowActions actions,
                QWidget& owner, int zoom = 1);

  QTreeWidget& List() { return *list_; }
  QPushButton& WatchButton() { return *watch_; }
  QPushButton& ProveButton() { return *prove_; }
  QPushButton& SaveAsButton() { return *saveAs_; }
  QPushButton& ShowFolderButton() { return *showFolder_; }
  QPushButton& DeleteButton() { return *delete_; }
  QPushButton& CloseButton() { return *close_; }
  const std::vector<replay::HistoryEntry>& Entries() const { return entries_; }

  // Lists the history afresh, keeping the row chosen where it can.
  void Refill();

 private:
  const replay::HistoryEntry* Chosen() const;
  void UpdateButtons();
  void Watch();
  void Prove();
  void SaveAs();
  void Delete();

  replay::ReplayHistory& history_;
  std::string ownName_;
  ReplaysWindowActions actions_;
  std::vector<replay::HistoryEntry> entries_;
  QLabel* title_;
  QTreeWidget* list_;
  QPushButton *watch_, *prove_, *saveAs_, *showFolder_, *delete_, *close_;
};

}  // namespace skorvane::ui
