/*
 * Lists the saved matches as a table and runs the chosen row's actions: watching, proving, copying
 * and deleting. Refill copies the history into entries_ and builds one tree row per entry in the
 * same order, so a row's index is also its index in entries_; Chosen relies on this to turn the
 * selection into an entry. Each button handler asks Chosen again and checks the same conditions
 * UpdateButtons uses for enabling. Dialogs, messages and playback go through the callbacks in
 * actions_, and a callback that is empty is skipped. HistoryRow and ProofVerdict make their texts
 * without needing a window.
 */
#include "ui/replays_window.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QSaveFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "records/file_access.h"
#include "records/printable_text.h"
#include "replay/replay_text.h"
#include "replay/verify.h"
#include "ui/widget_look.h"
#include "ui/zoom.h"

namespace skorvane::ui {

namespace {

// Sizes and positions before zooming; the constructor lays everything out with them and then calls
// ZoomDialog.
constexpr int Width = 560;
constexpr int Height = 300;
constexpr int ListTop = 38;
constexpr int ButtonsTop = 264;
// One width for each cell of HistoryRow, in the same order: date, opponent, result, score, length.
// They add up to 520.
constexpr int ColumnWidths[] = {128, 130, 140, 62, 60};

// For player names read out of replay files: they pass through Printable before they reach a
// label.
QString FromBytes(const std::string& text) { return QString::fromStdString(Printable(text)); }

// Zero-padded, so the dates line up and sort as text: 7 March 2024, 9:05:02 gives "2024-03-07
// 09:05:02".
QString DateOf(const replay::HistoryStamp& w) {
  return QStringLiteral("%1-%2-%3 %4:%5:%6")
      .arg(w.year, 4, 10, QLatin1Char('0'))
      .arg(w.month, 2, 10, QLatin1Char('0'))
      .arg(w.day, 2, 10, QLatin1Char('0'))
      .arg(w.hour, 2, 10, QLatin1Char('0'))
      .arg(w.minute, 2, 10, QLatin1Char('0'))
      .arg(w.second, 2, 10, QLatin1Char('0'));
}

// How the match ended, seen from the side that played mallet 0 (`turned`:
// from the other side, which wins where mallet 0 lost).
QString ResultOf(MatchEnd end, bool turned) {
  switch (end) {
    case MatchEnd::Win:
      return turned ? QCoreApplication::translate("ReplaysWindow", "負け")
                    : QCoreApplication::translate("ReplaysWindow", "勝ち");
    case MatchEnd::Defeat:
      return turned ? QCoreApplication::translate("ReplaysWindow", "勝ち")
                    : QCoreApplication::translate("ReplaysWindow", "負け");
    // From here on the outcome reads the same from both sides, so `turned` is not looked at.
    case MatchEnd::TimeUp:
      return QCoreApplication::translate("ReplaysWindow", "時間切れ");
    case MatchEnd::CutByStart:
      return QCoreApplication::translate("ReplaysWindow", "中断 (スタート)");
    case MatchEnd::CutByLevel:
      return QCoreApplication::translate("ReplaysWindow", "中断 (レベル変更)");
    case MatchEnd::Left:
      return QCoreApplication::translate("ReplaysWindow", "途中で終了");
  }
  // Reached only by a value outside the enumerators; the result cell is then empty.
  return {};
}

}  // namespace

QStringList HistoryRow(const replay::HistoryEntry& e, const std::string& ownName) {
  const QString date = DateOf(e.when);
  // Still five cells, so the columns stay aligned; the claim and the level are not used for a file
  // that could not be read.
  if (!e.readable)
    return {date, QStringLiteral("-"),
            QCoreApplication::translate("ReplaysWindow", "読めないファイル"), QString(), QString()};
  QString opponent = QStringLiteral("Level %1").arg(e.level);
  bool turned = false;
  if (e.network) {
    const bool host = e.network->hostName == ownName;
    const bool guest = e.network->guestName == ownName;
    // True when exactly one of the two names is ours. If both are, or neither is, the names cannot
    // tell which side to take, so both are shown and the row stays from the host's side.
    if (host != guest) {
      turned = guest;
      opponent = FromBytes(guest ? e.network->hostName : e.network->guestName);
    } else {
      opponent =
          FromBytes(e.network->hostName) + QStringLiteral(" - ") + FromBytes(e.network->guestName);
    }
  }
  QString result = ResultOf(e.claim.end, turned);
  if (e.standingRecord) result += QCoreApplication::translate("ReplaysWindow", " ★記録");
  // Scores are swapped together with the result. As guest in a match claimed as a Defeat with
  // playerScore 3 and opponentScore 5, the row shows a win and "5 - 3".
  const int own = turned ? e.claim.opponentScore : e.claim.playerScore;
  const int other = turned ? e.claim.playerScore : e.claim.opponentScore;
  // Minutes are not padded but seconds are: 125 seconds gives "2:05". Without a known clock time
  // the cell shows "?".
  const std::optional<int> seconds = replay::ClockSeconds(e);
  const QString length =
      seconds
          ? QStringLiteral("%1:%2").arg(*seconds / 60).arg(*seconds % 60, 2, 10, QLatin1Char('0'))
          : QStringLiteral("?");
  return {date, opponent, result, QStringLiteral("%1 - %2").arg(own).arg(other), length};
}

// Gives VerifyReplay two in-memory streams in place of stdout and stderr, then puts a headline
// chosen by its status above what it printed.
QString ProofVerdict(const std::string& path) {
  char* outText = nullptr;
  char* errText = nullptr;
  std::size_t outSize = 0, errSize = 0;
  std::FILE* out = ::open_memstream(&outText, &outSize);
  std::FILE* err = ::open_memstream(&errText, &errSize);
  // Stays in force if either stream cannot be opened, so that case ends in the default headline
  // below.
  int status = replay::UnreadableStatus;
  if (out != nullptr && err != nullptr) status = replay::VerifyReplay(path, out, err);
  // Closing comes before reading: open_memstream sets the buffer pointer and size only on a flush
  // or close. The buffers outlive the streams and must be released with free.
  if (out != nullptr) std::fclose(out);
  if (err != nullptr) std::fclose(err);
  // What the proof prints is printable already (verify.h).
  const QString printed = QString::fromUtf8(outText != nullptr ? outText : "") +
                          QString::fromUtf8(errText != nullptr ? errText : "");
  std::free(outText);
  std::free(errText);
  QString headline;
  switch (status) {
    case replay::VerifiedStatus:
      headline = QCoreApplication::translate(
          "ReplaysWindow", "証明されました: 試合はファイルの言うとおりに終わります。");
      break;
    case replay::NotVerifiedStatus:
      headline = QCoreApplication::translate(
          "ReplaysWindow", "証明できません: 試合はファイルの言うとおりに終わりません。");
      break;
    default:
      headline = QCoreApplication::translate(
          "ReplaysWindow", "証明できません: このファイルは再生できる試合ではありません。");
      break;
  }
  return headline + QStringLiteral("\n\n") + printed.trimmed();
}

// The order matters: widgets are placed unzoomed, then ZoomDialog runs, then the columns get their
// zoomed widths, and Refill comes after every button exists because it ends in UpdateButtons.
ReplaysWindow::ReplaysWindow(replay::ReplayHistory& history, std::string ownName,
                             ReplaysWindowActions actions, QWidget& owner, int zoom)
    : QDialog(&owner),
      history_(history),
      ownName_(std::move(ownName)),
      actions_(std::move(actions)) {
  setObjectName(QStringLiteral("replaysWindow"));
  MakeFixedTitlelessDialog(*this, Width, Height);

  title_ = new QLabel(QCoreApplication::translate("ReplaysWindow", "試合の記録"), this);
  title_->setObjectName(QStringLiteral("title"));
  title_->setGeometry(0, 0, Width + 2, ListTop + 1);
  title_->setFont(ArialFont(20));
  SetColours(*title_, palette().color(QPalette::WindowText), QColor(192, 192, 192));

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("replaysList"));
  list_->setGeometry(0, ListTop, Width + 2, ButtonsTop - ListTop - 4);
  list_->setFont(ArialFont(10));
  SetColours(*list_, QColor(0, 255, 0), QColor(0, 0, 0));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setHeaderLabels({QCoreApplication::translate("ReplaysWindow", "日時"),
                          QCoreApplication::translate("ReplaysWindow", "相手"),
                          QCoreApplication::translate("ReplaysWindow", "結果"),
                          QCoreApplication::translate("ReplaysWindow", "得点"),
                          QCoreApplication::translate("ReplaysWindow", "時間")});
  // This handler and the next use buttons created further down. No row exists before Refill, so
  // neither runs too early.
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(list_, &QTreeWidget::itemActivated, this, [this] {
    // Activating a row with Enter or a double click does what Watch does, and nothing on an
    // unreadable row.
    if (watch_->isEnabled()) Watch();
  });

