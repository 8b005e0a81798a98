// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/tcp_socket.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractSocket>
#include <QHostAddress>
#include <QHostInfo>
#include <QMetaObject>
#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace platform::qt {
namespace {

// The system's error for a host name that does not resolve.
constexpr int kHostNotFound = 11001;
// The system's error when no socket can be had (out of descriptors or
// buffers).
constexpr int kNoBuffers = 10055;

// The links sockets hold for their connections, alive in the process.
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

// One connection: its descriptor and the notifiers that watch it, the
// connect's (writable) and the data's (readable), and what has been read and
// not yet fetched. The notifiers are its children: they go with it, never
// while one of their own signals is being delivered.
class Link : public QObject {
 public:
  explicit Link(int fd, QObject* parent) : QObject(parent), fd_(fd) {}
  ~Link() override { CloseFd(); }

  int fd() const { return fd_; }
  std::string& received() { return received_; }
  std::string& unsent() { return unsent_; }
  QSocketNotifier* writable = nullptr;
  QSocketNotifier* readable = nullptr;
  bool delivering_data = false;  // its data handler is running

  // Lets the descriptor go; the object stays until it is retired.
  void CloseFd() {
    if (writable) writable->setEnabled(false);
    if (readable) readable->setEnabled(false);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    received_.clear();
    unsent_.clear();
  }

 private:
  int fd_;
  std::string received_;
  std::string unsent_;  // what the system did not take at once
};

class QtTcpSocket : public AsyncSocket {
 public:
  // owner_ takes every object with it; what they report while they go is no
  // longer this socket's.
  ~QtTcpSocket() override {
    link_ = nullptr;
    pending_ = nullptr;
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
    // Every connection gets objects of its own. The data handler is never
    // called again while it runs for a connection, and the reply handlers
    // pump events for long: a request started inside one of them on this
    // same socket (the own refresh that a top-up starts while the outer
    // refresh's reply is still being handled) would never hear its reply.
    Retire(link_);
    link_ = nullptr;
    return BeginConnect(address, port);
  }

  int LastError() const override { return last_error_; }

  bool Send(const std::string& bytes) override {
    if (!link_ || link_->fd() < 0 || peer_closed_) return false;
    if (!link_->unsent().empty()) {  // behind what is still waiting
      link_->unsent() += bytes;
      return true;
    }
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(link_->fd(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        // The rest goes once the system takes more.
        link_->unsent() = bytes.substr(sent);
        link_->writable->setEnabled(true);
        return true;
      } else {
        return false;
      }
    }
    return true;
  }

  std::string Fetch() override {
    if (!link_) return "";
    return std::exchange(link_->received(), std::string());
  }

  void Close() override {
    // A connect under way is given up: its descriptor goes, and it reports
    // nothing any more.
    DropPendingConnect();
    peer_closed_ = false;
    if (link_) link_->CloseFd();
  }

  bool IsOpen() const override {
    return pending_ != nullptr || peer_closed_ || (link_ && link_->fd() >= 0);
  }

