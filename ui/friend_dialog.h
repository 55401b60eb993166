#pragma once
// FriendDialog: Game > Play a Friend. The player's name, then either Host
// (a port, the addresses of this machine to tell the friend, then waiting for
// the friend) or Join (the friend's address, the last few offered again, then
// connecting). The link is driven by a timer, a few milliseconds apart, and
// never blocks the window: a name to look up is looked up on a thread of its
// own. Every way it can fail is said in the dialog, which stays open for
// another try; once the friend has joined, `joined` is called and the link,
// the side and the friend's hello are there to take.

#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/enet_link.h"
#include "net/wire.h"
#include "ui/friend_address.h"

namespace skorvane::ui {

enum class FriendSide : std::uint8_t { Host, Guest };

struct FriendDialogOptions {
  std::string name;                          // the name kept from last time
  std::vector<std::string> recentAddresses;  // newest first
  // Called with the name and the address list once they are used, to keep.
  std::function<void(const std::string&)> nameChosen;
  std::function<void(const std::vector<std::string>&)> addressesChosen;
  // Called once the friend has joined (the dialog is still open).
  std::function<void()> joined;
  // How long a guest waits for the host's answer.
  std::uint32_t answerTimeoutMs = 10'000;
  int pollIntervalMs = 8;
  net::LinkLimits limits;
  int zoom = 1;
};

// The dialog's messages, for the tests.
QString FriendNameMessage();
QString FriendPortMessage();
QString FriendAddressMessage(AddressError error);
QString FriendIpv6Message();
QString NoSuchHostMessage(const QString& host);
QString NoAnswerMessage(const QString& address);
QString CannotListenMessage(std::uint16_t port, const QString& why);
QString CannotConnectMessage(const QString& why);
// Why a match was refused, by either side: the first that holds of the host
// busy, the name, the program's version, the replay format, the rules.
QString RefusalMessage(const net::Refusal& refusal);
QString MalformedMessage();
QString WaitingMessage(std::uint16_t port);
QString TurnedAwayMessage(const QString& why, std::uint16_t port);
QString ConnectingMessage(const QString& address);
QString JoinedMessage(const QString& name);

class FriendDialog final : public QDialog {
 public:
  enum class State : std::uint8_t { Choosing, Hosting, Resolving, Connecting, Joined };

  FriendDialog(QWidget* owner, FriendDialogOptions options);
  ~FriendDialog() override;

  // Host on the port field's port, or on `port` (0: one the system picks).
  void StartHosting();
  void StartHosting(std::uint16_t port);
  // Join the address in the address field.
  void StartJoining();
  // Back to choosing, the link closed.
  void Cancel();
  // Escape and Close: the link closed first, unless the friend has joined.
  void reject() override;

  State CurrentState() const { return state_; }
  // Once joined: the link (taken once), this player's side, the friend's hello.
  // Whoever takes the link polls it from then on, at once: what the friend
  // still waits for (this side's hello, the acknowledgements) goes out only
  // as the link is serviced, and the dialog no longer polls it.
  std::unique_ptr<net::EnetLink> TakeLink() { return std::move(link_); }
  FriendSide Side() const { return side_; }
  const net::Hello& FriendHello() const { return friend_; }
  // A host or address as the messages show it: one too wide for the status
  // line, which cannot break inside it, is cut in the middle.
  QString ShownHost(const std::string& host) const;
  // The port hosted on, while hosting.
  std::uint16_t HostedPort() const { return link_ ? link_->Port() : 0; }

  QLineEdit& NameField() { return *name_; }
  QLineEdit& PortField() { return *port_; }
  QLabel& MachineAddresses() { return *addresses_; }
  QComboBox& AddressField() { return *address_; }
  QPushButton& HostButton() { return *host_; }
  QPushButton& ConnectButton() { return *connect_; }
  QPushButton& CancelButton() { return *cancel_; }
  QPushButton& CloseButton() { return *close_; }
  QLabel& Status() { return *status_; }

 private:
  struct Lookup;  // a guest's link made on a thread of its own

  std::optional<std::string> CheckedName();
  void Fail(const QString& message);
  void SetState(State state);
  void Poll();
  void PollLookup();
  void PollLink();
  void OnJoined(const net::Hello& theirs);

  FriendDialogOptions options_;
  QLineEdit* name_;
  QGroupBox* hostBox_;
  QLineEdit* port_;
  QLabel* addresses_;
  QPushButton* host_;
  QGroupBox* joinBox_;
  QComboBox* address_;
  QPushButton* connect_;
  QLabel* status_;
  QPushButton* cancel_;
  QPushButton* close_;
  QTimer poll_;
  QElapsedTimer sinceConnect_;
  State state_ = State::Choosing;
  std::shared_ptr<Lookup> lookup_;
  FriendAddress joining_;
  std::unique_ptr<net::EnetLink> link_;
  FriendSide side_ = FriendSide::Host;
  net::Hello friend_;
};

// This machine's addresses a friend may reach: the IPv4 addresses of the
// interfaces that are up, loopback left out (see FriendDialog).
std::vector<QString> ReachableAddresses();

}  // namespace skorvane::ui
