#ifndef LOXA_ENGINE_SUPPORT_PARAMETERS_PRINTMULTISPLITS_H
#define LOXA_ENGINE_SUPPORT_PARAMETERS_PRINTMULTISPLITS_H

/**
 * @file
 * @brief What the split support table shows and how its splits are sorted.
 */

namespace loxa::engine {

/// The parts of the split support table and of its rows.
enum enum_output_flag : unsigned {
    print_bitset = 2,
    print_split_numbers = 4,
    print_split_occurrence = 8,
    reverse_if_Og_TotalSup_gt_Ig_TotalSup = 64,
    print_parameter_values = 128,
    print_table_title = 256,
    print_supPosData_list = 512,
    print_splits_taxa_list = 1024,
    print_bootstrapSupportComparisonMatrix = 2048
};

inline constexpr unsigned DEFAULTVoruraPrintSortFlag = 2;
inline constexpr unsigned DEFAULTVoruraPrintOutputFlag = ~0u;
inline constexpr unsigned DEFAULTVoruraPrintMinTaxaIgOrOg = 2;
inline constexpr unsigned DEFAULTVoruraPrintNBest = ~0u;

/// The print options of a multi-split table.
struct parameters_printMultiSplits {
    /// 0 unsorted, 1 numeric order of the splits, 2 total support, 3 ingroup support,
    /// 4 outgroup support, 5 the larger of ingroup and outgroup support.
    unsigned sort_flag = DEFAULTVoruraPrintSortFlag;
    /// A bit set of enum_output_flag.
    unsigned output_flag = DEFAULTVoruraPrintOutputFlag;
    /// A split is printed only when both its sides have at least this many taxa.
    unsigned minTaxaInIgOrOg = DEFAULTVoruraPrintMinTaxaIgOrOg;
    /// At most this many splits are printed.
    unsigned nbest = DEFAULTVoruraPrintNBest;
};

} // namespace loxa::engine

#endif
