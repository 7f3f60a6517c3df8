/*
 * Reports a failed fuzz property on stderr and aborts the process.
 */
#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>

namespace varo::fuzz {

void violated(const char* what) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

}  // namespace varo::fuzz
