#ifndef LOXA_ENGINE_SUPPORT_PARAMETERS_EVOLVESEARCH_H
#define LOXA_ENGINE_SUPPORT_PARAMETERS_EVOLVESEARCH_H

/**
 * @file
 * @brief The options of the split search.
 */

namespace loxa::engine {

/**
 * @brief Search depth, number of starting points, support threshold and the limit on the
 * number of new splits a search evaluates.
 *
 * Only the values a user gives are marked as specified; the analysis fills the others with
 * its defaults through the same setters, so that after a run the object holds the values
 * actually used.
 */
class parameters_evolvesearch {
public:
    enum {
        flag_searchDepth = 1,
        flag_searchNum = 2,
        flag_supportThreshold = 4,
        flag_searchLimit = 8
    };
    /**
     * @brief The most new splits a search evaluates unless told otherwise: high enough that
     * a search that would end within a few minutes is not cut short, low enough to bound
     * what the search keeps (some 70 bytes per split met).
     */
    static constexpr unsigned long DEFAULT_SEARCH_LIMIT = 20000000;

    void setSearchDepth(unsigned v) {
        searchDepth = v;
        flag |= flag_searchDepth;
    }
    void setSearchNum(unsigned v) {
        searchNum = v;
        flag |= flag_searchNum;
    }
    void setSupportThreshold(unsigned v) {
        supportThreshold = v;
        flag |= flag_supportThreshold;
    }
    void setSearchLimit(unsigned long v) {
        searchLimit = v;
        flag |= flag_searchLimit;
    }

    bool IsSpecified_SearchDepth() const { return flag & flag_searchDepth; }
    bool IsSpecified_SearchNum() const { return flag & flag_searchNum; }
    bool IsSpecified_SupportThreshold() const { return flag & flag_supportThreshold; }
    bool IsSpecified_SearchLimit() const { return flag & flag_searchLimit; }

    unsigned getSearchDepth() const { return searchDepth; }
    unsigned getSearchNum() const { return searchNum; }
    unsigned getSupportThreshold() const { return supportThreshold; }
    unsigned long getSearchLimit() const { return searchLimit; }

    unsigned flag = 0;
    unsigned searchDepth = 0;
    unsigned searchNum = 0;
    unsigned supportThreshold = 0;
    unsigned long searchLimit = DEFAULT_SEARCH_LIMIT;
};

} // namespace loxa::engine

#endif
