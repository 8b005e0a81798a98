// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/heap.h"

#include <malloc.h>

namespace platform {

// glibc's settings otherwise stay its defaults.
bool GiveBackAfterReply(std::size_t reply_bytes) {
  if (reply_bytes < kLargeReplyBytes) return false;
  // malloc_trim releases the free pages inside the heap too, not only its
  // top.
  return malloc_trim(0) == 1;
}

}  // namespace platform
