#include "platform/qt/tcp_socket.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <set>

namespace platform::qt {
namespace {

// The system's error for a host name that does not resolve.
constexpr int kHostNotFound = 11001;

class QtTcpSocket : public AsyncSocket {
 public:
  QtTcpSocket() { Attach(); }

  // owner_ takes every QTcpSocket with it; what they report while they go
  // is no longer this socket's.
  ~QtTcpSocket() override { socket_ = nullptr; }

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
    // Every connection gets a QTcpSocket of its own. Qt never emits
    // readyRead again while a socket's readyRead handler runs, and the reply
    // handlers pump events for long: a request started inside one of them on
    // this same socket (the own refresh that a top-up starts while the outer
    // refresh's reply is still being handled) would never hear its reply.
    Retire();
    Attach();
    last_error_ = kWouldBlock;
    attempting_ = true;
    socket_->connectToHost(address, port);
    return true;
  }

  int LastError() const override { return last_error_; }

  bool Send(const std::string& bytes) override {
    if (socket_->state() != QAbstractSocket::ConnectedState) return false;
    const qint64 written = socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket_->flush();
    return written == static_cast<qint64>(bytes.size());
  }

  std::string Fetch() override {
    const QByteArray data = socket_->readAll();
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
  }

  void Close() override {
    attempting_ = false;
    closing_ = true;
    socket_->abort();
    closing_ = false;
  }

  bool IsOpen() const override { return socket_->state() != QAbstractSocket::UnconnectedState; }

 private:
  // Events count only while they come from the current connection's
  // QTcpSocket; a retired one may still report its own abort.
  void Attach() {
    QTcpSocket* socket = new QTcpSocket(&owner_);
    socket_ = socket;
    QObject::connect(socket, &QTcpSocket::connected, socket, [this, socket] {
      if (socket != socket_) return;
      attempting_ = false;
      if (on_connected) Dispatch(socket, on_connected);
    });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
      if (socket == socket_ && on_data) Dispatch(socket, on_data);
    });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket,
                     [this, socket](QAbstractSocket::SocketError) {
                       // A failed attempt is reported as "connected", as the
                       // system does; the send that follows fails silently
                       // and the caller's wait runs out.
                       if (socket == socket_ && attempting_) {
                         attempting_ = false;
                         if (on_connected) on_connected();
                       }
                     });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
      if (socket != socket_ || closing_) return;  // our own close, not the peer's
      if (on_closed) on_closed();
    });
  }

  // Runs a handler for `socket`'s event, counting it as running. A handler
  // pumps events for long, and a connection started inside it retires its
  // QTcpSocket; the socket may only go once every handler of it has
  // returned (see Retire).
  void Dispatch(QTcpSocket* socket, const std::function<void()>& handler) {
    ++running_[socket];
    const std::function<void()> copy = handler;  // the slot may be replaced meanwhile
    copy();
    if (--running_[socket] > 0) return;
    running_.erase(socket);
    if (retired_.erase(socket) > 0) socket->deleteLater();
  }

  // Closes the current QTcpSocket and lets it go. When one of its handlers
  // is still running further up the stack it is deleted after that handler
  // has returned (Dispatch); a deleteLater() posted from deeper down would
  // be carried out by a pump nested inside that very handler, before Qt has
  // finished delivering its event.
  void Retire() {
    QTcpSocket* old = socket_;
    socket_ = nullptr;
    old->abort();
    if (running_.count(old) > 0) {
      retired_.insert(old);
    } else {
      old->deleteLater();
    }
  }

  QTcpSocket* socket_ = nullptr;  // the current connection's
  int last_error_ = 0;
  bool attempting_ = false;
  bool closing_ = false;
  // Handlers running per QTcpSocket, and retired sockets waiting for theirs
  // to return.
  std::map<QTcpSocket*, int> running_;
  std::set<QTcpSocket*> retired_;
  // Parent of every QTcpSocket this socket has used; declared last, so that
  // it goes first, while the members above are still there.
  QObject owner_;
};

}  // namespace

std::unique_ptr<AsyncSocket> CreateTcpSocket() { return std::make_unique<QtTcpSocket>(); }

}  // namespace platform::qt
