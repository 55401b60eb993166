// The records window and the name entry: their look and frames, the record
// lines as plain text on one line each, whatever names hold, centring over the main window wherever
// it stands, Enter and Escape in the name entry; and a seventh goal through the real window, from
// the name entry and the records window to the records file, found again by a window started afresh
// on the same folder.

#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <ostream>
#include <vector>

#include "skorvane_version.h"
#include "tests/ui/shell/shell_test_support.h"
#include "ui/name_entry_window.h"
#include "ui/records_window.h"

namespace skorvane::ui {
namespace {

using testing::ModalScript;
using testing::ShellHarness;

const QColor Green(0, 255, 0);
const QColor Grey(192, 192, 192);
const QColor Magenta(255, 0, 255);

QStringList Lines(QListWidget& list) {
  QStringList lines;
  for (int i = 0; i < list.count(); ++i) lines << list.item(i)->text();
  return lines;
}

void ExpectTitlelessAndFixed(const QDialog& dialog, QSize client) {
  const Qt::WindowFlags flags = dialog.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(dialog.size(), client);
  EXPECT_EQ(dialog.minimumSize(), client);
  EXPECT_EQ(dialog.maximumSize(), client);
}

void ExpectArial(const QWidget& widget, double points, bool bold) {
  EXPECT_EQ(QFontInfo(widget.font()).family(), QStringLiteral("Liberation Sans"));
  EXPECT_DOUBLE_EQ(widget.font().pointSizeF(), points);
  EXPECT_EQ(widget.font().bold(), bold);
}

// Where a dialog centred over `owner` stands: half of each difference of the
// outer sizes, the fraction dropped.
QPoint CentredOver(const QWidget& owner, const QWidget& dialog) {
  const QRect outer = owner.frameGeometry();
  const QSize own = dialog.frameGeometry().size();
  return {outer.left() + (outer.width() - own.width()) / 2,
          outer.top() + (outer.height() - own.height()) / 2};
}

class RecordsDialogsTest : public ::testing::Test {
 protected:
  RecordsDialogsTest() : window_(shell_.Open()) {}
  ShellHarness shell_;
  GameShell& window_;
};

TEST_F(RecordsDialogsTest, RecordsWindowListsTheSixLevelsInOrderWithRecordsAsPlainText) {
  Records records;
  records[3] = "7-3  1:23 <b>x</b> & co";
  RecordsWindow dialog(records, window_.Window());
  EXPECT_EQ(Lines(dialog.List()),
            (QStringList{"Lv0 : NO RECORD", "Lv1 : NO RECORD", "Lv2 : NO RECORD",
                         "Lv3 : 7-3  1:23 <b>x</b> & co", "Lv4 : NO RECORD", "Lv5 : NO RECORD"}));
}

// Hand-made files: an empty value is listed as the empty text it is, and
// old-Mac line ends read like any other.
TEST(RecordsFromTheFileTest, EmptyValuesAndCrOnlyLinesAreListedAsTheFileHoldsThem) {
  ShellHarness shell;
  QFile file(shell.Folder() + QStringLiteral("/SKORVANE.INI"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[RECORDS]\rLEVEL0=\rLEVEL1= \t \rLEVEL2=7-3  1:23 Mac\r");
  file.close();
  GameShell& window = shell.Open();
  RecordsWindow dialog(window.RecordsBook().All(), window.Window());
  EXPECT_EQ(Lines(dialog.List()),
            (QStringList{"Lv0 : ", "Lv1 : ", "Lv2 : 7-3  1:23 Mac", "Lv3 : NO RECORD",
                         "Lv4 : NO RECORD", "Lv5 : NO RECORD"}));
}

struct LineCase {
  const char* what;
  const char* record;  // UTF-8
  const char16_t* shown;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.what; }

class RecordLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(RecordLineTest, ShowsTheRecordOnOneLineThatCannotMoveItsSurroundings) {
  const LineCase& c = GetParam();
  EXPECT_EQ(RecordLine(3, c.record), QStringLiteral("Lv3 : ") + QString::fromUtf16(c.shown))
      << c.what;
}

// U+2068 and U+2069 open and close an isolate.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordLineTest,
    ::testing::Values(
        LineCase{"PlainName", "7-3  1:23 Mika", u"7-3  1:23 Mika"},
        LineCase{"NoRecord", "NO RECORD", u"NO RECORD"},
        LineCase{"LettersOfOtherScripts", "7-3  1:23 \u00c4rger \u5c71\u7530",
                 u"7-3  1:23 \u00c4rger \u5c71\u7530"},
        LineCase{"OverrideLeftOut", "7-3  1:23 \u202eevil", u"7-3  1:23 \u2068evil\u2069"},
        LineCase{"EmbeddingsAndIsolatesLeftOut", "7-3  1:23 a\u202bb\u202cc\u2069d\u2067e",
                 u"7-3  1:23 \u2068abcde\u2069"},
        LineCase{"LineAndParagraphSeparatorsAsSpaces", "7-3  1:23 a\u2028b\u2029c\u0085d",
                 u"7-3  1:23 a b c d"},
        LineCase{"RightToLeftNameIsolated", "7-3  1:23 \u05e9\u05dc\u05d5\u05dd",
                 u"7-3  1:23 \u2068\u05e9\u05dc\u05d5\u05dd\u2069"},
        LineCase{"OverrideInTheScoreLeftOut", "\u202e7-3  1:23 x", u"\u20687-3  1:23\u2069 x"},
        LineCase{"EmptyRecord", "", u""}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.what); });

// How the records window lays a line out: where each character of the line
// stands, in the order of the text.
std::vector<qreal> CharacterPositions(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(10000);
  layout.endLayout();
  std::vector<qreal> x;
  x.reserve(static_cast<std::size_t>(text.size()));
  for (int i = 0; i < text.size(); ++i) x.push_back(line.cursorToX(i));
  return x;
}

TEST_F(RecordsDialogsTest, NamesWithLayoutControlsNeitherReorderNorReshapeTheList) {
  Records records;
  records[1] = "7-3  1:23 \u202eevil";
  records[2] = "7-2  0:10 two\u2028lines";
  records[3] = "7-1  0:05 \u05e9\u05dc\u05d5\u05dd 42";
  RecordsWindow dialog(records, window_.Window());
  QListWidget& list = dialog.List();
  // The rows with controls as high as a plain one. (The right-to-left row
  // may differ by the font its letters come from.)
  for (int row = 1; row <= 2; ++row) {
    EXPECT_EQ(list.sizeHintForRow(row), list.sizeHintForRow(0))
        << row << ": " << list.item(row)->text().toStdString();
  }

  // The override does not turn "evil" around: its letters stand left to right.
  const QString evil = list.item(1)->text();
  const std::vector<qreal> x = CharacterPositions(evil, list.font());
  const qsizetype e = evil.lastIndexOf(u'e');
  ASSERT_EQ(evil.mid(e, 4), QStringLiteral("evil"));
  for (qsizetype i = e + 1; i < e + 4; ++i) EXPECT_LT(x[i - 1], x[i]) << i;

  // A right-to-left name with a number after it leaves the score where it was
  // and the number inside the name, right of the "Lv3 : 7-1  0:05 " part.
  const QString hebrew = list.item(3)->text();
  const std::vector<qreal> h = CharacterPositions(hebrew, list.font());
  const int fixedEnd = QStringLiteral("Lv3 : 7-1  0:05 ").size();
  for (int i = 1; i < fixedEnd; ++i) EXPECT_LT(h[i - 1], h[i]) << i;
  for (int i = fixedEnd; i < hebrew.size(); ++i) EXPECT_GE(h[i], h[fixedEnd - 1]) << i;
}

TEST_F(RecordsDialogsTest, RecordsWindowHasItsLookAndNoTitleBar) {
  RecordsWindow dialog(Records{}, window_.Window());
  EXPECT_EQ(dialog.objectName(), QStringLiteral("recordsWindow"));
  ExpectTitlelessAndFixed(dialog, QSize(307, 202));

  auto* title = dialog.findChild<QLabel*>(QStringLiteral("title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("Records"));
  EXPECT_EQ(title->geometry(), QRect(0, 0, 309, 39));
  ExpectArial(*title, 24, false);
  EXPECT_TRUE(title->autoFillBackground());
  EXPECT_EQ(title->palette().color(QPalette::Window), Grey);

  EXPECT_EQ(dialog.CloseButton().text(), QStringLiteral("OK"));
  EXPECT_EQ(dialog.CloseButton().geometry(), QRect(246, 0, 61, 35));
  ExpectArial(dialog.CloseButton(), 18, false);

  QListWidget& list = dialog.List();
  EXPECT_EQ(list.geometry(), QRect(0, 38, 309, 164));
  ExpectArial(list, 18, false);
  EXPECT_EQ(list.palette().color(QPalette::Text), Green);
  EXPECT_EQ(list.palette().color(QPalette::Base), QColor(0, 0, 0));
}

// A line longer than the designed window (the longest a records file keeps:
// 49 bytes, here of the widest letter) widens the window in its own look: the
// grey title bar and the list run to the right edge, the list to the foot,
// OK stays in the top right corner; every row lies in the list, as wide as
// the longest line, no scroll bar shows, and the window stands centred over the main window.
TEST_F(RecordsDialogsTest, ALongRecordWidensTheWindowInItsOwnLook) {
  Records records;
  records[5] = "7-6  0:00 " + std::string(MaxRecordBytes - 10, 'W');
  ASSERT_EQ(records[5].size(), MaxRecordBytes);
  for (const int n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    RecordsWindow dialog(records, window_.Window(), n);
    QListWidget& list = dialog.List();
    const int width = dialog.width();
    const int needed = QFontMetrics(list.font()).horizontalAdvance(list.item(5)->text());
    EXPECT_GT(width, needed);
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.height(), 202 * n);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("title"))->geometry(),
              QRect(0, 0, width + 2 * n, 39 * n));
    EXPECT_EQ(dialog.CloseButton().geometry(), QRect(width - 61 * n, 0, 61 * n, 35 * n));
    EXPECT_EQ(list.geometry(), QRect(0, 38 * n, width + 2 * n, 164 * n));
    EXPECT_EQ(dialog.frameGeometry().topLeft(), CentredOver(window_.Window(), dialog));
    dialog.show();
    ASSERT_TRUE(testing::ProcessUntil([&] { return dialog.isVisible(); }));
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(list.verticalScrollBar()->isVisible());
    for (int row = 0; row < list.count(); ++row) {
      const QRect shown = list.visualItemRect(list.item(row));
      EXPECT_TRUE(list.viewport()->rect().contains(shown)) << row;
      EXPECT_GE(shown.width(), list.sizeHintForColumn(0)) << row;
    }
    dialog.close();
  }
}

TEST_F(RecordsDialogsTest, RecordsCommandOpensTheWindowCentredOverTheMainWindowWhereverItIs) {
  for (QPoint place : {QPoint(10, 20), QPoint(230, 140)}) {
    SCOPED_TRACE(place.x());
    window_.Window().move(place);
    ASSERT_EQ(window_.Window().frameGeometry().topLeft(), place);
    QPoint at, expected;
    QStringList lines;
    ModalScript script;
    script.Then([&](QWidget& modal) {
      auto& dialog = dynamic_cast<RecordsWindow&>(modal);
      at = dialog.frameGeometry().topLeft();
      expected = CentredOver(window_.Window(), dialog);
      lines = Lines(dialog.List());
      QTest::mouseClick(&dialog.CloseButton(), Qt::LeftButton);
    });
    ActionNamed(window_, "recordsAction").trigger();
    EXPECT_EQ(script.Seen(), std::vector<QString>{QStringLiteral("recordsWindow")});
    EXPECT_EQ(at, expected);
    EXPECT_EQ(lines.size(), 6);
  }
}

TEST_F(RecordsDialogsTest, NameEntryHasItsLookNoTitleBarAndStandsOverTheMainWindow) {
  window_.Window().move(120, 80);
  NameEntryWindow entry(window_.Window(), [](const std::string&) {});
  EXPECT_EQ(entry.objectName(), QStringLiteral("nameEntry"));
  ExpectTitlelessAndFixed(entry, QSize(309, 88));
  EXPECT_EQ(entry.palette().color(QPalette::Window), Grey);
  EXPECT_EQ(entry.frameGeometry().topLeft(), CentredOver(window_.Window(), entry));

  auto* prompt = entry.findChild<QLabel*>(QStringLiteral("prompt"));
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->text(), QStringLiteral("Please input your name."));
  EXPECT_EQ(prompt->geometry(), QRect(2, 6, 307, 35));
  ExpectArial(*prompt, 15.75, false);
  EXPECT_FALSE(prompt->autoFillBackground());

