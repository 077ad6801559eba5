#ifndef LOXA_ENGINE_CORE_ANALYSIS_RESULT_H
#define LOXA_ENGINE_CORE_ANALYSIS_RESULT_H

/**
 * @file
 * @brief The results that an analysis object owns, whatever stage computes them.
 */

namespace loxa::engine {

/**
 * @brief The kinds of result an analysis holds, at most one of each.
 *
 * A stage above the core that computes a result on the analysis adds its kind here and
 * derives the result's class from CAnalysisResult, so that the analysis can own it without
 * knowing its type. A result may refer to results of earlier kinds (the split support reads
 * the splits); results are destroyed in reverse order of their kinds.
 */
enum class ResultKind : unsigned {
    basefrequencies,
    splits,
    splitSupport,
    /// The trees copied from the trees block when the analysis is built.
    trees,
    /// The tree entropies, which read the trees.
    treeEntropies,
    count
};

/**
 * @brief The base of every result owned by an analysis object (CAnalysis::SetResult).
 *
 * Each derived class names its kind in a constant `resultKind`.
 */
class CAnalysisResult {
public:
    CAnalysisResult() = default;
    virtual ~CAnalysisResult() = default;
    CAnalysisResult(const CAnalysisResult&) = delete;
    CAnalysisResult& operator=(const CAnalysisResult&) = delete;
};

} // namespace loxa::engine

#endif
