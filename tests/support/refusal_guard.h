// SPDX-License-Identifier: GPL-3.0-or-later
// Fails a test at the first frame the practice world refuses, instead of
// letting the client retry it for ever: the failure names the reason and
// shows the frame, and every request of the client is ended so that the
// start that sent it returns and the test goes on to its end.
//
// The world refuses on its own thread and sends no reply; the guard looks
// at the world's log from a short timer on the event loop, so it acts inside
// whatever wait the client is in (a start's wait, a pause, a test's
// PumpUntil). Once tripped it speeds every later wait of the program up so
// far that the failed test runs to its end at once. A test that expects refusals (an expired
// session, a test of the checker) names them with Allow().
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ladlewise_sim/game_world.h"

namespace test_support {

// The frame in a form a failure message can carry: the header and the
// signature in hex, the body as text.
std::string FrameDump(const std::string& frame);

class RefusalGuard {
 public:
  // `end_requests` ends every channel of the client (the program does the
  // same when its main window goes); it may be empty while there is no
  // client yet.
  RefusalGuard(sim::GameWorld& world, std::function<void()> end_requests);
  ~RefusalGuard();
  RefusalGuard(const RefusalGuard&) = delete;
  RefusalGuard& operator=(const RefusalGuard&) = delete;

  // Refusals whose reason contains `reason_part` are expected: they neither
  // fail the test nor end the requests.
  void Allow(std::string reason_part);

  // Reports the refusals not reported yet (a test's last look, after the
  // client has stopped).
  void Check();

  // True once an unexpected refusal has ended the client's requests (each
  // one does, a client created after the first included).
  bool tripped() const { return tripped_; }

 private:
  bool Allowed(const std::string& reason) const;

  sim::GameWorld& world_;
  std::function<void()> end_requests_;
  std::vector<std::string> allowed_;
  std::size_t seen_ = 0;  // violations looked at so far
  bool tripped_ = false;
  bool checking_ = false;
  int timer_ = 0;
};

}  // namespace test_support
