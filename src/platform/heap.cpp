#include "platform/heap.h"

#include <malloc.h>

namespace platform {

bool KeepFreedHeapForReuse() {
  constexpr int kMiB = 1024 * 1024;
  const bool trim = mallopt(M_TRIM_THRESHOLD, 32 * kMiB) == 1;
  const bool pad = mallopt(M_TOP_PAD, 16 * kMiB) == 1;
  return trim && pad;
}

}  // namespace platform
