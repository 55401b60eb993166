// The main window as it first appears: its client area, the rink on the side
// panel, every label's place, font, colours and text, and the menu tree with
// its access keys and function-key shortcuts.

#include <gtest/gtest.h>

#include <QAction>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

#include "skorvane_version.h"
#include "tests/ui/shell/shell_test_support.h"

namespace skorvane::ui {
namespace {

using testing::ShellHarness;

// Each test opens its own window through the shell harness and compares what the live widgets
// report with values written out here, so a deliberate change of look must be made in both places.
// Two tables carry most of this: one row per label, walked once for looks and once for whether the
// text fits, and one entry per menu, walked in step with the menu bar. The size tests instead
// drive the window, asking for a new size and then running events until it settles. The last test
// sends real keys, so it needs an active window.
const QColor Magenta(255, 0, 255);
const QColor Green(0, 255, 0);
const QColor Pink(255, 128, 255);

// The tests share nothing: googletest builds a new fixture, and so a new shell and window, for
// each one.
class MainWindowLookTest : public ::testing::Test {
 protected:
  MainWindowLookTest() : window_(shell_.Open()) {}
  // Must stay declared before window_: members are initialised in declaration order, and window_
  // is bound to what shell_.Open() returns.
  ShellHarness shell_;
  GameShell& window_;
};

TEST_F(MainWindowLookTest, ClientAreaIs333By446UnderTheMenuBarAndCannotBeResized) {
  QWidget* client = GameArea(window_.Window());
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->size(), QSize(333, 446));
  // QRect::bottom() is the last row inside the bar, hence the + 1: a bar 22 pixels high at y 0 has
  // bottom 21, and the client area starts at row 22.
  EXPECT_EQ(client->mapTo(&window_.Window(), QPoint(0, 0)),
            QPoint(0, window_.Window().menuBar()->geometry().bottom() + 1));
  // The bar's height depends on font and style, so it is read from the bar rather than written as
  // a number.
  EXPECT_EQ(window_.Window().size(), QSize(333, 446 + window_.Window().menuBar()->height()));
  EXPECT_EQ(window_.Window().minimumSize(), window_.Window().size());
  EXPECT_EQ(window_.Window().NormalSize(), window_.Window().size());
  EXPECT_EQ(window_.Window().palette().color(QPalette::Window), QColor(0, 0, 255));

