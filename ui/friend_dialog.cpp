/*
 * Runs the dialog in which a player waits for a friend as host or connects to one as guest,
 * through the states Choosing, Hosting, Resolving, Connecting and Joined. A button starts
 * listening, or starts a thread that looks the host up and makes the link; from then on a timer
 * calls Poll, which takes the thread's result and the link's events on the dialog's own thread. A
 * failed attempt goes through Fail, back to Choosing with a message, and SetState keeps widgets
 * and timer in step with the state. The message functions at the top need no dialog.
 */
#include "ui/friend_dialog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>

#include "net/local_hello.h"
#include "ui/widget_look.h"

namespace skorvane::ui {

namespace {

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// ENet's answer when a name cannot be looked up (net/enet_link.cpp).
bool IsNoSuchHost(const std::string& error) { return error.starts_with("no such host"); }

}  // namespace

QString FriendNameMessage() {
  return QCoreApplication::translate(
      "FriendDialog",
      "名前は半角の英数字・記号・空白で 1～20 文字にしてください（空白だけは不可）。");
}

QString FriendPortMessage() {
  return QCoreApplication::translate("FriendDialog", "ポートは 1～65535 の数字にしてください。");
}

QString FriendAddressMessage(AddressError error) {
  switch (error) {
    case AddressError::Empty:
      return QCoreApplication::translate("FriendDialog", "友達のアドレスを入力してください。");
    // The three port errors share one message, since the cure is the same for each.
    case AddressError::NoPort:
    case AddressError::NotAPort:
    case AddressError::PortOutOfRange:
      return QCoreApplication::translate("FriendDialog",
                                         "アドレスのポートは 1～65535 の数字にしてください。");
    // Listed without a default, so the switch names each error; these fall through to the general
    // message with its examples.
    case AddressError::None:
    case AddressError::BadHost:
    case AddressError::UnclosedBracket:
    case AddressError::AfterBracket:
      break;
  }
  return QCoreApplication::translate(
      "FriendDialog",
      "アドレスが正しくありません。例：192.168.1.20、192.168.1.20:47207、myhost:47207");
}

QString FriendIpv6Message() {
  return QCoreApplication::translate(
      "FriendDialog",
      "IPv6 のアドレスにはまだ接続できません。IPv4 のアドレスか名前を使ってください。");
}

QString NoSuchHostMessage(const QString& host) {
  return QCoreApplication::translate("FriendDialog", "「%1」というホストが見つかりません。")
      .arg(host);
}

QString NoAnswerMessage(const QString& address) {
  return QCoreApplication::translate(
             "FriendDialog",
             "%1 "
             "から応答がありません。友達がホストになっているか、アドレスとポートを確かめてください"
             "。")
      .arg(address);
}

// The reason goes in last, so a "%1" or "%2" inside it stays as it is instead of being taken for a
// place to fill.
QString CannotListenMessage(std::uint16_t port, const QString& why) {
  return QCoreApplication::translate(
             "FriendDialog", "ポート %1 で待てません（他のプログラムが使っていませんか）：%2")
      .arg(port)
      .arg(why);
}

QString CannotConnectMessage(const QString& why) {
  return QCoreApplication::translate("FriendDialog", "接続できません：%1").arg(why);
}

// The first flag set, in this order, decides the message, so a busy host is reported as busy even
// if versions differ too. With none of the four flags set, the rules are given as the difference.
QString RefusalMessage(const net::Refusal& refusal) {
  if (refusal.busy)
    return QCoreApplication::translate("FriendDialog", "ホストは他の人と対戦中です。");
  if (refusal.name)
    return QCoreApplication::translate("FriendDialog",
                                       "友達のゲームがあなたの名前を受け付けませんでした。");
  if (refusal.programVersion) {
    return QCoreApplication::translate(
        "FriendDialog", "友達のゲームはバージョンが違います。同じバージョンで対戦してください。");
  }
  if (refusal.replayFormat) {
    return QCoreApplication::translate(
        "FriendDialog",
        "友達のゲームはリプレイの形式が違います。同じバージョンで対戦してください。");
  }
  return QCoreApplication::translate(
      "FriendDialog", "友達のゲームはルールが違います。同じバージョンで対戦してください。");
}

QString MalformedMessage() {
  return QCoreApplication::translate("FriendDialog",
                                     "友達のゲームから読めないデータが届きました。");
}

QString WaitingMessage(std::uint16_t port) {
  return QCoreApplication::translate("FriendDialog", "友達を待っています（ポート %1）…").arg(port);
}

// Both values go in with a single arg call, so a '%' sequence inside `why` is not filled in with
// the second one. The second line tells the host that the waiting goes on.
QString TurnedAwayMessage(const QString& why, std::uint16_t port) {
  return QCoreApplication::translate("FriendDialog", "参加しようとした相手を断りました：%1\n%2")
      .arg(why, WaitingMessage(port));
}

QString ConnectingMessage(const QString& address) {
  return QCoreApplication::translate("FriendDialog", "%1 に接続しています…").arg(address);
}

QString JoinedMessage(const QString& name) {
  return QCoreApplication::translate("FriendDialog", "%1 さんとつながりました。").arg(name);
}

std::vector<QString> ReachableAddresses() {
  // ENet (1.3) speaks IPv4 only: an IPv6 address would be one the friend's
  // game cannot reach.
  std::vector<QString> found;
  for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
    const auto flags = face.flags();
    // An interface that is down or loops back to this computer has no address a friend could use.
    if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
      continue;
    for (const QNetworkAddressEntry& entry : face.addressEntries()) {
      const QHostAddress address = entry.ip();
      if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback()) continue;
      const QString text = address.toString();
      // An address that two interfaces share is listed once; the others keep the order the system
      // gave them.
      if (std::find(found.begin(), found.end(), text) == found.end()) found.push_back(text);
    }
  }
  return found;
}

