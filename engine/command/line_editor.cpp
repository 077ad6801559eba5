#include "engine/command/line_editor.h"

#include <histedit.h>

#include <cstdlib>
#include <utility>

namespace loxa::engine {

namespace {

/// The number of lines the history keeps.
constexpr int HISTORY_SIZE = 1000;

} // namespace

LineEditor::LineEditor(std::FILE* in, std::FILE* param_out, std::string param_historyFile)
    : el(el_init("loxa", in, param_out, param_out)), hist(history_init()), out(param_out),
      historyFile(std::move(param_historyFile)) {
    HistEvent ev;
    history(hist, &ev, H_SETSIZE, HISTORY_SIZE);
    history(hist, &ev, H_SETUNIQUE, 1);
    if (!historyFile.empty()) history(hist, &ev, H_LOAD, historyFile.c_str());
    el_set(el, EL_CLIENTDATA, this);
    el_set(el, EL_PROMPT, &LineEditor::PromptOf);
    el_set(el, EL_EDITOR, "emacs");
    // The terminal is restored when a signal ends the program during a read.
    el_set(el, EL_SIGNAL, 1);
    el_set(el, EL_HIST, history, hist);
    el_set(el, EL_BIND, "^R", "em-inc-search-prev", nullptr);
    // The user's ~/.editrc comes last, so that it may change every key.
    el_source(el, nullptr);
}

LineEditor::~LineEditor() {
    el_end(el);
    history_end(hist);
}

const char* LineEditor::PromptOf(editline* e) {
    void* self = nullptr;
    el_get(e, EL_CLIENTDATA, &self);
    return static_cast<LineEditor*>(self)->prompt.c_str();
}

LineEnd LineEditor::ReadLine(const char* param_prompt, std::string& line, std::size_t maxlen) {
    std::string text;
    if (hasPending) {
        hasPending = false;
        text = std::move(pending);
        // The rest of a line that was too long comes after a prompt of its own, as from a pipe.
        std::fputs(param_prompt, out);
        std::fflush(out);
    } else {
        prompt = param_prompt;
        int count = 0;
        const char* got = el_gets(el, &count);
        if (!got || count <= 0) {
            line.clear();
            return LineEnd::eof;
        }
        text.assign(got, static_cast<std::size_t>(count));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (!text.empty()) {
            HistEvent ev;
            history(hist, &ev, H_ENTER, text.c_str());
            if (!historyFile.empty()) history(hist, &ev, H_SAVE, historyFile.c_str());
        }
    }
    if (text.size() <= maxlen) {
        line = std::move(text);
        return LineEnd::newline;
    }
    line = text.substr(0, maxlen);
    pending = text.substr(maxlen + 1);
    hasPending = true;
    return LineEnd::overflow;
}

std::string LineEditor::HistoryFileInHome() {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return std::string(home) + "/.loxa_history";
}

} // namespace loxa::engine
