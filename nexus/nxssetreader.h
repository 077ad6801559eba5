#ifndef LOXA_NEXUS_NXSSETREADER_H
#define LOXA_NEXUS_NXSSETREADER_H

/**
 * @file
 * @brief Reads NEXUS set expressions: numbers, labels, ranges with steps and set names.
 */

#include "nexus/nxsdefs.h"
#include "nexus/nxsstring.h"

namespace loxa::nexus {

class NxsAssumptionsBlock;
class NxsBlock;
class NxsToken;

/**
 * @brief Reads one set expression, such as `1-5 8 10-.\5`, into a set of 0-based indices.
 *
 * Elements are 1-based numbers or, for character and taxon sets, labels that @c block
 * resolves; `ALL` stands for every element, `.` for the last one, and with an assumptions
 * block the names of sets defined earlier stand for their members. The expression ends
 * with ";" (Run() returns true) or with "," or "/" (false; that token stays current).
 * Errors go to @c block.errormsg and are thrown as NxsException.
 */
class NxsSetReader {
public:
    enum NxsSetReaderEnum { generic = 1, charset = 2, taxset = 3 };

    /// Empties @p iset; @p maxValue is the largest valid 1-based element, also the value of ".".
    NxsSetReader(NxsToken& t, unsigned maxValue, NxsUnsignedSet& iset, NxsBlock& nxsblock,
                 unsigned type, NxsAssumptionsBlock* assumptions = nullptr);

    bool Run();
    /// Run(), then the optional `/ only` suffix; @p found_only tells whether it was there.
    bool Run_lookingForOnlyOption(bool& found_only);

protected:
    /// Adds first..last (1-based), every @p modulus-th element when it is above 0.
    bool AddRange(unsigned first, unsigned last, unsigned modulus = 0);
    /// The element the current token names.
    unsigned GetTokenValue();
    /// Adds the members of the set the current token names, if it names one.
    bool CheckTokenForSubset(const NxsStringVector& knownSetNames);

private:
    [[noreturn]] void ThrowError(const NxsString& msg);

    NxsBlock& block;
    NxsToken& token;
    NxsUnsignedSet& nxsset;
    unsigned max;
    unsigned settype;
    NxsAssumptionsBlock* passumptions;
};

} // namespace loxa::nexus

#endif
