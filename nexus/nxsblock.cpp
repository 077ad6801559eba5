/*
 * Supplies the do-nothing defaults of a block and the token checks that derived blocks share. The
 * checks work on the tokenizer's current token, mostly after moving it one step, and report
 * failures through ThrowError(), so a check that returns has succeeded.
 */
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

void NxsBlock::ImportRead(NxsToken&, NxsReader::ImportOptionsStruct) {}

std::unique_ptr<NxsBlock> NxsBlock::SaveContents() const {
    return nullptr;
}

void NxsBlock::RestoreContents(NxsBlock&) {}

void NxsBlock::ThrowError(const NxsString& msg, const NxsToken& token) {
    // Stored before the throw, so the text can still be read from the block once the exception has
    // been caught.
    errormsg = msg;
    throw NxsException(errormsg, token);
}

void NxsBlock::DemandEndSemicolon(NxsToken& token, const char* message) {
    token.GetNextToken();
    if (!token.Equals(";")) ThrowError(NxsString(message) + token.GetToken() + " instead", token);
}

void NxsBlock::DemandNotEOF(NxsToken& token) {
    // Both conditions are needed: the last token of a file may be read with the input already at
    // its end, and it is still valid while it has characters.
    if (token.AtEOF() && token.GetTokenLength() == 0)
        ThrowError("Unexpected end of file encountered", token);
}

void NxsBlock::DemandBlockNameSemicolon(NxsToken& token, const char* tail) {
    token.GetNextToken();
    if (!token.Equals(";"))
        ThrowError(NxsString("Expecting ';' after ") + id + " block name, but found " +
                       token.GetToken() + tail,
                   token);
}

void NxsBlock::HandleEndCommand(NxsToken& token) {
    // The keyword is still the current token here; the message must be chosen before
    // DemandEndSemicolon() reads past it.
    DemandEndSemicolon(token, token.Equals("END")
                                  ? "Expecting ';' to terminate the END command, but found "
                                  : "Expecting ';' to terminate the ENDBLOCK command, but found ");
}

void NxsBlock::DemandEquals(NxsToken& token, const NxsString& errorStart) {
    token.GetNextToken();
    DemandNotEOF(token);
    if (!token.Equals("=")) ThrowError(errorStart + token.GetToken() + " instead", token);
}

void NxsBlock::SkipToSemicolon(NxsToken& token) {
    for (;;) {
        token.GetNextToken();
        // Without this check a command lacking its ";" would keep the loop running at the end of
        // input.
        DemandNotEOF(token);
        if (token.Equals(";")) return;
    }
}

} // namespace loxa::nexus
