/*
 * Parses the command line, then exits with 2 on a bad one, prints the help, or runs the game.
 */
#include <iostream>

#include "app/app.hpp"

int main(int argc, char** argv) {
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
