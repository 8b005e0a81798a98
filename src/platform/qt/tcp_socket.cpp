// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/tcp_socket.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostAddress>
#include <QHostInfo>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <set>

namespace platform::qt {
namespace {

// The system's error for a host name that does not resolve.
constexpr int kHostNotFound = 11001;
// The system's error when no socket can be had (out of descriptors or
// buffers).
constexpr int kNoBuffers = 10055;

// QObjects a socket holds for its connections (QTcpSocket, the notifier of
// a connect under way), alive in the process.
std::atomic<int> g_live_objects{0};

// Counts `object` as live until it is destroyed.
void CountLive(QObject* object) {
  ++g_live_objects;
  QObject::connect(object, &QObject::destroyed, [] { --g_live_objects; });
}

// The address as the system's connect takes it.
socklen_t SocketAddress(const QHostAddress& address, uint16_t port, sockaddr_storage& out) {
  std::memset(&out, 0, sizeof out);
  if (address.protocol() == QAbstractSocket::IPv6Protocol) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&out);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(port);
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    std::memcpy(&in6->sin6_addr, bytes.c, sizeof bytes.c);
    return sizeof *in6;
  }
  auto* in4 = reinterpret_cast<sockaddr_in*>(&out);
  in4->sin_family = AF_INET;
  in4->sin_port = htons(port);
  in4->sin_addr.s_addr = htonl(address.toIPv4Address());
  return sizeof *in4;
}

class QtTcpSocket : public AsyncSocket {
 public:
  // owner_ takes every object with it; what they report while they go is no
  // longer this socket's.
  ~QtTcpSocket() override {
    socket_ = nullptr;
    if (notifier_) notifier_->setEnabled(false);
    notifier_ = nullptr;
    if (pending_fd_ >= 0) ::close(pending_fd_);
  }