  // Makes a button in the bottom row that runs a member function. The lefts and widths passed
  // below leave 4 between neighbours: 4 + 80 + 4 = 88.
  const auto button = [this](const char* name, const QString& caption, int left, int width,
                             void (ReplaysWindow::*run)()) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(left, ButtonsTop, width, 30);
    b->setFont(ArialFont(10));
    // Keeps Enter from pressing this button merely because it has the focus; close_ is the
    // dialog's default.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, run);
    return b;
  };
  watch_ = button("watchButton", QCoreApplication::translate("ReplaysWindow", "見る(&W)"), 4, 80,
                  &ReplaysWindow::Watch);
  prove_ = button("proveButton", QCoreApplication::translate("ReplaysWindow", "証明(&P)"), 88, 80,
                  &ReplaysWindow::Prove);
  saveAs_ = button("saveAsButton", QCoreApplication::translate("ReplaysWindow", "保存(&S)…"), 172,
                   90, &ReplaysWindow::SaveAs);
  // Made by hand because its click runs a lambda, while the helper takes only a member function.
  showFolder_ =
      new QPushButton(QCoreApplication::translate("ReplaysWindow", "フォルダを開く(&F)"), this);
  showFolder_->setObjectName(QStringLiteral("showFolderButton"));
  showFolder_->setGeometry(266, ButtonsTop, 120, 30);
  showFolder_->setFont(ArialFont(10));
  showFolder_->setAutoDefault(false);
  connect(showFolder_, &QPushButton::clicked, this, [this] {
    if (actions_.showFolder) actions_.showFolder(QString::fromStdString(history_.Folder()));
  });
  delete_ = button("deleteButton", QCoreApplication::translate("ReplaysWindow", "削除(&D)"), 390,
                   80, &ReplaysWindow::Delete);

  // Sits in the right end of the title bar. Created after title_, it is stacked above the label
  // and stays visible.
  close_ = new QPushButton(QStringLiteral("OK"), this);
  close_->setObjectName(QStringLiteral("closeButton"));
  close_->setGeometry(Width - 61, 0, 61, 35);
  close_->setFont(ArialFont(18));
  close_->setDefault(true);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  ZoomDialog(*this, zoom);
  for (int c = 0; c < static_cast<int>(std::size(ColumnWidths)); ++c)
    list_->setColumnWidth(c, ColumnWidths[c] * zoom);
  Refill();
  CentreOver(*this, owner);
  list_->setFocus();
}

