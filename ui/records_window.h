#pragma once
// RecordsWindow: the six records, one line a level, with an OK button. No title
// bar; centred over the main window. It keeps its designed size unless a line
// needs more, and then grows to show every line whole, up to the longest a
// records file holds.

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "records/records_store.h"

namespace skorvane::ui {

class RecordsWindow final : public QDialog {
 public:
  // Fills the list from `records` as the window loads, centred over `owner`.
  RecordsWindow(const Records& records, QWidget& owner, int zoom = 1);

  QListWidget& List() { return *list_; }
  QPushButton& CloseButton() { return *close_; }

 private:
  void FitTheLines(int zoom);

  QLabel* title_;
  QListWidget* list_;
  QPushButton* close_;
};

// The list line of a level: "Lv", the digit, " : ", then the record as one
// line that cannot reorder or reshape the rest of the list: line and
// paragraph separators shown as spaces, directional controls left out, and
// the score and the name each isolated where it holds right-to-left text. The
// stored record is not changed.
QString RecordLine(int level, const std::string& record);

}  // namespace skorvane::ui
