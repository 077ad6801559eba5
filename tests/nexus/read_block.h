#ifndef LOXA_TESTS_NEXUS_READ_BLOCK_H
#define LOXA_TESTS_NEXUS_READ_BLOCK_H

/**
 * @file
 * @brief Helpers of the block tests: reading a block body from text, filling a taxa block,
 * Windows line ends.
 */

#include <initializer_list>
#include <sstream>
#include <string>

#include "nexus/nxsblock.h"
#include "nexus/nxsexception.h"
#include "nexus/nxstaxablock.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

/// Reads @p text, the part of a block after its name, into @p block; returns the error
/// message, or "" when the block was read to its END.
inline std::string readBlock(NxsBlock& block, const std::string& text) {
    std::istringstream in(text);
    NxsToken token(in);
    try {
        block.Read(token);
    } catch (const NxsException& x) {
        return x.msg;
    }
    return "";
}

inline void fillTaxa(NxsTaxaBlock& taxa, std::initializer_list<const char*> labels) {
    for (const char* l : labels) taxa.AddTaxonLabel(l);
}

/// @p s with every line feed preceded by a carriage return, as files written on Windows.
inline std::string withCrLf(const std::string& s) {
    std::string out;
    for (const char c : s) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

} // namespace loxa::nexus

#endif
