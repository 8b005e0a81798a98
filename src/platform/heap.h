// SPDX-License-Identifier: GPL-3.0-or-later
// How the process's heap gives freed memory back to the system.
#pragma once

#include <cstddef>

namespace platform {

// Replies at least this long leave a parse peak worth giving back: a friend
// list of thousands parses into tens of thousands of small JSON objects.
inline constexpr std::size_t kLargeReplyBytes = 256 * 1024;

// Called once a reply has been handled, from the one place every game reply
// ends (protocol::RequestChannel). After a large reply, the freed heap (the
// peak of its parse, freed in small pieces between live objects, which
// glibc's own trimming of the heap's top does not reach) goes back to the
// system, so that the program's resident size is what it holds, not what a
// parse once needed. A small reply changes nothing. Returns whether memory
// was given back.
bool GiveBackAfterReply(std::size_t reply_bytes);

}  // namespace platform
