/*
 * Calls glibc's malloc_trim with no padding kept at the heap top.
 */
#include "platform/linux/glibc/FreeMemory.h"

#include <malloc.h>

namespace kavo {

void returnFreeMemory() {
    malloc_trim(0);
}

} // namespace kavo
