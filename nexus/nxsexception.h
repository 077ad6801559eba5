#ifndef LOXA_NEXUS_NXSEXCEPTION_H
#define LOXA_NEXUS_NXSEXCEPTION_H

/**
 * @file
 * @brief The one exception type of NEXUS reading and of command execution.
 */

#include "nexus/nxsdefs.h"
#include "nexus/nxsstring.h"

namespace loxa::nexus {

class NxsToken;

/**
 * @brief An error in input or in a command: its message and where it was noticed.
 *
 * Thrown by value, caught by reference. The raiser stores the same message in its
 * @c errormsg before throwing.
 */
class NxsException {
public:
    NxsString msg;
    file_pos pos = 0;
    long line = 0;
    long col = 0;

    NxsException(const NxsString& s, file_pos fp = 0, long fl = 0, long fc = 0)
        : msg(s), pos(fp), line(fl), col(fc) {}
    /// Takes the position, line and column of the token's current place.
    NxsException(const NxsString& s, const NxsToken& t);
};

} // namespace loxa::nexus

#endif
