/*
 * Swaps the SIGINT handler for one that only sets a flag, which the computation polls through
 * Interrupted(), and puts the former handling back on destruction.
 */
#include "engine/util/interrupt_guard.h"

#include <atomic>
#include <csignal>

#if defined(__unix__) || defined(__APPLE__)
#include <signal.h>
#define LOXA_HAVE_SIGACTION 1
#endif

namespace loxa::engine {

namespace {

// Lock-free, so that the signal handler may set it.
std::atomic<bool> interrupted{false};
// A lock taken inside the handler could deadlock if the signal stopped the thread holding it.
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void NoteInterrupt(int) {
    interrupted.store(true, std::memory_order_relaxed);
}

} // namespace

struct CInterruptGuard::Previous {
#ifdef LOXA_HAVE_SIGACTION
    struct sigaction action;
#else
    void (*handler)(int);
#endif
};

CInterruptGuard::CInterruptGuard() : previous(std::make_unique<Previous>()) {
    // Cleared before the handler goes in, so that an interrupt arriving right after installation
    // is not wiped out.
    interrupted.store(false, std::memory_order_relaxed);
#ifdef LOXA_HAVE_SIGACTION
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    // A read interrupted by the signal is resumed rather than failed.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previous->action);
#else
    previous->handler = std::signal(SIGINT, NoteInterrupt);
#endif
}

CInterruptGuard::~CInterruptGuard() {
#ifdef LOXA_HAVE_SIGACTION
    // Restores the saved flags and signal mask along with the handler.
    sigaction(SIGINT, &previous->action, nullptr);
#else
    std::signal(SIGINT, previous->handler);
#endif
}

bool CInterruptGuard::Interrupted() {
    return interrupted.load(std::memory_order_relaxed);
}

} // namespace loxa::engine
