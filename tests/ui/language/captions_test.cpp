// The interface in the language the environment's locale chooses: ctest runs
// these tests once per locale, with the catalogue installed (or not) by the
// same call as the program's, and names the language the captions must be
// in. The menus, their access keys and shortcuts, the About window's title,
// the Level command's message, the second-copy message and the help page
// all follow; the game's English texts stay as they are in both languages.

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <string>
#include <string_view>
#include <vector>

#include "tests/ui/shell/shell_test_support.h"
#include "ui/about_window.h"
#include "ui/help_page.h"
#include "ui/interface_language.h"
#include "ui/name_entry_window.h"
#include "ui/qt_message_boxes.h"
#include "ui/start_up.h"

namespace skorvane::ui {
namespace {

using testing::ModalScript;
using testing::ShellHarness;

// The language ctest expects for this run's locale: "en" or "ja".
bool EnglishExpected() {
  // An unset variable gives an empty array, which fails the next test as any wrong value does.
  const QByteArray expected = qgetenv("SKORVANE_EXPECTED_LANGUAGE");
  // ADD_FAILURE marks the test as failed but does not leave it, so a value still has to be
  // returned. The locale's own choice keeps the later comparisons meaningful.
  if (expected != "en" && expected != "ja") {
    ADD_FAILURE() << "SKORVANE_EXPECTED_LANGUAGE is neither en nor ja";
    return InterfaceInEnglish(QLocale::system());
  }
  return expected == "en";
}

// A text in the run's language.
QString Expected(const char16_t* japanese, const char16_t* english) {
  // Both texts must end in a null character, since no length is passed. The language is looked up
  // on each call.
  return QString::fromUtf16(EnglishExpected() ? english : japanese);
}

// True when the text holds kana, Japanese punctuation, a common ideograph, or a full-width or
// half-width form. The × of "&1×" (U+00D7) and the ellipsis U+2026 lie outside these ranges, so
// they may stand in English captions.
bool HasJapanese(const QString& text) {
  for (const QChar c : text) {
    // This is one UTF-16 unit. A character beyond U+FFFF comes as two surrogates, which match none
    // of the ranges.
    const char32_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
        (u >= 0xFF00 && u <= 0xFFEF))
      return true;
  }
  return false;
}

// Two separate facts are checked: which language the locale selects, and whether the English
// catalogue is really in place. The right choice with a catalogue that failed to load would pass
// the first and fail the second.
TEST(CaptionsTest, TheLocaleChoosesTheLanguageAndTheCatalogueIsInstalledForEnglishOnly) {
  const bool english = EnglishExpected();
  EXPECT_EQ(InterfaceInEnglish(QLocale::system()), english)
      << QLocale::system().name().toStdString();
  EXPECT_EQ(EnglishInterfaceInstalled(), english);
}

// One expected menu entry. For a separator the name is all that is compared.
struct ItemCase {
  const char* name;  // "-" for a separator
  const char16_t* japanese;
  const char16_t* english;
  QKeySequence accessKey;  // the same letter in both languages
  QKeySequence shortcut;
};

// One expected menu, found by its object name. The items stand in the order in which they must
// appear.
struct MenuCase {
  const char* name;
  const char16_t* japanese;
  const char16_t* english;
  QKeySequence accessKey;
  std::vector<ItemCase> items;
};

const std::vector<MenuCase>& Menus() {
  const QKeySequence none;
  static const std::vector<MenuCase> menus = {
      {"gameMenu",
       u"ゲーム(&G)",
       u"&Game",
       QKeySequence(Qt::ALT | Qt::Key_G),
       {{"startAction", u"スタート(&S)", u"&Start", QKeySequence(Qt::ALT | Qt::Key_S),
         QKeySequence(Qt::Key_F2)},
        {"recordsAction", u"成績(&R)", u"&Records", QKeySequence(Qt::ALT | Qt::Key_R), none},
        {"playFriendAction", u"友達と対戦(&F)\u2026", u"Play a &Friend\u2026",
         QKeySequence(Qt::ALT | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"-", u"", u"", none, none},
        {"watchLastAction", u"前の試合を見る(&W)", u"&Watch the last match",
         QKeySequence(Qt::ALT | Qt::Key_W), QKeySequence(Qt::Key_F3)},
        {"watchRecordMenu", u"記録の試合を見る(&C)", u"Watch a re&cord",
         QKeySequence(Qt::ALT | Qt::Key_C), none},
        {"openReplayAction", u"試合を開く(&O)\u2026", u"&Open Replay\u2026",
         QKeySequence(Qt::ALT | Qt::Key_O), QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"saveVideoAction", u"動画として保存(&V)\u2026", u"Save as &Video\u2026",
         QKeySequence(Qt::ALT | Qt::Key_V), QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"replaysAction", u"試合の記録(&P)\u2026", u"Re&plays\u2026",
         QKeySequence(Qt::ALT | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"-", u"", u"", none, none},
        {"exitAction", u"終了(&X)", u"E&xit", QKeySequence(Qt::ALT | Qt::Key_X), none}}},
      {"levelMenu",
       u"レベル(&L)",
       u"&Level",
       QKeySequence(Qt::ALT | Qt::Key_L),
       {{"levelAction0", u"Level 0 (練習用)", u"Level 0 (for practice)", none, none},
        {"levelAction1", u"Level 1 (攻撃的な奴)", u"Level 1 (the aggressive one)", none, none},
        {"levelAction2", u"Level 2 (バランス型)", u"Level 2 (the balanced type)", none, none},
        {"levelAction3", u"Level 3 (防御が得意)", u"Level 3 (good at defence)", none, none},
        {"levelAction4", u"Level 4 (機敏だがそそっかしい)", u"Level 4 (quick but careless)", none,
         none},
        {"levelAction5", u"Level 5 (勝てるものなら\uFF65\uFF65\uFF65)",
         u"Level 5 (beat it if you can\u2026)", none, none}}},
      {"helpMenu",
       u"ヘルプ(&H)",
       u"&Help",
       QKeySequence(Qt::ALT | Qt::Key_H),
       {{"helpAction", u"ヘルプを開く", u"Open help", none, QKeySequence(Qt::Key_F1)},
        {"-", u"", u"", none, none},
        {"aboutAction", u"バージョン情報(&V)", u"About Skor&vane!",
         QKeySequence(Qt::ALT | Qt::Key_V), none}}},
      {"viewMenu",
       u"表示(&V)",
       u"&View",
       QKeySequence(Qt::ALT | Qt::Key_V),
       {{"zoomInAction", u"拡大(&I)", u"Zoom &In", QKeySequence(Qt::ALT | Qt::Key_I),
         QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {"zoomOutAction", u"縮小(&O)", u"Zoom &Out", QKeySequence(Qt::ALT | Qt::Key_O),
         QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"-", u"", u"", none, none},
        {"zoomAction1", u"1×(&1)", u"&1×", QKeySequence(Qt::ALT | Qt::Key_1),
         QKeySequence(Qt::CTRL | Qt::Key_0)},
        {"zoomAction2", u"2×(&2)", u"&2×", QKeySequence(Qt::ALT | Qt::Key_2), none},
        {"zoomAction3", u"3×(&3)", u"&3×", QKeySequence(Qt::ALT | Qt::Key_3), none},
        {"fullScreenAction", u"全画面表示(&F)", u"&Full Screen", QKeySequence(Qt::ALT | Qt::Key_F),
         QKeySequence(Qt::Key_F11)},
        {"-", u"", u"", none, none},
        {"pauseWhenInactiveAction", u"非アクティブ時に一時停止(&P)", u"&Pause When Inactive",
         QKeySequence(Qt::ALT | Qt::Key_P), none},
        {"soundAction", u"サウンド(&S)", u"&Sound", QKeySequence(Qt::ALT | Qt::Key_S),
         QKeySequence(Qt::CTRL | Qt::Key_M)}}},
  };
  return menus;
}

// Opens a fresh game window for each test, so a zoom or level changed in one does not reach the
// next.
class WindowCaptionsTest : public ::testing::Test {
 protected:
  WindowCaptionsTest() : window_(shell_.Open()) {}
  // The body of a destructor runs before the members are destroyed, so the match is reset while
  // the shell still exists.
  ~WindowCaptionsTest() override { window_.Match().ResetMatch(); }

  // Must stay above window_: members are initialised in the order of declaration, and window_ is
  // bound to what shell_.Open() returns.
  ShellHarness shell_;
  GameShell& window_;
};

TEST_F(WindowCaptionsTest, EveryMenuAndItemHasItsCaptionAccessKeyAndShortcutInTheLanguage) {
  QMenuBar* bar = window_.Window().menuBar();
  for (const MenuCase& expected : Menus()) {
    SCOPED_TRACE(expected.name);
    // The search goes through all descendants by object name, which does not depend on the
    // language.
    auto* menu = bar->findChild<QMenu*>(QString::fromLatin1(expected.name));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), Expected(expected.japanese, expected.english));
    // mnemonic() reads the letter after the ampersand: "ゲーム(&G)" and "&Game" both give Alt+G.
    EXPECT_EQ(QKeySequence::mnemonic(menu->title()), expected.accessKey);
    const QList<QAction*> items = menu->actions();
    // Fatal, because the loop indexes the real items by the expected count. It also catches an
    // added item that the table does not know.
    ASSERT_EQ(items.size(), static_cast<qsizetype>(expected.items.size()));
    for (std::size_t i = 0; i < expected.items.size(); ++i) {
      const ItemCase& item = expected.items[i];
      const QAction* action = items[static_cast<qsizetype>(i)];
      SCOPED_TRACE(item.name);
      if (std::string(item.name) == "-") {
        // A separator has no caption or keys worth comparing, so the rest of the checks are
        // skipped.
        EXPECT_TRUE(action->isSeparator());
        continue;
      }
      EXPECT_EQ(action->objectName(), QString::fromLatin1(item.name));
      EXPECT_EQ(action->text(), Expected(item.japanese, item.english));
      EXPECT_EQ(QKeySequence::mnemonic(action->text()), item.accessKey);
      EXPECT_EQ(action->shortcut(), item.shortcut);
    }
  }
  // In English no caption anywhere on the menu bar is left in Japanese.
  if (EnglishExpected()) {
    // Unlike the table, this also reaches submenus such as the one for watching a record, whose
    // own entries are not listed there.
    for (const QMenu* menu : bar->findChildren<QMenu*>()) {
      EXPECT_FALSE(HasJapanese(menu->title())) << menu->title().toStdString();
      for (const QAction* action : menu->actions())
        EXPECT_FALSE(HasJapanese(action->text())) << action->text().toStdString();
    }
  }
}

TEST_F(WindowCaptionsTest, TheLevelCommandAsksInTheLanguage) {
  ModalScript script;
  script.ThenOk();
  ActionNamed(window_.Window(), "levelAction3").trigger();
  EXPECT_EQ(script.Seen(),
            std::vector<QString>{Expected(u"対戦相手のレベルを変えます。",
                                          u"Changing the level ends the match in progress.")});
  EXPECT_EQ(LabelNamed(window_, MatchLabel::LevelName).text(), QStringLiteral("Level 3"));
}

TEST_F(WindowCaptionsTest, TheHelpCommandOpensThePageOfTheLanguage) {
  // Both pages are written, so the one that opens is chosen by language and not because the other
  // is absent.
  for (const char* name : {HelpFileName, EnglishHelpFileName}) {
    // The file closes at the end of each turn, so both pages are complete on disk before the
    // command runs.
    QFile page(QDir(shell_.Folder()).absoluteFilePath(QString::fromLatin1(name)));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<!DOCTYPE html>\n");
  }
  ActionNamed(window_.Window(), "helpAction").trigger();
  // Fatal, because the address is read from the first entry below.
  ASSERT_EQ(shell_.Opened().size(), 1u);
  const QString expected = QDir(shell_.Folder())
                               .absoluteFilePath(QString::fromLatin1(
                                   EnglishExpected() ? EnglishHelpFileName : HelpFileName));
  EXPECT_EQ(shell_.Opened()[0], QUrl::fromLocalFile(expected));
}

TEST(AboutCaptionTest, TheAboutWindowIsTitledInTheLanguage) {
  QWidget owner;
  int counter = 0;
  AboutWindow about(counter, &owner);
  EXPECT_EQ(about.windowTitle(), Expected(u"バージョン情報", u"About Skorvane!"));
}

// The match's messages read in the interface's language; the Japanese and C
// locales show each original byte for byte.
TEST(MessageTextTest, TheMatchsMessagesReadInTheLanguage) {
  // One message as the match sends it, and how it must read in each language.
  struct Case {
    const char* sent;
    const char16_t* japanese;
    const char16_t* english;
  };
  // Some rows mark the limits of the translation: "NO RECORD" reads the same in English, and
  // "Level 12" is not among the known levels, so its sentence passes unchanged. The CR LF in the
  // "Time Up" message becomes a single line feed in both languages.
  const Case cases[] = {
      {"対戦相手のレベルを変えます。", u"対戦相手のレベルを変えます。",
       u"Changing the level ends the match in progress."},
      {"You Get it!", u"You Get it!", u"Goal! You scored."},
      {"You lost!", u"You lost!", u"The opponent scored."},
      {"You defeated Level 3!", u"You defeated Level 3!", u"You beat Level 3!"},
      {"You were defeated by Level 5.", u"You were defeated by Level 5.", u"Level 5 beat you."},
      {"Time Up\r\n3 - 2", u"Time Up\n3 - 2", u"Time's up\n3 - 2"},
      {"NO RECORD", u"NO RECORD", u"NO RECORD"},
      {"You defeated Level 12!", u"You defeated Level 12!", u"You defeated Level 12!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    EXPECT_EQ(MessageText(c.sent), Expected(c.japanese, c.english));
  }
}

// The window's own texts in the language, each whole inside its box at every
// zoom.
TEST_F(WindowCaptionsTest, TheWindowsTextsReadInTheLanguageAndFitTheirBoxes) {
  struct Case {
    std::string_view label;
    const char16_t* japanese;
    const char16_t* english;
  };
  const Case cases[] = {
      {NameOf(MatchLabel::IdlePrompt), u"Left Crick & Start!", u"Click to Start!"},
      {NameOf(MatchLabel::PauseNotice), u"PAUSE. !!", u"PAUSED"},
      {"timeLeftCaption", u"Rest Time", u"Time Left"},
      {NameOf(MatchLabel::ResumeHint), u"Left Button : Resume", u"Left button: resume"},
      {"pauseHint", u"Right Button : Pause.", u"Right button: pause"},
  };
  for (int zoom = 1; zoom <= 3; ++zoom) {
    window_.Window().SetZoom(zoom);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.label) + " at " + std::to_string(zoom));
      const QLabel& label = LabelNamed(window_, c.label);
      EXPECT_EQ(label.text(), Expected(c.japanese, c.english));
      const int flags =
          static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
      const QRect needs =
          QFontMetrics(label.font()).boundingRect(label.contentsRect(), flags, label.text());
      EXPECT_TRUE(label.contentsRect().contains(needs))
          << needs.width() << " x " << needs.height() << " in " << label.width() << " x "
          << label.height();
    }
  }
  window_.Window().SetZoom(1);