  bool Connect(const std::string& host, uint16_t port) override {
    Close();
    QHostAddress address;
    if (!address.setAddress(QString::fromStdString(host))) {
      // Name lookup happens before the connect returns, so that a host that
      // cannot be resolved fails at once.
      const QHostInfo info = QHostInfo::fromName(QString::fromStdString(host));
      address = QHostAddress();
      for (const QHostAddress& candidate : info.addresses()) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
          address = candidate;
          break;
        }
      }
      if (address.isNull() && !info.addresses().isEmpty()) address = info.addresses().first();
      if (address.isNull()) {
        last_error_ = kHostNotFound;
        return false;
      }
    }
    // Every connection gets objects of its own. Qt never emits readyRead
    // again while a socket's readyRead handler runs, and the reply handlers
    // pump events for long: a request started inside one of them on this
    // same socket (the own refresh that a top-up starts while the outer
    // refresh's reply is still being handled) would never hear its reply.
    Retire(socket_);
    socket_ = nullptr;
    return BeginConnect(address, port);
  }

  int LastError() const override { return last_error_; }

  bool Send(const std::string& bytes) override {
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return false;
    const qint64 written = socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket_->flush();
    return written == static_cast<qint64>(bytes.size());
  }

  std::string Fetch() override {
    if (!socket_) return "";
    const QByteArray data = socket_->readAll();
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
  }

  void Close() override {
    // A connect under way is given up: its descriptor goes, and it reports
    // nothing any more.
    DropPendingConnect();
    peer_closed_ = false;
    if (!socket_) return;
    closing_ = true;
    socket_->abort();
    closing_ = false;
  }

  bool IsOpen() const override {
    return pending_fd_ >= 0 || peer_closed_ ||
           (socket_ && socket_->state() != QAbstractSocket::UnconnectedState);
  }

 private:
  // The connect itself is the system's, not QTcpSocket's: after a refused
  // or reset attempt QTcpSocket opens a second connection to the same
  // address on its own, within a few milliseconds, and an attempt of this
  // program is exactly one connection. The descriptor goes to a QTcpSocket
  // once it is connected.
  bool BeginConnect(const QHostAddress& address, uint16_t port) {
    sockaddr_storage peer;
    const socklen_t length = SocketAddress(address, port, peer);
    const int fd = ::socket(peer.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      last_error_ = kNoBuffers;
      return false;
    }
    last_error_ = kWouldBlock;
    pending_fd_ = fd;
    const int attempt = ++attempt_;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), length) != 0 &&
        errno != EINPROGRESS) {
      // Refused at once: still reported as the event, as a connect under
      // way would be, never from inside this call.
      QMetaObject::invokeMethod(
          &owner_, [this, attempt] { ConnectDone(attempt, nullptr); }, Qt::QueuedConnection);
      return true;
    }
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Write, &owner_);
    CountLive(notifier);
    notifier_ = notifier;
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [this, attempt, notifier] { ConnectDone(attempt, notifier); });
    return true;
  }

  // The connect of `attempt` has come to an end (the notifier reports the
  // descriptor writable) or failed at once (no notifier). Runs inside the
  // notifier's own signal: the notifier goes once its handler has returned.
  void ConnectDone(int attempt, QSocketNotifier* notifier) {
    QObject* source = &owner_;
    if (notifier) {
      notifier->setEnabled(false);  // a QTcpSocket may now watch the descriptor
      if (notifier == notifier_) notifier_ = nullptr;
      retired_.insert(notifier);
      source = notifier;
    }
    if (attempt != attempt_ || pending_fd_ < 0) {  // given up meanwhile
      Dispatch(source, nullptr);
      return;
    }
    const int fd = pending_fd_;
    pending_fd_ = -1;
    int error = 0;
    socklen_t size = sizeof error;
    if (notifier == nullptr || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 ||
        error != 0) {
      ::close(fd);
      // A failed attempt is reported as "connected", as the system does;
      // the send that follows fails silently and the caller's wait runs
      // out.
      Dispatch(source, on_connected);
      return;
    }
    auto* socket = new QTcpSocket(&owner_);
    CountLive(socket);
    Attach(socket);
    socket->setSocketDescriptor(fd, QAbstractSocket::ConnectedState);
    socket_ = socket;
    Dispatch(source, on_connected);
  }

  void DropPendingConnect() {
    ++attempt_;
    if (notifier_) {
      notifier_->setEnabled(false);
      Retire(notifier_);
      notifier_ = nullptr;
    }
    if (pending_fd_ >= 0) {
      ::close(pending_fd_);
      pending_fd_ = -1;
    }
  }

  // Events count only while they come from the current connection's
  // QTcpSocket; a retired one may still report its own abort.
  void Attach(QTcpSocket* socket) {
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
      if (socket == socket_) Dispatch(socket, on_data);
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
      if (socket != socket_ || closing_) return;  // our own close, not the peer's
      // QTcpSocket has let the connection go by itself; to the program it
      // stays open until it closes it, as the system's socket would.
      peer_closed_ = true;
      Dispatch(socket, on_closed);
    });
  }

  // Runs a handler for an event of `source` (a QTcpSocket or a connect's
  // notifier), counting it as running. A handler pumps events for long, and
  // a connection started inside it retires the objects of the last one;
  // such an object may only go once every handler of it has returned (see
  // Retire).
  void Dispatch(QObject* source, const std::function<void()>& handler) {
    ++running_[source];
    const std::function<void()> copy = handler;  // the slot may be replaced meanwhile
    if (copy) copy();
    if (--running_[source] > 0) return;
    running_.erase(source);
    // Qt is still delivering the event that called the handler: the object
    // goes from the event queue, at whatever depth the next pump runs. (A
    // deleteLater() would wait until every handler that pumps further up
    // the stack had returned: a start retrying inside a reply handler would
    // pile up one object per attempt.)
    if (retired_.erase(source) > 0) DeleteSoon(source);
  }

  // Lets a connection's object go: at once when none of its handlers runs
  // (nothing of it is then on the stack), else once the last one has
  // returned (Dispatch).
  void Retire(QObject* object) {
    if (object == nullptr) return;
    if (auto* socket = qobject_cast<QTcpSocket*>(object)) {
      closing_ = true;
      socket->abort();
      closing_ = false;
    }
    if (running_.count(object) > 0) {
      retired_.insert(object);
    } else {
      delete object;
    }
  }

  // Deletes `object` from the event queue. Unlike deleteLater(), a queued
  // call is carried out by the next pump however deeply nested.
  void DeleteSoon(QObject* object) {
    QMetaObject::invokeMethod(
        &owner_, [object] { delete object; }, Qt::QueuedConnection);
  }

  QTcpSocket* socket_ = nullptr;         // the current connection's, once connected
  QSocketNotifier* notifier_ = nullptr;  // the current connect's, while under way
  int pending_fd_ = -1;                  // the descriptor of a connect under way
  int attempt_ = 0;                      // counts connects; older ones report nothing
  int last_error_ = 0;
  bool closing_ = false;
  bool peer_closed_ = false;  // the peer closed; not yet closed here
  // Handlers running per object, and retired objects waiting for theirs to
  // return.
  std::map<QObject*, int> running_;
  std::set<QObject*> retired_;
  // Parent of every object this socket has used; declared last, so that it
  // goes first, while the members above are still there.
  QObject owner_;
};

}  // namespace

std::unique_ptr<AsyncSocket> CreateTcpSocket() { return std::make_unique<QtTcpSocket>(); }

int LiveConnectionObjects() { return g_live_objects.load(); }

}  // namespace platform::qt
