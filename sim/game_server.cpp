// SPDX-License-Identifier: GPL-3.0-or-later
#include "ladlewise_sim/game_server.h"

#include <array>
#include <asio.hpp>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

class GameServer::Impl {
 public:
  Impl(World& world, ReplyTable& replies, Faults& faults, RequestLog& log, ServerOptions options,
       std::atomic<size_t>& open_connections)
      : world(world),
        replies(replies),
        faults(faults),
        log(log),
        options(options),
        open_connections(open_connections) {}

  void Listen(uint16_t port) {
    tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
    acceptor.open(endpoint.protocol());
    // Listening again on the same port after a refusal must not trip over
    // connections of the last round still in TIME_WAIT.
    acceptor.set_option(tcp::acceptor::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen();
    Accept();
  }

  void Accept();
  void CloseAll();

  // Runs `f` on the server thread and waits for it; inline when the thread
  // is not running.
  template <class F>
  void RunOnServer(F f, bool thread_running) {
    if (!thread_running) {
      f();
      return;
    }
    std::promise<void> done;
    asio::post(io, [&] {
      try {
        f();
        done.set_value();
      } catch (...) {
        done.set_exception(std::current_exception());
      }
    });
    done.get_future().get();
  }

  // Declared first so that it is destroyed last: every socket and timer
  // below belongs to it.
  asio::io_context io;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  tcp::acceptor acceptor{io};
  World& world;
  ReplyTable& replies;
  Faults& faults;
  RequestLog& log;
  ServerOptions options;
  std::atomic<size_t>& open_connections;
  std::atomic<size_t> accepted_connections{0};
  // Connections still open; touched only on the server thread.
  std::map<Connection*, std::weak_ptr<Connection>> live;
};

namespace {
// The QQ number a frame's header carries (bytes 14..17, big-endian, as the
// checker reads it); 0 for a frame too short to hold one.
uint32_t HeaderQq(std::string_view frame) {
  if (frame.size() < 18) return 0;
  uint32_t qq = 0;
  for (std::size_t i = 14; i < 18; ++i) qq = qq << 8 | static_cast<uint8_t>(frame[i]);
  return qq;
}
}  // namespace

class GameServer::Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Impl& impl, tcp::socket socket)
      : impl_(impl), socket_(std::move(socket)), idle_(impl.io), pace_(impl.io) {}
  ~Connection() {
    if (!closed_) --impl_.open_connections;
  }

  void Start() {
    ArmIdle();
    Read();
  }

  void Close() {
    if (closed_) return;
    closed_ = true;
    asio::error_code ignored;
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    idle_.cancel();
    pace_.cancel();
    impl_.live.erase(this);
    --impl_.open_connections;
  }

 private:
  void Read() {
    socket_.async_read_some(
        asio::buffer(chunk_),
        [self = shared_from_this()](asio::error_code ec, size_t n) { self->OnRead(ec, n); });
  }

  void OnRead(asio::error_code ec, size_t n) {
    if (closed_) return;
    if (ec) {
      // The peer closed (or the connection broke): what arrived is all
      // there will be, so it is checked as it stands.
      peer_closed_ = true;
      if (!frame_done_ && !buffer_.empty()) {
        frame_done_ = true;
        Process(buffer_);
      }
      if (!sending_) Close();
      return;
    }
    ArmIdle();
    if (frame_done_) {
      if (!extra_reported_) {
        extra_reported_ = true;
        Violate("bytes after the frame: a connection carries one request");
      }
      Read();
      return;
    }
    buffer_.append(chunk_.data(), n);
    if (FrameEnds(buffer_)) {
      frame_done_ = true;
      Process(buffer_);
    } else if (buffer_.size() > impl_.options.max_frame_bytes) {
      Violate("no frame trailer within " + std::to_string(impl_.options.max_frame_bytes) +
              " bytes");
      Close();
    }
    if (!closed_) Read();
  }

  void Violate(std::string reason) {
    impl_.log.Add(Violation{std::move(reason), buffer_, Clock::now()});
  }

  void Process(const std::string& frame) {
    // A frame of the second player is checked and answered as that
    // player's; any other QQ number meets the player's and is refused.
    std::optional<World::ActingPlayer> acting;
    if (const uint32_t qq = HeaderQq(frame); qq != 0 && impl_.world.IsPlayer(qq)) {
      acting.emplace(impl_.world, qq);
    }
    FrameCheck check = CheckFrame(frame, impl_.world.MakeCheckContext());
    if (!check.ok()) {
      Violate(check.violation);  // no reply: the client's wait runs out
      return;
    }
    Request& request = *check.request;
    request.received = Clock::now();
    const Fault fault = impl_.faults.Take(request.kind);
    impl_.log.Add(request);
    if (fault.close_early) {
      Close();
      return;
    }
    if (fault.no_reply) return;
    writes_ = ShapeReply(impl_.replies.Produce(request, impl_.world), fault);
    gap_ = std::chrono::milliseconds(fault.chunk_gap_ms);
    sending_ = true;
    if (fault.delay_ms > 0) {
      Pace(std::chrono::milliseconds(fault.delay_ms));
    } else {
      SendNext();
    }
  }

  void Pace(std::chrono::milliseconds wait) {
    pace_.expires_after(wait);
    pace_.async_wait([self = shared_from_this()](asio::error_code ec) {
      if (ec || self->closed_) return;
      self->SendNext();
    });
  }

  void SendNext() {
    if (next_write_ >= writes_.size()) {
      sending_ = false;
      if (peer_closed_) Close();
      return;
    }
    asio::async_write(socket_, asio::buffer(writes_[next_write_]),
                      [self = shared_from_this()](asio::error_code ec, size_t) {
                        if (self->closed_) return;
                        if (ec) {
                          self->Close();
                          return;
                        }
                        self->ArmIdle();
                        ++self->next_write_;
                        if (self->next_write_ < self->writes_.size() && self->gap_.count() > 0) {
                          self->Pace(self->gap_);
                        } else {
                          self->SendNext();
                        }
                      });
  }

  void ArmIdle() {
    idle_.expires_after(impl_.options.idle_timeout);
    idle_.async_wait([self = shared_from_this()](asio::error_code ec) {
      if (ec || self->closed_) return;
      // Re-armed after this wait had already completed: not idle after all.
      if (self->idle_.expiry() > Clock::now()) return;
      // A late or paced reply is still on its way; silence is ours, not the
      // client's.
      if (self->sending_) {
        self->ArmIdle();
        return;
      }
      if (!self->frame_done_ && !self->buffer_.empty()) {
        self->Violate("incomplete frame of " + std::to_string(self->buffer_.size()) +
                      " bytes when the connection went idle");
      }
      self->Close();
    });
  }

  Impl& impl_;
  tcp::socket socket_;
  asio::steady_timer idle_;
  asio::steady_timer pace_;  // reply delay and the gaps between chunks
  std::array<char, 4096> chunk_{};
  std::string buffer_;
  bool frame_done_ = false;
  bool extra_reported_ = false;
  bool peer_closed_ = false;
  bool sending_ = false;
  bool closed_ = false;
  std::vector<std::string> writes_;
  size_t next_write_ = 0;
  std::chrono::milliseconds gap_{0};
};

