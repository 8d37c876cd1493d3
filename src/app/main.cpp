#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/app.hpp"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures are large and many are let go at a screen change. glibc raises its mapping
    // threshold to the largest block freed, so later pictures stayed in the heap once freed;
    // fixed, each goes back to the system (the window's peak was 8 MB higher).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    scrub::AppOptions opts;
    std::string error;
    if (!scrub::parseArgs(argc, argv, opts, error)) {
        std::cerr << error << "\n";
        return 2;
    }
    if (opts.help) {
        std::cout << scrub::helpText();
        return 0;
    }
    return scrub::runGame(opts);
}
