#pragma once

namespace sorviken {

// The text area keeps its whole text in one buffer that grows as a pass
// rewrites lines. glibc serves a block that large from the heap once a large
// block has been freed, and then grows it by copying, and the freed copy
// stays with the process. Served by mmap instead, it grows in place and what
// is freed goes back to the system. Called once, before the application
// starts.
void keepLargeBuffersOutOfTheHeap();

} // namespace sorviken