void GameServer::Impl::Accept() {
  acceptor.async_accept([this](asio::error_code ec, tcp::socket socket) {
    if (ec) {
      // Aborted: the listener was closed (refusal or stop); whoever opens it
      // again starts a new accept.
      if (ec != asio::error::operation_aborted && acceptor.is_open()) Accept();
      return;
    }
    asio::error_code ignored;
    // Chunked replies must leave as separate segments.
    socket.set_option(tcp::no_delay(true), ignored);
    auto connection = std::make_shared<Connection>(*this, std::move(socket));
    live[connection.get()] = connection;
    ++open_connections;
    ++accepted_connections;
    connection->Start();
    Accept();
  });
}

void GameServer::Impl::CloseAll() {
  auto connections = live;
  for (auto& [raw, weak] : connections) {
    if (auto connection = weak.lock()) connection->Close();
  }
}

GameServer::GameServer(World& world, ReplyTable& replies, Faults& faults, RequestLog& log,
                       ServerOptions options)
    : impl_(std::make_unique<Impl>(world, replies, faults, log, options, open_connections_)) {}

GameServer::~GameServer() { Stop(); }

size_t GameServer::accepted_connections() const { return impl_->accepted_connections; }

void GameServer::Start(uint16_t port) {
  if (thread_.joinable()) throw std::logic_error("GameServer already started");
  impl_->io.restart();
  impl_->Listen(port);
  port_ = impl_->acceptor.local_endpoint().port();
  refusing_ = false;
  impl_->work.emplace(impl_->io.get_executor());
  thread_ = std::thread([this] { impl_->io.run(); });
}

void GameServer::Stop() {
  if (!thread_.joinable()) return;
  asio::post(impl_->io, [this] {
    asio::error_code ignored;
    impl_->acceptor.close(ignored);
    impl_->CloseAll();
    // With the guard gone, run() returns once the aborted operations of the
    // closed sockets and timers have completed: nothing is left behind.
    impl_->work.reset();
  });
  thread_.join();
}

void GameServer::RefuseConnections(bool refuse) {
  impl_->RunOnServer(
      [&] {
        if (refuse == refusing_) return;
        if (refuse) {
          asio::error_code ignored;
          impl_->acceptor.close(ignored);
        } else {
          impl_->Listen(port_);
        }
        refusing_ = refuse;
      },
      thread_.joinable());
}

}  // namespace sim
