#ifndef LOXA_NEXUS_NXSDISTANCEDATUM_H
#define LOXA_NEXUS_NXSDISTANCEDATUM_H

/**
 * @file
 * @brief One cell of a distance matrix.
 */

namespace loxa::nexus {

/**
 * @brief A distance and whether it is missing.
 *
 * A fresh cell is missing, so every cell that no value was read for stays missing.
 */
class NxsDistanceDatum {
public:
    double value = 0.0;
    bool missing = true;
};

} // namespace loxa::nexus

#endif
