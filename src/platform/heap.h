// SPDX-License-Identifier: GPL-3.0-or-later
// How the process's heap gives freed memory back to the system.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// A friend list of thousands parses into tens of thousands of small JSON
// objects, freed again at every refresh and scan. By default glibc hands
// the freed top of the heap back to the system as soon as it passes 128 KiB,
// again and again within one parse, and the parse faults the same pages in
// each time: on a virtual machine that costs more than the parse itself.
// From now on up to 32 MiB of freed heap are kept for reuse while a reply
// is handled, and the heap grows 16 MiB at a time. Returns false when the
// allocator refused a setting (the program goes on as before).
bool KeepFreedHeapForReuse();

// Replies at least this long leave a parse peak worth giving back.
inline constexpr std::size_t kLargeReplyBytes = 256 * 1024;
// How long the program must go without another large reply before the
// peak goes back (real milliseconds, never scaled).
inline constexpr int64_t kGiveBackDelayMs = 2000;

// Called once a reply has been parsed and shown. After a large one, the
// freed heap (the peak of its parse) goes back to the system once no other
// large reply has come for kGiveBackDelayMs: the program's resident size
// then is what it holds, not what a parse once needed. Giving it back at
// once would make the next large reply fault every page in again, and
// replies come in runs (both lists, one after the other; a user pressing
// refresh again), so each one restarts the delay. Without an event loop the
// heap is given back at once. A small reply changes nothing.
void GiveBackAfterReply(std::size_t reply_bytes);

// Gives the freed heap back to the system now. Returns whether any memory
// was released.
bool GiveBackFreedHeap();

}  // namespace platform
