/*
 * Rewrites the rules' messages, which are told from the host's side, for the player at this
 * window, and supplies the other sentences of a match between two players. TextFromSide recognises
 * a message by its text, works out whether it concerns this player or the friend, and picks the
 * matching sentence. Whatever it does not recognise goes to MessageText as it came.
 */
#include "ui/side_words.h"

#include <QCoreApplication>
#include <charconv>
#include <string>

#include "match/messages.h"
#include "ui/qt_message_boxes.h"

namespace skorvane::ui {

namespace {

// The two extra characters are a single one for the level, which is not checked, and the closing
// mark. A level of two digits would not match.
bool IsLevelText(std::string_view text, std::string_view start, char end) {
  return text.size() == start.size() + 2 && text.starts_with(start) && text.back() == end;
}

// "H - G" as two numbers.
std::optional<std::pair<int, int>> ScoreOf(std::string_view score) {
  const std::size_t dash = score.find(" - ");
  if (dash == std::string_view::npos) return std::nullopt;
  int first = 0;
  int second = 0;
  const std::string_view a = score.substr(0, dash);
  const std::string_view b = score.substr(dash + 3);
  // Each number must reach the end of its half, so "3 - 5x" gives nothing rather than 3 and 5.
  if (std::from_chars(a.data(), a.data() + a.size(), first).ptr != a.data() + a.size() ||
      std::from_chars(b.data(), b.data() + b.size(), second).ptr != b.data() + b.size()) {
    return std::nullopt;
  }
  return std::pair{first, second};
}

QString Scored(bool own, const QString& name) {
  return own ? QCoreApplication::translate("FriendMatch", "あなたの得点です。")
             : QCoreApplication::translate("FriendMatch", "%1 さんの得点です。").arg(name);
}

QString Wins(bool own, const QString& name) {
  return own ? QCoreApplication::translate("FriendMatch", "あなたの勝ちです！")
             : QCoreApplication::translate("FriendMatch", "%1 さんの勝ちです。").arg(name);
}

}  // namespace

QString TextFromSide(std::string_view text, const MatchPlayers& players) {
  const QString& friendName = players.FriendName();
  // The rules' player is the host.
  if (text == PlayerScoredMessage) return Scored(!players.guest, friendName);
  // The roles are reversed here: the rules' opponent is the guest, so on the guest's window this
  // is the player's own goal.
  if (text == OpponentScoredMessage) return Scored(players.guest, friendName);
  if (IsLevelText(text, WinMessageStart, '!')) return Wins(!players.guest, friendName);
  if (IsLevelText(text, DefeatMessageStart, '.')) return Wins(players.guest, friendName);
  const std::string timeUp = std::string(TimeUpMessageStart) + "\r\n";
  // The host's window needs no change, as the score already starts with the host's goals. For the
  // guest "3 - 5" becomes "5 - 3"; a score that cannot be read falls through and is shown in the
  // order it came.
  if (players.guest && text.starts_with(timeUp)) {
    if (const auto score = ScoreOf(text.substr(timeUp.size()))) {
      return MessageText(timeUp + std::to_string(score->second) + " - " +
                         std::to_string(score->first));
    }
  }
  return MessageText(text);
}

QString PausedBy(std::optional<net::Side> by, const MatchPlayers& players) {
  // Tested first, because `by` may only be dereferenced below when it holds a side.
  if (!by) return QCoreApplication::translate("MainWindow", "PAUSE. !!");
  if (players.Own(*by)) return QCoreApplication::translate("FriendMatch", "あなたが一時停止");
  return QCoreApplication::translate("FriendMatch", "%1 さんが一時停止").arg(players.FriendName());
}

QString WaitingFor(const QString& name) {
  return QCoreApplication::translate("FriendMatch", "%1 さんを待っています…").arg(name);
}

QString EndMatchQuestion(const QString& name) {
  return QCoreApplication::translate("FriendMatch", "%1 さんとの試合を終えますか？").arg(name);
}

// The tick is used only for Desync; the other ends ignore it.
QString EndMessage(net::SessionEnd end, const QString& friendName, std::int64_t desyncTick) {
  switch (end) {
    case net::SessionEnd::FriendLeft:
      return QCoreApplication::translate("FriendMatch", "%1 さんが試合を抜けました。")
          .arg(friendName);
    case net::SessionEnd::FriendSilent:
      return QCoreApplication::translate("FriendMatch",
                                         "%1 さんから応答がないため、試合を終えました。")
          .arg(friendName);
    case net::SessionEnd::Desync:
      return QCoreApplication::translate(
                 "FriendMatch", "二人のゲームが %1 ティック目で食い違ったため、試合を終えました。")
          .arg(desyncTick);
    // Named one by one instead of under a default, so that a compiler's switch warning can point
    // to an end added later.
    case net::SessionEnd::None:
    case net::SessionEnd::Finished:
    case net::SessionEnd::Left:
      break;
  }
  return {};
}

}  // namespace skorvane::ui
