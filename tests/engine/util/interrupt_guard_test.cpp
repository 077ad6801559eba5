#include "engine/util/interrupt_guard.h"

#include <gtest/gtest.h>

#include <csignal>

#include <signal.h>

namespace loxa::engine {
namespace {

/// The handler of SIGINT now.
void (*CurrentHandler())(int) {
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    return now.sa_handler;
}

TEST(CInterruptGuard, NotesInterruptsWhileItLivesAndRestoresTheHandlerAfter) {
    void (*before)(int) = CurrentHandler();
    {
        CInterruptGuard guard;
        EXPECT_FALSE(CInterruptGuard::Interrupted());
        // The program goes on: the interrupt is only noted.
        std::raise(SIGINT);
        EXPECT_TRUE(CInterruptGuard::Interrupted());
    }
    EXPECT_EQ(CurrentHandler(), before);
    // A new guard starts without the old note.
    CInterruptGuard again;
    EXPECT_FALSE(CInterruptGuard::Interrupted());
}

} // namespace
} // namespace loxa::engine
