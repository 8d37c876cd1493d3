#include <gtest/gtest.h>

#include "app/game_classes.hpp"
#include "platform/log.hpp"
#include "platform/platform.hpp"
#include "support/probe.hpp"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    scrub::registerPlatformClasses();
    scrub::registerGameClasses();
    scrub::test::registerTestClasses();
    // Expected error lines would drown the report; tests read the log sink instead.
    scrub::Log::setEcho(false);
    return RUN_ALL_TESTS();
}
