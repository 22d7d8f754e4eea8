/*
 * Supplies the name and version as string literals; callers must not free them.
 */
#include "foundation/version.h"

namespace app {
const char* gameName() { return "Pellmoor"; }
const char* gameVersion() { return "0.1"; }
}  // namespace app