 private:
  // One connection of the system's per attempt, made and watched here: a
  // refused or reset attempt is exactly one connection, and the descriptor
  // is used as it comes, non-blocking from its creation, with no calls to
  // learn what this program already knows (addresses, type, flags).
  bool BeginConnect(const QHostAddress& address, uint16_t port) {
    sockaddr_storage peer;
    const socklen_t length = SocketAddress(address, port, peer);
    const int fd = ::socket(peer.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
      last_error_ = kNoBuffers;
      return false;
    }
    last_error_ = kWouldBlock;
    auto* link = new Link(fd, &owner_);
    CountLive(link);
    pending_ = link;
    const int attempt = ++attempt_;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), length) != 0 &&
        errno != EINPROGRESS) {
      // Refused at once: still reported as the event, as a connect under
      // way would be, never from inside this call.
      QMetaObject::invokeMethod(
          link, [this, attempt, link] { ConnectDone(attempt, link, /*refused=*/true); },
          Qt::QueuedConnection);
      return true;
    }
    link->writable = new QSocketNotifier(fd, QSocketNotifier::Write, link);
    QObject::connect(link->writable, &QSocketNotifier::activated, link,
                     [this, attempt, link] { OnWritable(attempt, link); });
    return true;
  }

  // The descriptor is writable: the connect has come to an end, or what a
  // send left over can go now.
  void OnWritable(int attempt, Link* link) {
    if (link != pending_) {
      FlushUnsent(link);
      return;
    }
    ConnectDone(attempt, link, /*refused=*/false);
  }

  void FlushUnsent(Link* link) {
    std::string& unsent = link->unsent();
    while (!unsent.empty() && link->fd() >= 0) {
      const ssize_t n = ::send(link->fd(), unsent.data(), unsent.size(), MSG_NOSIGNAL);
      if (n > 0) {
        unsent.erase(0, static_cast<std::size_t>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) unsent.clear();
        break;
      }
    }
    if (unsent.empty() && link->writable) link->writable->setEnabled(false);
  }

  // The connect of `attempt` has come to an end (the descriptor is
  // writable) or was refused at once.
  void ConnectDone(int attempt, Link* link, bool refused) {
    if (link->writable) link->writable->setEnabled(false);
    if (attempt != attempt_ || link != pending_) {  // given up meanwhile
      Dispatch(link, nullptr);
      return;
    }
    pending_ = nullptr;
    int error = 0;
    socklen_t size = sizeof error;
    if (refused || ::getsockopt(link->fd(), SOL_SOCKET, SO_ERROR, &error, &size) != 0 ||
        error != 0) {
      // A failed attempt is reported as "connected", as the system does;
      // the send that follows fails silently and the caller's wait runs
      // out.
      link->CloseFd();
      retired_.insert(link);
      Dispatch(link, on_connected);
      return;
    }
    link_ = link;
    link->readable = new QSocketNotifier(link->fd(), QSocketNotifier::Read, link);
    QObject::connect(link->readable, &QSocketNotifier::activated, link,
                     [this, link] { OnReadable(link); });
    Dispatch(link, on_connected);
  }

  // Reads what has arrived, and reports it unless the connection's data
  // handler is running already (it fetches again before it returns, as a
  // reply handler does after its pause). A close by the peer is reported
  // once what came before it has been read.
  void OnReadable(Link* link) {
    if (link != link_ || link->fd() < 0) {
      if (link->readable) link->readable->setEnabled(false);
      return;
    }
    bool arrived = false;
    bool ended = false;
    for (;;) {
      char chunk[65536];
      const ssize_t n = ::read(link->fd(), chunk, sizeof chunk);
      if (n > 0) {
        link->received().append(chunk, static_cast<std::size_t>(n));
        arrived = true;
        if (static_cast<std::size_t>(n) == sizeof chunk) continue;  // there may be more
        break;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      ended = true;  // the peer's close, or the connection reset
      break;
    }
    if (ended) link->readable->setEnabled(false);
    if (arrived && !link->delivering_data) {
      link->delivering_data = true;
      Dispatch(link, on_data);
      // The link may have been retired and deleted meanwhile only if no
      // handler of it runs; this one did, so it is still here.
      link->delivering_data = false;
    }
    if (ended && link == link_ && link->fd() >= 0) {
      // To the program the connection stays open until it closes it, as
      // the system's socket would.
      peer_closed_ = true;
      Dispatch(link, on_closed);
    }
  }

  void DropPendingConnect() {
    ++attempt_;
    if (pending_ != nullptr) {
      pending_->CloseFd();
      Retire(pending_);
      pending_ = nullptr;
    }
  }

  // Runs a handler for an event of `link` (or of its refused connect),
  // counting it as running. A handler pumps events for long, and a
  // connection started inside it retires the last one's link; a link may
  // only go once every handler of it has returned (see Retire).
  void Dispatch(Link* link, const std::function<void()>& handler) {
    ++running_[link];
    const std::function<void()> copy = handler;  // the slot may be replaced meanwhile
    if (copy) copy();
    if (--running_[link] > 0) return;
    running_.erase(link);
    // Qt is still delivering the event that called the handler: the link
    // goes from the event queue, at whatever depth the next pump runs. (A
    // deleteLater() would wait until every handler that pumps further up
    // the stack had returned: a start retrying inside a reply handler would
    // pile up one object per attempt.)
    if (retired_.erase(link) > 0) DeleteSoon(link);
  }

  // Lets a connection's link go: at once when none of its handlers runs
  // (nothing of it is then on the stack), else once the last one has
  // returned (Dispatch).
  void Retire(Link* link) {
    if (link == nullptr) return;
    link->CloseFd();
    if (running_.count(link) > 0) {
      retired_.insert(link);
    } else {
      delete link;
    }
  }

  // Deletes `link` from the event queue. Unlike deleteLater(), a queued
  // call is carried out by the next pump however deeply nested.
  void DeleteSoon(Link* link) {
    QMetaObject::invokeMethod(
        &owner_, [link] { delete link; }, Qt::QueuedConnection);
  }

  Link* link_ = nullptr;     // the current connection's, once connected
  Link* pending_ = nullptr;  // the current connect's, while under way
  int attempt_ = 0;          // counts connects; older ones report nothing
  int last_error_ = 0;
  bool peer_closed_ = false;  // the peer closed; not yet closed here
  // Handlers running per link, and retired links waiting for theirs to
  // return.
  std::map<Link*, int> running_;
  std::set<Link*> retired_;
  // Parent of every link this socket has used; declared last, so that it
  // goes first, while the members above are still there.
  QObject owner_;
};

}  // namespace

std::unique_ptr<AsyncSocket> CreateTcpSocket() { return std::make_unique<QtTcpSocket>(); }

int LiveConnectionObjects() { return g_live_objects.load(); }

}  // namespace platform::qt
