/*
 * Reads a DISTANCES block into rows of cells and prints them. Read() hands each command to its
 * handler, and the handlers share state: DIMENSIONS sets the taxon count and whether new taxa are
 * defined, FORMAT sets the layout, TAXLABELS needs the first and MATRIX both, so they must come
 * after. HandleMatrixCommand() calls HandleNextPass() once per page until the last cell is
 * reached, carrying the column offset along. Values are stored through StoredCell(), which makes
 * room on demand, and read back through Cell(), which also answers for cells without storage.
 */
#include "nexus/nxsdistancesblock.h"

#include <climits>
#include <cstdlib>
#include <iomanip>
#include <utility>

#include "nexus/nxsformatreader.h"
#include "nexus/nxstoken.h"

namespace loxa::nexus {

namespace {

/// The start of the error for a missing "=" after a keyword of DIMENSIONS or FORMAT.
constexpr const char* kEqualsError = "Expecting '=' but found ";

} // namespace

NxsDistancesBlock::NxsDistancesBlock(NxsTaxaBlock* tb) : taxa(tb) {
    id = "DISTANCES";
}

// Puts back the defaults, so that a NODIAGONAL or INTERLEAVE of one block does not carry over to
// the next. The labels in the taxa block stay, since other blocks share them.
void NxsDistancesBlock::Reset() {
    errormsg.clear();
    isEnabled = true;
    isEmpty = true;
    isUserSupplied = false;
    matrix.clear();
    matrix.shrink_to_fit();
    matrixComplete = false;
    taxonPos.clear();
    taxonPos.shrink_to_fit();
    newtaxa = false;
    ntax = 0;
    nchar = 0;
    diagonal = true;
    interleave = false;
    labels = true;
    triangle = lower;
    missing = '?';
}

// Growing either vector can move its cells, so the reference holds only until the next call. Cells
// skipped on the way start as missing: storing (0, 1) first also creates a missing (0, 0).
NxsDistanceDatum& NxsDistancesBlock::StoredCell(unsigned i, unsigned j) {
    if (i >= matrix.size()) matrix.resize(i + 1);
    std::vector<NxsDistanceDatum>& row = matrix[i];
    if (j >= row.size()) row.resize(j + 1);
    return row[j];
}

// One constant missing cell stands for all that have no storage, so a short row reads like a full
// one.
const NxsDistanceDatum& NxsDistancesBlock::Cell(unsigned i, unsigned j) const {
    static const NxsDistanceDatum none;
    return i < matrix.size() && j < matrix[i].size() ? matrix[i][j] : none;
}

NxsString NxsDistancesBlock::RowLabel(unsigned i) const {
    // The caller keeps i below MatrixSize(); the taxon index is checked here because the taxa
    // block can hold fewer labels than the matrix has rows.
    const unsigned t = taxonPos[i] == unset ? i : taxonPos[i];
    return t < taxa->GetNumTaxonLabels() ? taxa->GetTaxonLabel(t) : NxsString();
}

void NxsDistancesBlock::Report(std::ostream& out) {
    const unsigned n = ntax != 0 ? ntax : taxa->GetNumTaxonLabels();
    out << '\n' << id << " block contains ";
    if (n == 0)
        out << "no taxa";
    else if (n == 1)
        out << "one taxon";
    else
        out << n << " taxa";
    out << '\n';

    if (triangle == lower)
        out << "  Matrix is lower-triangular\n";
    else if (triangle == upper)
        out << "  Matrix is upper-triangular\n";
    else
        out << "  Matrix is rectangular\n";
    out << (interleave ? "  Matrix is interleaved\n" : "  Matrix is non-interleaved\n");
    out << (labels ? "  Taxon labels provided\n" : "  No taxon labels provided\n");
    out << (diagonal ? "  Diagonal elements specified\n" : "  Diagonal elements not specified\n");
    out << "  Missing data symbol is " << missing << '\n';

    // Only the rows of a matrix actually read exist; of one that was not read to its end,
    // only the values read are shown.
    const unsigned size = MatrixSize();
    if (ntax == 0 || size == 0) return;
    const unsigned rows = matrixComplete ? size : static_cast<unsigned>(matrix.size());

    const std::ios_base::fmtflags oldFlags = out.flags();
    const std::streamsize oldPrecision = out.precision();
    out << std::fixed << std::showpoint << std::right << std::setprecision(5);
    for (unsigned i = 0; i < rows; ++i) {
        if (labels)
            out << std::setw(20) << RowLabel(i);
        else
            out << "\t\t";
        const unsigned columns = matrixComplete ? size : static_cast<unsigned>(matrix[i].size());
        for (unsigned j = 0; j < columns; ++j) {
            if (triangle == upper && j < i) {
                // Blanks of full cell width keep the columns aligned.
                out << std::setw(12) << "";
            } else if (triangle == lower && j > i) {
                break;
            } else if (!diagonal && i == j) {
                out << std::setw(12) << "";
            } else if (Cell(i, j).missing) {
                out << std::setw(12) << missing;
            } else {
                out << std::setw(12) << Cell(i, j).value;
            }
        }
        out << '\n';
    }
    // Later output on the same stream must not inherit the matrix layout.
    out.flags(oldFlags);
    out.precision(oldPrecision);
}

unsigned NxsDistancesBlock::ReadCount(NxsToken& token, const char* name, unsigned max) {
    // A sign belongs to the number, so that NTAX=-3 is reported as written.
    token.SetLabileFlagBit(NxsToken::plusMinusNoPunctuation);
    token.GetNextToken();
    DemandNotEOF(token);
    // The count stays in a wide type until it has been checked against max, so the final narrowing
    // cannot change it. With max 4096, both 0 and 5000 are refused.
    const long long count = LeadingInteger(token.GetToken());
    if (count <= 0)
        ThrowError(NxsString(name) + " should be greater than zero (" + token.GetToken() +
                       " was specified)",
                   token);
    if (count > static_cast<long long>(max)) {
        NxsString msg(name);
        msg << " is too large (" << token.GetToken() << " was specified, at most " << max
            << " are allowed)";
        ThrowError(msg, token);
    }
    return static_cast<unsigned>(count);
}

// NEWTAXA clears a count left by an earlier DIMENSIONS, so NTAX has to follow it. Words not known
// here are passed over without an error.
void NxsDistancesBlock::HandleDimensionsCommand(NxsToken& token) {
    for (;;) {
        token.GetNextToken();
        DemandNotEOF(token);
        if (token.Equals(";")) break;
        if (token.Equals("NEWTAXA")) {
            ntax = 0;
            newtaxa = true;
        } else if (token.Equals("NTAX")) {
            if (!newtaxa)
                ThrowError("Must specify NEWTAXA before NTAX if new taxa are being defined", token);
            DemandEquals(token, kEqualsError);
            ntax = ReadCount(token, "NTAX", MAX_NTAX);
        } else if (token.Equals("NCHAR")) {
            DemandEquals(token, kEqualsError);
            nchar = ReadCount(token, "NCHAR", INT_MAX);
        }
    }
    // Without NTAX the block takes as many rows as the taxa block has labels at this moment; if
    // that is 0, MATRIX asks again.
    if (ntax == 0) ntax = taxa->GetNumTaxonLabels();
}

void NxsDistancesBlock::HandleFormatCommand(NxsToken& token) {
    using B = NxsDistancesBlock;
    using F = NxsFormatReader;
    static constexpr F::Subcommand<B> subcommands[] = {
        {"TRIANGLE",
         [](B& b, F& format) {
             static constexpr std::pair<const char*, int> shapes[] = {
                 {"LOWER", lower}, {"UPPER", upper}, {"BOTH", both}};
             const int* shape = format.ReadChoice(shapes);
             if (!shape)
                 format.Refuse(NxsString("Expecting UPPER, LOWER, or BOTH but found ") +
                               format.Token().GetToken() + " instead");
             b.triangle = *shape;
         }},
        {"DIAGONAL", &F::Set<&B::diagonal>},
        {"NODIAGONAL", &F::Clear<&B::diagonal>},
        {"LABELS", &F::Labels<&B::labels>},
        {"NOLABELS", &F::Clear<&B::labels>},
        {"INTERLEAVE", &F::Set<&B::interleave>},
        {"NOINTERLEAVE", &F::Clear<&B::interleave>},
        {"MISSING",
         [](B& b, F& format) {
             b.missing = format.ReadCharacter("Missing data symbol specified (",
                                              ") is invalid (must be a single character)");
         }},
    };
    // With passOverUnknown false, NxsFormatReader::Unknown() refuses a word outside the table
    // instead of skipping it.
    F::Read(*this, token, subcommands, {.equalsError = kEqualsError, .passOverUnknown = false});
}

void NxsDistancesBlock::HandleTaxlabelsCommand(NxsToken& token) {
    if (!newtaxa)
        ThrowError(NxsString("NEWTAXA must have been specified in DIMENSIONS command to use the "
                             "TAXLABELS command in a ") +
                       id + " block",
                   token);
    if (ntax == 0) ThrowError("NTAX must be specified before TAXLABELS command", token);
    for (unsigned i = 0; i < ntax; ++i) {
        token.GetNextToken();
        DemandNotEOF(token);
        taxa->AddTaxonLabel(token.GetToken());
    }
    DemandEndSemicolon(token, "Expecting ';' to terminate TAXLABELS command, but found ");
    // The row labels of the matrix now name taxa already defined.
    newtaxa = false;
}

void NxsDistancesBlock::HandleMatrixCommand(NxsToken& token) {
    if (ntax == 0) ntax = taxa->GetNumTaxonLabels();
    if (ntax == 0) ThrowError("MATRIX command cannot be read if NTAX is zero", token);
    // ReadCount() bounds only a written NTAX; a count taken from the taxa block is first checked
    // here.
    if (ntax > MAX_NTAX) {
        NxsString msg("MATRIX command cannot be read if NTAX is greater than ");
        msg << MAX_NTAX << " (NTAX is " << ntax << ")";
        ThrowError(msg, token);
    }
    // HandleNextPass() allows for a left-out diagonal only in triangles, so a square needs its
    // diagonal written.
    if (triangle == both && !diagonal)
        ThrowError("Cannot specify NODIAGONAL and TRIANGLE=BOTH at the same time", token);

    // With newtaxa still set, no TAXLABELS has followed the DIMENSIONS command, so the shared taxa
    // block is emptied for ReadRowLabel() to fill from the first page.
    if (newtaxa) taxa->Reset();
    // From here MatrixSize() is ntax even if reading stops early; matrixComplete tells Report()
    // which of the two happened.
    taxonPos.assign(ntax, unset);
    matrix.clear();
    matrixComplete = false;

    unsigned offset = 0;
    while (!HandleNextPass(token, offset)) {
        // The last row is short: a matrix in one piece has no further page, and once every
        // column has been given another page would find none left to read.
        if (!interleave || offset >= ntax)
            ThrowError("Too few distances specified in row just read in", token);
    }
    DemandEndSemicolon(token, "Expecting ';' to terminate MATRIX command, but found ");
    matrixComplete = true;
}

void NxsDistancesBlock::GetMatrixToken(NxsToken& token, int flags) {
    token.SetLabileFlagBit(NxsToken::newlineIsToken | flags);
    token.GetNextToken();
    DemandNotEOF(token);
}

void NxsDistancesBlock::ReadRowLabel(NxsToken& token, unsigned i, unsigned offset) {
    // Blank lines before a label, such as those between pages, are skipped.
    do {
        GetMatrixToken(token);
    } while (token.GetTokenReference() == "\n");

    // Only the first page defines taxa; later pages repeat the labels and must find them.
    if (newtaxa && offset == 0) {
        taxonPos[i] = taxa->AddTaxonLabel(token.GetToken());
        return;
    }
    unsigned pos = 0;
    try {
        pos = taxa->FindTaxon(token.GetTokenReference());
    } catch (const NxsTaxaBlock::NxsX_NoSuchTaxon&) {
        ThrowError(NxsString("Could not find ") + token.GetToken() +
                       " among taxa previously defined",
                   token);
    }
    // The first page that names the row fixes its taxon: if row 2 was taxon 5, a later page must
    // give taxon 5 there too.
    if (taxonPos[i] == unset)
        taxonPos[i] = pos;
    else if (taxonPos[i] != pos)
        ThrowError(NxsString("Taxon labeled ") + token.GetToken() +
                       " is out of order compared to previous interleave pages",
                   token);
}

// Walks the rows of one page and turns the j-th value of a line into column true_j. The page
// covers the columns from offset on, and k gathers its width. The result is true once the last row
// has nothing left to read. With 5 taxa, a lower triangle with diagonal and pages of 3 columns,
// the first page reads rows 0 to 4 and leaves offset at 3; the second starts at row 3 and ends
// with cell (4, 4).
bool NxsDistancesBlock::HandleNextPass(NxsToken& token, unsigned& offset) {
    const unsigned n = ntax;
    const bool upperNoDiagonal = triangle == upper && !diagonal;
    bool done = false;
    unsigned k = 0;
    const unsigned i_first = triangle == lower ? offset : 0;
    unsigned i_last = n;

    for (unsigned i = i_first; i < i_last; ++i) {
        if (labels) ReadRowLabel(token, i, offset);

        // The line end after j values: the widest row so far sets the page width.
        const auto rowEnded = [&](unsigned j) {
            if (j > k) {
                k = j;
                // The row's values start one column after the diagonal and so reach one column
                // further: for 5 taxa, 3 values in row 0 fill columns 1 to 3, and the next page
                // starts at 4.
                if (upperNoDiagonal && i >= offset) ++k;
                // Rows below the page's last column have no cells in it, so an interleaved upper
                // page stops there.
                if (interleave && triangle == upper) i_last = offset + k;
            }
        };

        unsigned true_j = 0;
        unsigned j = 0;
        for (; j < n; ++j) {
            // The value before this one filled the last column of the last row. The test of j
            // matters for a single taxon, where the starting true_j of 0 already equals n - 1.
            if (i == n - 1 && j > 0 && true_j == n - 1) {
                done = true;
                break;
            }
            // Without a diagonal the last row of an upper triangle has no values, at most a label.
            if (i == n - 1 && upperNoDiagonal) {
                done = true;
                break;
            }
            // The last row of a lower triangle without diagonal ends before its own column: with 5
            // taxa and offset 3 it has one value here, so j = 1 completes the matrix.
            if (!diagonal && triangle == lower && j == n - offset - 1) {
                done = true;
                break;
            }

            // Exponents such as 1.5e-05 belong to the value.
            GetMatrixToken(token, NxsToken::plusMinusNoPunctuation);
            if (token.GetTokenReference() == "\n") {
                rowEnded(j);
                break;
            }

            true_j = offset + j;
            // In an upper triangle, a row that begins on this page starts at its diagonal, or one
            // past it under NODIAGONAL. With offset 0, the first value of row 2 goes to column 2,
            // or to column 3 without the diagonal. Rows above offset simply continue at offset.
            if (triangle == upper && i > offset) true_j += i - offset;
            if (upperNoDiagonal && i >= offset) ++true_j;
            // A lower triangle's row i ends at column i (before it without the diagonal).
            const bool beyondLower = triangle == lower && (diagonal ? true_j > i : true_j >= i);
            if (true_j >= n || beyondLower)
                ThrowError("Too many distances specified in row just read in", token);

            const NxsString& t = token.GetTokenReference();
            if (t.size() == 1 && t[0] == missing)
                SetMissing(i, true_j);
            else
                SetDistance(i, true_j, std::atof(t.c_str()));
            // The last cell of the last row completes the matrix; no line end need follow.
            if (i == n - 1 && j == n - 1) done = true;
        }

        // A row holding every column must still end with its line, or its next values
        // would be taken for the following row.
        if (j == n && !done) {
            GetMatrixToken(token, NxsToken::plusMinusNoPunctuation);
            if (token.GetTokenReference() != "\n")
                ThrowError("Too many distances specified in row just read in", token);
            rowEnded(j);
        }
    }
    // The next page starts at the first column this one did not cover.
    offset += k;
    return done;
}

void NxsDistancesBlock::Read(NxsToken& token) {
    static constexpr Command<NxsDistancesBlock> commands[] = {
        {"DIMENSIONS", &NxsDistancesBlock::HandleDimensionsCommand},
        {"FORMAT", &NxsDistancesBlock::HandleFormatCommand},
        {"TAXLABELS", &NxsDistancesBlock::HandleTaxlabelsCommand},
        {"MATRIX", &NxsDistancesBlock::HandleMatrixCommand},
    };
    ReadCommands(token, commands, &NxsDistancesBlock::HandleEndCommand);
}

} // namespace loxa::nexus