  // The panel is 447 rows high, one more than the client area's 446; the two heights are separate
  // values and must not be merged into one constant.
  EXPECT_EQ(window_.Panel().geometry(), QRect(0, 0, 333, 447));
  EXPECT_EQ(window_.Panel().palette().color(QPalette::Window), QColor(0, 0, 128));
  EXPECT_TRUE(window_.Panel().autoFillBackground());
  EXPECT_EQ(window_.Rink().parentWidget(), &window_.Panel());
  // Relative to the panel: the rink ends at column 40 + 240 = 280, which leaves the columns from
  // 280 on for the scores and the clock.
  EXPECT_EQ(window_.Rink().geometry(), QRect(40, 16, 240, 400));
  EXPECT_EQ(window_.Renderer().VisibleRink().size(), QSize(240, 400));
}

// The window has minimise and maximise buttons, which a window manager offers
// only for a window whose size is not fixed: its largest size lies beyond its
// least.
TEST_F(MainWindowLookTest, OffersMinimiseAndMaximise) {
  const Qt::WindowFlags flags = window_.Window().windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_GT(window_.Window().maximumWidth(), window_.Window().minimumWidth());
  EXPECT_GT(window_.Window().maximumHeight(), window_.Window().minimumHeight());
}

// The window's icon comes at the sizes a desktop asks for, each drawn for it.
TEST_F(MainWindowLookTest, TheWindowIconComesAtEachDrawnSize) {
  const QList<QSize> sizes = window_.Window().windowIcon().availableSizes();
  // Only the presence of these sizes is required; the icon may hold others as well.
  for (const int side : {16, 32, 48, 64, 128, 256})
    EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
}

// Maximised, the game shows at the largest whole zoom that fits the window,
// in the middle of it, with the window's blue around it, and a press is on
// the rink pixel beneath as at 1x; back to normal, the window has its one
// size at the kept zoom again and no blue shows.
TEST_F(MainWindowLookTest, MaximisedTheGameShowsAtTheLargestZoomThatFitsCentredInBlue) {
  MainWindow& main = window_.Window();
  // Taken before maximising, as the size to which showNormal() must bring the window back.
  const QSize normal = main.size();
  const QColor blue(0, 0, 255), navy(0, 0, 128);

  main.showMaximized();
  // The window system may answer the request later, so the test waits for the width itself; more
  // than 50 pixels of growth (beyond 383) shows that the window really was enlarged.
  ASSERT_TRUE(testing::ProcessUntil([&] { return main.width() > normal.width() + 50; }));
  const QSize room = main.size();
  const int zoom = main.Zoom();
  // This needs a screen with room for at least zoom 2, where the game area alone takes 666 by 892
  // pixels.
  EXPECT_GT(zoom, 1);
  EXPECT_LE(main.SizeAt(zoom).width(), room.width());
  EXPECT_LE(main.SizeAt(zoom).height(), room.height());
  // The next zoom is too large if it overflows in either direction, so one of the two is enough.
  // From zoom 3 on, nothing is asked of the next step.
  if (zoom < 3) {
    EXPECT_TRUE(main.SizeAt(zoom + 1).width() > room.width() ||
                main.SizeAt(zoom + 1).height() > room.height());
  }
  // Maximising changes the zoom shown but not the kept one, which is the zoom that showNormal()
  // goes back to below.
  EXPECT_EQ(main.KeptZoom(), 1);
  QWidget* area = GameArea(main);
  EXPECT_EQ(area->size(), QSize(333, 446) * zoom);
  const int menu = main.menuBar()->height();
  // In window coordinates, like the rectangle below the menu bar, so that the two centres can be
  // compared.
  const QRect shown(area->mapTo(&main, QPoint(0, 0)), area->size());
  const QRect below(0, menu, room.width(), room.height() - menu);
  // One pixel of slack, because an odd remainder cannot be halved: 1001 columns around a 666-pixel
  // area leave 335, which is 167 on one side and 168 on the other.
  EXPECT_LE(std::abs(shown.center().x() - below.center().x()), 1);
  EXPECT_LE(std::abs(shown.center().y() - below.center().y()), 1);
  const QImage image = main.grab().toImage();
  // Samples the second column outside each edge of the game, so the margin must be at least two
  // pixels wide. Widget coordinates serve directly as image pixels, which holds at a device pixel
  // ratio of 1.
  EXPECT_EQ(QColor(image.pixel(shown.left() - 2, shown.center().y())), blue);
  EXPECT_EQ(QColor(image.pixel(shown.right() + 2, shown.center().y())), blue);
  // A panel point left of the rink and clear of the labels, (4, 100) at 1x; at zoom 2 it lies at
  // (8, 200) from the area's corner.
  EXPECT_EQ(QColor(image.pixel(shown.left() + 4 * zoom, shown.top() + 100 * zoom)), navy);
  // The rink's own pixel under the pointer: 10 x 20 rink pixels in.
  const QPoint rink = window_.Rink().mapTo(&main, QPoint(0, 0));
  // Offsets scale with the zoom as sizes do: at zoom 2 the rink starts at (80, 32) inside the game
  // area.
  EXPECT_EQ(rink, shown.topLeft() + QPoint(40, 16) * zoom);

  main.showNormal();
  ASSERT_TRUE(testing::ProcessUntil([&] { return main.size() == normal; }));
  EXPECT_EQ(main.Zoom(), 1);
  const QImage back = main.grab().toImage();
  // Samples every fifth pixel below the menu bar; a blue strip five or more pixels wide cannot
  // fall between the samples. The assertion stops at the first blue one, so a failure does not
  // print thousands of lines.
  for (int y = menu; y < back.height(); y += 5) {
    for (int x = 0; x < back.width(); x += 5)
      ASSERT_NE(QColor(back.pixel(x, y)), blue) << x << "," << y;
  }
}

// Not maximised, a drag to another size is undone: the window keeps its one
// size.
TEST_F(MainWindowLookTest, NotMaximisedItCannotBeResized) {
  MainWindow& main = window_.Window();
  const QSize normal = main.size();
  // The second size is a single column wider, so even the smallest enlargement has to be undone.
  for (const QSize other : {QSize(450, 520), QSize(normal.width() + 1, normal.height())}) {
    main.resize(other);
    ASSERT_TRUE(testing::ProcessUntil([&] { return main.size() == normal; }))
        << other.width() << "x" << other.height();
  }
  EXPECT_EQ(GameArea(main)->size(), QSize(333, 446));
}

struct LabelCase {
  std::string_view name;
  bool onRink;  // else on the side panel
  // In the parent's pixels at 1x, so rows on the rink and rows on the panel count from different
  // corners.
  QRect at;
  // Compared as an exact double. The fractions come out as whole pixels at 96 dots per inch: 8.25
  // points is 8.25 * 96 / 72 = 11 pixels, and 9.75 is 13.
  double points;
  bool bold;
  QColor text;
  bool opaque;  // black behind the text
  Qt::Alignment across;
  // The text held at the start, even by a hidden label: the pause notice already has its words
  // before it is first shown.
  const char* shownText;
  bool shown;
};

// Texts are compared character for character, so a changed spelling, space or punctuation mark in
// a label must be changed here too.
const LabelCase Labels[] = {
    {NameOf(MatchLabel::PauseNotice),
     true,
     {4, 112, 237, 41},
     24,
     true,
     Magenta,
     false,
     Qt::AlignHCenter,
     "PAUSE. !!",
     false},
    {NameOf(MatchLabel::IdlePrompt),
     true,
     {0, 120, 241, 37},
     18,
     true,
     Magenta,
     false,
     Qt::AlignHCenter,
     "Left Crick & Start!",
     true},
    {NameOf(MatchLabel::CountdownDigit),
     true,
     {52, 150, 117, 89},
     60,
     false,
     Magenta,
     false,
     Qt::AlignHCenter,
     "",
     false},
    {NameOf(MatchLabel::OpponentScore),
     false,
     {284, 12, 37, 41},
     24,
     true,
     Green,
     true,
     Qt::AlignHCenter,
     "0",
     true},
    {"timeLeftCaption",
     false,
     {284, 182, 41, 29},
     8.25,
     true,
     Pink,
     false,
     Qt::AlignHCenter,
     "Rest Time",
     true},
    {NameOf(MatchLabel::TimeLeft),
     false,
     {280, 208, 45, 21},
     13.5,
     true,
     Green,
     true,
     Qt::AlignRight,
     "3:00",
     true},
    {NameOf(MatchLabel::PlayerScore),
     false,
     {284, 376, 37, 41},
     24,
     true,
     Green,
     true,
     Qt::AlignHCenter,
     "0",
     true},
    {NameOf(MatchLabel::LevelName),
     false,
     {112, 0, 97, 17},
     9.75,
     true,
     Green,
     false,
     Qt::AlignHCenter,
     "Level 0",
     true},
    {NameOf(MatchLabel::ResumeHint),
     false,
     {2, 2, 125, 13},
     8.25,
     true,
     Pink,
     false,
     Qt::AlignLeft,
     "Left Button : Resume",
     false},
    {"pauseHint",
     false,
     {206, 0, 117, 13},
     8.25,
     true,
     Pink,
     false,
     Qt::AlignRight,
     "Right Button : Pause.",
     true},
};

TEST_F(MainWindowLookTest, EveryLabelHasItsPlaceFontColoursAndStartText) {
  for (const LabelCase& c : Labels) {
    SCOPED_TRACE(c.name);
    QLabel& label = LabelNamed(window_, c.name);
    // The cast gives both branches of the conditional the common type QWidget*.
    QWidget* parent = c.onRink ? static_cast<QWidget*>(&window_.Rink()) : &window_.Panel();
    EXPECT_EQ(label.parentWidget(), parent);
    EXPECT_EQ(label.geometry(), c.at);
    // QFontInfo reports the font actually in use, whereas label.font() would only repeat the
    // family asked for; a machine that substitutes another font fails here.
    EXPECT_EQ(QFontInfo(label.font()).family(), QStringLiteral("Liberation Sans"));
    EXPECT_DOUBLE_EQ(label.font().pointSizeF(), c.points);
    EXPECT_EQ(label.font().bold(), c.bold);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), c.text);
    EXPECT_EQ(label.autoFillBackground(), c.opaque);
    // The Window colour is painted only when the label fills its background, so for the other
    // labels it is not checked.
    if (c.opaque) {
      EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0, 0, 0));
    }
    // The mask drops the vertical flags; only the horizontal alignment is compared.
    EXPECT_EQ(label.alignment() & Qt::AlignHorizontal_Mask, c.across);
    EXPECT_EQ(label.textFormat() == Qt::RichText, false);
    EXPECT_EQ(label.text(), QString::fromUtf8(c.shownText));
    // isVisible() is true only when every ancestor is shown too, so this also depends on the
    // window being open.
    EXPECT_EQ(label.isVisible(), c.shown);
  }
}

