/*
 * Copies a token's position, line and column into an exception, which needs NxsToken's full
 * definition.
 */
#include "nexus/nxsexception.h"

#include "nexus/nxstoken.h"

namespace loxa::nexus {

NxsException::NxsException(const NxsString& s, const NxsToken& t)
    : msg(s), pos(t.GetFilePosition()), line(t.GetFileLine()), col(t.GetFileColumn()) {}

} // namespace loxa::nexus