void ReplaysWindow::Refill() {
  // A copy of the name, not a pointer: replacing entries_ on the next line invalidates whatever
  // Chosen returned.
  const std::string chosen = Chosen() != nullptr ? Chosen()->name : std::string();
  entries_ = history_.List();
  list_->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(entries_.size()));
  QTreeWidgetItem* again = nullptr;
  for (const replay::HistoryEntry& e : entries_) {
    auto* item = new QTreeWidgetItem(HistoryRow(e, ownName_));
    // The result column says only that the file is unreadable; its tooltip gives the reason.
    if (!e.readable) item->setToolTip(2, QString::fromStdString(e.error));
    item->setToolTip(0, QString::fromStdString(Printable(e.name)));
    items.push_back(item);
    if (e.name == chosen) again = item;
  }
  list_->addTopLevelItems(items);
  // Falls back to the first row when the earlier choice is gone or there was none. With an empty
  // list topLevelItem(0) is null and nothing is chosen.
  list_->setCurrentItem(again != nullptr ? again : list_->topLevelItem(0));
  // Called directly too, since an empty list need not send a selection change, and the folder
  // button does not depend on the selection.
  UpdateButtons();
}

// The pointer leads into entries_ and is valid only until the next Refill. A current row that is
// not selected counts as no choice.
const replay::HistoryEntry* ReplaysWindow::Chosen() const {
  const QTreeWidgetItem* item = list_->currentItem();
  if (item == nullptr || !item->isSelected()) return nullptr;
  const int row = list_->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item));
  // Refill replaces entries_ before it rebuilds the rows, so for a moment the two can differ in
  // length; this keeps an old row from indexing past the end.
  if (row < 0 || static_cast<std::size_t>(row) >= entries_.size()) return nullptr;
  return &entries_[static_cast<std::size_t>(row)];
}

