#pragma once
// A second copy of the game asks the running one to bring its window forward,
// as desktop programs do, through a local socket beside the lock file
// (SKORVANE.INI.socket, in the records' folder: see SingleInstance).
//
// The running copy's side, RaiseListener:
// - The socket is made in the locked folder itself (the folder the lock is
//   held on, by its descriptor, so that a folder renamed meanwhile does not
//   matter), first under a name of its own, made private to this user (0600)
//   before it takes connections, then put in the place of the socket in one
//   step: it is never reachable with other permissions, and a socket left by
//   a copy that crashed is replaced (only the copy holding the lock makes
//   one, so whatever socket lies there belongs to no live copy). Anything else
//   at that name (a file, a folder, a link) is left alone, and the copy runs
//   without the listener.
// - It takes one request from a peer of this user's own (its credentials,
//   SO_PEERCRED): the fixed line RaiseRequestLine, answered RaiseAnswerLine,
//   which brings the window forward; or a replay to watch (WatchRequestLine:
//   a file's absolute path, in hex), which brings the window forward too and
//   is answered WatchTakenLine when the running copy takes the file to watch,
//   WatchBusyLine when it will not now (see RaiseListener::OnWatch). The path
//   is only ever opened read-only, as a replay, by the game's own checks;
//   that is all a request can do. Anything else --
//   other bytes, more bytes, nothing within RequestDeadlineMs, another user,
//   more than MaxPeers connections at once -- closes the connection unanswered.
//   It reads as the event loop delivers, never waiting, and keeps at most a
//   line's bytes of a peer's.
//
// The second copy's side, AskToBringForward and HandOverReplay: connects,
// sends the line and waits for the answer at most a deadline; a socket of
// another user is not spoken to. A copy from before the replays could be
// handed over closes the connection on a watch request unanswered, which the
// second copy takes as no answer.

#include <QLocalServer>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

namespace skorvane::ui {

inline constexpr std::string_view RaiseRequestLine = "skorvane: bring your window forward\n";
inline constexpr std::string_view RaiseAnswerLine = "brought forward\n";
inline constexpr int RequestDeadlineMs = 2000;
inline constexpr int MaxPeers = 4;
inline constexpr int AnswerDeadlineMs = 3000;
// A replay to watch: this, the path's bytes in lower-case hex, a line end.
inline constexpr std::string_view WatchRequestStart = "skorvane: watch the replay ";
inline constexpr std::string_view WatchTakenLine = "watching\n";
inline constexpr std::string_view WatchBusyLine = "busy\n";
// The longest path a watch request carries (PATH_MAX with its NUL).
inline constexpr std::size_t MaxHandedPathBytes = 4095;
// The longest request, a line end included.
inline constexpr std::size_t MaxRequestBytes =
    WatchRequestStart.size() + 2 * MaxHandedPathBytes + 1;

// The request that hands `path` over (bytes; absolute, 1 to
// MaxHandedPathBytes, no NUL): empty when it cannot be handed.
std::string WatchRequestLine(const std::string& path);

// What the bytes a peer sent so far are.
struct RequestReading {
  enum class Kind {
    Incomplete,  // the start of a request: more is to come
    Bad,         // no request: the connection is closed
    Raise,       // RaiseRequestLine, whole
    Watch,       // a watch request, whole: `path`
  };
  Kind kind = Kind::Incomplete;
  std::string path;
};
RequestReading ReadRequest(std::string_view bytes);

class RaiseListener {
 public:
  // `requestDeadlineMs`: how long a peer has to send its request.
  explicit RaiseListener(std::function<void()> bringForward,
                         int requestDeadlineMs = RequestDeadlineMs);
  ~RaiseListener();
  RaiseListener(const RaiseListener&) = delete;
  // What a watch request does: brings the window forward and takes the path
  // to watch (true) or not now (false). None: every watch request is busy.
  void OnWatch(std::function<bool(const std::string& path)> watch) { watch_ = std::move(watch); }
  RaiseListener& operator=(const RaiseListener&) = delete;

  // Listens on `socketFile` (bytes), made in `folder`, a descriptor of the
  // folder it lies in (opened anew through it; -1: opened by its path).
  // Empty when it listens; else why not (the path and the system's reason).
  QString Listen(const std::string& socketFile, int folder = -1);
  // Stops listening, closes every connection and removes the socket, when
  // what lies at its name is still the one this listener made.
  void Stop();
  bool Listening() const { return server_.isListening(); }
  // The connections open now (for tests).
  int Peers() const { return peers_; }

 private:
  void TakeConnections();

  std::function<void()> bringForward_;
  std::function<bool(const std::string&)> watch_;
  int requestDeadlineMs_;
  QLocalServer server_;
  int folder_ = -1;  // the socket's folder
  std::string name_;
  unsigned long long device_ = 0, inode_ = 0;  // the socket file made
  int peers_ = 0;
};

// Asks the copy listening on `socketFile` (bytes) to bring its window
// forward: whether it answered that it did within `deadlineMs`. Never waits
// longer. `why` takes the reason when not.
bool AskToBringForward(const std::string& socketFile, QString* why = nullptr,
                       int deadlineMs = AnswerDeadlineMs);

// Hands the replay at `path` (bytes, absolute) to the copy listening on
// `socketFile`, within `deadlineMs`.
enum class HandOver {
  Taken,   // it watches it, now or once its start-up is done
  Busy,    // it is in a match, or has a window open: not now
  Failed,  // no answer (`why` says why): no copy listens, or one too old
};
HandOver HandOverReplay(const std::string& socketFile, const std::string& path,
                        QString* why = nullptr, int deadlineMs = AnswerDeadlineMs);

}  // namespace skorvane::ui
