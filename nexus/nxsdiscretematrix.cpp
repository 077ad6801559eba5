#include "nexus/nxsdiscretematrix.h"

#include <algorithm>
#include <new>

namespace loxa::nexus {

namespace {

constexpr unsigned kPaletteSize = NxsDiscreteMatrix::kSideCode - NxsDiscreteMatrix::kFirstSetCode;

} // namespace

NxsDiscreteMatrix::NxsDiscreteMatrix(unsigned rows, unsigned cols) : nrows(rows), ncols(cols) {
    const std::size_t n = std::max<std::size_t>(1, static_cast<std::size_t>(rows) * cols);
    codes.reset(static_cast<Code*>(std::calloc(n, 1)));
    if (!codes) throw std::bad_alloc();
}

const NxsDiscreteDatum& NxsDiscreteMatrix::Datum(Code c, std::size_t cell) const {
    if (c < kSideCode) return palette[c - kFirstSetCode];
    return side.at(cell);
}

NxsDiscreteMatrix::Code NxsDiscreteMatrix::CodeOf(const NxsDiscreteDatum& d) {
    if (d.IsMissing()) return kMissingCode;
    if (d.IsGap()) return kGapCode;
    if (d.GetNumStates() == 1 && d.GetState(0) < kDirectStates) return StateCode(d.GetState(0));
    if (d.GetNumStates() == 1) return kSideCode;
    const auto found = std::find(palette.begin(), palette.end(), d);
    if (found != palette.end()) return static_cast<Code>(kFirstSetCode + (found - palette.begin()));
    if (palette.size() == kPaletteSize) return kSideCode;
    palette.push_back(d);
    return static_cast<Code>(kFirstSetCode + palette.size() - 1);
}

void NxsDiscreteMatrix::SetDatumAt(std::size_t cell, const NxsDiscreteDatum& d) {
    const Code c = CodeOf(d);
    if (c == kSideCode) {
        side[cell] = d;
        codes[cell] = kSideCode;
    } else {
        SetCode(cell, c);
    }
}

void NxsDiscreteMatrix::CopyCell(std::size_t from, std::size_t to) {
    if (from == to) return;
    const Code c = codes[from];
    if (c == kSideCode) {
        side[to] = side.at(from);
        codes[to] = kSideCode;
    } else {
        SetCode(to, c);
    }
}

NxsDiscreteDatum NxsDiscreteMatrix::GetDatum(unsigned i, unsigned j) const {
    const std::size_t cell = CellIndex(i, j);
    const Code c = codes[cell];
    NxsDiscreteDatum d;
    if (c == kGapCode)
        d.SetGap();
    else if (c >= kFirstStateCode && c < kFirstSetCode)
        d.AddState(c - kFirstStateCode);
    else if (c >= kFirstSetCode)
        d = Datum(c, cell);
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
    const std::size_t cell = CellIndex(i, j);
    const Code c = codes[cell];
    return c >= kFirstSetCode && Datum(c, cell).IsPolymorphic();
}

unsigned NxsDiscreteMatrix::GetObsNumStates(unsigned j) const {
    bool seen[256] = {};
    std::vector<unsigned> states;
    for (unsigned i = 0; i < nrows; ++i) {
        const std::size_t cell = CellIndex(i, j);
        const Code c = codes[cell];
        if (c == kSideCode) {
            const NxsDiscreteDatum& d = side.at(cell);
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
