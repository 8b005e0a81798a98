// SPDX-License-Identifier: GPL-3.0-or-later
// The GUI thread's waits. Every wait keeps the event loop running, so socket
// events, timer events and clicks run nested inside whatever wait is in
// progress: callers must expect to be re-entered.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class AsyncSocket;

// The event loop the waits block on. The Qt backend provides the one used by
// the program and the tests; there is exactly one per process.
class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Handles whatever events are pending, without blocking.
  virtual void ProcessPending() = 0;
  // Blocks until at least one event has been handled or `max_ms` (real
  // milliseconds, already scaled) have passed, then returns.
  virtual void WaitForEvents(int64_t max_ms) = 0;
  // A new asynchronous TCP socket whose events arrive on this loop's thread.
  virtual std::unique_ptr<AsyncSocket> CreateSocket() = 0;
  // A repeating timer; returns its id. `period_ms` is already scaled.
  virtual int StartTimer(int64_t period_ms, std::function<void()> tick) = 0;
  virtual void StopTimer(int id) = 0;
  // Ends the program's message loop once the current handler returns.
  virtual void Quit() = 0;
  // Thread-safe: makes a WaitForEvents in progress return (a worker thread
  // uses it to say it has finished).
  virtual void Wake() = 0;
  // How many of the user's input events (keys, mouse buttons, moves and
  // wheel) the loop has handled so far; waits that the user's activity
  // should prolong compare it before and after.
  virtual uint64_t UserInputCount() const { return 0; }
};

// Installs the process's event loop (the backend does this once).
void SetEventLoop(EventLoop* loop);
EventLoop& Loop();
bool HasEventLoop();

// Process-wide time scale (tests only; 1 in the program): every duration the
// program waits for is divided by it. Timestamps are never scaled.
void SetTimeScale(double scale);
double TimeScale();
// A duration in milliseconds divided by the time scale (at least 1 when the
// duration is positive).
int64_t ScaledMs(int64_t ms);

// Milliseconds since an arbitrary start (monotonic, unscaled): the process
// Clock's tick count, real time plus whatever the clock was moved forward.
// The waits below do not read it; they last real time.
uint64_t TickCount();

// The program is stopping (a stop signal, or the session's window is
// gone): no new request starts, and pauses end at once. Thread-safe: the
// stop-signal watcher sets it the moment a signal arrives, before the GUI
// thread has handled anything. ClearStop is for a new session in the same
// process (the program has one; the tests make many).
void RequestStop();
bool StopRequested();
void ClearStop();

// Waits `microseconds` (scaled), handling events meanwhile. Idle waits block,
// they never spin. While the program is stopping it only handles what is
// pending and returns.
void PumpWait(int64_t microseconds);

// Handles events until `done()` is true or `limit_ms` (scaled) has passed.
// `done` is checked before the first wait and after every event handled.
// Returns the last value of `done()`.
bool PumpUntil(const std::function<bool()>& done, int64_t limit_ms);

// Handles events until `done()` is true, however long that takes.
void PumpForever(const std::function<bool()>& done);

}  // namespace platform
