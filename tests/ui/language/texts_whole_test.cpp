// Every text of the game's windows shows whole, judged on the pixels each
// window shows (see whole_text.h), in the run's language (ctest runs this
// program once per locale) and at every zoom: the panel's and the rink's
// labels, the name entry, the records window with the longest records a file
// can hold, the goal, result and level-change boxes, the About window's lines
// and the splash picture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/messages.h"
#include "records/records_store.h"
#include "tests/ui/shell/shell_test_support.h"
#include "tests/ui/shell/whole_text.h"
#include "ui/about_window.h"
#include "ui/friend_dialog.h"
#include "ui/name_entry_window.h"
#include "ui/qt_message_boxes.h"
#include "ui/records_window.h"
#include "ui/splash_window.h"
#include "ui/widget_look.h"
#include "ui/zoom.h"

namespace skorvane::ui {
namespace {

using testing::ShellHarness;
using testing::WholeTextCheck;

// 1x to 3x, which the View menu always lists, and one beyond.
constexpr int LargestTestedZoom = 4;

// The name of the widest 49-byte record the list's face can show: the ten
// characters before the name, then 39 of its widest one-byte letter.
std::string WidestRecord() {
  const QFontMetrics metrics(ArialFont(18));
  char widest = 'W';
  for (char c = '!'; c <= '~'; ++c) {
    if (metrics.horizontalAdvance(QLatin1Char(c)) > metrics.horizontalAdvance(QLatin1Char(widest)))
      widest = c;
  }
  return "7-6  0:00 " + std::string(MaxRecordBytes - 10, widest);
}

Records AllLevels(const std::string& record) {
  Records records;
  for (int n = 0; n < LevelCount; ++n) records[n] = record;
  return records;
}

// The record sets the window must show whole: none yet; the widest a file
// can hold at every level; names of accented letters and kanji up to 49
// bytes (fifteen characters: six accented letters and nine kanji; thirteen
// kanji); a mixture, the longest at the foot.
std::vector<std::pair<const char*, Records>> RecordSets() {
  Records mixed;
  mixed[0] = "7-0  2:59 Mika";
  mixed[1] = "7-1  1:05 ";
  mixed[2] = "7-3  0:07 ÉÀÖÜÇÑ山田太郎花子東西南";
  mixed[4] = "7-5  0:01 Zoë Åsa 山田花子!";
  mixed[5] = WidestRecord();
  return {
      {"no records", Records{}},
      {"the widest records", AllLevels(WidestRecord())},
      {"accents and kanji", AllLevels("7-6  0:00 ÉÀÖÜÇÑ山田太郎花子東西南")},
      {"thirteen kanji", AllLevels("7-6  0:00 東西南北春夏秋冬日月火水木")},
      {"mixed", mixed},
  };
}

// Shows `window`, lets it lay itself out, and checks each named widget in it
// (each text in `texts` in turn when any is given).
struct WidgetCase {
  QString name;
  std::vector<QString> texts;        // none: the text it has
  std::vector<QString> hidden = {};  // the widgets never shown beside it
};

void ExpectWhole(QWidget& window, const std::vector<WidgetCase>& widgets,
                 const std::string& where) {
  window.show();
  ASSERT_TRUE(testing::ProcessUntil([&] { return window.isVisible(); })) << where;
  QApplication::processEvents();
  for (const WidgetCase& c : widgets) {
    SCOPED_TRACE(where + ", " + c.name.toStdString());
    auto* widget = window.findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr);
    const bool wasShown = widget->isVisibleTo(&window);
    std::vector<QWidget*> hidden;
    for (const QString& other : c.hidden) {
      auto* shown = window.findChild<QWidget*>(other);
      ASSERT_NE(shown, nullptr) << other.toStdString();
      if (shown->isVisibleTo(&window)) hidden.push_back(shown);
      shown->hide();
    }
    widget->show();
    auto* label = qobject_cast<QLabel*>(widget);
    const QString kept = label != nullptr ? label->text() : QString();
    const std::vector<QString> texts = c.texts.empty() ? std::vector<QString>{kept} : c.texts;
    for (const QString& text : texts) {
      if (label != nullptr) label->setText(text);
      const testing::TextInk ink = WholeTextCheck(*widget);
      EXPECT_TRUE(ink.whole) << text.toStdString() << ": " << ink.detail.toStdString();
    }
    if (label != nullptr) label->setText(kept);
    widget->setVisible(wasShown);
    for (QWidget* other : hidden) other->show();
  }
}

class TextsWholeTest : public ::testing::Test {
 protected:
  TextsWholeTest() : window_(shell_.Open()) {}
  ~TextsWholeTest() override { window_.Window().SetZoom(1); }

