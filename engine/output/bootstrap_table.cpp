// The bootstrap table and the comparison matrix.

#include "engine/output/bootstrap_table.h"

#include <algorithm>
#include <charconv>
#include <iomanip>
#include <memory>
#include <string>
#include <vector>

#include "engine/output/bootstrap_tsv.h"
#include "engine/output/split_support_output.h"
#include "engine/output/split_support_record_print.h"
#include "engine/output/split_support_table.h"
#include "engine/output/stream_format_guard.h"
#include "engine/support/analysis_support.h"
#include "engine/util/cworkerpool.h"
#include "engine/util/internal_error.h"

namespace loxa::engine {

namespace {

/// The record print flags that the rows take over from the output flag.
constexpr unsigned ROW_FLAGS = print_bitset | print_split_numbers | print_split_occurrence;

/// Widths of the summary fields and of the matrix entries.
constexpr int LIMIT_WIDTH = 6;
constexpr int MEAN_WIDTH = 10;
constexpr std::size_t MATRIX_WIDTH = 6;

/// Rows of the matrix computed together, columns handed to a worker at a time, and the work
/// from which the columns are spread over threads.
constexpr std::size_t MATRIX_BLOCK = 64;
constexpr std::size_t MATRIX_COLUMNS = 256;
constexpr std::size_t PARALLEL_WORK = std::size_t{1} << 22;

void PrintSummary(std::ostream& os, const BootstrapSummary& s) {
    os << std::setw(LIMIT_WIDTH) << s.min << std::setw(LIMIT_WIDTH) << s.lower
       << std::setw(MEAN_WIDTH) << s.mean << std::setw(LIMIT_WIDTH) << s.upper
       << std::setw(LIMIT_WIDTH) << s.max;
}

/// Appends @p value right-aligned in MATRIX_WIDTH characters (wider when it has more digits).
void AppendEntry(std::string& line, unsigned value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto n = static_cast<std::size_t>(end - digits);
    if (n < MATRIX_WIDTH) line.append(MATRIX_WIDTH - n, ' ');
    line.append(digits, n);
}

/// Writes @p value right-aligned into the MATRIX_WIDTH characters at @p field; it must have
/// fewer digits.
void WriteEntry(char* field, unsigned value) {
    char* p = field + MATRIX_WIDTH;
    do {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    while (p > field) *--p = ' ';
}

/// The number of replicates in which total support @p a is greater than @p b.
unsigned Higher(const std::vector<unsigned>& a, const std::vector<unsigned>& b) {
    unsigned count = 0;
    for (std::size_t r = 0; r < a.size(); ++r) count += a[r] > b[r];
    return count;
}

/**
 * @brief Rows @p first .. @p first + count - 1 of the matrix into @p lines, with their
 * numbers and line ends; the columns on the workers of @p pool (null: this thread).
 *
 * The replicates of the block's rows stay in the cache while every column is compared with
 * them, so that each column's replicates are read once per block rather than once per row.
 * Numbers below 10^6 fill their fields exactly, so that each worker writes its columns'
 * fields in place; larger ones (a million replicates or splits) are appended row by row.
 */
void MatrixRows(const CVorura_Bootstrap& container, unsigned first, unsigned count,
                std::vector<std::string>& lines, CWorkerPool* pool) {
    const unsigned n = container.GetNumSplits();
    const auto totals = [&](unsigned i) -> const std::vector<unsigned>& {
        return container.GetEntry(i).GetRepTotals();
    };
    const auto value = [&](unsigned i, unsigned j) {
        return i == j ? 0 : Higher(totals(i), totals(j));
    };
    if (std::max<std::size_t>(n, container.GetNumReps(first)) >= 1000000) {
        for (unsigned k = 0; k < count; ++k) {
            std::string& line = lines[k];
            line.clear();
            AppendEntry(line, first + k + 1);
            for (unsigned j = 0; j < n; ++j) AppendEntry(line, value(first + k, j));
            line += '\n';
        }
        return;
    }
    for (unsigned k = 0; k < count; ++k) {
        lines[k].assign((std::size_t{n} + 1) * MATRIX_WIDTH + 1, '\n');
        WriteEntry(lines[k].data(), first + k + 1);
    }
    const auto columns = [&](std::size_t begin, std::size_t end, unsigned) {
        for (std::size_t j = begin; j < end; ++j)
            for (unsigned k = 0; k < count; ++k)
                WriteEntry(lines[k].data() + (j + 1) * MATRIX_WIDTH,
                           value(first + k, static_cast<unsigned>(j)));
    };
    if (pool)
        pool->ParallelFor(n, MATRIX_COLUMNS, columns);
    else
        columns(0, n, 0);
}

} // namespace

bool IsShownReversed(const CVorura_BootstrapOfSplit& entry, unsigned output_flag) {
    return (output_flag & reverse_if_Og_TotalSup_gt_Ig_TotalSup) &&
           entry.getOrigOgSupport() > entry.getOrigIgSupport();
}

void PrintBootstrapRow(std::ostream& os, const CVorura_BootstrapOfSplit& entry, unsigned numTaxa,
                       unsigned output_flag, double confidence_limit, bool reverseIgOg,
                       const char* splits_name) {
    PrintSplitSupportRecord(os, entry.GetOriginalRecord(), numTaxa, output_flag & ROW_FLAGS,
                            reverseIgOg, splits_name);
    const StreamFormatGuard guard(os);
    os << std::right;
    const auto summary = [&](BootstrapSupportKind kind) {
        PrintSummary(os, entry.MinMaxConfidenceRangeAndMean(kind, confidence_limit));
    };
    os << "                      |           ";
    summary(BootstrapSupportKind::total);
    os << "               |             ";
    summary(reverseIgOg ? BootstrapSupportKind::ingroup : BootstrapSupportKind::outgroup);
    os << "              |             ";
    summary(reverseIgOg ? BootstrapSupportKind::outgroup : BootstrapSupportKind::ingroup);
}

void PrintBootstrapComparisonMatrix(std::ostream& os, const CVorura_Bootstrap& container,
                                    unsigned numThreads) {
    const unsigned n = container.GetNumSplits();
    for (unsigned i = 1; i < n; ++i)
        if (container.GetNumReps(i) != container.GetNumReps(0))
            throw InternalError(
                "Inconsitency in CVorura_Bootstrap::detReps_A_hasHigherSupportThan_B");
    PrintAsteriskBanner(os, "Bootstrap replicates support matrix:\n"
                            "   Each matrix entry (i,j) is the number of bootstrap replicates\n"
                            "   for which split i has a higher support than split j.");
    std::string line = " Split";
    for (unsigned j = 0; j < n; ++j) AppendEntry(line, j + 1);
    os << line << '\n';

    const std::size_t reps = n ? container.GetNumReps(0) : 0;
    std::unique_ptr<CWorkerPool> pool;
    if (std::size_t{n} * n * (reps + 1) >= PARALLEL_WORK)
        pool = std::make_unique<CWorkerPool>(CWorkerPool::WorkersFor(numThreads));
    std::vector<std::string> block(MATRIX_BLOCK);
    for (unsigned first = 0; first < n; first += MATRIX_BLOCK) {
        const unsigned count = std::min<unsigned>(MATRIX_BLOCK, n - first);
        MatrixRows(container, first, count, block, pool.get());
        for (unsigned k = 0; k < count; ++k) os << block[k];
    }
}

void printBootstrapValues(std::ostream& os, const CVorura_Bootstrap& container,
                          const parameters_printMultiSplits& param_pr, double confidence_limit,
                          unsigned numThreads) {
    const unsigned flags = param_pr.output_flag;
    const unsigned numTaxa = container.GetNumTaxa();
    if (flags & print_parameter_values) {
        printCurrentParameterValues(os, container.GetParameters(), container.GetVoruraParameters(),
                                    param_pr);
        os << "Bootstrap:\n";
        os << "   Value of ConfidenceLimit = " << confidence_limit << '\n';
        os << "\n\n";
    }
    if (flags & print_supPosData_list) {
        PrintAsteriskBanner(
            os, "Table of split support values with error bars from bootstrap analysis:");
        if (flags & print_table_title) {
            PrintSplitSupportTitle(os, flags, numTaxa);
            os << " \"bootstrap total support\"   min lower      mean upper   max"
                  " \"bootstrap outgroup support\"   min lower      mean upper   max"
                  " \"bootstrap ingroup support\"   min lower      mean upper   max\n";
        }
        const bool numbered = flags & print_split_numbers;
        for (unsigned i = 0; i < container.GetNumSplits(); ++i) {
            const CVorura_BootstrapOfSplit& entry = container.GetEntry(i);
            const std::string name = std::to_string(i + 1);
            PrintBootstrapRow(os, entry, numTaxa, flags, confidence_limit,
                              IsShownReversed(entry, flags), numbered ? name.c_str() : nullptr);
            os << '\n';
        }
        os << "\n\n";
    }
    if (flags & print_bootstrapSupportComparisonMatrix)
        PrintBootstrapComparisonMatrix(os, container, numThreads);
}

void OutputVorura_BootstrapValues(std::ostream& os, const CAnalysis& analysis,
                                  const CVorura_Bootstrap* container,
                                  const parameters_printMultiSplits& param_pr,
                                  double confidence_limit, SupportTableFormat format,
                                  const TableSource& source) {
    if (!IsVoruraInitialised(analysis)) {
        analysis.Sink().Error("Error: Vorura data structure has not been initialised.\n");
        return;
    }
    if (!container) {
        analysis.Sink().Error("Internal Error: Vorura bootstrap data structure not initialised.\n");
        return;
    }
    if (format == SupportTableFormat::tsv) {
        PrintBootstrapTsv(os, analysis, *container, param_pr, confidence_limit, source);
        return;
    }
    printBootstrapValues(os, *container, param_pr, confidence_limit, analysis.GetNumThreads());
    os << '\n';
}

} // namespace loxa::engine
