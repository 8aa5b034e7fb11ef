/*
 * Hands out serials from one static counter; after 4294967295 comes 1.
 */
#include "engine/base/PoolHandle.h"

namespace engine {

uint32_t PoolHandle::NextSerial() {
    static uint32_t serial = 0;
    if (++serial == 0) serial = 1;
    return serial;
}

}  // namespace engine
