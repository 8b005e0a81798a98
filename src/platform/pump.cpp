// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/pump.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "platform/clock.h"

namespace platform {

namespace {
EventLoop* g_loop = nullptr;
double g_time_scale = 1.0;
std::atomic<bool> g_stopping{false};
}  // namespace

void SetEventLoop(EventLoop* loop) { g_loop = loop; }

EventLoop& Loop() {
  if (!g_loop) throw std::logic_error("no event loop installed");
  return *g_loop;
}

bool HasEventLoop() { return g_loop != nullptr; }

void RequestStop() { g_stopping.store(true); }
bool StopRequested() { return g_stopping.load(std::memory_order_relaxed); }
void ClearStop() { g_stopping.store(false); }

void SetTimeScale(double scale) { g_time_scale = scale > 0 ? scale : 1.0; }
double TimeScale() { return g_time_scale; }

int64_t ScaledMs(int64_t ms) {
  if (ms <= 0) return 0;
  const auto scaled = static_cast<int64_t>(std::llround(static_cast<double>(ms) / g_time_scale));
  return scaled < 1 ? 1 : scaled;
}

uint64_t TickCount() { return ProcessClock().TickCount(); }

namespace {
// Real microseconds since an arbitrary start, for sub-millisecond deadlines.
// Deliberately the steady clock itself, not the program's Clock: a wait
// lasts real time whatever a test has done to the moment or the ticks.
int64_t NowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Blocks on the loop until `deadline_us`, returning after every handled event
// so the caller can re-check its condition.
bool WaitStep(int64_t deadline_us) {
  const int64_t left_us = deadline_us - NowUs();
  if (left_us <= 0) return false;
  Loop().WaitForEvents((left_us + 999) / 1000);
  return true;
}
}  // namespace

void PumpWait(int64_t microseconds) {
  const double scaled = static_cast<double>(microseconds) / g_time_scale;
  const int64_t deadline = NowUs() + static_cast<int64_t>(scaled);
  // A wait that blocks handles what is pending as it starts: the dispatcher
  // sends the posted events before it polls, and a ready socket or timer
  // ends the poll at once. Only a wait too short to block handles it here,
  // so a pause costs one poll, not a poll that cannot wait and then one
  // that does.
  if (StopRequested() || !WaitStep(deadline)) {
    Loop().ProcessPending();
    return;
  }
  while (!StopRequested() && WaitStep(deadline)) {
  }
}

bool PumpUntil(const std::function<bool()>& done, int64_t limit_ms) {
  const int64_t deadline = NowUs() + ScaledMs(limit_ms) * 1000;
  Loop().ProcessPending();
  if (done()) return true;
  while (WaitStep(deadline)) {
    if (done()) return true;
  }
  return done();
}

void PumpForever(const std::function<bool()>& done) {
  Loop().ProcessPending();
  while (!done()) Loop().WaitForEvents(1000);
}

}  // namespace platform
