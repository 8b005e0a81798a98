#include "platform/qt/tcp_socket.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>

namespace platform::qt {
namespace {

// The system's error for a host name that does not resolve.
constexpr int kHostNotFound = 11001;

class QtTcpSocket : public AsyncSocket {
 public:
  QtTcpSocket() {
    QObject::connect(&socket_, &QTcpSocket::connected, [this] {
      if (on_connected) on_connected();
    });
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
      if (on_data) on_data();
    });
    QObject::connect(&socket_, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError) {
      // A failed attempt is reported as "connected", as the system does;
      // the send that follows fails silently and the caller's wait runs out.
      if (attempting_) {
        attempting_ = false;
        if (on_connected) on_connected();
      }
    });
    QObject::connect(&socket_, &QTcpSocket::connected, [this] { attempting_ = false; });
    QObject::connect(&socket_, &QTcpSocket::disconnected, [this] {
      if (closing_) return;  // our own close, not the peer's
      if (on_closed) on_closed();
    });
  }

  ~QtTcpSocket() override {
    closing_ = true;
    socket_.abort();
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
    last_error_ = kWouldBlock;
    attempting_ = true;
    socket_.connectToHost(address, port);
    return true;
  }

  int LastError() const override { return last_error_; }

  bool Send(const std::string& bytes) override {
    if (socket_.state() != QAbstractSocket::ConnectedState) return false;
    const qint64 written = socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket_.flush();
    return written == static_cast<qint64>(bytes.size());
  }

  std::string Fetch() override {
    const QByteArray data = socket_.readAll();
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
  }

  void Close() override {
    attempting_ = false;
    closing_ = true;
    socket_.abort();
    closing_ = false;
  }

  bool IsOpen() const override { return socket_.state() != QAbstractSocket::UnconnectedState; }

 private:
  QTcpSocket socket_;
  int last_error_ = 0;
  bool attempting_ = false;
  bool closing_ = false;
};

}  // namespace

std::unique_ptr<AsyncSocket> CreateTcpSocket() { return std::make_unique<QtTcpSocket>(); }

}  // namespace platform::qt
