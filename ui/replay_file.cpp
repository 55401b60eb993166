/*
 * Turns a path into either a replay ready to watch or a refusal with its sentence. The bytes are
 * read under a size limit, parsed, then played headless, and the first stage that fails ends the
 * call, so a replay is handed out only after its playback ended as the file claims. When the read
 * or the parse fails, a helper works out the exact reason afterwards. Choosing the side to watch
 * is a separate step that needs only the two names in the match. Paths and texts taken from the
 * file are escaped before they enter a sentence.
 */
#include "ui/replay_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

#include "records/file_access.h"
#include "records/printable_text.h"
#include "replay/replay_player.h"
#include "replay/replay_text.h"

namespace skorvane::ui {

namespace {

// A path or a text of the file's, shown escaped.
QString Shown(const std::string& text) { return QString::fromStdString(Printable(text)); }

// The replay in the result stays default-made, so a caller must look at the problem before using
// it.
OpenedReplay Refused(ReplayFileProblem problem, QString words) {
  OpenedReplay opened;
  opened.problem = problem;
  opened.words = std::move(words);
  return opened;
}

// Why the file at `path` could not be read, looked at without opening it.
OpenedReplay WhyNotRead(const std::string& path) {
  const QString file = Shown(path);
  struct stat info {};
  // stat() follows links, so a link to nothing ends in ENOENT and a ring of links in ELOOP, each
  // with its own sentence below.
  if (::stat(path.c_str(), &info) != 0) {
    // Copied at once, since the translation and string calls below may overwrite errno before
    // strerror() reads it.
    const int error = errno;
    switch (error) {
      case ENOENT:
        return Refused(
            ReplayFileProblem::Missing,
            QCoreApplication::translate("ReplayFile", "%1 というファイルはありません。").arg(file));
      case ELOOP:
        return Refused(
            ReplayFileProblem::LinkLoop,
            QCoreApplication::translate("ReplayFile",
                                        "%1 はリンクが輪になっていて、ファイルにたどり着けません。")
                .arg(file));
      case EACCES:
        return Refused(
            ReplayFileProblem::NoAccess,
            QCoreApplication::translate("ReplayFile", "%1 を読む権限がありません。").arg(file));
      default:
        return Refused(ReplayFileProblem::Unreadable,
                       QCoreApplication::translate("ReplayFile", "%1 を読めません（%2）。")
                           .arg(file, QString::fromLocal8Bit(std::strerror(error))));
    }
  }
  // Tested before the regular-file check, which a folder would fail too and then get the vaguer
  // sentence about FIFOs and devices.
  if (S_ISDIR(info.st_mode)) {
    return Refused(ReplayFileProblem::Folder,
                   QCoreApplication::translate(
                       "ReplayFile", "%1 はフォルダです。試合の記録のファイルを選んでください。")
                       .arg(file));
  }
  if (!S_ISREG(info.st_mode)) {
    return Refused(ReplayFileProblem::NotAFile,
                   QCoreApplication::translate(
                       "ReplayFile", "%1 は普通のファイルではありません（FIFO や装置など）。")
                       .arg(file));
  }
  // stat() needs no read permission on the file itself, so a file this user may not read gets this
  // far and is caught here.
  if (::access(path.c_str(), R_OK) != 0) {
    return Refused(
        ReplayFileProblem::NoAccess,
        QCoreApplication::translate("ReplayFile", "%1 を読む権限がありません。").arg(file));
  }
  // Nothing found now explains the failed read: the file may have changed between the two looks,
  // or the read itself failed. No errno is at hand, so the sentence gives no cause.
  return Refused(ReplayFileProblem::Unreadable,
                 QCoreApplication::translate("ReplayFile", "%1 を読めませんでした。").arg(file));
}

OpenedReplay WhyNotAReplay(const std::string& path, const replay::ReadResult& read) {
  const QString file = Shown(path);
  switch (read.refusal) {
    case replay::ReadRefusal::Empty:
      return Refused(
          ReplayFileProblem::Empty,
          QCoreApplication::translate("ReplayFile", "%1 は空のファイルです。").arg(file));
    // Leaves the switch for the return at the foot of the function, so every path gives a refusal.
    case replay::ReadRefusal::TooLarge:
      break;
    case replay::ReadRefusal::NotAReplay:
      return Refused(
          ReplayFileProblem::NotAReplay,
          QCoreApplication::translate("ReplayFile", "%1 は Skorvane! の試合の記録ではありません。")
              .arg(file));
    case replay::ReadRefusal::Newer:
      // With a file of format 3 and a FormatVersion of 2, the sentence names 3 as the file's
      // format and 2 as the highest this game reads.
      return Refused(ReplayFileProblem::Newer,
                     QCoreApplication::translate(
                         "ReplayFile",
                         "%1 は新しい版の Skorvane! で記録された試合です（記録の形式 %2。"
                         "この版が読めるのは形式 %3 までです）。新しい版のゲームで見てください。")
                         .arg(file, QString::number(read.newerVersion),
                              QString::number(replay::FormatVersion)));
    // None shares the damaged sentence, so a failed read never comes back with a problem of None,
    // which callers would take for success.
    case replay::ReadRefusal::None:
    case replay::ReadRefusal::Damaged:
      return Refused(
          ReplayFileProblem::Damaged,
          QCoreApplication::translate("ReplayFile", "%1 は壊れているか、途中で切れています（%2）。")
              .arg(file, Shown(read.error)));
  }
  return Refused(
      ReplayFileProblem::TooLarge,
      QCoreApplication::translate("ReplayFile", "%1 は試合の記録にしては大きすぎます。").arg(file));
}

}  // namespace

OpenedReplay OpenReplayFile(const std::string& path) {
  // Non-blocking and only a regular file, so that a FIFO or a device is
  // refused at once rather than waited on.
  PosixFileAccess files;
  std::string bytes;
  // The limit applies while reading, so an oversized file is refused here before any parsing.
  switch (files.ReadWhole(path, replay::MaxReplayBytes, bytes)) {
    case ReadStatus::Read:
      break;
    case ReadStatus::TooLarge:
      return Refused(
          ReplayFileProblem::TooLarge,
          QCoreApplication::translate("ReplayFile", "%1 は試合の記録にしては大きすぎます。")
              .arg(Shown(path)));
    // Neither status says enough for a sentence, so the path is looked at again to tell a folder,
    // a link loop or a missing permission apart.
    case ReadStatus::Missing:
    case ReadStatus::Failed:
      return WhyNotRead(path);
  }
  replay::ReadResult read = replay::ReadReplayText(bytes);
  if (!read.ok) return WhyNotAReplay(path, read);
  const replay::PlaybackResult played = replay::PlayHeadless(read.replay);
  // Checked before the outcomes are compared, since a playback that broke off has no final result
  // to hold against the claim.
  if (played.status == replay::PlaybackResult::Status::Broken) {
    return Refused(
        ReplayFileProblem::RulesRefuse,
        QCoreApplication::translate("ReplayFile",
                                    "%1 の試合は、この版のゲームのルールでは再生できません（%2）。"
                                    "別の版か、ルールの違う別のビルドで記録されたものです。")
            .arg(Shown(path), Shown(played.problem)));
  }
  // A claim of 5 to 3 that plays out as 5 to 4 is refused here, and the sentence shows both pairs
  // in that order.
  if (played.outcome != read.replay.claim) {
    return Refused(ReplayFileProblem::OtherRules,
                   QCoreApplication::translate(
                       "ReplayFile",
                       "%1 の試合は、この版のゲームのルールで再生すると記録どおりに終わりません"
                       "（記録は %2 対 %3、再生では %4 対 %5）。"
                       "別の版か、ルールの違う別のビルドで記録されたものか、書き換えられています。")
                       .arg(Shown(path), QString::number(read.replay.claim.playerScore),
                            QString::number(read.replay.claim.opponentScore),
                            QString::number(played.outcome.playerScore),
                            QString::number(played.outcome.opponentScore)));
  }
  OpenedReplay opened;
  // Moved only now, because the checks above still read the claim from it. The problem keeps its
  // default of None and the words stay empty.
  opened.replay = std::move(read.replay);
  return opened;
}

SideChoice ChooseSide(const replay::NetworkMatch& match,
                      const std::optional<std::string>& ownName) {
  const QString host = Shown(match.hostName);
  const QString guest = Shown(match.guestName);
  // The names are compared as stored, not in their escaped form. The host is tried first, so when
  // both players bear this machine's name the match is watched from the host's side.
  if (ownName && *ownName == match.hostName) {
    return {replay::PlayedSide::Host,
            QCoreApplication::translate(
                "ReplayFile",
                "%1 はこのコンピュータの対戦の名前なので、ホストの %1 の側から再生します。")
                .arg(host)};
  }
  if (ownName && *ownName == match.guestName) {
    return {replay::PlayedSide::Guest,
            QCoreApplication::translate(
                "ReplayFile",
                "%1 はこのコンピュータの対戦の名前なので、ゲストの %1 の側から再生します。")
                .arg(guest)};
  }
  // Reached with no name kept as well as with one that matches neither player. The host's name
  // fills both places marked %1.
  return {replay::PlayedSide::Host,
          QCoreApplication::translate(
              "ReplayFile",
              "%1 も %2 もこのコンピュータの対戦の名前ではないので、ホストの %1 の側から"
              "再生します。")
              .arg(host, guest)};
}

QString HandOverBusyMessage() {
  return QCoreApplication::translate(
      "ReplayFile",
      "起動しているゲームは試合中か、ウィンドウを開いているため、試合の記録を開きませんでした。"
      "試合が終わったら「ゲーム」→「試合を開く…」で開いてください。");
}

}  // namespace skorvane::ui
