// SPDX-License-Identifier: GPL-3.0-or-later
// Secrets (a password, a digest that signs in, a URL that carries one) are
// overwritten where they lie once they have served, so that the freed
// memory the allocator hands on, or a dump of the process, does not hold
// them. The stores are made by libsodium, which the compiler may not drop
// as dead.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Every byte of the string's buffer (its whole capacity: the heap block, or
// the short-string buffer inside the object) set to 0, then the string
// emptied. Its capacity stays, so a secret written into it next does not
// move it.
void Wipe(std::string& text);

// `size` bytes at `data` set to 0.
void WipeBytes(void* data, std::size_t size);

}  // namespace platform