  EXPECT_EQ(entry.OkButton().text(), QStringLiteral("OK"));
  EXPECT_EQ(entry.OkButton().geometry(), QRect(234, 2, 75, 35));
  ExpectArial(entry.OkButton(), 18, false);

  QLineEdit& name = entry.NameField();
  EXPECT_EQ(name.geometry(), QRect(4, 38, 303, 47));
  ExpectArial(name, 24, true);
  EXPECT_EQ(name.palette().color(QPalette::Text), Green);
  EXPECT_EQ(name.palette().color(QPalette::Base), QColor(0, 0, 0));
  EXPECT_TRUE(name.text().isEmpty());
}

TEST_F(RecordsDialogsTest, EnterInTheNameBoxPressesOkExactlyOnce) {
  std::vector<std::string> names;
  NameEntryWindow entry(window_.Window(), [&](const std::string& name) { names.push_back(name); });
  ModalScript script;
  QWidget* focused = nullptr;
  script.Then([&](QWidget&) {
    focused = entry.focusWidget();
    QTest::keyClicks(&entry.NameField(), QStringLiteral("Two Words"));
    QTest::keyClick(&entry.NameField(), Qt::Key_Return);
  });
  EXPECT_EQ(entry.exec(), QDialog::Accepted);
  EXPECT_EQ(names, std::vector<std::string>{"Two Words"});
  EXPECT_EQ(script.Seen(), std::vector<QString>{QStringLiteral("nameEntry")});
  EXPECT_EQ(focused, &entry.NameField());  // typing goes straight into the name box
}