  // The name entry's prompt.
  for (int zoom = 1; zoom <= 3; ++zoom) {
    NameEntryWindow entry(
        window_.Window(), [](const std::string&) {}, zoom);
    const QLabel& prompt = *entry.findChild<QLabel*>(QStringLiteral("prompt"));
    EXPECT_EQ(prompt.text(), Expected(u"Please input your name.", u"New record! Enter your name:"));
    const QRect needs = QFontMetrics(prompt.font())
                            .boundingRect(prompt.contentsRect(),
                                          static_cast<int>(prompt.alignment()), prompt.text());
    EXPECT_TRUE(prompt.contentsRect().contains(needs)) << "at " << zoom;
    // OK stands right of the prompt's text, in the top right corner, and the
    // name box spans the window below them; the Japanese prompt fits the
    // window as designed, a longer one widens it.
    const QRect ok = entry.OkButton().geometry();
    EXPECT_GT(ok.left(), prompt.x() + needs.right()) << "at " << zoom;
    EXPECT_EQ(ok.right() + 1, entry.width()) << "at " << zoom;
    EXPECT_EQ(entry.NameField().geometry(),
              QRect(4 * zoom, 38 * zoom, entry.width() - 6 * zoom, 47 * zoom));
    EXPECT_EQ(entry.height(), 88 * zoom);
    if (!EnglishExpected()) {
      EXPECT_EQ(entry.width(), 309 * zoom);
    }
  }
}

