// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/heap.h"

#include <malloc.h>

#include "platform/pump.h"

namespace platform {

namespace {

// The heap is the process's, so is its one pending give-back: the timer and
// the loop it runs on (a timer id means nothing to another loop, and a test
// process may make several loops one after the other).
struct PendingGiveBack {
  EventLoop* loop = nullptr;
  int timer = 0;
};
PendingGiveBack pending;

void CancelPending() {
  if (pending.loop != nullptr && HasEventLoop() && &Loop() == pending.loop) {
    pending.loop->StopTimer(pending.timer);
  }
  pending = {};
}

}  // namespace

bool KeepFreedHeapForReuse() {
  constexpr int kMiB = 1024 * 1024;
  const bool trim = mallopt(M_TRIM_THRESHOLD, 32 * kMiB) == 1;
  const bool pad = mallopt(M_TOP_PAD, 16 * kMiB) == 1;
  return trim && pad;
}

// malloc_trim releases the free pages inside the heap too, not only its
// top, which a peak of many small objects interleaved with live ones needs.
bool GiveBackFreedHeap() { return malloc_trim(0) == 1; }

void GiveBackAfterReply(std::size_t reply_bytes) {
  if (reply_bytes < kLargeReplyBytes) return;
  CancelPending();
  if (!HasEventLoop()) {
    GiveBackFreedHeap();
    return;
  }
  pending.loop = &Loop();
  pending.timer = pending.loop->StartTimer(kGiveBackDelayMs, [] {
    CancelPending();  // one-shot
    GiveBackFreedHeap();
  });
}

}  // namespace platform
