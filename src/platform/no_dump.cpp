// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/no_dump.h"

#include <sys/prctl.h>

namespace platform {

// prctl is variadic: the unused arguments are passed as explicit zeros.
bool MakeProcessUndumpable() { return prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }

}  // namespace platform
