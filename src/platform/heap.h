// How the process's heap gives freed memory back to the system.
#pragma once

namespace platform {

// A friend list of thousands parses into tens of thousands of small JSON
// objects, freed again at every refresh and scan. By default glibc hands
// the freed top of the heap back to the system at once, and the next reply
// faults the same pages in again: on a virtual machine that costs more than
// the parse itself. From now on up to 32 MiB of freed heap are kept for
// reuse, and the heap grows 16 MiB at a time. Returns false when the
// allocator refused a setting (the program goes on as before).
bool KeepFreedHeapForReuse();

}  // namespace platform
