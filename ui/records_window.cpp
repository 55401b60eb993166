#include "ui/records_window.h"

#include <QLabel>
#include <algorithm>
#include <string_view>

#include "ui/widget_look.h"
#include "ui/zoom.h"

namespace skorvane::ui {

namespace {

constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;

// The characters that start a new line or paragraph wherever they stand.
bool BreaksTheLine(char16_t c) {
  return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
         c == 0x2029;
}

// The explicit embeddings, overrides and isolates, and their ends.
bool IsDirectionalControl(char16_t c) {
  return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A text that can move what stands around it: right-to-left letters or
// numbers, or directional controls.
bool NeedsIsolating(const QString& text) {
  for (const char32_t c : text.toUcs4()) {
    switch (QChar::direction(c)) {
      case QChar::DirR:
      case QChar::DirAL:
      case QChar::DirAN:
      case QChar::DirLRE:
      case QChar::DirLRO:
      case QChar::DirRLE:
      case QChar::DirRLO:
      case QChar::DirPDF:
      case QChar::DirLRI:
      case QChar::DirRLI:
      case QChar::DirFSI:
      case QChar::DirPDI:
        return true;
      default:
        break;
    }
  }
  return false;
}

// The text as one line that lays itself out on its own: line and paragraph
// breaks shown as spaces, directional controls left out (so that the text
// reads in the order it was typed and cannot open or close anything around
// it), and, where it holds right-to-left text, set apart in an isolate of its
// own direction.
QString OnOneLine(const QString& text) {
  QString shown;
  shown.reserve(text.size() + 2);
  for (const QChar c : text) {
    if (BreaksTheLine(c.unicode())) {
      shown.append(QLatin1Char(' '));
    } else if (!IsDirectionalControl(c.unicode())) {
      shown.append(c);
    }
  }
  if (!NeedsIsolating(text)) return shown;
  return QChar(FirstStrongIsolate) + shown + QChar(PopDirectionalIsolate);
}

}  // namespace

QString RecordLine(int level, const std::string& record) {
  // The fixed part (score and time, characters 1 to 10) and the name after it
  // are shown each on its own terms, so that a name written right to left, or
  // holding layout controls, moves neither the score nor anything after it.
  const std::string_view text(record);
  const std::string_view fixed = RecordCharacters(text, 1, 10);
  const std::string_view name = text.substr(fixed.size());
  return QStringLiteral("Lv") + QString::number(level) + QStringLiteral(" : ") +
         OnOneLine(QString::fromUtf8(fixed.data(), static_cast<qsizetype>(fixed.size()))) +
         OnOneLine(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

RecordsWindow::RecordsWindow(const Records& records, QWidget& owner, int zoom) : QDialog(&owner) {
  setObjectName(QStringLiteral("recordsWindow"));
  MakeFixedTitlelessDialog(*this, 307, 202);

  title_ = new QLabel(QStringLiteral("Records"), this);
  title_->setObjectName(QStringLiteral("title"));
  title_->setGeometry(0, 0, 309, 39);
  title_->setFont(ArialFont(24));
  SetColours(*title_, palette().color(QPalette::WindowText), QColor(192, 192, 192));

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("recordsList"));
  list_->setGeometry(0, 38, 309, 164);
  list_->setFont(ArialFont(18));
  SetColours(*list_, QColor(0, 255, 0), QColor(0, 0, 0));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);

  close_ = new QPushButton(QStringLiteral("OK"), this);
  close_->setObjectName(QStringLiteral("closeButton"));
  close_->setGeometry(246, 0, 61, 35);
  close_->setFont(ArialFont(18));
  close_->setDefault(true);
  close_->setAutoDefault(true);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  ZoomDialog(*this, zoom);
  // As it loads: list the six records, size the window to show each line
  // whole, then centre it over the main window.
  list_->clear();
  for (int n = 0; n < LevelCount; ++n) list_->addItem(RecordLine(n, records[n]));
  FitTheLines(zoom);
  CentreOver(*this, owner);
  close_->setFocus();
}

void RecordsWindow::FitTheLines(int zoom) {
  // The window as designed, unless a line needs more: as wide as the widest
  // line and as tall as the six rows (a name in another script may take a
  // taller face). The title bar and the list run to the right edge and the
  // list to the foot, as designed, and OK stays in the top right corner.
  const int designWidth = 307 * zoom;
  const int listTop = 38 * zoom;
  const int overhang = 2 * zoom;  // the title and the list reach past the right edge
  const int frame = 2 * list_->frameWidth();
  int rows = 0;
  for (int row = 0; row < list_->count(); ++row) rows += list_->sizeHintForRow(row);
  const int width = std::max(designWidth, list_->sizeHintForColumn(0) + frame);
  const int height = std::max(202 * zoom, listTop + rows + frame);
  if (width == designWidth && height == 202 * zoom) return;
  setFixedSize(width, height);
  title_->resize(width + overhang, title_->height());
  list_->setGeometry(0, listTop, width + overhang, height - listTop);
  close_->move(width - close_->width(), 0);
}

}  // namespace skorvane::ui
