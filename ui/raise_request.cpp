/*
 * Lets a second copy of the program talk to the running one over a Unix socket, and holds both
 * halves of that exchange. On the listening side, Listen binds the socket and hands it to Qt,
 * TakeConnections gives each accepted peer its own buffer and deadline, and ReadRequest decides
 * after each delivery whether to wait, refuse or act. That side runs inside the event loop,
 * callbacks included. On the asking side, both public functions go through Converse, which blocks
 * until an answer, a failure or the deadline. The two sides share SocketAddress and the check of
 * the peer's user.
 */
#include "ui/raise_request.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "ui/path_words.h"

namespace skorvane::ui {
namespace {

// The path by which `name` in the folder open as `folder` is bound or reached:
// through the descriptor itself where /proc gives it (the very folder, and a
// short path however long the folder's own), else `fullPath`. Empty when
// neither fits a socket's address.
std::string SocketAddress(int folder, const std::string& name, const std::string& fullPath) {
  // The array must also hold the closing NUL, hence the strict comparisons below: with 108 bytes,
  // as on Linux, a path may have 107.
  constexpr std::size_t Room = sizeof(sockaddr_un::sun_path);
  const std::string viaFolder = "/proc/self/fd/" + std::to_string(folder);
  struct stat info {};
  // Without a mounted /proc, or with no descriptor, this fails and the full path is tried instead.
  if (folder >= 0 && ::stat(viaFolder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::string path = viaFolder + "/" + name;
    if (path.size() < Room) return path;
  }
  return fullPath.size() < Room ? fullPath : std::string();
}

// Whether the peer of the connected socket `fd` runs as this user.
bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  // The kernel supplies these credentials, not the peer's messages. A bad descriptor or a failed
  // query counts as another user.
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
         peer.uid == ::geteuid();
}

QByteArray Bytes(std::string_view text) {
  return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr std::string_view HexDigits = "0123456789abcdef";

int HexValue(char c) {
  const std::size_t at = HexDigits.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Whether `hex` is lower-case hex digits only.
bool AllHex(std::string_view hex) {
  return hex.find_first_not_of(HexDigits) == std::string_view::npos;
}

// Whether `path` is one a watch request may carry.
bool HandablePath(std::string_view path) {
  return !path.empty() && path.size() <= MaxHandedPathBytes && path.front() == '/' &&
         path.find('\0') == std::string_view::npos;
}

}  // namespace

std::string WatchRequestLine(const std::string& path) {
  if (!HandablePath(path)) return {};
  std::string line(WatchRequestStart);
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    // High half first: '/' is 0x2f and becomes "2f". In hex, a line end inside a path cannot end
    // the request early.
    line += HexDigits[byte >> 4];
    line += HexDigits[byte & 0xF];
  }
  line += '\n';
  return line;
}

RequestReading ReadRequest(std::string_view bytes) {
  using Kind = RequestReading::Kind;
  const std::size_t end = bytes.find('\n');
  // A whole request of the greatest length has its line end as the last of these bytes, so none
  // can still follow.
  if (end == std::string_view::npos) {
    // Only the start of a request may wait for more.
    if (bytes.size() >= MaxRequestBytes) return {Kind::Bad, {}};
    // No bytes at all, or "skorv", begin both requests and give the default kind, Incomplete.
    if (RaiseRequestLine.starts_with(bytes) || WatchRequestStart.starts_with(bytes)) return {};
    // An odd number of digits is accepted here, because the other half of a byte may still be on
    // its way.
    if (bytes.starts_with(WatchRequestStart) && AllHex(bytes.substr(WatchRequestStart.size())))
      return {};
    return {Kind::Bad, {}};
  }
  // What follows the line end is no part of the request.
  const std::string_view line = bytes.substr(0, end + 1);
  if (line == RaiseRequestLine) return {Kind::Raise, {}};
  if (!line.starts_with(WatchRequestStart)) return {Kind::Bad, {}};
  const std::string_view hex =
      line.substr(WatchRequestStart.size(), line.size() - 1 - WatchRequestStart.size());
  // AllHex also ensures that HexValue never gives -1 in the loop below, and the even length that
  // hex[i + 1] exists.
  if (hex.empty() || hex.size() % 2 != 0 || !AllHex(hex)) return {Kind::Bad, {}};
  std::string path;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    // "2f" gives 2 * 16 + 15 = 47, which is '/'.
    path += static_cast<char>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1]));
  }
  // The sender's own rule, applied again to the decoded bytes: "2e2f61" is "./a", a relative path,
  // and is refused.
  if (!HandablePath(path)) return {Kind::Bad, {}};
  return {Kind::Watch, std::move(path)};
}

