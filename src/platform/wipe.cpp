// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wipe.h"

#include <sodium.h>

namespace platform {

void Wipe(std::string& text) {
  // data() to data() + capacity() is the string's own writable buffer.
  sodium_memzero(text.data(), text.capacity());
  text.clear();
}

void WipeBytes(void* data, std::size_t size) {
  if (size > 0) sodium_memzero(data, size);
}

}  // namespace platform
