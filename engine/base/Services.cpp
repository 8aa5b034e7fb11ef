/*
 * Holds the process-wide pointer to the services table, initially null.
 */
#include "engine/base/Services.h"

namespace engine {

Services* Services::Instance = nullptr;

}  // namespace engine