// The window holds each label the match writes as a widget of its own, found
// under the label's name.
TEST_F(MainWindowLookTest, EveryMatchLabelIsTheWidgetNamedAfterIt) {
  std::set<const QLabel*> widgets;
  for (const MatchLabel label : AllMatchLabels) {
    SCOPED_TRACE(NameOf(label));
    const QLabel& widget = window_.Window().Label(label);
    EXPECT_EQ(widget.objectName().toStdString(), NameOf(label));
    EXPECT_EQ(&LabelNamed(window_, label), &widget);
    // insert() reports false for a pointer already in the set, which catches two match labels that
    // share one widget.
    EXPECT_TRUE(widgets.insert(&widget).second);
  }
}

TEST_F(MainWindowLookTest, EveryLabelsTextFitsItsRectangleAndRestTimeTakesTwoLines) {
  for (const LabelCase& c : Labels) {
    SCOPED_TRACE(c.name);
    QLabel& label = LabelNamed(window_, c.name);
    // The longest text each shows: the pause notice and the resume hint as
    // they read when shown, a countdown digit, a two-digit clock minute.
    QString text = QString::fromUtf8(c.shownText);
    // The digit label starts out empty, and measuring an empty text would prove nothing.
    if (c.name == NameOf(MatchLabel::CountdownDigit)) text = QStringLiteral("0");
    if (c.name == NameOf(MatchLabel::TimeLeft)) text = QStringLiteral("0:00");
    // Lays the text out as the label does. Without the wrap flag, "Rest Time" would be measured as
    // one line and come out wider than its label.
    const QRect needed =
        QFontMetrics(label.font())
            .boundingRect(QRect(QPoint(0, 0), label.size()),
                          int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0), text);
    EXPECT_LE(needed.width(), label.width());
    if (c.name == NameOf(MatchLabel::CountdownDigit)) {
      // The 60-point line is a little taller than the label; the digits
      // themselves, which have no descent, fit.
      EXPECT_LE(QFontMetrics(label.font()).tightBoundingRect(QStringLiteral("0123")).height(),
                label.height());
    } else {
      EXPECT_LE(needed.height(), label.height());
    }
  }
  const QLabel& caption = LabelNamed(window_, "timeLeftCaption");
  const QFontMetrics metrics(caption.font());
  // On one line the caption is wider than its 41 pixels, so it has to wrap. With the fit check
  // above, two lines must share 29 rows, which allows at most 14 per line.
  EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("Rest Time")), caption.width());
  EXPECT_GE(metrics.boundingRect(caption.rect(), Qt::TextWordWrap, caption.text()).height(),
            2 * metrics.height());
}

