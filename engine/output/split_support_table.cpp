#include "engine/output/split_support_table.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/output/print_special.h"
#include "engine/output/split_support_record_print.h"
#include "engine/output/split_support_rows.h"
#include "engine/util/cworkerpool.h"
#include "engine/util/internal_error.h"

namespace loxa::engine {

namespace {

/// The record print flags that the table takes over from the output flag.
constexpr unsigned ROW_FLAGS = print_bitset | print_split_numbers | print_split_occurrence;

/// Rows a worker formats at a time, and the fewest rows worth handing to workers.
constexpr std::size_t ROWS_PER_BLOCK = 1024;
constexpr std::size_t PARALLEL_ROWS = 16 * ROWS_PER_BLOCK;

/// Positions per block of the interleaved sequence view.
constexpr unsigned SEQ_BLOCK_SIZE = 50;
/// Label column of the sequence views: labels cut to 25 characters, symbols from column 31.
constexpr unsigned SEQ_LABEL_WIDTH = 30;
constexpr unsigned SEQ_LABEL_LENGTH = 25;

/// The number of decimal digits of @p n; 1 for 0.
unsigned decimalDigits(unsigned n) {
    unsigned digits = 1;
    for (; n >= 10; n /= 10) ++digits;
    return digits;
}

/// One line per supporting position of one side: "(number,class), " for each.
void printSupportingPositions(std::ostream& os, const SplitSupPosEnum* status,
                              const CSequences& seq) {
    static const char* const STATUS_NAMES[] = {"", "Bin", "Asym", "Inhom"};
    for (unsigned p = 0; p < seq.GetPosNum(); ++p) {
        if (status[p] > 0)
            os << '(' << seq.GetOriginalPosNumber(p) << ',' << STATUS_NAMES[status[p]] << "), ";
    }
    os << '\n';
}

void printSummary(std::ostream& os, const splitSupportingPositionsRecord& record,
                  const SplitSupPosEnum* status_Ig, const SplitSupPosEnum* status_Og,
                  const CTaxa& taxa, const CSequences& seq) {
    const TaxonSet& split = *record.GetRefSplit();
    os << "Result of last call to VoruraDetSupPos:\n";
    os << "  Taxa in ingroup:\n";
    for (unsigned t = 0; t < taxa.GetTaxaNum(); ++t)
        if (split.test(t)) os << "    " << taxa.GetTaxonLabel(t) << '\n';
    os << "  Taxa in outgroup:\n";
    for (unsigned t = 0; t < taxa.GetTaxaNum(); ++t)
        if (!split.test(t)) os << "    " << taxa.GetTaxonLabel(t) << '\n';
    PrintSplitSupportRecord(os, record, taxa.GetTaxaNum(), print_long_form, false, nullptr);
    os << "Supporting positions for ingroup: \n";
    printSupportingPositions(os, status_Ig, seq);
    os << "Supporting positions for outgroup: \n";
    printSupportingPositions(os, status_Og, seq);
}

/// One block of the sequence view: position numbers, ingroup, hyphens, outgroup.
void printSequenceBlock(std::ostream& os, const std::vector<unsigned>& positions,
                        const std::vector<unsigned>& ingroup, const std::vector<unsigned>& outgroup,
                        unsigned blockSize, const CTaxa& taxa, const CSequences& seq,
                        const char* symbolsList) {
    PrintSpecial_PosNumbers(os, positions, &seq, SEQ_LABEL_WIDTH, true);
    PrintSpecial_TaxaSeq(os, ingroup, positions, &taxa, &seq, symbolsList, true, SEQ_LABEL_WIDTH,
                         SEQ_LABEL_LENGTH);
    os << std::string(blockSize + SEQ_LABEL_WIDTH, '-') << '\n';
    PrintSpecial_TaxaSeq(os, outgroup, positions, &taxa, &seq, symbolsList, true, SEQ_LABEL_WIDTH,
                         SEQ_LABEL_LENGTH);
}

void printSequenceView(std::ostream& os, const TaxonSet& split, const SplitSupPosEnum* status_Ig,
                       const CTaxa& taxa, const CSequences& seq, const char* symbolsList,
                       bool oneBlock) {
    std::vector<unsigned> supporting;
    for (unsigned p = 0; p < seq.GetPosNum(); ++p)
        if (status_Ig[p] > 0) supporting.push_back(p);
    std::vector<unsigned> ingroup;
    std::vector<unsigned> outgroup;
    for (unsigned t = 0; t < taxa.GetTaxaNum(); ++t)
        (split.test(t) ? ingroup : outgroup).push_back(t);

    const unsigned blockSize = oneBlock ? static_cast<unsigned>(supporting.size()) : SEQ_BLOCK_SIZE;
    std::vector<unsigned> block;
    for (unsigned p : supporting) {
        block.push_back(p);
        if (block.size() == blockSize) {
            printSequenceBlock(os, block, ingroup, outgroup, blockSize, taxa, seq, symbolsList);
            os << "\n\n";
            block.clear();
        }
    }
    if (!block.empty()) {
        printSequenceBlock(os, block, ingroup, outgroup, blockSize, taxa, seq, symbolsList);
        os << '\n';
    }
}

} // namespace

void PrintSplitSupportTitle(std::ostream& os, unsigned output_flag, unsigned numTaxa) {
    const unsigned split_print_width = numTaxa + 1 > 6 ? numTaxa + 1 : 6;
    if (output_flag & print_split_numbers) os << "    N";
    if (output_flag & print_bitset) os << " split" << std::string(split_print_width - 6, ' ');
    if (output_flag & print_split_occurrence) os << " occurence";
    os << " \"total support\" \"ingroup support\"      binary   \"noisy outgroup\""
          " \"noisy in- and outgroup\" \"outgroup support\"   binary"
          "   \"noisy outgroup\" \"noisy in- and outgroup\"";
}

namespace {

/// A split as the table shows it.
struct PrintedSplit {
    unsigned number;
    const splitSupportingPositionsRecord* record;
    bool reversed;
};

/**
 * @brief Writes the lines that @p format appends for each of @p rows, in order.
 *
 * Tables of millions of splits are formatted on the workers of @p pool (when given), a block
 * of rows each and a round of blocks at a time, and each round is written before the next
 * is formatted, so that the output is the same and only a round is held.
 */
template <class Format>
void WriteRows(std::ostream& os, std::span<const PrintedSplit> rows, CWorkerPool* pool,
               const Format& format) {
    const std::size_t blocksPerRound = pool ? 2 * std::size_t{pool->GetNumWorkers()} : 1;
    std::vector<std::string> blocks(blocksPerRound);
    const auto formatBlock = [&](std::size_t first, std::size_t block) {
        std::string& out = blocks[block];
        out.clear();
        const std::size_t end = std::min(rows.size(), first + ROWS_PER_BLOCK);
        for (std::size_t i = first; i < end; ++i) format(out, rows[i]);
    };
    const std::size_t roundRows = blocksPerRound * ROWS_PER_BLOCK;
    for (std::size_t round = 0; round < rows.size(); round += roundRows) {
        const std::size_t numBlocks =
            (std::min(roundRows, rows.size() - round) + ROWS_PER_BLOCK - 1) / ROWS_PER_BLOCK;
        if (pool)
            pool->ParallelFor(numBlocks, 1, [&](std::size_t begin, std::size_t end, unsigned) {
                for (std::size_t b = begin; b < end; ++b)
                    formatBlock(round + b * ROWS_PER_BLOCK, b);
            });
        else
            formatBlock(round, 0);
        for (std::size_t b = 0; b < numBlocks; ++b)
            os.write(blocks[b].data(), static_cast<std::streamsize>(blocks[b].size()));
    }
}

} // namespace

void PrintAsteriskBanner(std::ostream& os, const char* title) {
    const std::string asterisks(77, '*');
    os << asterisks << '\n' << title << '\n' << asterisks << '\n';
}

void PrintSplitSupportTableAndTaxaList(std::ostream& os,
                                       const std::vector<splitSupportingPositionsRecord*>& records,
                                       const CTaxa& taxa,
                                       const parameters_printMultiSplits& param_pr,
                                       unsigned numThreads) {
    const unsigned flags = param_pr.output_flag;
    const unsigned numTaxa = taxa.GetTaxaNum();
    std::vector<PrintedSplit> rows;
    if (flags & (print_supPosData_list | print_splits_taxa_list))
        ForEachPrintedSplit(
            records, numTaxa, param_pr,
            [&](unsigned number, const splitSupportingPositionsRecord& rec, bool reversed) {
                rows.push_back({number, &rec, reversed});
            });
    std::unique_ptr<CWorkerPool> pool;
    if (rows.size() >= PARALLEL_ROWS && CWorkerPool::WorkersFor(numThreads) > 1)
        pool = std::make_unique<CWorkerPool>(CWorkerPool::WorkersFor(numThreads));

    if (flags & print_supPosData_list) {
        PrintAsteriskBanner(os, "Table of split support values:");
        // Without the title the line stays empty, which tells a reader there is no table.
        if (flags & print_table_title) PrintSplitSupportTitle(os, flags, numTaxa);
        os << '\n';
        const bool numbered = flags & print_split_numbers;
        WriteRows(os, rows, pool.get(), [&](std::string& out, const PrintedSplit& row) {
            const std::string name = std::to_string(row.number);
            AppendSupportRow(out, *row.record, numTaxa, flags & ROW_FLAGS, row.reversed,
                             numbered ? name.c_str() : nullptr);
            out += '\n';
        });
        os << '\n';
    }

    if (flags & print_splits_taxa_list) {
        PrintAsteriskBanner(os, "List of splits numbered as in splits support table:");
        // The number column is one wider than the largest number, so that a blank always
        // separates it from the labels.
        const auto listed = static_cast<unsigned>(rows.size());
        const unsigned max_count_digits = decimalDigits(listed) + 1;
        std::vector<std::string_view> names;
        for (unsigned t = 0; t < numTaxa; ++t) names.emplace_back(taxa.GetTaxonLabel(t));
        const TaxaListLabels labels(names);
        WriteRows(os, rows, pool.get(), [&](std::string& out, const PrintedSplit& row) {
            AppendTaxaListLine(out, row.number, max_count_digits, *row.record->GetRefSplit(),
                               labels, row.reversed);
        });
    }
}

void PrintSingleSplitAnalysis(std::ostream& os, const splitSupportingPositionsRecord& record,
                              const SplitSupPosEnum* status_Ig, const SplitSupPosEnum* status_Og,
                              const CTaxa& taxa, const CSequences& seq, const char* symbolsList,
                              SingleSplitView view) {
    if (view == SingleSplitView::tsv)
        throw InternalError("Internal error. The tab-separated table of a split is written by "
                            "PrintSingleSplitTsv().");
    if (view == SingleSplitView::summary)
        printSummary(os, record, status_Ig, status_Og, taxa, seq);
    else
        printSequenceView(os, *record.GetRefSplit(), status_Ig, taxa, seq, symbolsList,
                          view == SingleSplitView::sequences);
}

} // namespace loxa::engine
