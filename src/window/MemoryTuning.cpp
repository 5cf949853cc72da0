#include "MemoryTuning.h"

#include <malloc.h>

namespace sorviken {

void keepLargeBuffersOutOfTheHeap() {
    // Setting the threshold also stops glibc from raising it on its own.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

} // namespace sorviken
