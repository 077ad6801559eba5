#ifndef LOXA_ENGINE_UTIL_INTERNAL_ERROR_H
#define LOXA_ENGINE_UTIL_INTERNAL_ERROR_H

/**
 * @file
 * @brief The exception of an impossible state inside the engine.
 */

#include <stdexcept>

namespace loxa::engine {

/**
 * @brief Thrown when the engine finds itself in a state that correct code never reaches (a
 * parameter number that does not exist, data that do not fit the object they are given to).
 *
 * Errors in the user's input are NxsExceptions. An internal error ends the command in which
 * it occurs; the interpreter reports its text, which begins "Internal error", and goes on.
 */
class InternalError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace loxa::engine

#endif