TEST_F(MainWindowLookTest, StartsIdleWithTheVersionCaptionAndTheRestTimeCaptionWrapping) {
  // The length is passed along with the data, so the title need not end in a null character.
  EXPECT_EQ(window_.Window().windowTitle(),
            QString::fromUtf8(WindowTitle.data(), WindowTitle.size()));
  EXPECT_EQ(window_.Match().State().PlayState, PlayStatus::Idle);
  EXPECT_TRUE(LabelNamed(window_, "timeLeftCaption").wordWrap());
  for (QtTimer* timer :
       {&window_.SimulationTimer(), &window_.CountdownTimer(), &window_.ClockTimer()}) {
    EXPECT_FALSE(timer->IsEnabled());
  }
  // While the rink takes no input, presses over it go to the panel, which is how a click starts a
  // match.
  EXPECT_FALSE(window_.Rink().TakesInput());
}

struct MenuItemCase {
  const char* name;  // "-" for a separator
  const char16_t* caption;
  // An empty sequence means that the item must have no shortcut.
  QKeySequence shortcut;
};

struct MenuCase {
  const char* name;
  const char16_t* title;
  QKeySequence accessKey;
  // In display order, separators included, since the test matches items by position.
  std::vector<MenuItemCase> items;
};

const std::vector<MenuCase>& Menus() {
  // Built on the first call and kept, so the returned reference stays valid. A submenu such as
  // watchRecordMenu is listed as a plain item: its name, caption and state are read from the
  // action that opens it, and its contents are not looked at.
  static const std::vector<MenuCase> menus = {
      {"gameMenu",
       u"ゲーム(&G)",
       QKeySequence(Qt::ALT | Qt::Key_G),
       {{"startAction", u"スタート(&S)", QKeySequence(Qt::Key_F2)},
        {"recordsAction", u"成績(&R)", {}},
        {"playFriendAction", u"友達と対戦(&F)\u2026", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"-", u"", {}},
        {"watchLastAction", u"前の試合を見る(&W)", QKeySequence(Qt::Key_F3)},
        {"watchRecordMenu", u"記録の試合を見る(&C)", {}},
        {"openReplayAction", u"試合を開く(&O)\u2026", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"saveVideoAction", u"動画として保存(&V)\u2026", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"replaysAction", u"試合の記録(&P)\u2026", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"-", u"", {}},
        {"exitAction", u"終了(&X)", {}}}},
      {"levelMenu",
       u"レベル(&L)",
       QKeySequence(Qt::ALT | Qt::Key_L),
       {{"levelAction0", u"Level 0 (練習用)", {}},
        {"levelAction1", u"Level 1 (攻撃的な奴)", {}},
        {"levelAction2", u"Level 2 (バランス型)", {}},
        {"levelAction3", u"Level 3 (防御が得意)", {}},
        {"levelAction4", u"Level 4 (機敏だがそそっかしい)", {}},
        {"levelAction5", u"Level 5 (勝てるものなら\uFF65\uFF65\uFF65)", {}}}},
      {"helpMenu",
       u"ヘルプ(&H)",
       QKeySequence(Qt::ALT | Qt::Key_H),
       {{"helpAction", u"ヘルプを開く", QKeySequence(Qt::Key_F1)},
        {"-", u"", {}},
        {"aboutAction", u"バージョン情報(&V)", {}}}},
  };
  return menus;
}

