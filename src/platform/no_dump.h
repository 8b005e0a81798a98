// SPDX-License-Identifier: GPL-3.0-or-later
// The process holds the session key for as long as it runs, and the
// password and its digests while a sign-in is made: it is made
// non-dumpable at start, so that neither a core file nor another process of
// the same user (a debugger attaching, gcore, /proc/<pid>/mem) can read its
// memory. The setting is the process's own: programs it starts (the
// browser, xdg-open) run as they would.
#pragma once

namespace platform {

// prctl(PR_SET_DUMPABLE, 0). False when the kernel refused it.
bool MakeProcessUndumpable();

}  // namespace platform
