// A second copy asks the running one to bring its window forward through the
// socket beside the lock, or hands it a replay file to watch: each request is
// answered and does that, and nothing else does anything. The socket is private to its user and
// made in the folder given, also one whose path is too long for a socket's address; a socket left
// by a crashed copy is replaced, anything else at its name is left alone. Peers that send garbage,
// too much, a part of the line or nothing never block the running copy, and are dropped.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/as_another_user.h"
#include "tests/support/case_name.h"
#include "tests/ui/shell/shell_test_support.h"
#include "ui/raise_request.h"

namespace skorvane::ui {
namespace {

using testing::ProcessUntil;

// A peer of the plain kind: a connected socket, and what it sends.
class RawPeer {
 public:
  explicit RawPeer(const std::string& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::strncpy(where.sun_path, path.c_str(), sizeof where.sun_path - 1);
    connected_ = ::connect(fd_, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0;
  }
  ~RawPeer() { ::close(fd_); }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;
  bool Connected() const { return connected_; }
  int Fd() const { return fd_; }
  void Send(const std::string& bytes) const {
    ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // Whether the other side has closed: a read gives the end (after any answer).
  bool ClosedByThePeer(std::string* answer = nullptr) const {
    char buffer[256];
    for (;;) {
      const ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got > 0) {
        if (answer != nullptr) answer->append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      return got == 0 || (got < 0 && errno == ECONNRESET);
    }
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

class RaiseRequestTest : public ::testing::Test {
 protected:
  std::string Folder() const { return QFile::encodeName(folder_.path()).toStdString(); }
  std::string Socket() const { return Folder() + "/SKORVANE.INI.socket"; }
  QString Listen() { return listener_.Listen(Socket()); }

  // The second copy's ask, from a thread of its own while this one runs the
  // event loop, as the running copy's does.
  bool Ask(const std::string& socket, QString* why = nullptr, int deadlineMs = AnswerDeadlineMs) {
    auto asked =
        std::async(std::launch::async, [&] { return AskToBringForward(socket, why, deadlineMs); });
    EXPECT_TRUE(ProcessUntil(
        [&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        20000));
    return asked.get();
  }

  // The second copy's hand-over, as Ask.
  HandOver Hand(const std::string& path, QString* why = nullptr) {
    auto handed = std::async(std::launch::async,
                             [&] { return HandOverReplay(Socket(), path, why, AnswerDeadlineMs); });
    EXPECT_TRUE(ProcessUntil(
        [&] { return handed.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        20000));
    return handed.get();
  }

  void SetUp() override {
    listener_.OnWatch([this](const std::string& path) {
      watched_.push_back(path);
      return takes_;
    });
  }

  QTemporaryDir folder_;
  int broughtForward_ = 0;
  std::vector<std::string> watched_;  // the paths handed over
  bool takes_ = true;                 // whether the running copy takes them
  RaiseListener listener_{[this] { ++broughtForward_; }, 200};
};

// What a peer's bytes read as, as they come: only the start of a request
// waits for more, and a watch request carries an absolute path of bytes.
struct Reading {
  const char* what;
  std::string bytes;
  RequestReading::Kind kind;
  std::string path;
};
void PrintTo(const Reading& c, std::ostream* os) { *os << c.what; }

using Kind = RequestReading::Kind;
const std::string Watch(WatchRequestStart);
const Reading Readings[] = {
    {"nothing yet", "", Kind::Incomplete, ""},
    {"the common start", "skorvane: ", Kind::Incomplete, ""},
    {"a part of the raise", "skorvane: bring your", Kind::Incomplete, ""},
    {"the raise", std::string(RaiseRequestLine), Kind::Raise, ""},
    {"the raise and more", std::string(RaiseRequestLine) + "junk\n", Kind::Raise, ""},
    {"a part of the watch", "skorvane: watch the", Kind::Incomplete, ""},
    {"a watch without its end", Watch + "2f61", Kind::Incomplete, ""},
    {"a watch", Watch + "2f612e7265706c6179\n", Kind::Watch, "/a.replay"},
    {"a path of any bytes", Watch + "2f0a20ff5c\n", Kind::Watch, "/\n \xff\\"},
    {"a relative path", Watch + "612e7265706c6179\n", Kind::Bad, ""},
    {"a NUL in the path", Watch + "2f0061\n", Kind::Bad, ""},
    {"no path", Watch + "\n", Kind::Bad, ""},
    {"an odd digit", Watch + "2f6\n", Kind::Bad, ""},
    {"upper-case hex", Watch + "2F61\n", Kind::Bad, ""},
    {"hex going wrong", Watch + "2f6x", Kind::Bad, ""},
    {"a path too long", Watch + "2f" + std::string(2 * MaxHandedPathBytes, '6') + "\n", Kind::Bad,
     ""},
    {"a watch that never ends", Watch + std::string(MaxRequestBytes, '6'), Kind::Bad, ""},
    {"another command", "skorvane: quit\n", Kind::Bad, ""},
};

class ReadingTest : public ::testing::TestWithParam<Reading> {};

TEST_P(ReadingTest, ReadsAsItShould) {
  const RequestReading read = ReadRequest(GetParam().bytes);
  EXPECT_EQ(read.kind, GetParam().kind);
  EXPECT_EQ(read.path, GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Requests, ReadingTest, ::testing::ValuesIn(Readings),
                         NameFromWhat<::testing::TestParamInfo<Reading>>);

TEST(WatchRequest, EveryPathThatMayBeHandedReadsBackTheSameAndNoOtherIsMade) {
  for (const std::string& path :
       {std::string("/a.replay"), std::string("/tmp/with space/\xe8\xa9\xa6\xe5\x90\x88.replay"),
        std::string("/line\nend"), "/" + std::string(MaxHandedPathBytes - 1, 'x')}) {
    const std::string line = WatchRequestLine(path);
    ASSERT_FALSE(line.empty()) << path;
    const RequestReading read = ReadRequest(line);
    EXPECT_EQ(read.kind, Kind::Watch);
    EXPECT_EQ(read.path, path);
  }
  for (const std::string& path :
       {std::string(), std::string("relative.replay"), std::string("/nul\0inside", 11),
        "/" + std::string(MaxHandedPathBytes, 'x')}) {
    EXPECT_EQ(WatchRequestLine(path), "") << path;
  }
}

TEST_F(RaiseRequestTest, AHandedReplayIsTakenOrRefusedAndBringsTheWindowForwardEachTime) {
  ASSERT_EQ(Listen(), QString());
  EXPECT_EQ(Hand("/home/a/shared match.replay"), HandOver::Taken);
  EXPECT_EQ(watched_, std::vector<std::string>{"/home/a/shared match.replay"});
  EXPECT_EQ(broughtForward_, 1);
  takes_ = false;  // in a match
  EXPECT_EQ(Hand("/home/a/other.replay"), HandOver::Busy);
  EXPECT_EQ(broughtForward_, 2);
  // The old request works as ever beside it.
  EXPECT_TRUE(Ask(Socket()));
  EXPECT_EQ(broughtForward_, 3);
  EXPECT_EQ(watched_.size(), 2u);
  // A path that cannot be handed never reaches the socket.
  QString why;
  EXPECT_EQ(Hand("relative.replay", &why), HandOver::Failed);
  EXPECT_FALSE(why.isEmpty());
  EXPECT_EQ(broughtForward_, 3);
}

TEST_F(RaiseRequestTest, AListenerThatWatchesNoReplaysAnswersBusy) {
  RaiseListener plain([this] { ++broughtForward_; }, 200);
  ASSERT_EQ(plain.Listen(Socket()), QString());
  EXPECT_EQ(Hand("/a.replay"), HandOver::Busy);
  EXPECT_EQ(broughtForward_, 1);
}

TEST_F(RaiseRequestTest, ARequestIsAnsweredAndBringsTheWindowForwardOnceEachTime) {
  ASSERT_EQ(Listen(), QString());
  EXPECT_TRUE(Ask(Socket()));
  EXPECT_EQ(broughtForward_, 1);
  EXPECT_TRUE(Ask(Socket()));
  EXPECT_EQ(broughtForward_, 2);
  EXPECT_TRUE(ProcessUntil([&] { return listener_.Peers() == 0; }));
}

TEST_F(RaiseRequestTest, TheSocketIsPrivateLiesWhereAskedAndGoesWithTheListener) {
  ASSERT_EQ(Listen(), QString());
  struct stat info {};
  ASSERT_EQ(::lstat(Socket().c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(info.st_uid, ::geteuid());
  // Nothing else is left in the folder: the socket's first name is gone.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{QStringLiteral("SKORVANE.INI.socket")});
  listener_.Stop();
  EXPECT_NE(::lstat(Socket().c_str(), &info), 0);
  QString why;
  EXPECT_FALSE(Ask(Socket(), &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_EQ(broughtForward_, 0);
}

TEST_F(RaiseRequestTest, AnotherUserCannotReachTheSocket) {
  ASSERT_EQ(::chmod(folder_.path().toLocal8Bit().constData(), 0755), 0);
  ASSERT_EQ(Listen(), QString());
  const std::string socket = Socket();
  const int status = skorvane::testing::RunAsAnOrdinaryUser([&socket] {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::strncpy(where.sun_path, socket.c_str(), sizeof where.sun_path - 1);
    const bool refused =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0 &&
        errno == EACCES;
    return refused ? 0 : 1;
  });
  if (status < 0) GTEST_SKIP() << "could not become the user nobody (65534) in a child";
  EXPECT_EQ(status, 0) << "another user connected to the socket";
}

TEST_F(RaiseRequestTest, AFolderWhosePathIsTooLongForASocketAddressStillWorks) {
  std::string deep = Folder();
  while (deep.size() < 2 * sizeof(sockaddr_un::sun_path)) {
    deep += "/a-rather-long-folder-name";
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
  }
  const std::string socket = deep + "/SKORVANE.INI.socket";
  ASSERT_EQ(listener_.Listen(socket), QString());
  EXPECT_TRUE(Ask(socket));
  EXPECT_EQ(broughtForward_, 1);
}

TEST_F(RaiseRequestTest, ASocketLeftByACrashedCopyIsReplaced) {
  // Bound and closed without removing it, as a killed copy leaves it.
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::strncpy(where.sun_path, Socket().c_str(), sizeof where.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ::close(fd);
  }
  QString why;
  EXPECT_FALSE(Ask(Socket(), &why)) << "the stale socket answered";
  ASSERT_EQ(Listen(), QString());
  EXPECT_TRUE(Ask(Socket()));
  EXPECT_EQ(broughtForward_, 1);
}

// Whatever else lies at the socket's name is not the game's to replace.
struct Occupant {
  const char* what;
  void (*make)(const std::string& path);
};
void PrintTo(const Occupant& c, std::ostream* os) { *os << c.what; }

const Occupant Occupants[] = {
    {"a file", [](const std::string& p) { std::ofstream(p) << "mine\n"; }},
    {"a folder", [](const std::string& p) { ::mkdir(p.c_str(), 0700); }},
    {"a link", [](const std::string& p) { (void)::symlink("/nowhere/at/all", p.c_str()); }},
};

class OccupiedSocketName : public RaiseRequestTest,
                           public ::testing::WithParamInterface<Occupant> {};

TEST_P(OccupiedSocketName, IsLeftAloneAndTheGameRunsWithoutTheListener) {
  GetParam().make(Socket());
  struct stat before {};
  ASSERT_EQ(::lstat(Socket().c_str(), &before), 0);
  EXPECT_NE(Listen(), QString());
  EXPECT_FALSE(listener_.Listening());
  struct stat after {};
  ASSERT_EQ(::lstat(Socket().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  listener_.Stop();
  EXPECT_EQ(::lstat(Socket().c_str(), &after), 0) << "Stop removed what was not the listener's";
}

INSTANTIATE_TEST_SUITE_P(Occupants, OccupiedSocketName, ::testing::ValuesIn(Occupants),
                         NameFromWhat<::testing::TestParamInfo<Occupant>>);

// Peers that are not a second copy asking: none brings the window forward,
// none gets an answer, each is dropped, and the event loop never waits on
// one.
struct BadPeer {
  const char* what;
  std::vector<std::string> sends;
};
void PrintTo(const BadPeer& c, std::ostream* os) { *os << c.what; }

const BadPeer BadPeers[] = {
    {"nothing at all", {}},
    {"garbage", {std::string("\x00\xff\x13garbage\n", 11)}},
    {"another command", {"skorvane: quit\n"}},
    {"the request without its line end", {"skorvane: bring your window forward"}},
    {"the request in another case", {"SKORVANE: BRING YOUR WINDOW FORWARD\n"}},
    {"a part of the request, then nothing", {"skorvane: bring"}},
    {"a part of the request, then garbage", {"skorvane: bring", "\x7f\n"}},
    {"a flood", {std::string(1 << 20, 'x')}},
    {"a watch request with a relative path", {Watch + "612e7265706c6179\n"}},
    {"a watch request with a NUL in its path", {Watch + "2f0061\n"}},
    {"a watch request in upper-case hex", {Watch + "2F61\n"}},
    {"a watch request too long", {Watch + "2f" + std::string(2 * MaxHandedPathBytes, '6') + "\n"}},
    {"a watch request that never ends", {Watch + std::string(1 << 20, '6')}},
    {"a part of a watch request, then nothing", {Watch + "2f61"}},
};

class BadPeerTest : public RaiseRequestTest, public ::testing::WithParamInterface<BadPeer> {};

TEST_P(BadPeerTest, DoesNothingIsDroppedAndNeverBlocksTheRunningCopy) {
  ASSERT_EQ(Listen(), QString());
  // The event loop goes on throughout: a timer keeps ticking.
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
  ticker.start(5);
  RawPeer peer(Socket());
  ASSERT_TRUE(peer.Connected());
  std::atomic<bool> sent{false};
  // Sent from a thread, so that a flood that fills the socket blocks the
  // sender, never this one.
  std::thread sender([&] {
    for (const std::string& bytes : GetParam().sends) {
      (void)::send(peer.Fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    sent = true;
  });
  std::string answer;
  // The timer ticks while the peer is held (a silent one until its deadline).
  bool closed = false;
  const bool dropped = ProcessUntil(
      [&] {
        closed = closed || peer.ClosedByThePeer(&answer);
        return closed && ticks >= 3;
      },
      10000);
  ::shutdown(peer.Fd(), SHUT_RDWR);  // a sender still blocked on a full socket lets go
  sender.join();
  EXPECT_TRUE(dropped) << "the peer was not dropped";
  EXPECT_EQ(answer, "");
  EXPECT_EQ(broughtForward_, 0);
  EXPECT_TRUE(watched_.empty()) << "a path was taken from " << GetParam().what;
  EXPECT_TRUE(ProcessUntil([&] { return listener_.Peers() == 0; }));
  // And a second copy is answered afterwards as ever.
  EXPECT_TRUE(Ask(Socket()));
  EXPECT_EQ(broughtForward_, 1);
}

INSTANTIATE_TEST_SUITE_P(BadPeers, BadPeerTest, ::testing::ValuesIn(BadPeers),
                         NameFromWhat<::testing::TestParamInfo<BadPeer>>);

TEST_F(RaiseRequestTest, MoreBytesAfterTheRequestAreNotReadAsAnything) {
  ASSERT_EQ(Listen(), QString());
  RawPeer peer(Socket());
  ASSERT_TRUE(peer.Connected());
  peer.Send(std::string(RaiseRequestLine) + std::string(RaiseRequestLine) + "skorvane: quit\n");
  std::string answer;
  EXPECT_TRUE(ProcessUntil([&] { return peer.ClosedByThePeer(&answer); }, 10000));
  EXPECT_EQ(answer, RaiseAnswerLine);
  EXPECT_EQ(broughtForward_, 1);
  EXPECT_TRUE(listener_.Listening());
}

TEST_F(RaiseRequestTest, SilentPeersBeyondTheLimitAreDroppedAtOnceAndASecondCopyIsAnsweredLater) {
  ASSERT_EQ(Listen(), QString());
  std::vector<std::unique_ptr<RawPeer>> silent;
  for (int i = 0; i < MaxPeers; ++i) {
    silent.push_back(std::make_unique<RawPeer>(Socket()));
    ASSERT_TRUE(silent.back()->Connected());
  }
  ASSERT_TRUE(ProcessUntil([&] { return listener_.Peers() == MaxPeers; }));
  RawPeer extra(Socket());
  EXPECT_TRUE(ProcessUntil([&] { return extra.ClosedByThePeer(); }, 10000));
  EXPECT_EQ(listener_.Peers(), MaxPeers);
  // The silent ones are dropped at their deadline, and then a request is heard.
  EXPECT_TRUE(ProcessUntil([&] { return listener_.Peers() == 0; }, 10000));
  EXPECT_TRUE(Ask(Socket()));
  EXPECT_EQ(broughtForward_, 1);
}

TEST(RaiseRequest, ACopyThatNeverAnswersIsGivenUpOnAtTheDeadline) {
  QTemporaryDir folder;
  const std::string socket = QFile::encodeName(folder.path()).toStdString() + "/s.socket";
  // Listening, but never accepting nor answering.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  std::strncpy(where.sun_path, socket.c_str(), sizeof where.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
  ASSERT_EQ(::listen(fd, 1), 0);
  QString why;
  EXPECT_FALSE(AskToBringForward(socket, &why, 300));
  EXPECT_FALSE(why.isEmpty());
  ::close(fd);
}

}  // namespace
}  // namespace skorvane::ui
