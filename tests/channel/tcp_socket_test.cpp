// SPDX-License-Identifier: GPL-3.0-or-later
// The program's TCP socket over real loopback connections on the real Qt
// event loop: one connection per connect, and the objects of retired
// connections freed however deeply the start that retires them is nested.
#include "platform/qt/tcp_socket.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "platform/pump.h"
#include "raw_server.h"

namespace {

std::atomic<int> g_inet_sockets{0};

}  // namespace

// Counts the IPv4 sockets the process opens — Qt's as well as the program's
// own — and opens them as the system would.
extern "C" int socket(int domain, int type, int protocol) {
  using Socket = int (*)(int, int, int);
  static const auto real = reinterpret_cast<Socket>(dlsym(RTLD_NEXT, "socket"));
  if (domain == AF_INET) ++g_inet_sockets;
  return real(domain, type, protocol);
}

namespace {

// A loopback port nobody listens on: every connect to it is refused.
uint16_t RefusingPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

TEST(TcpSocket, ARefusedConnectIsOneConnectionAndOneConnectedEvent) {
  const uint16_t port = RefusingPort();
  auto socket = platform::qt::CreateTcpSocket();
  int events = 0;
  socket->on_connected = [&] { ++events; };
  const int before = g_inet_sockets.load();
  for (int attempt = 1; attempt <= 3; ++attempt) {
    ASSERT_TRUE(socket->Connect("127.0.0.1", port));
    EXPECT_EQ(socket->LastError(), platform::kWouldBlock);
    ASSERT_TRUE(platform::PumpUntil([&] { return events == attempt; }, 2000));
    // Long enough for a second connection of the same attempt to show.
    platform::PumpWait(50000);
    EXPECT_FALSE(socket->Send("x")) << "the attempt was refused";
    EXPECT_EQ(g_inet_sockets.load() - before, attempt) << "connections after attempt " << attempt;
    socket->Close();
  }
  EXPECT_EQ(events, 3);
}

TEST(TcpSocket, RetiredConnectionsGoWhileTheRetryingStartIsNestedInAHandler) {
  web_test::RawServer silent(web_test::RawServer::Mode::kSilent);
  auto outer = platform::qt::CreateTcpSocket();
  auto retrying = platform::qt::CreateTcpSocket();
  int connects = 0;
  retrying->on_connected = [&] { ++connects; };
  constexpr int kAttempts = 40;
  int most_alive = 0;
  bool ran = false;
  // The outer connection's handler pumps for as long as a start that never
  // hears a reply keeps retrying inside it, as a reply handler does.
  outer->on_connected = [&] {
    for (int i = 1; i <= kAttempts; ++i) {
      ASSERT_TRUE(retrying->Connect("127.0.0.1", static_cast<uint16_t>(silent.port())));
      ASSERT_TRUE(platform::PumpUntil([&] { return connects == i; }, 2000));
      platform::PumpWait(1000);
      most_alive = std::max(most_alive, platform::qt::LiveConnectionObjects());
    }
    ran = true;
  };
  ASSERT_TRUE(outer->Connect("127.0.0.1", static_cast<uint16_t>(silent.port())));
  ASSERT_TRUE(platform::PumpUntil([&] { return ran; }, 20000));
  // The two sockets' current connections, and at most the one that is
  // being let go.
  EXPECT_LE(most_alive, 4) << "after " << kAttempts << " nested attempts";
  EXPECT_TRUE(retrying->Send("still connected"));
}

TEST(TcpSocket, AReplyOfManyReadsArrivesWholeBeforeThePeersClose) {
  // Several of the socket's reads long, then the peer closes.
  std::string reply(300000, '\0');
  for (std::size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<char>('a' + i % 26);
  web_test::RawServer server(web_test::RawServer::Mode::kAnswer, reply);
  auto socket = platform::qt::CreateTcpSocket();
  std::string received;
  int data_events = 0;
  int closes = 0;
  std::size_t received_at_close = 0;
  socket->on_connected = [&] { EXPECT_TRUE(socket->Send("GET / HTTP/1.1\r\n\r\n")); };
  socket->on_data = [&] {
    ++data_events;
    received += socket->Fetch();
  };
  socket->on_closed = [&] {
    ++closes;
    received_at_close = received.size();
  };
  ASSERT_TRUE(socket->Connect("127.0.0.1", static_cast<uint16_t>(server.port())));
  ASSERT_TRUE(platform::PumpUntil([&] { return closes > 0; }, 5000));
  platform::PumpWait(50000);  // nothing more is reported
  EXPECT_EQ(closes, 1);
  EXPECT_GE(data_events, 1);
  EXPECT_EQ(received_at_close, reply.size()) << "the close came before the data";
  EXPECT_TRUE(received == reply);
  // Closed by the peer, open here until the program closes it.
  EXPECT_TRUE(socket->IsOpen());
  EXPECT_FALSE(socket->Send("x"));
  socket->Close();
  EXPECT_FALSE(socket->IsOpen());
  EXPECT_EQ(socket->Fetch(), "");
}

}  // namespace
