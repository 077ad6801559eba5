#include "nexus/nxsblock.h"

#include "nexus/nxsexception.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

unsigned NxsBlock::CharLabelToNumber(NxsString) {
    return 0;
}

unsigned NxsBlock::TaxonLabelToNumber(NxsString) {
    return 0;
}

void NxsBlock::SkippingCommand(NxsString) {}

void NxsBlock::Report(std::ostream&) {}

void NxsBlock::Reset() {}

void NxsBlock::Read(NxsToken&) {}

void NxsBlock::ThrowError(const NxsString& msg, const NxsToken& token) {
    errormsg = msg;
    throw NxsException(errormsg, token);
}

void NxsBlock::DemandEndSemicolon(NxsToken& token, const char* message) {
    token.GetNextToken();
    if (!token.Equals(";")) ThrowError(NxsString(message) + token.GetToken() + " instead", token);
}

void NxsBlock::DemandNotEOF(NxsToken& token) {
    if (token.AtEOF() && token.GetTokenLength() == 0)
        ThrowError("Unexpected end of file encountered", token);
}

void NxsBlock::SkipToSemicolon(NxsToken& token) {
    for (;;) {
        token.GetNextToken();
        DemandNotEOF(token);
        if (token.Equals(";")) return;
    }
}

} // namespace loxa::nexus