// Whether every caption of `menu` shows whole, as the menu is laid out to be
// shown: drawn beside a copy of it far wider, up to where the widest caption
// ends there, the two are the same, and no shortcut stands in that stretch.
bool CaptionsWhole(QMenu& menu) {
  // The menu is never popped up, so it has to be given the size it would take by itself.
  menu.resize(menu.sizeHint());
  const QImage shown = menu.grab().toImage();
  QMenu wide;
  wide.setFont(menu.font());
  // The actions are shared, not copied, and a widget does not own actions added this way. They
  // outlive the wide menu.
  wide.addActions(menu.actions());
  // The extra 600 pixels push the shortcuts far to the right, so nothing stands near the captions'
  // ends.
  wide.setFixedWidth(menu.width() + 600);
  const QImage reference = wide.grab().toImage();
  // The rows of the captions (not the separators' lines, which span the menu).
  std::vector<QRect> rows;
  for (QAction* action : wide.actions()) {
    // Two pixels are trimmed from the top and bottom of each row, which keeps the edges of
    // neighbouring rows out of the comparison.
    if (!action->isSeparator()) rows.push_back(wide.actionGeometry(action).adjusted(0, 2, 0, -2));
  }
  // Without captions there is nothing to cut short, and rows.front() below needs at least one row.
  if (rows.empty()) return true;
  // The background between the captions and the shortcuts, far right.
  const QRgb background = reference.pixel(menu.width() + 300, rows.front().center().y());
  // The rightmost column holding caption pixels in any row. It stays at -1 if nothing but
  // background is found.
  int end = -1;
  for (const QRect& row : rows) {
    for (int y = row.top(); y <= row.bottom(); ++y) {
      // Starts at 4 to pass over the menu's left edge and stops 50 pixels short of the column
      // where the background was sampled.
      for (int x = 4; x < menu.width() + 250; ++x) {
        if (reference.pixel(x, y) != background) end = std::max(end, x);
      }
    }
  }
  // Either nothing was drawn, which proves nothing, or the widest caption ends beyond the real
  // menu's width and so must be cut. It also keeps the reads from shown within the image.
  if (end < 0 || end >= shown.width()) return false;
  for (const QRect& row : rows) {
    for (int y = row.top(); y <= row.bottom(); ++y) {
      for (int x = 0; x <= end; ++x) {
        // One different pixel is enough: an ellipsis or a shortcut that runs into a caption
        // changes this stretch. If the widest caption ends at x = 150, columns 0 to 150 are
        // compared in every row.
        if (shown.pixel(x, y) != reference.pixel(x, y)) return false;
      }
    }
  }
  return true;
}