void ReplaysWindow::UpdateButtons() {
  const replay::HistoryEntry* e = Chosen();
  // An unreadable file can be saved elsewhere or deleted, but not watched or proved. A standing
  // record's match can be everything but deleted.
  watch_->setEnabled(e != nullptr && e->readable);
  prove_->setEnabled(e != nullptr && e->readable);
  saveAs_->setEnabled(e != nullptr);
  delete_->setEnabled(e != nullptr && !e->standingRecord);
  showFolder_->setEnabled(!history_.Folder().empty());
}

void ReplaysWindow::Watch() {
  const replay::HistoryEntry* e = Chosen();
  if (e == nullptr || !e->readable) return;
  // The path and the callback are copied because the call runs later from the event loop, when
  // this window and entries_ may be gone. The timer is tied to the parent for the same reason: it
  // does not depend on this window, and is dropped if the parent is destroyed first.
  const std::string path = e->path;
  accept();
  if (actions_.watch) {
    // Once this window is gone: the replay plays in the main window.
    QTimer::singleShot(0, parentWidget(), [watch = actions_.watch, path] { watch(path); });
  }
}

void ReplaysWindow::Prove() {
  const replay::HistoryEntry* e = Chosen();
  if (e == nullptr || !e->readable || !actions_.prove) return;
  // Runs to its end before the verdict is shown; without a tell callback the verdict is dropped.
  const QString verdict = actions_.prove(e->path);
  if (actions_.tell) actions_.tell(verdict);
}

void ReplaysWindow::SaveAs() {
  const replay::HistoryEntry* e = Chosen();
  if (e == nullptr || !actions_.saveAsPath) return;
  const QString target = actions_.saveAsPath(QString::fromStdString(e->name));
  // An empty answer means the player chose no place, so nothing is written and nothing is said.
  if (target.isEmpty()) return;
  PosixFileAccess files;
  std::string bytes;
  QString problem;
  // The whole file is read, up to MaxReplayBytes, before the target is opened, so a source that
  // cannot be read leaves the target untouched.
  if (files.ReadWhole(e->path, replay::MaxReplayBytes, bytes) != ReadStatus::Read) {
    problem = QCoreApplication::translate("ReplaysWindow", "この試合のファイルが読めません。");
  } else {
    // QSaveFile writes to a temporary file and replaces the target only in commit, which is
    // reached only after every byte was written. On a failure an existing file at the target keeps
    // its contents.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !out.commit()) {
      // Both values go in with one arg call, so a "%2" inside the chosen path is not taken for the
      // second placeholder.
      problem = QCoreApplication::translate("ReplaysWindow", "%1 に保存できません: %2")
                    .arg(target, out.errorString());
    }
  }
  if (!problem.isEmpty() && actions_.tell) actions_.tell(problem);
}

void ReplaysWindow::Delete() {
  const replay::HistoryEntry* e = Chosen();
  if (e == nullptr || e->standingRecord) return;
  // The first cell of the row, its date, names the match in the question.
  const QString question = QCoreApplication::translate("ReplaysWindow", "%1 の試合を削除しますか？")
                               .arg(HistoryRow(*e, ownName_).front());
  // Without an ask callback nothing is deleted, as there is no way to get a yes.
  if (!actions_.ask || !actions_.ask(question)) return;
  // Empty when the file was removed, otherwise the reason it was not.
  const std::string refused = history_.Remove(e->name);
  if (!refused.empty() && actions_.tell) {
    actions_.tell(QCoreApplication::translate("ReplaysWindow", "削除できません: %1")
                      .arg(QString::fromStdString(Printable(refused))));
  }
  // Runs after a refusal too, so the list shows what the history now holds. After a deletion the
  // name is no longer found and the first row becomes the chosen one.
  Refill();
}

}  // namespace skorvane::ui
