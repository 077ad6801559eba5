#ifndef LOXA_ENGINE_COMMAND_LINE_EDITOR_H
#define LOXA_ENGINE_COMMAND_LINE_EDITOR_H

/**
 * @file
 * @brief Line editing and a history for the prompt at a terminal.
 */

#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/command/console.h"

struct editline;
struct history;

namespace loxa::engine {

/**
 * @brief Reads the lines typed at the prompt of a terminal with line editing: the arrow
 * keys move in the line and through the history, Ctrl-R searches the history, and the
 * usual Emacs keys edit (a ~/.editrc may change them).
 *
 * The history is read from a file at the start and written back after every line, so that
 * it survives the end of the program however it comes. Only for a terminal: pipes and files
 * are read with ReadInputLine(), exactly as typed. Letters beyond ASCII can be typed when
 * the program has taken LC_CTYPE from the environment (setlocale(LC_CTYPE, "")).
 */
class LineEditor {
public:
    /**
     * @brief An editor that reads from the terminal @p in and shows the prompt and the line
     * on @p out; the history is kept in @p historyFile (none when empty).
     */
    LineEditor(std::FILE* in, std::FILE* out, std::string historyFile);
    LineEditor(const LineEditor&) = delete;
    LineEditor& operator=(const LineEditor&) = delete;
    ~LineEditor();

    /**
     * @brief Shows @p prompt and reads one line into @p line, as ReadInputLine() does: at
     * most @p maxlen characters are kept; of a longer line one character is dropped and the
     * rest is the next line.
     */
    LineEnd ReadLine(const char* prompt, std::string& line, std::size_t maxlen);

    /// The history file in the user's home folder; empty when there is no home folder.
    static std::string HistoryFileInHome();

private:
    static const char* PromptOf(editline* el);

    editline* el;
    history* hist;
    std::FILE* out;
    std::string historyFile;
    std::string prompt;
    /// The rest of a line that was too long, read as the next line.
    std::string pending;
    bool hasPending = false;
};

} // namespace loxa::engine

#endif
