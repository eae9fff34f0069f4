/*
 * Empties the C++ and C output buffers by hand, because _exit would discard them.
 */
#include "engine/platform/process/process_end.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace engine {

void EndProcessNow(int status) {
    std::cout.flush();
    std::clog.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::_exit(status);
}

}  // namespace engine
