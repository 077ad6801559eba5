#ifndef LOXA_NEXUS_NXSDEFS_H
#define LOXA_NEXUS_NXSDEFS_H

/**
 * @file
 * @brief Container and position types shared by every class of the NEXUS library.
 */

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace loxa::nexus {

class NxsString;

/// Stream position: the number of bytes consumed from the start of the input.
using file_pos = std::int64_t;

using NxsStringVector = std::vector<NxsString>;
using NxsBoolVector = std::vector<bool>;
/// Ordered set of 0-based indices (characters or taxa).
using NxsUnsignedSet = std::set<unsigned>;
using NxsStringMap = std::map<NxsString, NxsString>;
/// Named sets, as defined by CHARSET, TAXSET and EXSET.
using NxsUnsignedSetMap = std::map<NxsString, NxsUnsignedSet>;
using NxsStringVectorMap = std::map<unsigned, NxsStringVector>;

/// What the cells of an alignment hold.
enum class DataTypesEnum {
    standard = 1,
    dna = 2,
    rna = 3,
    nucleotide = 4,
    protein = 5,
    continuous = 6
};

/// The name of a data type as messages and reports write it ("DNA", "protein", ...).
constexpr const char* DataTypeName(DataTypesEnum type) {
    switch (type) {
    case DataTypesEnum::standard:
        return "standard";
    case DataTypesEnum::dna:
        return "DNA";
    case DataTypesEnum::rna:
        return "RNA";
    case DataTypesEnum::nucleotide:
        return "nucleotide";
    case DataTypesEnum::protein:
        return "protein";
    case DataTypesEnum::continuous:
        return "continuous";
    }
    return "";
}

/// Where a block's data came from: a NEXUS file or one of the foreign files of an import.
enum sourceFormatEnum {
    undefined_format = 0,
    nexus_format = 1,
    clustal_format = 2,
    fasta_format = 3,
    gb_format = 4,
    phylip_format = 5
};

} // namespace loxa::nexus

#endif
