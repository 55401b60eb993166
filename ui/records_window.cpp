#include "ui/records_window.h"

#include <QLabel>

#include "ui/widget_look.h"

namespace skorvane::ui {

QString RecordLine(int level, const std::string& record) {
  return QStringLiteral("Lv") + QString::number(level) + QStringLiteral(" : ") +
         QString::fromStdString(record);
}

RecordsWindow::RecordsWindow(const Records& records, QWidget& owner) : QDialog(&owner) {
  setObjectName(QStringLiteral("frmRecords"));
  MakeFixedTitlelessDialog(*this, 307, 202);

  auto* title = new QLabel(QStringLiteral("Records"), this);
  title->setObjectName(QStringLiteral("Label1"));
  title->setGeometry(0, 0, 309, 39);
  title->setFont(ArialFont(24));
  SetColours(*title, palette().color(QPalette::WindowText), QColor(192, 192, 192));

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("lstRecords"));
  list_->setGeometry(0, 38, 309, 164);
  list_->setFont(ArialFont(18));
  SetColours(*list_, QColor(0, 255, 0), QColor(0, 0, 0));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);

  close_ = new QPushButton(QStringLiteral("OK"), this);
  close_->setObjectName(QStringLiteral("cmdClose"));
  close_->setGeometry(246, 0, 61, 35);
  close_->setFont(ArialFont(18));
  close_->setDefault(true);
  close_->setAutoDefault(true);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);

  // Form_Load: centre over the main window, then list the six records.
  CentreOver(*this, owner);
  list_->clear();
  for (int n = 0; n < RecordLevelCount; ++n) list_->addItem(RecordLine(n, records[n]));
  close_->setFocus();
}

}  // namespace skorvane::ui
