// The check that a widget's text shows whole, on the pixels: it passes a text
// that shows whole, also over a background close to the text's colour, and
// fails one cut by its own box, by the window's edge, by a widget over it, by
// a box too short for its wrapped lines, by a list's edge or by a button's.

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "tests/ui/shell/whole_text.h"
#include "ui/widget_look.h"

namespace skorvane::ui {
namespace {

using testing::WholeTextCheck;

const QString Prompt = QStringLiteral("New record! Enter your name:");

QLabel* Label(QWidget& window, const QRect& at, Qt::Alignment alignment = Qt::AlignLeft) {
  auto* label = new QLabel(Prompt, &window);
  label->setFont(ArialFont(15.75));
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setGeometry(at);
  return label;
}

struct Case {
  const char* what;
  bool whole;
  // Builds the widgets in the window and gives the one to check.
  std::function<QWidget*(QWidget& window)> build;
};

const Case Cases[] = {
    {"a label with room", true, [](QWidget& w) { return Label(w, QRect(2, 6, 340, 35)); }},
    {"a label too narrow", false, [](QWidget& w) { return Label(w, QRect(2, 6, 230, 35)); }},
    {"a centred label too narrow", false,
     [](QWidget& w) { return Label(w, QRect(40, 6, 230, 35), Qt::AlignHCenter); }},
    {"a label under a button", false,
     [](QWidget& w) {
       QLabel* label = Label(w, QRect(2, 6, 340, 35));
       (new QPushButton(QStringLiteral("OK"), &w))->setGeometry(234, 2, 75, 35);
       return label;
     }},
    {"a label past the window's edge", false,
     [](QWidget& w) { return Label(w, QRect(2, 80, 340, 35)); }},
    {"a wrapped label too short for its lines", false,
     [](QWidget& w) {
       QLabel* label = Label(w, QRect(2, 6, 120, 22));
       label->setWordWrap(true);
       return label;
     }},
    {"a wrapped label tall enough", true,
     [](QWidget& w) {
       QLabel* label = Label(w, QRect(2, 0, 160, 90));
       label->setWordWrap(true);
       return label;
     }},
    {"a pink label on a light background", true,
     [](QWidget& w) {
       SetColours(w, QColor(0, 0, 0), QColor(255, 230, 255));
       QLabel* label = Label(w, QRect(2, 6, 340, 35));
       QPalette palette = label->palette();
       palette.setColor(QPalette::WindowText, QColor(255, 192, 255));
       label->setPalette(palette);
       return label;
     }},
    {"a list row wider than the list", false,
     [](QWidget& w) {
       auto* list = new QListWidget(&w);
       list->setFont(ArialFont(18));
       list->addItems(
           {QStringLiteral("Lv0 : NO RECORD"), QStringLiteral("Lv1 : 7-3  1:23 ") + Prompt});
       list->setFrameShape(QFrame::NoFrame);
       list->setGeometry(0, 0, 300, 88);
       return list;
     }},
    {"a list with room", true,
     [](QWidget& w) {
       auto* list = new QListWidget(&w);
       list->setFont(ArialFont(18));
       list->addItems({QStringLiteral("Lv0 : NO RECORD"), QStringLiteral("Lv1 : 7-3  1:23")});
       list->setFrameShape(QFrame::NoFrame);
       list->setGeometry(0, 0, 300, 88);
       return list;
     }},
    {"a button too narrow", false,
     [](QWidget& w) {
       auto* button = new QPushButton(Prompt, &w);
       button->setGeometry(2, 2, 150, 35);
       return button;
     }},
    {"a button with room", true,
     [](QWidget& w) {
       auto* button = new QPushButton(QStringLiteral("OK"), &w);
       button->setGeometry(2, 2, 75, 35);
       return button;
     }},
};

TEST(WholeTextCheckTest, PassesWholeTextsAndFailsEveryKindOfCut) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    window.setFixedSize(360, 100);
    QWidget* widget = c.build(window);
    window.show();
    const testing::TextInk ink = WholeTextCheck(*widget);
    EXPECT_EQ(ink.whole, c.whole) << ink.detail.toStdString();
  }
}

}  // namespace
}  // namespace skorvane::ui