// What the lookup thread hands over: the link, or why there is none. The
// thread keeps its own share, so a dialog closed meanwhile leaves it nothing
// to write into but this.
struct FriendDialog::Lookup {
  // Guards the three members below, which the lookup thread writes and PollLookup reads.
  std::mutex mutex;
  // Tells a lookup still running from one that failed, as `link` is null in both.
  bool done = false;
  std::unique_ptr<net::EnetLink> link;
  std::string error;
};

FriendDialog::FriendDialog(QWidget* owner, FriendDialogOptions options)
    : QDialog(owner), options_(std::move(options)) {
  setObjectName(QStringLiteral("friendDialog"));
  setWindowTitle(QCoreApplication::translate("FriendDialog", "友達と対戦"));
  setModal(true);
  // A zoom below 1 would give the fonts no size or a negative one.
  const int zoom = std::max(1, options_.zoom);
  setFont(ArialFont(11.25 * zoom));
  SetColours(*this, QColor(0, 0, 0), QColor(192, 192, 192));

  auto* nameLabel = new QLabel(QCoreApplication::translate("FriendDialog", "あなたの名前："), this);
  nameLabel->setObjectName(QStringLiteral("nameLabel"));
  name_ = new QLineEdit(QString::fromStdString(options_.name), this);
  name_->setObjectName(QStringLiteral("nameField"));
  // Limits the length alone; characters outside the name rule can still be typed and are caught by
  // CheckedName.
  name_->setMaxLength(static_cast<int>(net::MaxPlayerNameChars));
  name_->setFont(ArialFont(13.5 * zoom, true));
  SetColours(*name_, QColor(0, 255, 0), QColor(0, 0, 0));
  nameLabel->setBuddy(name_);

  hostBox_ = new QGroupBox(QCoreApplication::translate("FriendDialog", "ホストになる"), this);
  hostBox_->setObjectName(QStringLiteral("hostBox"));
  auto* portLabel = new QLabel(QCoreApplication::translate("FriendDialog", "ポート："), hostBox_);
  portLabel->setObjectName(QStringLiteral("portLabel"));
  port_ = new QLineEdit(QString::number(net::DefaultPort), hostBox_);
  port_->setObjectName(QStringLiteral("portField"));
  // Five digits are enough for 65535; a larger number such as 70000 still fits and is refused by
  // ParsePort.
  port_->setMaxLength(5);
  auto* tellLabel = new QLabel(
      QCoreApplication::translate("FriendDialog", "友達に伝えるこのコンピューターのアドレス："),
      hostBox_);
  tellLabel->setObjectName(QStringLiteral("tellLabel"));
  QStringList shown;
  // Read once, while the dialog is built, so a network that comes up later does not appear until a
  // new dialog is made.
  for (const QString& address : ReachableAddresses()) shown << address;
  addresses_ =
      new QLabel(shown.isEmpty() ? QCoreApplication::translate(
                                       "FriendDialog", "（ネットワークのアドレスが見つかりません）")
                                 : shown.join(QLatin1Char('\n')),
                 hostBox_);
  addresses_->setObjectName(QStringLiteral("machineAddresses"));
  // Lets the player select and copy the address to send it to the friend.
  addresses_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  addresses_->setFont(ArialFont(12 * zoom, true));
  host_ = new QPushButton(QCoreApplication::translate("FriendDialog", "ホスト(&H)"), hostBox_);
  host_->setObjectName(QStringLiteral("hostButton"));
  auto* hostLayout = new QGridLayout(hostBox_);
  hostLayout->addWidget(portLabel, 0, 0);
  hostLayout->addWidget(port_, 0, 1);
  hostLayout->addWidget(tellLabel, 1, 0, 1, 2);
  hostLayout->addWidget(addresses_, 2, 0, 1, 2);
  hostLayout->addWidget(host_, 3, 1, Qt::AlignRight);
  portLabel->setBuddy(port_);

  joinBox_ = new QGroupBox(QCoreApplication::translate("FriendDialog", "参加する"), this);
  joinBox_->setObjectName(QStringLiteral("joinBox"));
  auto* addressLabel =
      new QLabel(QCoreApplication::translate("FriendDialog", "友達のアドレス："), joinBox_);
  addressLabel->setObjectName(QStringLiteral("addressLabel"));
  address_ = new QComboBox(joinBox_);
  address_->setObjectName(QStringLiteral("addressField"));
  address_->setEditable(true);
  // Otherwise Enter in the field would add the typed text to the list, which is filled from
  // options_.recentAddresses alone.
  address_->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& recent : options_.recentAddresses) address_->addItem(FromStd(recent));
  address_->setMinimumContentsLength(22);
  connect_ = new QPushButton(QCoreApplication::translate("FriendDialog", "接続(&C)"), joinBox_);
  connect_->setObjectName(QStringLiteral("connectButton"));
  auto* joinLayout = new QGridLayout(joinBox_);
  joinLayout->addWidget(addressLabel, 0, 0);
  joinLayout->addWidget(address_, 1, 0);
  joinLayout->addWidget(connect_, 1, 1);
  addressLabel->setBuddy(address_);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));
  status_->setWordWrap(true);
  // Room for the longest message (four lines in English at its width).
  status_->setMinimumHeight(status_->fontMetrics().lineSpacing() * 5);
  cancel_ = new QPushButton(QCoreApplication::translate("FriendDialog", "キャンセル"), this);
  cancel_->setObjectName(QStringLiteral("cancelButton"));
  close_ = new QPushButton(QCoreApplication::translate("FriendDialog", "閉じる"), this);
  close_->setObjectName(QStringLiteral("closeButton"));

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(nameLabel);
  nameRow->addWidget(name_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(nameRow);
  layout->addWidget(hostBox_);
  layout->addWidget(joinBox_);
  layout->addWidget(status_);
  layout->addLayout(buttons);
  // The dialog is held at its layout's size hint, so it follows the layout and the player cannot
  // resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Measured once all rows are in the layout. A fixed width makes a long message wrap instead of
  // widening the dialog, and gives ShownHost a width to shorten against. Twice the left margin
  // stands for both sides, so the two must be equal.
  status_->setFixedWidth(layout->sizeHint().width() - 2 * layout->contentsMargins().left());

  connect(host_, &QPushButton::clicked, this, [this] { StartHosting(); });
  connect(connect_, &QPushButton::clicked, this, [this] { StartJoining(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
  connect(close_, &QPushButton::clicked, this, [this] { reject(); });
  // At least 1 ms, since a timer of 0 fires each time the event loop is idle and would keep a
  // processor busy.
  poll_.setInterval(std::max(1, options_.pollIntervalMs));
  poll_.setTimerType(Qt::PreciseTimer);
  connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
  // Must follow the creation of the widgets, since SetState uses them all at once: the name field,
  // both boxes and the two buttons.
  SetState(State::Choosing);
  if (owner != nullptr) CentreOver(*this, *owner);
}

// Does not wait for a lookup still running: its thread is detached and holds what it needs itself.
FriendDialog::~FriendDialog() = default;

QString FriendDialog::ShownHost(const std::string& host) const {
  // The quotes and the message's first words may stand beside it on its line.
  const QFontMetrics metrics(status_->font());
  // Leaves six wide letters free for the text beside the host. A name may be 253 characters with
  // no blank to wrap at, so it is shortened in the middle, which keeps its beginning and the port
  // at its end visible.
  const int room = status_->width() - 6 * metrics.horizontalAdvance(QLatin1Char('W'));
  return metrics.elidedText(FromStd(host), Qt::ElideMiddle, std::max(room, 1));
}

// Gives the name when the rule allows it; otherwise shows the message, puts the cursor in the
// field and gives nothing, and the caller must stop.
std::optional<std::string> FriendDialog::CheckedName() {
  const std::string name = name_->text().toStdString();
  if (!IsFriendName(name)) {
    Fail(FriendNameMessage());
    name_->setFocus();
    return std::nullopt;
  }
  // Called before the link is tried, so the name is reported even if listening or connecting then
  // fails.
  if (options_.nameChosen) options_.nameChosen(name);
  return name;
}

void FriendDialog::StartHosting() {
  const PortReading port = ParsePort(port_->text().toStdString());
  if (port.error != AddressError::None) {
    Fail(FriendPortMessage());
    port_->setFocus();
    return;
  }
  StartHosting(port.port);
}

void FriendDialog::StartHosting(std::uint16_t port) {
  // A start while an attempt runs or a friend is joined does nothing, so it cannot replace the
  // link in use.
  if (state_ != State::Choosing) return;
  const std::optional<std::string> name = CheckedName();
  if (!name) return;
  std::string error;
  // A null link means that listening failed, and `error` then holds the reason shown to the
  // player.
  link_ = net::EnetLink::Listen(net::LocalHello(*name), port, error, options_.limits);
  if (link_ == nullptr) {
    Fail(CannotListenMessage(port, FromStd(error)));
    return;
  }
  side_ = FriendSide::Host;
  // The port is read back from the link, so the field and the message both name the one the link
  // reports.
  port_->setText(QString::number(link_->Port()));
  status_->setText(WaitingMessage(link_->Port()));
  SetState(State::Hosting);
}

void FriendDialog::StartJoining() {
  if (state_ != State::Choosing) return;
  // The address is judged before the name, so with both wrong the player hears of the address
  // first and nameChosen is not called.
  const AddressReading reading = ParseFriendAddress(address_->currentText().toStdString());
  if (!reading.address) {
    Fail(FriendAddressMessage(reading.error));
    address_->setFocus();
    return;
  }
  // The parser accepts IPv6, but the link speaks IPv4 only, so it is refused here before the
  // address is remembered or a thread started.
  if (reading.address->ipv6) {
    Fail(FriendIpv6Message());
    address_->setFocus();
    return;
  }
  const std::optional<std::string> name = CheckedName();
  if (!name) return;
  joining_ = *reading.address;
  const std::string shown = ShownAddress(joining_);
  // Kept before the attempt, so an address that does not answer is offered again too. It is kept
  // as ShownAddress writes it: "myhost:47207" becomes "myhost".
  const std::vector<std::string> recent = WithRecentAddress(options_.recentAddresses, shown);
  options_.recentAddresses = recent;
  if (options_.addressesChosen) options_.addressesChosen(recent);
  address_->clear();
  for (const std::string& one : recent) address_->addItem(FromStd(one));
  // Puts the address just used back into the field, in its kept form, after the list was emptied
  // and filled again.
  address_->setCurrentIndex(0);

  side_ = FriendSide::Guest;
  // One clock covers the lookup and the connecting: it is not started again between them, so
  // answerTimeoutMs limits both together.
  sinceConnect_.start();
  // The name may need the network to look up: a thread of its own does it,
  // and the link it makes is handed over here.
  lookup_ = std::make_shared<Lookup>();
  // The thread gets copies and its share of Lookup, not `this`, because it is detached and may
  // outlive the dialog. The hello is made here, before the thread starts.
  std::thread([lookup = lookup_, hello = net::LocalHello(*name), host = joining_.host,
               port = joining_.port, limits = options_.limits] {
    std::string error;
    std::unique_ptr<net::EnetLink> link = net::EnetLink::Connect(hello, host, port, error, limits);
    // Locked only for the handover, after Connect has returned, so the dialog's thread does not
    // wait on the mutex for as long as a slow lookup takes.
    const std::lock_guard<std::mutex> hold(lookup->mutex);
    lookup->link = std::move(link);
    lookup->error = std::move(error);
    lookup->done = true;
  }).detach();
  status_->setText(ConnectingMessage(ShownHost(shown)));
  SetState(State::Resolving);
}

// Gives up the attempt and clears its message. A running lookup is not stopped, only let go: when
// its thread ends, the last share of Lookup goes, and a link made meanwhile goes with it.
void FriendDialog::Cancel() {
  lookup_.reset();
  link_.reset();
  status_->clear();
  SetState(State::Choosing);
}

void FriendDialog::reject() {
  // Also reached by the Escape key. An attempt under way is ended, but once a friend has joined,
  // closing the dialog keeps the link and the state.
  if (state_ != State::Joined) Cancel();
  QDialog::reject();
}

// Ends an attempt like Cancel, but leaves the reason on show. It drops link_, so code that calls
// it while using the link must look at link_ and state_ again afterwards.
void FriendDialog::Fail(const QString& message) {
  lookup_.reset();
  link_.reset();
  status_->setText(message);
  SetState(State::Choosing);
}

void FriendDialog::SetState(State state) {
  state_ = state;
  const bool choosing = state == State::Choosing;
  name_->setEnabled(choosing);
  hostBox_->setEnabled(choosing);
  joinBox_->setEnabled(choosing);
  // In each state just one of the two buttons shows: Cancel while an attempt runs, Close in
  // Choosing and Joined.
  cancel_->setVisible(state == State::Hosting || state == State::Resolving ||
                      state == State::Connecting);
  close_->setVisible(choosing || state == State::Joined);
  // Only Hosting, Resolving and Connecting have something to poll; in the other two the timer
  // rests.
  if (choosing || state == State::Joined) {
    poll_.stop();
  } else {
    poll_.start();
  }
}

void FriendDialog::Poll() {
  // The steps read state_ anew, so a lookup found finished here moves to Connecting and its link
  // is polled in the same tick. The time limit comes last, so a friend who has joined by this tick
  // is taken even when the time is up. Hosting has no limit.
  if (state_ == State::Resolving) PollLookup();
  if (state_ == State::Hosting || state_ == State::Connecting) PollLink();
  if ((state_ == State::Resolving || state_ == State::Connecting) &&
      sinceConnect_.elapsed() >= static_cast<qint64>(options_.answerTimeoutMs)) {
    Fail(NoAnswerMessage(ShownHost(ShownAddress(joining_))));
  }
}

void FriendDialog::PollLookup() {
  std::unique_ptr<net::EnetLink> link;
  std::string error;
  {
    // The block ends the lock before lookup_ is let go below. That may be the last share, and the
    // mutex must not be destroyed while it is held.
    const std::lock_guard<std::mutex> hold(lookup_->mutex);
    if (!lookup_->done) return;
    link = std::move(lookup_->link);
    error = std::move(lookup_->error);
  }
  lookup_.reset();
  // The lookup is done but made no link. A name that was not found gets its own message; other
  // causes are shown in the link's words.
  if (link == nullptr) {
    Fail(IsNoSuchHost(error) ? NoSuchHostMessage(ShownHost(joining_.host))
                             : CannotConnectMessage(FromStd(error)));
    return;
  }
  link_ = std::move(link);
  SetState(State::Connecting);
}

void FriendDialog::PollLink() {
  // Takes the events that are waiting, not just one a tick. The condition is checked again each
  // time because Fail drops link_ and goes back to Choosing inside the loop.
  while (link_ != nullptr && (state_ == State::Hosting || state_ == State::Connecting)) {
    const std::optional<net::LinkEvent> event = link_->Poll(0);
    if (!event) return;
    switch (event->kind) {
      case net::LinkEvent::Kind::Joined:
        OnJoined(event->hello);
        // Returns at once, so events that come after the hello are not taken here.
        return;
      case net::LinkEvent::Kind::Received:
        break;  // nothing comes before the hello
      case net::LinkEvent::Kind::Refused:
        // For a host this is about one caller: the link stays and the waiting goes on under the
        // new message. For a guest it is the end of the attempt.
        if (state_ == State::Hosting) {
          status_->setText(TurnedAwayMessage(RefusalMessage(event->refusal), link_->Port()));
        } else {
          Fail(RefusalMessage(event->refusal));
        }
        break;
      case net::LinkEvent::Kind::Malformed:
        if (state_ == State::Hosting) {
          status_->setText(TurnedAwayMessage(MalformedMessage(), link_->Port()));
        } else {
          Fail(MalformedMessage());
        }
        break;
      case net::LinkEvent::Kind::Left:
        // A host goes on waiting. A guest that is let go without a word had
        // no answer: ENet cannot tell a host that is not there from one that
        // does not answer.
        if (state_ == State::Connecting) Fail(NoAnswerMessage(ShownHost(ShownAddress(joining_))));
        break;
    }
  }
}

// Keeps a copy of the friend's hello, as the event it came in ends with PollLink. SetState stops
// the polling, and link_ stays in place.
void FriendDialog::OnJoined(const net::Hello& theirs) {
  friend_ = theirs;
  status_->setText(JoinedMessage(FromStd(theirs.name)));
  SetState(State::Joined);
  // Called last, when the friend's hello, the message and the Joined state are all in place for
  // the callback to see.
  if (options_.joined) options_.joined();
}

}  // namespace skorvane::ui