RaiseListener::RaiseListener(std::function<void()> bringForward, int requestDeadlineMs)
    : bringForward_(std::move(bringForward)), requestDeadlineMs_(requestDeadlineMs) {
  server_.setMaxPendingConnections(MaxPeers);
  QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] { TakeConnections(); });
}

RaiseListener::~RaiseListener() { Stop(); }

QString RaiseListener::Listen(const std::string& socketFile, int folder) {
  // Listening again first drops the earlier socket, its connections and folder_.
  Stop();
  const std::string folderPath = FolderOf(socketFile);
  name_ = NameOf(socketFile);
  // The same folder, opened anew rather than duplicated: a duplicate would
  // share the lock's open file, and keep its lock after the lock is let go.
  constexpr int Flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  folder_ = folder >= 0 ? ::openat(folder, ".", Flags) : ::open(folderPath.c_str(), Flags);
  if (folder_ < 0) return Reason(folderPath, errno);
  // Takes the error by value, as closing the folder may change errno. With folder_ back at -1, a
  // later Stop has no socket file to look for.
  const auto fail = [this](const std::string& path, int error) {
    QString why = Reason(path, error);
    ::close(folder_);
    folder_ = -1;
    return why;
  };
  // Only a socket is ever replaced.
  struct stat there {};
  // A link is judged as a link, even when it points to a socket, and so is refused. A name that
  // does not exist yet passes.
  if (::fstatat(folder_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
      !S_ISSOCK(there.st_mode)) {
    return fail(socketFile, EEXIST);
  }
  const std::string fresh = name_ + ".new-" + std::to_string(::getpid());
  ::unlinkat(folder_, fresh.c_str(), 0);  // this process's own name, left by a start that failed
  const std::string address = SocketAddress(folder_, fresh, folderPath + "/" + fresh);
  if (address.empty()) return fail(socketFile, ENAMETOOLONG);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return fail(socketFile, errno);
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  // The extra byte is the NUL; SocketAddress has made sure that it fits.
  std::memcpy(where.sun_path, address.c_str(), address.size() + 1);
  int error = 0;
  // Bound, private, listening, and only then in its place.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    error = errno;
  } else if (::fchmodat(folder_, fresh.c_str(), 0600, 0) != 0 || ::listen(fd, MaxPeers) != 0 ||
             ::renameat(folder_, fresh.c_str(), folder_, name_.c_str()) != 0 ||
             ::fstatat(folder_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
    error = errno;
    ::unlinkat(folder_, fresh.c_str(), 0);
  }
  if (error != 0) {
    ::close(fd);
    return fail(socketFile, error);
  }
  // The rename keeps the inode, so these two numbers identify the socket file when Stop looks at
  // the name again.
  device_ = there.st_dev;
  inode_ = there.st_ino;
  // Qt takes over a descriptor that is already listening. If it refuses, the socket is already in
  // its final place and has to be removed from there.
  if (!server_.listen(fd)) {
    ::close(fd);
    ::unlinkat(folder_, name_.c_str(), 0);
    return fail(socketFile, EINVAL);
  }
  return {};
}

void RaiseListener::Stop() {
  if (server_.isListening()) server_.close();
  // Accepted sockets are children of server_. Deleting them at once, not later, lets their
  // destroyed signals count peers_ down while server_ still exists.
  for (QLocalSocket* peer : server_.findChildren<QLocalSocket*>()) {
    peer->abort();
    delete peer;
  }
  if (folder_ < 0) return;
  struct stat there {};
  if (::fstatat(folder_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
      there.st_dev == device_ && there.st_ino == inode_) {
    ::unlinkat(folder_, name_.c_str(), 0);
  }
  ::close(folder_);
  folder_ = -1;
}

void RaiseListener::TakeConnections() {
  while (QLocalSocket* peer = server_.nextPendingConnection()) {
    // Peers turned away here were never counted, so the countdown is connected only after this
    // check.
    if (peers_ >= MaxPeers || !PeerIsThisUser(static_cast<int>(peer->socketDescriptor()))) {
      peer->abort();
      peer->deleteLater();
      continue;
    }
    ++peers_;
    QObject::connect(peer, &QObject::destroyed, &server_, [this] { --peers_; });
    peer->setReadBufferSize(static_cast<qint64>(MaxRequestBytes) + 1);
    auto* deadline = new QTimer(peer);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, peer, [peer] {
      peer->abort();
      peer->deleteLater();
    });
    // Runs from the moment the connection is taken and is not restarted by arriving bytes, so
    // sending slowly gains no time.
    deadline->start(requestDeadlineMs_);
    // The handler below can run several times for one request; these shared values carry its state
    // and go when the peer's connections do.
    auto received = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [this, peer, received, answered] {
      if (*answered) {
        peer->read(peer->bytesAvailable());  // answered already: the rest is dropped
        return;
      }
      *received += peer->read(static_cast<qint64>(MaxRequestBytes) - received->size());
      const RequestReading request =
          ReadRequest(std::string_view(received->constData(), received->size()));
      switch (request.kind) {
        case RequestReading::Kind::Incomplete:
          return;
        case RequestReading::Kind::Bad:
          peer->abort();
          peer->deleteLater();
          return;
        case RequestReading::Kind::Raise:
          *answered = true;
          peer->write(Bytes(RaiseAnswerLine));
          // Closes only once the pending answer is written, unlike abort(), which drops it.
          peer->disconnectFromServer();
          bringForward_();
          return;
        case RequestReading::Kind::Watch: {
          *answered = true;
          // Comes before watch_ is asked, so the window is brought forward even when the answer is
          // busy.
          bringForward_();
          const bool taken = watch_ && watch_(request.path);
          peer->write(Bytes(taken ? WatchTakenLine : WatchBusyLine));
          peer->disconnectFromServer();
          return;
        }
      }
    });
    QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
  }
}

