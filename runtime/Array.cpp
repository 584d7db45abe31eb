// Array faults: an index out of range and a block too large to allocate stop the program.
#include "runtime/Array.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "runtime/Diagnostic.h"

namespace korvane {

void arrayIndexFault(int32_t index, int32_t length) {
    report("array index %d outside 0..%d", index, length - 1);
    std::abort();
}

void arraySizeFault(int64_t bytes) {
    report("array of %" PRId64 " bytes cannot be allocated", bytes);
    std::_Exit(1);
}

}  // namespace korvane
