/*
 * Parses a set expression token by token into a set of 0-based indices. Run() holds back the
 * latest element or range until the next token shows that it is complete, then hands it to
 * AddRange(), which checks the bounds and the memory needed before inserting. GetTokenValue()
 * turns numbers and labels into 1-based elements, while CheckTokenForSubset() copies in the
 * members of a set defined earlier. Errors leave through ThrowError(), and elements added before
 * the error stay in the caller's set.
 */
#include "nexus/nxssetreader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "nexus/nxsassumptionsblock.h"
#include "nexus/nxsblock.h"
#include "nexus/nxsexception.h"
#include "nexus/nxsmemory.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

namespace {

/// Marks "no element yet" in the pending first and last elements.
constexpr unsigned kNone = UINT_MAX;
/// What one element of a set costs: a tree node of three links, a colour and the value,
/// with the allocator's header.
constexpr std::uint64_t kBytesPerElement = 48;

} // namespace

NxsSetReader::NxsSetReader(NxsToken& t, unsigned maxValue, NxsUnsignedSet& iset, NxsBlock& nxsblock,
                           unsigned type, NxsAssumptionsBlock* assumptions)
    : block(nxsblock), token(t), nxsset(iset), max(maxValue), settype(type),
      passumptions(assumptions) {
    // Emptied here and not in Run(), so running the same reader twice would gather both
    // expressions into one set.
    nxsset.clear();
}

// The text goes into the block's errormsg as well as the exception, which takes its place in the
// file from the current token.
void NxsSetReader::ThrowError(const NxsString& msg) {
    block.errormsg = msg;
    throw NxsException(block.errormsg, token);
}

// Checks and adds a range; a single element comes as a range with equal ends. It returns true or
// throws, so callers need not test the result. With modulus 5, 10-20 gives the elements 10, 15 and
// 20, stored as 9, 14 and 19.
bool NxsSetReader::AddRange(unsigned first, unsigned last, unsigned modulus) {
    if (first == kNone || first < 1 || last > max || first > last) {
        NxsString msg("Character number out of range (or range incorrectly specified) in set "
                      "specification");
        // Say which number is wrong and what the range is.
        const char* kind = settype == charset ? "character " : settype == taxset ? "taxon " : "";
        // The detail is added only when one number is clearly to blame: 9-12 with a maximum of 10
        // names 12. A missing or zero start gets the general message alone.
        if (first != kNone && first >= 1 && last > max) {
            msg += NxsString(": ") + kind + std::to_string(last) + " is out of range";
            msg += max == 0 ? std::string(" (there are none)") : " 1-" + std::to_string(max);
        } else if (first != kNone && first > last) {
            msg += ": the range " + std::to_string(first) + "-" + std::to_string(last) +
                   " ends before it begins";
        }
        ThrowError(msg);
    }
    // Every element is a node of the set: a range is refused up front when the set could not
    // be held, rather than when memory runs out on the way.
    const std::uint64_t elements = (last - first) / std::max(modulus, 1u) + 1;
    // Elements already in the set are counted again when the range overlaps them, so this is an
    // upper estimate.
    const std::uint64_t need = (nxsset.size() + elements) * kBytesPerElement;
    const std::uint64_t physical = PhysicalMemoryBytes();
    if (physical != 0 && need > physical) {
        NxsString msg("The range ");
        msg << first << "-" << last;
        if (modulus > 0) msg << "\\" << modulus;
        msg << " holds " << static_cast<unsigned long>(elements)
            << " elements: a set of them needs " << MemoryNeedText(need)
            << ". Give fewer elements.";
        ThrowError(msg);
    }
    const unsigned step = std::max(modulus, 1u);
    // The counter is 64 bits wide so that stepping past a last element near UINT_MAX cannot wrap
    // around and loop forever. Values rise, so the end of the set is a good insertion hint.
    for (std::uint64_t i = first; i <= last; i += step)
        nxsset.insert(nxsset.end(), static_cast<unsigned>(i - 1));
    return true;
}

// Tries the token as a number first and as a label only when that gives no positive value. The
// result is at least 1 but is not compared with max; AddRange() does that.
unsigned NxsSetReader::GetTokenValue() {
    const long long v = LeadingInteger(token.GetToken());
    // Huge numbers are cut to one below kNone, so that they are not mistaken for "no element yet"
    // and still reach the range check.
    unsigned value = v <= 0 ? 0 : (v >= kNone ? kNone - 1 : static_cast<unsigned>(v));
    if (value == 0 && settype == charset)
        value = block.CharLabelToNumber(token.GetToken());
    else if (value == 0 && settype == taxset)
        value = block.TaxonLabelToNumber(token.GetToken());
    if (value == 0) {
        NxsString msg("Set element (");
        msg += token.GetToken();
        msg += ") not a number ";
        if (settype == charset)
            msg += "and not a valid character label";
        else if (settype == taxset)
            msg += "and not a valid taxon label";
        ThrowError(msg);
    }
    return value;
}