TEST_F(RecordsDialogsTest, EscapeDoesNotCloseTheNameEntry) {
  std::vector<std::string> names;
  NameEntryWindow entry(window_.Window(), [&](const std::string& name) { names.push_back(name); });
  bool openAfterEscape = false;
  ModalScript script;
  script.Then([&](QWidget& modal) {
    QTest::keyClick(&entry.NameField(), Qt::Key_Escape);
    QTest::keyClick(&modal, Qt::Key_Escape);
    QCoreApplication::processEvents();
    openAfterEscape =
        modal.isVisible() && QApplication::activeModalWidget() == &modal && names.empty();
    QTest::mouseClick(&entry.OkButton(), Qt::LeftButton);
  });
  EXPECT_EQ(entry.exec(), QDialog::Accepted);
  EXPECT_TRUE(openAfterEscape);
  EXPECT_EQ(names, std::vector<std::string>{""});
}

QString RecordsFileText(const QString& folder) {
  QFile file(folder + QStringLiteral("/SKORVANE.INI"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// A run that could not lock its records (or found no home) keeps none: it
// reads what is there, writes nothing, and says so in its caption.
TEST(RecordsNotKept, ARunThatKeepsNoRecordsReadsThemWritesNothingAndSaysSo) {
  ShellHarness shell;
  const QByteArray before = "[RECORDS]\nLEVEL2=7-1  1:00 Old\n";
  {
    QFile file(shell.Folder() + QStringLiteral("/SKORVANE.INI"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(before);
  }
  GameShell& window = shell.Open([&](ShellOptions& options) {
    options.recordsFolder = QFile::encodeName(shell.Folder()).toStdString();
    options.keepRecords = false;
  });
  EXPECT_EQ(window.Window().windowTitle(),
            QString::fromUtf8(WindowTitle.data(), WindowTitle.size()) + NotKeptCaption());
  EXPECT_EQ(window.RecordsBook().Text(2), "7-1  1:00 Old");
  window.RecordsBook().AddName(2, "New");
  EXPECT_EQ(window.RecordsBook().LastSave(), SaveResult::NotKept);
  ActionNamed(window, "zoomAction2").trigger();  // a zoom chosen is not kept either
  EXPECT_EQ(window.Zoom(), 2);
  EXPECT_EQ(RecordsFileText(shell.Folder()).toUtf8(), before);

  // With nowhere to keep them, nothing is read either.
  GameShell& nowhere = shell.Open([](ShellOptions& options) {
    options.recordsFolder.clear();
    options.keepRecords = false;
  });
  EXPECT_EQ(nowhere.RecordsBook().Text(2), "NO RECORD");
}

struct SeventhGoalCase {
  const char* label;
  int level;
  const char* name;
  const char* stored;    // the record as saved, the name appended
  const char* reloaded;  // as a restarted game reads it back
};

void PrintTo(const SeventhGoalCase& c, std::ostream* os) { *os << c.label; }

class SeventhGoalTest : public ::testing::TestWithParam<SeventhGoalCase> {};

TEST_P(SeventhGoalTest, NewRecordIsNamedListedSavedAndFoundAgainAfterARestart) {
  const SeventhGoalCase& c = GetParam();
  ShellHarness shell;
  GameShell& window = shell.Open();
  if (c.level != 0) {
    ModalScript script;
    script.ThenOk();
    ActionNamed(window, ("levelAction" + std::to_string(c.level)).c_str()).trigger();
    ASSERT_EQ(script.Seen(), std::vector<QString>{QStringLiteral("対戦相手のレベルを変えます。")});
  }
  ASSERT_EQ(window.RecordsBook().Text(c.level), "NO RECORD");

  for (int goal = 1; goal <= 6; ++goal) {
    ModalScript script;
    script.ThenOk();
    window.Match().OnGoal(Goal::ForPlayer);
    window.CountdownTimer().SetEnabled(false);  // no countdown runs on behind the next goal
    ASSERT_EQ(script.Seen(), std::vector<QString>{QStringLiteral("You Get it!")});
  }
  EXPECT_EQ(LabelNamed(window, MatchLabel::PlayerScore).text(), QStringLiteral("6"));
  EXPECT_EQ(LabelNamed(window, MatchLabel::PlayerScore).palette().color(QPalette::WindowText),
            Magenta);

  QStringList listed;
  auto script = std::make_unique<ModalScript>();
  script->ThenOk().ThenOk();
  script->Then([&](QWidget& modal) {
    auto& entry = dynamic_cast<NameEntryWindow&>(modal);
    QTest::keyClicks(&entry.NameField(), QString::fromUtf8(c.name));
    QTest::keyClick(&entry.NameField(), Qt::Key_Return);
  });
  script->Then([&](QWidget& modal) {
    auto& records = dynamic_cast<RecordsWindow&>(modal);
    listed = Lines(records.List());
    QTest::mouseClick(&records.CloseButton(), Qt::LeftButton);
  });
  window.Match().OnGoal(Goal::ForPlayer);

  const std::string level = std::to_string(c.level);
  EXPECT_EQ(script->Seen(),
            (std::vector<QString>{"You Get it!",
                                  QString::fromStdString("You defeated Level " + level + "!"),
                                  "nameEntry", "recordsWindow"}));
  script.reset();
  ASSERT_EQ(listed.size(), 6);
  EXPECT_EQ(listed[c.level], QString::fromStdString("Lv" + level + " : " + c.stored));
  EXPECT_EQ(window.RecordsBook().Text(c.level), c.stored);
  // The file holds it exactly as typed, a trailing space too (reading drops it).
  const QString key = QString::fromStdString("LEVEL" + level + "=");
  QString saved;
  for (const QString& line :
       RecordsFileText(shell.Folder()).split(QRegularExpression(QStringLiteral("\r?\n")))) {
    if (line.startsWith(key)) saved = line.mid(key.size());
  }
  EXPECT_EQ(saved, QString::fromUtf8(c.stored)) << RecordsFileText(shell.Folder()).toStdString();

  // Back to idle, the scores green again.
  EXPECT_EQ(window.Match().State().PlayState, PlayStatus::Idle);
  for (const MatchLabel score : {MatchLabel::PlayerScore, MatchLabel::OpponentScore}) {
    EXPECT_EQ(LabelNamed(window, score).text(), QStringLiteral("0"));
    EXPECT_EQ(LabelNamed(window, score).palette().color(QPalette::WindowText), Green);
  }
  EXPECT_TRUE(LabelNamed(window, MatchLabel::IdlePrompt).isVisible());

  // The game started again on the same folder finds the record.
  GameShell& restarted = shell.Open();
  EXPECT_EQ(restarted.RecordsBook().Text(c.level), c.reloaded);
  QStringList relisted;
  ModalScript again;
  again.Then([&](QWidget& modal) {
    relisted = Lines(dynamic_cast<RecordsWindow&>(modal).List());
    ModalScript::ClickOk(modal);
  });
  ActionNamed(restarted, "recordsAction").trigger();
  ASSERT_EQ(relisted.size(), 6);
  EXPECT_EQ(relisted[c.level], QString::fromStdString("Lv" + level + " : " + c.reloaded));
}

INSTANTIATE_TEST_SUITE_P(
    Names, SeventhGoalTest,
    ::testing::Values(
        SeventhGoalCase{"TwoWordsAtLevel0", 0, "Two Words", "7-0  3:00 Two Words",
                        "7-0  3:00 Two Words"},
        SeventhGoalCase{"EmptyAtLevel3", 3, "", "7-0  3:00 ", "7-0  3:00"},
        // Saved exactly as typed, read back without the blanks at its end.
        SeventhGoalCase{"TrailingBlanksAtLevel2", 2, "Ann  ", "7-0  3:00 Ann  ", "7-0  3:00 Ann"},
        SeventhGoalCase{"UmlautAtLevel5", 5, "Ärger", "7-0  3:00 Ärger", "7-0  3:00 Ärger"},
        // Saved whole, read back cut to 49 bytes.
        SeventhGoalCase{"LongNameAtLevel1", 1, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs",
                        "7-0  3:00 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs",
                        "7-0  3:00 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklm"}),
    [](const ::testing::TestParamInfo<SeventhGoalCase>& info) {
      return std::string(info.param.label);
    });

}  // namespace
}  // namespace skorvane::ui
