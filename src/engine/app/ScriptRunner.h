#pragma once
// The script that drives a run: one command a line, '#' starts a comment. Commands and the
// targets that `get`, `set` and `expect` reach are held in tables, so each module adds its own.

#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A failure of a script line: reported with the line number, exit status 2.
struct ScriptError {
    std::string message;
};

class ScriptRunner {
  public:
    // Arguments of one command: the words after the command, and the raw rest of the line.
    struct Call {
        std::vector<std::string> args;
        std::string rest;  // everything after the command word, as written
        int line = 0;
        // The text from word `n` (0-based among args) to the end of the line, as written; a
        // single quoted word comes without its quotes.
        std::string tail(std::size_t n) const;
    };
    // A command returns normally, or throws ScriptError for a malformed or impossible call.
    using Command = std::function<void(const Call&)>;
    // A target reader: the value's text, or nullopt when the target is unknown.
    using Reader = std::function<std::optional<std::string>(std::string_view target)>;
    // A target writer: true when written; false when unknown; throws ScriptError for bad values.
    using Writer = std::function<bool(std::string_view target, std::string_view value)>;

    ScriptRunner(std::ostream& out, std::ostream& err);

    // Adds (or replaces) a command.
    void addCommand(std::string name, Command command, std::string usage = {});
    // Adds a reader and writer consulted in order until one knows the target.
    void addTargets(Reader reader, Writer writer = {});
    // Reads a target through the readers; nullopt when none knows it.
    std::optional<std::string> read(std::string_view target) const;

    // Runs a whole script. Returns the exit status: 0, 1 after a failed expect, 2 after an error.
    int run(std::istream& in);
    // Runs one line (numbered `line` in messages). Returns -1 to go on, or an exit status.
    int runLine(std::string_view text, int line);
    // True once `quit` ran.
    bool quitRequested() const { return quit_; }

    // Called after each command that ran without error, with its word and the line as written
    // (comment and blanks stripped); the replay recorder listens here.
    std::function<void(std::string_view word, std::string_view line)> afterCommand;
    // Called just before each command runs.
    std::function<void()> beforeCommand;

    // The list of commands with their usage, for the README and `help`.
    std::vector<std::string> usage() const;

    // Splits a line into words (double quotes group words).
    static std::vector<std::string> splitWords(std::string_view text);
    // A line as it runs: without its comment (a '#' outside quotes) and surrounding blanks.
    static std::string_view stripLine(std::string_view text);
    // Compares an actual value with an expected one: numbers as numbers, else as text.
    static bool compare(std::string_view actual, std::string_view op, std::string_view expected);

    std::ostream& out() { return out_; }
    std::ostream& err() { return err_; }

  private:
    struct Entry {
        Command command;
        std::string usage;
    };
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Entry, std::less<>> commands_;
    std::vector<std::pair<Reader, Writer>> targets_;
    bool quit_ = false;
    friend class ScriptBuiltins;
};

}  // namespace eng