// False means the token is no known set name, and Run() then reads it as an element. Without an
// assumptions block there are no names to look up.
bool NxsSetReader::CheckTokenForSubset(const NxsStringVector& knownSetNames) {
    if (!passumptions) return false;
    const NxsString name = token.GetToken();
    for (const NxsString& known : knownSetNames) {
        if (known != name) continue;
        const NxsUnsignedSet& members =
            settype == taxset ? passumptions->GetTaxSet(name) : passumptions->GetCharSet(name);
        // Stored members are 0-based like the result, so they go in directly, without the shift
        // and the bounds check of AddRange().
        nxsset.insert(members.begin(), members.end());
        return true;
    }
    return false;
}

// For 1-5 8 10-.\5; with a maximum of 20, the 8 completes 1-5, the 10 completes the single 8, and
// the ";" completes 10-20 in steps of 5. The stored indices are 0 to 4, 7, 9, 14 and 19.
bool NxsSetReader::Run() {
    NxsStringVector knownSetNames;
    if (passumptions && settype == charset)
        passumptions->GetCharSetNames(knownSetNames);
    else if (passumptions && settype == taxset)
        passumptions->GetTaxSetNames(knownSetNames);

    unsigned rangeBegin = kNone;
    unsigned rangeEnd = kNone;
    bool insideRange = false;
    unsigned modValue = 0;

    for (;;) {
        token.GetNextToken();
        if (token.AtEOF() && token.GetTokenLength() == 0)
            ThrowError("Unexpected end of file encountered");

        if (token.Equals("-")) {
            if (insideRange) ThrowError("The symbol '-' is out of place here");
            // The start is not checked here: a "-" with no pending element, as after ALL or a set
            // name, leaves rangeBegin at kNone, which AddRange() refuses.
            insideRange = true;
        } else if (token.Equals(".")) {
            if (!insideRange)
                ThrowError("The symbol '.' can only be used to specify the end of a range");
            rangeEnd = max;
        } else if (token.Equals("\\")) {
            if (!insideRange)
                ThrowError("The symbol '\\' can only be used after the end of a range has been "
                           "specified");
            token.GetNextToken();
            const long long m = LeadingInteger(token.GetToken());
            if (m <= 0)
                ThrowError(NxsString("The modulus value specified (") + token.GetToken() +
                           ") is invalid; must be greater than 0");
            // The step is only noted; the range waits for the following token before it is added.
            modValue = m >= kNone ? kNone - 1 : static_cast<unsigned>(m);
        } else if (insideRange && rangeEnd == kNone) {
            // The end of a range must be a number or a label, since set names are looked up only
            // where a new element starts.
            rangeEnd = GetTokenValue();
        } else {
            if (insideRange) {
                // The current token belongs to what follows, so the finished range is added before
                // the token is looked at, even when it is the ";" that ends the expression.
                AddRange(rangeBegin, rangeEnd, modValue);
                modValue = 0;
                insideRange = false;
            } else if (rangeBegin != kNone) {
                AddRange(rangeBegin, rangeBegin);
            }
            rangeBegin = kNone;
            rangeEnd = kNone;

            if (token.Equals(";")) return true;
            if (token.Equals(",") || token.Equals("/")) return false;
            if (token.Equals("ALL")) {
                // A maximum of 0 makes ALL an empty set; AddRange(1, 0) would be an error instead.
                if (max > 0) AddRange(1, max);
            } else if (!CheckTokenForSubset(knownSetNames)) {
                rangeBegin = GetTokenValue();
            }
        }
    }
}

// Returns true when the expression, with or without the suffix, ended at ";". After "/ ONLY ," the
// result is false and the "," stays current, just as Run() leaves it.
bool NxsSetReader::Run_lookingForOnlyOption(bool& found_only) {
    bool r = Run();
    found_only = false;
    if (!r && token.Equals("/")) {
        token.GetNextToken();
        if (!token.Equals("ONLY"))
            ThrowError(NxsString("After the \"/\" symbol the keyword \"only\"") +
                       "is expected, but (" + token.GetToken() + ") was foung");
        found_only = true;
        token.GetNextToken();
        // The result of Run() was false because of the "/", so it is worked out again from the
        // token behind ONLY.
        r = token.Equals(";");
    }
    return r;
}

} // namespace loxa::nexus
