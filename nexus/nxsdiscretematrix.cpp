/*
 * Encodes each cell of a character matrix as one byte and decodes it again. SetDatum() goes
 * through CodeOf(), which picks a plain code, a palette entry or the side marker, and then through
 * RowCodes(), which grows the row if needed. Readers take the code and call Datum() for codes from
 * kFirstSetCode up. A cell is changed by decoding it, altering the value and storing it anew,
 * because many cells may share one palette entry.
 */
#include "nexus/nxsdiscretematrix.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace loxa::nexus {

namespace {

// 255 - 130 = 125 sets, with codes 130 to 254.
constexpr unsigned kPaletteSize = NxsDiscreteMatrix::kSideCode - NxsDiscreteMatrix::kFirstSetCode;
/// The first storage of a row, so that short rows do not grow cell by cell.
constexpr unsigned kFirstRowCells = 64;

} // namespace

NxsDiscreteMatrix::Code* NxsDiscreteMatrix::RowCodes(unsigned i, unsigned end) {
    if (i >= rows.size()) rows.resize(i + 1);
    Row& row = rows[i];
    if (end > row.size) Grow(row, end);
    return row.codes.get();
}

// With 100 columns, a first write at cell 0 gives the row 64 cells, and a write at cell 64 asks
// for 128 but gets 100.
void NxsDiscreteMatrix::Grow(Row& row, unsigned end) {
    // Doubling keeps the copies few; the last step stops at the number of columns.
    std::size_t size = std::max<std::size_t>(
        {end, 2 * static_cast<std::size_t>(row.size), kFirstRowCells, widest});
    size = std::min<std::size_t>(size, std::max(ncols, end));
    void* grown = std::realloc(row.codes.get(), size);
    if (!grown) throw std::bad_alloc();
    // After a successful realloc the old pointer is no longer valid, so it is given up without
    // being freed; had realloc failed, the row would still own its old block.
    static_cast<void>(row.codes.release());
    row.codes.reset(static_cast<Code*>(grown));
    std::memset(row.codes.get() + row.size, kMissingCode, size - row.size);
    row.size = static_cast<unsigned>(size);
    widest = std::max(widest, row.size);
}

const NxsDiscreteDatum& NxsDiscreteMatrix::Datum(Code c, unsigned i, unsigned j) const {
    if (c < kSideCode) return palette[c - kFirstSetCode];
    return side.at(CellKey(i, j));
}

NxsDiscreteMatrix::Code NxsDiscreteMatrix::CodeOf(const NxsDiscreteDatum& d) {
    if (d.IsMissing()) return kMissingCode;
    if (d.IsGap()) return kGapCode;
    if (d.GetNumStates() == 1 && d.GetState(0) < kDirectStates) return StateCode(d.GetState(0));
    // A lone high state goes to the side table without using up a palette slot.
    if (d.GetNumStates() == 1) return kSideCode;
    const auto found = std::find(palette.begin(), palette.end(), d);
    if (found != palette.end()) return static_cast<Code>(kFirstSetCode + (found - palette.begin()));
    if (palette.size() == kPaletteSize) return kSideCode;
    palette.push_back(d);
    return static_cast<Code>(kFirstSetCode + palette.size() - 1);
}

void NxsDiscreteMatrix::SetDatum(unsigned i, unsigned j, const NxsDiscreteDatum& d) {
    const Code c = CodeOf(d);
    if (c == kMissingCode) {
        SetMissing(i, j);
        return;
    }
    // The content goes in before the marker, so if growing the row throws, no marker is left
    // without an entry.
    if (c == kSideCode) side[CellKey(i, j)] = d;
    SetCode(i, j, c);
}

void NxsDiscreteMatrix::CopyCell(unsigned fi, unsigned fj, unsigned ti, unsigned tj) {
    if (fi == ti && fj == tj) return;
    const Code c = GetCode(fi, fj);
    if (c == kMissingCode) {
        SetMissing(ti, tj);
        return;
    }
    // Palette codes hold for the whole matrix and are copied as they are; a side entry belongs to
    // one cell and needs a copy under the new key.
    if (c == kSideCode) side[CellKey(ti, tj)] = side.at(CellKey(fi, fj));
    SetCode(ti, tj, c);
}

NxsDiscreteDatum NxsDiscreteMatrix::GetDatum(unsigned i, unsigned j) const {
    const Code c = GetCode(i, j);
    NxsDiscreteDatum d;
    if (c == kGapCode)
        d.SetGap();
    else if (c >= kFirstStateCode && c < kFirstSetCode)
        d.AddState(c - kFirstStateCode);
    else if (c >= kFirstSetCode)
        d = Datum(c, i, j);
    return d;
}

void NxsDiscreteMatrix::AddState(unsigned i, unsigned j, unsigned s) {
    NxsDiscreteDatum d = GetDatum(i, j);
    d.AddState(s);
    SetDatum(i, j, d);
}

void NxsDiscreteMatrix::SetPolymorphic(unsigned i, unsigned j, bool flag) {
    NxsDiscreteDatum d = GetDatum(i, j);
    if (d.GetNumStates() < 2) return;
    d.SetPolymorphic(flag);
    SetDatum(i, j, d);
}

bool NxsDiscreteMatrix::IsPolymorphic(unsigned i, unsigned j) const {
    const Code c = GetCode(i, j);
    return c >= kFirstSetCode && Datum(c, i, j).IsPolymorphic();
}

// Marks the codes first, so a set that fills the column is expanded once; side cells share one
// marker and are expanded row by row. Codes 2, 2 and 130 with palette set {0, 3} give states 0, 0,
// 3 and thus 2.
unsigned NxsDiscreteMatrix::GetObsNumStates(unsigned j) const {
    bool seen[256] = {};
    std::vector<unsigned> states;
    for (unsigned i = 0; i < rows.size(); ++i) {
        const Code c = GetCode(i, j);
        if (c == kSideCode) {
            const NxsDiscreteDatum& d = side.at(CellKey(i, j));
            for (unsigned k = 0; k < d.GetNumStates(); ++k) states.push_back(d.GetState(k));
        }
        seen[c] = true;
    }
    for (unsigned c = kFirstStateCode; c < kSideCode; ++c) {
        if (!seen[c]) continue;
        if (c < kFirstSetCode) {
            states.push_back(c - kFirstStateCode);
        } else {
            const NxsDiscreteDatum& d = palette[c - kFirstSetCode];
            for (unsigned k = 0; k < d.GetNumStates(); ++k) states.push_back(d.GetState(k));
        }
    }
    std::sort(states.begin(), states.end());
    return static_cast<unsigned>(std::unique(states.begin(), states.end()) - states.begin());
}

} // namespace loxa::nexus
