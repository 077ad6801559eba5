#ifndef LOXA_ENGINE_UTIL_PROGRESS_H
#define LOXA_ENGINE_UTIL_PROGRESS_H

/**
 * @file
 * @brief The progress report of one piece of long work.
 *
 * Use:
 *
 *     Progress progress = sink.StartProgress("Evaluating the occurring splits", tasks.size());
 *     for (std::size_t i = 0; i < tasks.size(); ++i) {
 *         Evaluate(tasks[i]);
 *         progress.Update(i + 1);
 *     }
 *     // The destructor (or Finish()) ends the report.
 *
 * Update() is cheap (one clock reading and one atomic load while no line is due) and may be
 * called from any thread, as often as once per unit of work that takes a microsecond or
 * more; a tighter loop calls it every few hundred units. The line names the work, the share
 * done and an estimate of the time left, and the text of SetDetail() when set. Nothing is
 * written for work that ends within a couple of seconds; after that, at a terminal, one line
 * is rewritten in place (with a carriage return) about once a second and cleared at the end;
 * elsewhere (a pipe, a file, the front-end's output pane) a plain line is written every ten
 * seconds. Progress never reaches the log, and a quiet run shows none.
 */

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace loxa::engine {

class MessageSink;

class Progress {
public:
    /// A progress that reports nothing (quiet runs, or when no sink is at hand).
    Progress();
    Progress(Progress&&) noexcept;
    Progress& operator=(Progress&&) noexcept;
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    /// Finish().
    ~Progress();

    /// @p done units of the total are done. A total of 0 means that it is not known: the
    /// line then shows the count done and the time taken so far.
    void Update(std::uint64_t done);
    /// Changes the total, for work that grows while it runs.
    void SetTotal(std::uint64_t total);
    /**
     * @brief Text shown after the share done, such as the best result so far. @p detail is
     * called only when a line is written, from the thread that calls Update() then; what it
     * reads must be safe to read from there.
     */
    void SetDetail(std::function<std::string()> detail);
    /// Ends the report: a line rewritten in place at a terminal is cleared. Later calls do
    /// nothing.
    void Finish();

private:
    friend class MessageSink;
    struct State;
    explicit Progress(std::unique_ptr<State> state);

    std::unique_ptr<State> state;
};

/// The progress line of @p label after @p seconds with @p done of @p total units done
/// (total 0: unknown), and @p detail when not empty: what Update() writes.
std::string ProgressLine(const std::string& label, std::uint64_t done, std::uint64_t total,
                         double seconds, const std::string& detail);

} // namespace loxa::engine

#endif