namespace {

// Sends `request` to the copy listening on `socketFile` and gives its answer,
// a line (at most `longest` bytes); empty, with `why`, when there is none
// within the deadline.
QByteArray Converse(const std::string& socketFile, std::string_view request, std::size_t longest,
                    int deadlineMs, QString* why) {
  // An empty array is the failure signal to both callers; the reason is stored only if they asked
  // for one.
  const auto failed = [why](const QString& reason) {
    if (why != nullptr) *why = reason;
    return QByteArray();
  };
  // One deadline covers connecting and reading together: of 3000 ms, a connection that took 1000
  // leaves 2000 for the answer.
  const QDeadlineTimer deadline(deadlineMs);
  const std::string folderPath = FolderOf(socketFile);
  const int folder = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return failed(Reason(folderPath, errno));
  const std::string address = SocketAddress(folder, NameOf(socketFile), socketFile);
  QLocalSocket socket;
  if (!address.empty()) {
    // The address may lead through the folder's descriptor, so that stays open until the
    // connection attempt is over.
    socket.connectToServer(QFile::decodeName(QByteArray::fromStdString(address)));
    socket.waitForConnected(static_cast<int>(deadline.remainingTime()));
  }
  ::close(folder);
  if (address.empty()) return failed(Reason(socketFile, ENAMETOOLONG));
  if (socket.state() != QLocalSocket::ConnectedState) {
    return failed(Decoded(socketFile) + QStringLiteral(": ") + socket.errorString());
  }
  // Checked before anything is written, so another user's socket never receives the request.
  if (!PeerIsThisUser(static_cast<int>(socket.socketDescriptor()))) {
    return failed(Reason(socketFile, EPERM));
  }
  socket.write(Bytes(request));
  QByteArray received;
  while (!received.endsWith('\n') && static_cast<std::size_t>(received.size()) < longest &&
         !deadline.hasExpired()) {
    // Bytes already buffered are read first; waiting then would be for new ones, which may never
    // come.
    if (socket.bytesAvailable() == 0 &&
        !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
      break;
    }
    received += socket.read(static_cast<qint64>(longest) - received.size());
  }
  // A partial answer counts as none, whether the time ran out or the peer closed the connection.
  if (!received.endsWith('\n')) return failed(Reason(socketFile, ETIMEDOUT));
  return received;
}

}  // namespace

bool AskToBringForward(const std::string& socketFile, QString* why, int deadlineMs) {
  const QByteArray answer =
      Converse(socketFile, RaiseRequestLine, RaiseAnswerLine.size(), deadlineMs, why);
  if (answer.isEmpty()) return false;
  if (answer != Bytes(RaiseAnswerLine)) {
    if (why != nullptr) *why = Reason(socketFile, EPROTO);
    return false;
  }
  return true;
}

HandOver HandOverReplay(const std::string& socketFile, const std::string& path, QString* why,
                        int deadlineMs) {
  const std::string request = WatchRequestLine(path);
  // A path that cannot be sent fails here, before any connection is made.
  if (request.empty()) {
    if (why != nullptr) *why = Reason(path, ENAMETOOLONG);
    return HandOver::Failed;
  }
  // The longer answer, "watching" with its line end, sets the limit of 9 bytes; "busy" stops the
  // reading earlier by its own line end.
  const QByteArray answer = Converse(
      socketFile, request, std::max(WatchTakenLine.size(), WatchBusyLine.size()), deadlineMs, why);
  if (answer == Bytes(WatchTakenLine)) return HandOver::Taken;
  if (answer == Bytes(WatchBusyLine)) return HandOver::Busy;
  // For an empty answer Converse has already given the reason; only an unknown answer needs one
  // here.
  if (!answer.isEmpty() && why != nullptr) *why = Reason(socketFile, EPROTO);
  return HandOver::Failed;
}

}  // namespace skorvane::ui