// Each menu's captions whole at every zoom, in the run's language: the larger
// fonts must not cut a caption short ("スター…S)").
TEST_F(WindowCaptionsTest, EveryMenuShowsItsCaptionsWholeAtEveryZoom) {
  for (int zoom = 1; zoom <= 3; ++zoom) {
    window_.Window().SetZoom(zoom);
    // Every menu is tried at each zoom, because the widest caption and the shortcuts beside it
    // differ from menu to menu.
    for (const MenuCase& expected : Menus()) {
      auto* menu =
          window_.Window().menuBar()->findChild<QMenu*>(QString::fromLatin1(expected.name));
      // Fatal, because the next line dereferences the menu.
      ASSERT_NE(menu, nullptr);
      EXPECT_TRUE(CaptionsWhole(*menu)) << expected.name << " at " << zoom;
    }
  }
  window_.Window().SetZoom(1);
}

// Needs no window: the text is fetched directly, and the installed catalogue decides its language.
TEST(MessageTextTest, TheSecondCopyIsRefusedInTheLanguage) {
  EXPECT_EQ(SecondCopyMessage(), Expected(u"このプログラムは複数起動することは出来ません。",
                                          u"This program cannot be run more than once at a time."));
}

}  // namespace
}  // namespace skorvane::ui
