#include "engine/util/progress.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <utility>

#include "engine/util/message_sink.h"

namespace loxa::engine {

namespace {

/// Work shorter than this shows no progress at a terminal.
constexpr std::chrono::seconds TERMINAL_SILENT{2};
/// How often a line is rewritten in place at a terminal.
constexpr std::chrono::seconds TERMINAL_EVERY{1};
/// Elsewhere the first line comes after this long, and then one line each time as long, so
/// that a pipe or a pane does not fill with them.
constexpr std::chrono::seconds PLAIN_EVERY{10};

/// @p seconds as HH:MM:SS; the hours may have more digits.
std::string hhmmss(double seconds) {
    const auto s = static_cast<unsigned long>(std::max(0.0, std::round(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%02lu:%02lu:%02lu", s / 3600, s / 60 % 60, s % 60);
    return text;
}

} // namespace

struct Progress::State {
    using Clock = MessageSink::Clock;

    MessageSink* sink;
    std::string label;
    std::atomic<std::uint64_t> total;
    Clock::time_point start;
    Clock::duration interval;
    /// When the next line is due, as ticks of the clock.
    std::atomic<Clock::rep> nextDue;
    /// Held while a line is made and written; a thread that finds it taken skips its line.
    std::mutex mutex;
    std::function<std::string()> detail;
};

Progress::Progress() = default;
Progress::Progress(std::unique_ptr<State> s) : state(std::move(s)) {}
Progress::Progress(Progress&&) noexcept = default;

Progress& Progress::operator=(Progress&& other) noexcept {
    if (this != &other) {
        Finish();
        state = std::move(other.state);
    }
    return *this;
}

Progress::~Progress() {
    Finish();
}

void Progress::Update(std::uint64_t done) {
    if (!state) return;
    const State::Clock::time_point now = state->sink->now();
    if (now.time_since_epoch().count() < state->nextDue.load(std::memory_order_relaxed)) return;
    const std::unique_lock lock(state->mutex, std::try_to_lock);
    if (!lock.owns_lock() || now.time_since_epoch().count() < state->nextDue.load()) return;
    state->nextDue = (now + state->interval).time_since_epoch().count();
    const double seconds = std::chrono::duration<double>(now - state->start).count();
    state->sink->ShowProgress(ProgressLine(state->label, done, state->total.load(), seconds,
                                           state->detail ? state->detail() : std::string()));
}

void Progress::SetTotal(std::uint64_t total) {
    if (state) state->total = total;
}

void Progress::SetDetail(std::function<std::string()> detail) {
    if (!state) return;
    const std::lock_guard lock(state->mutex);
    state->detail = std::move(detail);
}

void Progress::Finish() {
    if (!state) return;
    state->sink->EndProgress();
    state.reset();
}

std::string ProgressLine(const std::string& label, std::uint64_t done, std::uint64_t total,
                         double seconds, const std::string& detail) {
    std::string line = label + ": ";
    if (total == 0) {
        line += std::to_string(done) + " done, " + hhmmss(seconds) + " so far";
    } else {
        const std::uint64_t shown = std::min(done, total);
        line += std::to_string(static_cast<unsigned>(100.0 * static_cast<double>(shown) /
                                                     static_cast<double>(total))) +
                "% done";
        if (shown > 0 && shown < total)
            line +=
                ", about " +
                hhmmss(seconds * static_cast<double>(total - shown) / static_cast<double>(shown)) +
                " left";
    }
    if (!detail.empty()) line += "; " + detail;
    return line;
}

Progress MessageSink::StartProgress(std::string label, std::uint64_t total) {
    if (quiet) return {};
    auto state = std::make_unique<Progress::State>();
    state->sink = this;
    state->label = std::move(label);
    state->total = total;
    state->start = now();
    state->interval = consoleIsTerminal ? Clock::duration(TERMINAL_EVERY) : PLAIN_EVERY;
    const Clock::duration silent =
        consoleIsTerminal ? Clock::duration(TERMINAL_SILENT) : Clock::duration(PLAIN_EVERY);
    state->nextDue = (state->start + silent).time_since_epoch().count();
    return Progress(std::move(state));
}

} // namespace loxa::engine
