// The game's message boxes: the application's title, the text on its lines,
// one OK button, and wide enough that the window manager shows the whole
// title, however short the text.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <string>

#include "tests/ui/shell/shell_test_support.h"
#include "ui/box_opening.h"
#include "ui/qt_message_boxes.h"

namespace skorvane::ui {
namespace {

using testing::ModalScript;

TEST(MessageBoxesTest, EachBoxIsWideEnoughForItsWholeTitleBesideTheFrameButtons) {
  QWidget owner;
  owner.show();
  QtMessageBoxes boxes(owner);
  QFont bold = QApplication::font();
  bold.setBold(true);
  const QString title = QString::fromLatin1(MessageBoxTitle);
  // The title in bold, an icon and three buttons of 24 pixels, and margins.
  const int least = QFontMetrics(bold).horizontalAdvance(title) + 4 * 24 + 2 * 16;
  for (const char* text : {"You lost!", "You Get it!", "Time Up\r\n3 - 2",
                           "You were defeated by Level 3.", "対戦相手のレベルを変えます。"}) {
    SCOPED_TRACE(text);
    int width = 0;
    QString shownTitle;
    QString shownText;
    int buttons = 0;
    ModalScript script;
    script.Then([&](QWidget& modal) {
      auto& box = dynamic_cast<QMessageBox&>(modal);
      width = box.width();
      shownTitle = box.windowTitle();
      shownText = box.text();
      buttons = static_cast<int>(box.buttons().size());
      ModalScript::ClickOk(modal);
    });
    boxes.Show(text);
    ASSERT_EQ(script.Seen().size(), 1u);
    EXPECT_EQ(shownTitle, title);
    EXPECT_EQ(shownText,
              QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    EXPECT_EQ(buttons, 1);
    EXPECT_GE(width, least);
  }
}

// The player in another program: the box opens without taking the focus (not
// even when it is activated as a modal window is), and the main window asks
// for attention. A press on the box, the player back at it, lets it take the
// focus. Back in the game, a box opens as any window.
TEST(MessageBoxesTest, ABoxOpenedWhileTheGameIsNotTheActiveProgramLeavesTheFocusWhereItIs) {
  QWidget owner;
  owner.show();
  const auto quiet = [](const QWidget& box) {
    return box.testAttribute(Qt::WA_ShowWithoutActivating) &&
           box.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
  };
  for (const Qt::ApplicationState state :
       {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationSuspended}) {
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(owner, "You lost!", 1);
    PrepareBoxOpening(*box, owner, state);
    EXPECT_TRUE(quiet(*box)) << state;
  }

  const std::unique_ptr<QMessageBox> away = MakeMessageBox(owner, "You lost!", 1);
  PrepareBoxOpening(*away, owner, Qt::ApplicationInactive);
  away->show();
  ASSERT_NE(away->windowHandle(), nullptr);
  EXPECT_TRUE(away->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
  QTest::mouseClick(away.get(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(away->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(away->isVisible()) << "the press neither hid nor closed it";
  away->hide();

  // The game's boxes, opened while it is the active program, take the focus.
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
  QtMessageBoxes boxes(owner);
  bool shownQuiet = true;
  ModalScript script;
  script.Then([&](QWidget& modal) {
    shownQuiet = quiet(modal) || modal.testAttribute(Qt::WA_ShowWithoutActivating);
    ModalScript::ClickOk(modal);
  });
  boxes.Show("You lost!");
  ASSERT_EQ(script.Seen().size(), 1u);
  EXPECT_FALSE(shownQuiet);
}

}  // namespace
}  // namespace skorvane::ui