  ShellHarness shell_;
  GameShell& window_;
};

// One table: each window's texts, at each zoom.
TEST_F(TextsWholeTest, EveryTextShowsWholeAtEveryZoom) {
  const auto name = [](std::string_view n) {
    return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
  };
  // The idle prompt shows alone over the rink.
  const std::vector<QString> idle = {name(NameOf(MatchLabel::IdlePrompt))};
  const std::vector<WidgetCase> panel = {
      {name(NameOf(MatchLabel::IdlePrompt)), {}},
      {name(NameOf(MatchLabel::PauseNotice)), {}, idle},
      {name(NameOf(MatchLabel::ResumeHint)), {}},
      {name(NameOf(MatchLabel::CountdownDigit)),
       {QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0")},
       idle},
      {name(NameOf(MatchLabel::TimeLeft)), {QStringLiteral("3:00"), QStringLiteral("0:00")}},
      {name(NameOf(MatchLabel::PlayerScore)), {QStringLiteral("0"), QStringLiteral("7")}},
      {name(NameOf(MatchLabel::OpponentScore)), {QStringLiteral("0"), QStringLiteral("7")}},
      {name(NameOf(MatchLabel::LevelName)), {QStringLiteral("Level 0"), QStringLiteral("Level 5")}},
      {QStringLiteral("timeLeftCaption"), {}},
      {QStringLiteral("pauseHint"), {}},
      {QStringLiteral("replayNotice"), {}, idle},
      {QStringLiteral("replayHint"), {}, idle},
  };
  const std::vector<WidgetCase> nameEntry = {{QStringLiteral("prompt"), {}},
                                             {QStringLiteral("okButton"), {}}};
  const std::vector<WidgetCase> records = {{QStringLiteral("title"), {}},
                                           {QStringLiteral("closeButton"), {}},
                                           {QStringLiteral("recordsList"), {}}};
  const std::vector<WidgetCase> about = {
      {QStringLiteral("productLine"), {}}, {QStringLiteral("productName"), {}},
      {QStringLiteral("version"), {}},     {QStringLiteral("attribution"), {}},
      {QStringLiteral("okButton"), {}},
  };
  // Play a Friend: its captions, and the status line with its longest
  // messages. (This machine's addresses are selectable text, which Qt draws
  // through its text control, a pixel off the copy the check draws: the
  // layout gives them their whole width.)
  const std::vector<WidgetCase> friendDialog = {
      {QStringLiteral("nameLabel"), {}},
      {QStringLiteral("portLabel"), {}},
      {QStringLiteral("tellLabel"), {}},
      {QStringLiteral("addressLabel"), {}},
      {QStringLiteral("hostButton"), {}},
      {QStringLiteral("connectButton"), {}},
      {QStringLiteral("closeButton"), {}},
      {QStringLiteral("status"),
       {FriendNameMessage(), FriendAddressMessage(AddressError::BadHost), FriendIpv6Message(),
        NoAnswerMessage(QStringLiteral("255.255.255.255:65535")),
        CannotListenMessage(65535, QStringLiteral("cannot listen on port 65535")),
        RefusalMessage(net::Refusal{.replayFormat = true}),
        TurnedAwayMessage(RefusalMessage(net::Refusal{.replayFormat = true}), 65535),
        ConnectingMessage(QStringLiteral("255.255.255.255:65535"))}},
  };
  const std::vector<WidgetCase> box = {{QStringLiteral("qt_msgbox_label"), {}}};
  const char* const messages[] = {
      LevelChangeMessage.data(), PlayerScoredMessage.data(),      OpponentScoredMessage.data(),
      "You defeated Level 5!",   "You were defeated by Level 5.", "Time Up\r\n6 - 6",
  };

  QWidget& main = window_.Window();
  for (int zoom = 1; zoom <= LargestTestedZoom; ++zoom) {
    const std::string at = " at " + std::to_string(zoom) + "x";
    window_.Window().SetZoom(zoom);
    ExpectWhole(main, panel, "main window" + at);

    {
      NameEntryWindow entry(main, {}, zoom);
      ExpectWhole(entry, nameEntry, "name entry" + at);
    }
    for (const auto& [what, set] : RecordSets()) {
      RecordsWindow list(set, main, zoom);
      ExpectWhole(list, records, std::string("records window, ") + what + at);
      EXPECT_FALSE(list.List().horizontalScrollBar()->isVisible()) << what << at;
      EXPECT_FALSE(list.List().verticalScrollBar()->isVisible()) << what << at;
    }
    {
      int frames = 0;
      AboutWindow window(frames, &main, zoom);
      ExpectWhole(window, about, "About window" + at);
    }
    {
      FriendDialogOptions options;
      options.zoom = zoom;
      FriendDialog dialog(&main, options);
      // The longest host name, in its widest letters, as the messages show it.
      const QString host = dialog.ShownHost(std::string(253, 'W'));
      std::vector<WidgetCase> widgets = friendDialog;
      widgets.back().texts.push_back(NoSuchHostMessage(host));
      widgets.back().texts.push_back(NoAnswerMessage(host + QStringLiteral(":65535")));
      widgets.back().texts.push_back(ConnectingMessage(host));
      ExpectWhole(dialog, widgets, "Play a Friend" + at);
    }
    for (const char* message : messages) {
      const std::unique_ptr<QMessageBox> shown = MakeMessageBox(main, message, zoom);
      shown->setModal(false);
      std::vector<WidgetCase> widgets = box;
      if (QAbstractButton* ok = shown->button(QMessageBox::Ok)) {
        ok->setObjectName(QStringLiteral("boxOkButton"));
        widgets.push_back({QStringLiteral("boxOkButton"), {}});
      }
      ExpectWhole(*shown, widgets, std::string("box \"") + message + "\"" + at);
    }
    {
      // The splash's texts are its picture's: shown whole, pixel for pixel.
      SplashWindow splash([] {}, zoom);
      const QImage picture(QStringLiteral(":/assets/splash.png"));
      ASSERT_FALSE(picture.isNull());
      EXPECT_EQ(
          splash.grab().toImage().convertToFormat(QImage::Format_RGB32),
          picture.convertToFormat(QImage::Format_RGB32)
              .scaled(Zoomed(picture.size(), zoom), Qt::IgnoreAspectRatio, Qt::FastTransformation))
          << "splash" << at;
    }
  }
}

}  // namespace
}  // namespace skorvane::ui
