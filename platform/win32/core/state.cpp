// The one record of everything the core keeps (core.h).
#include "core/core.h"

namespace win32_core {

CoreState state;

}  // namespace win32_core
