/*
 * Keeps the state list empty for missing and gap cells, and polymorphic false below two states.
 */
#include "nexus/nxsdiscretedatum.h"

namespace loxa::nexus {

void NxsDiscreteDatum::SetMissing() {
    kind = Kind::missing;
    polymorphic = false;
    states.clear();
}

void NxsDiscreteDatum::SetGap() {
    kind = Kind::gap;
    polymorphic = false;
    states.clear();
}

void NxsDiscreteDatum::AddState(unsigned s) {
    if (kind != Kind::states) {
        kind = Kind::states;
        states.clear();
    }
    states.push_back(s);
    // Clears any earlier flag, so callers must set polymorphism after the last state.
    polymorphic = false;
}

void NxsDiscreteDatum::SetPolymorphic(bool flag) {
    if (states.size() >= 2) polymorphic = flag;
}

} // namespace loxa::nexus