TEST_F(MainWindowLookTest, MenuTreeHasTheCaptionsSeparatorsAccessKeysAndShortcutsInOrder) {
  const QList<QAction*> bar = window_.Window().menuBar()->actions();
  // The game's three menus first, then the View menu (see zoom_test.cpp).
  ASSERT_EQ(bar.size(), static_cast<qsizetype>(Menus().size()) + 1);
  EXPECT_EQ(bar.back()->menu()->objectName(), QStringLiteral("viewMenu"));
  for (std::size_t m = 0; m < Menus().size(); ++m) {
    const MenuCase& expected = Menus()[m];
    SCOPED_TRACE(expected.name);
    QMenu* menu = bar[static_cast<qsizetype>(m)]->menu();
    // menu() is null for an action that opens no menu, and the lines below dereference it.
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QString::fromLatin1(expected.name));
    EXPECT_EQ(menu->title(), QString::fromUtf16(expected.title));
    // mnemonic() derives Alt plus the letter after the ampersand, so a title ending in (&G) gives
    // Alt+G.
    EXPECT_EQ(QKeySequence::mnemonic(menu->title()), expected.accessKey);
    EXPECT_TRUE(menu->isEnabled());
    const QList<QAction*> items = menu->actions();
    // Fatal on purpose: with fewer actions than rows, the loop would index past the end of the
    // list.
    ASSERT_EQ(items.size(), static_cast<qsizetype>(expected.items.size()));
    for (std::size_t i = 0; i < expected.items.size(); ++i) {
      const MenuItemCase& item = expected.items[i];
      const QAction* action = items[static_cast<qsizetype>(i)];
      SCOPED_TRACE(item.name);
      // Compares characters; == on two const char pointers would compare addresses.
      if (QString::fromLatin1(item.name) == QStringLiteral("-")) {
        EXPECT_TRUE(action->isSeparator());
        // A separator's name, caption and shortcut are not compared.
        continue;
      }
      EXPECT_FALSE(action->isSeparator());
      EXPECT_EQ(action->objectName(), QString::fromLatin1(item.name));
      EXPECT_EQ(action->text(), QString::fromUtf16(item.caption));
      EXPECT_EQ(action->shortcut(), item.shortcut);
      // The Level menu's items are radio items (see window_commands_test.cpp).
      EXPECT_EQ(action->isCheckable(), menu->objectName() == QStringLiteral("levelMenu"));
      EXPECT_TRUE(action->isEnabled());
    }
  }
  // The items' own access keys.
  EXPECT_EQ(QKeySequence::mnemonic(ActionNamed(window_, "startAction").text()),
            QKeySequence(Qt::ALT | Qt::Key_S));
  EXPECT_EQ(QKeySequence::mnemonic(ActionNamed(window_, "recordsAction").text()),
            QKeySequence(Qt::ALT | Qt::Key_R));
  EXPECT_EQ(QKeySequence::mnemonic(ActionNamed(window_, "exitAction").text()),
            QKeySequence(Qt::ALT | Qt::Key_X));
  EXPECT_EQ(QKeySequence::mnemonic(ActionNamed(window_, "aboutAction").text()),
            QKeySequence(Qt::ALT | Qt::Key_V));
  // Spelled by code point, independently of the table: exactly this character three times before
  // the closing bracket.
  EXPECT_TRUE(ActionNamed(window_, "levelAction5")
                  .text()
                  .endsWith(QString(3, QChar(0xFF65)) + QStringLiteral(")")));
}

TEST_F(MainWindowLookTest, F2StartsACountdownAndF1OpensTheHelpPage) {
  window_.Window().activateWindow();
  // Key shortcuts fire only in the active window, and activation is granted by the window system
  // some time after the request.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_.Window()));

  QTest::keyClick(&window_.Window(), Qt::Key_F1);
  // Checked before F2 is sent, so the one page opened can only come from F1.
  EXPECT_EQ(shell_.Opened().size(), 1u);

  QTest::keyClick(&window_.Window(), Qt::Key_F2);
  EXPECT_EQ(window_.Match().State().PlayState, PlayStatus::Running);
  EXPECT_TRUE(window_.CountdownTimer().IsEnabled());
  EXPECT_TRUE(LabelNamed(window_, MatchLabel::CountdownDigit).isVisible());
  // Returns the match to idle before the shell is torn down.
  window_.Match().ResetMatch();
}

}  // namespace
}  // namespace skorvane::ui
