#ifndef LOXA_ENGINE_UTIL_INTERRUPT_GUARD_H
#define LOXA_ENGINE_UTIL_INTERRUPT_GUARD_H

/**
 * @file
 * @brief Letting an interrupt (Ctrl-C at a terminal) stop one computation instead of the
 * program.
 */

#include <memory>

namespace loxa::engine {

/**
 * @brief While a guard lives, an interrupt signal (SIGINT) is only noted, so that a long
 * computation that polls Interrupted() can stop cleanly; when the guard goes, the handling
 * that was in place before is restored, so that an interrupt ends the program again.
 *
 * A signal handler can reach no object, so the note is the one program-wide flag of the
 * engine; only one guard may live at a time.
 */
class CInterruptGuard {
public:
    /// Clears the note and starts noting interrupts.
    CInterruptGuard();
    ~CInterruptGuard();
    CInterruptGuard(const CInterruptGuard&) = delete;
    CInterruptGuard& operator=(const CInterruptGuard&) = delete;

    /// Whether an interrupt came since the last guard was made.
    static bool Interrupted();

private:
    /// The handling in place before the guard.
    struct Previous;
    std::unique_ptr<Previous> previous;
};

} // namespace loxa::engine

#endif
