/*
 * Runs a text script line by line, where a line either checks a value or calls a command from a
 * table. Each line is stripped of its comment, split into words and dispatched; targets are
 * reached through reader and writer pairs, tried in the order they were added. A status below zero
 * means go on, and the first other value ends the script. A ScriptError thrown inside a line is
 * caught there and printed with the line's number.
 */
#include "engine/app/ScriptRunner.h"

#include "engine/core/ValueText.h"

#include <sstream>

namespace eng {

// The built-in commands capture `this`, so the runner has to stay at the same address for as long
// as they can be called.
ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& err) : out_(out), err_(err) {
    addCommand(
        "quit", [this](const Call&) { quit_ = true; }, "quit");
    addCommand(
        "get",
        [this](const Call& c) {
            if (c.args.size() != 1) throw ScriptError{"usage: get TARGET"};
            auto v = read(c.args[0]);
            if (!v) throw ScriptError{"unknown target '" + c.args[0] + "'"};
            out_ << c.args[0] << '=' << *v << '\n';
            out_.flush();
        },
        "get TARGET");
    addCommand(
        "set",
        [this](const Call& c) {
            if (c.args.size() < 2) throw ScriptError{"usage: set TARGET VALUE"};
            // The value is the rest of the line after the target, so texts may hold spaces.
            std::string value = c.tail(1);
            // The first writer that returns true ends the search, so with overlapping targets the
            // earlier registration wins. A pair without a writer is passed over.
            for (auto& [reader, writer] : targets_) {
                if (writer && writer(c.args[0], value)) return;
            }
            throw ScriptError{"unknown or read-only target '" + c.args[0] + "'"};
        },
        "set TARGET VALUE");
}

// Works on the raw text, so inner spacing survives: with rest `Title Hello   world`, tail(1) steps
// over `Title` and its blank and returns `Hello   world`. The last word alone is taken from args,
// where its quotes are already gone.
std::string ScriptRunner::Call::tail(std::size_t n) const {
    if (n >= args.size()) return {};
    if (n + 1 == args.size()) return args[n];
    std::string_view r(rest);
    for (std::size_t i = 0; i < n; ++i) {
        while (!r.empty() && (r.front() == ' ' || r.front() == '\t'))
            r.remove_prefix(1);
        while (!r.empty() && r.front() != ' ' && r.front() != '\t')
            r.remove_prefix(1);
    }
    while (!r.empty() && (r.front() == ' ' || r.front() == '\t'))
        r.remove_prefix(1);
    return std::string(r);
}

void ScriptRunner::addCommand(std::string name, Command command, std::string usage) {
    commands_[std::move(name)] = {std::move(command), std::move(usage)};
}

void ScriptRunner::addTargets(Reader reader, Writer writer) {
    targets_.emplace_back(std::move(reader), std::move(writer));
}

std::optional<std::string> ScriptRunner::read(std::string_view target) const {
    for (const auto& [reader, writer] : targets_) {
        if (!reader) continue;
        if (auto v = reader(target)) return v;
    }
    return std::nullopt;
}

// A quote toggles grouping and marks a word as begun, so `""` yields an empty word and `a"b c"d`
// yields the single word `ab cd`. The `any` flag tells an empty word from a run of blanks.
std::vector<std::string> ScriptRunner::splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string cur;
    bool inQuotes = false, any = false;
    for (char ch : text) {
        if (ch == '"') {
            inQuotes = !inQuotes;
            any = true;
        } else if (!inQuotes && (ch == ' ' || ch == '\t')) {
            if (any) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += ch;
            any = true;
        }
    }
    if (inQuotes) throw ScriptError{"unbalanced quotes"};
    if (any) words.push_back(cur);
    return words;
}

bool ScriptRunner::compare(std::string_view actual, std::string_view op,
                           std::string_view expected) {
    // Both sides must parse for a numeric comparison: 10 > 9 holds as numbers, while as text "10"
    // sorts before "9".
    auto a = parseNumber(actual);
    auto e = parseNumber(expected);
    int order;
    if (a && e) {
        order = *a < *e ? -1 : (*a > *e ? 1 : 0);
    } else {
        int c = actual.compare(expected);
        order = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (op == "==") return order == 0;
    if (op == "!=") return order != 0;
    if (op == "<") return order < 0;
    if (op == "<=") return order <= 0;
    if (op == ">") return order > 0;
    if (op == ">=") return order >= 0;
    throw ScriptError{"unknown comparison '" + std::string(op) + "'"};
}

std::string_view ScriptRunner::stripLine(std::string_view text) {
    bool inQuotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') inQuotes = !inQuotes;
        if (text[i] == '#' && !inQuotes) {
            text = text.substr(0, i);
            break;
        }
    }
    // The comment is cut first so that blanks before the '#' go too; '\r' is dropped for lines
    // that end in CRLF.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

int ScriptRunner::runLine(std::string_view text, int line) {
    text = stripLine(text);
    if (text.empty()) return -1;
    try {
        auto words = splitWords(text);
        if (words.empty()) return -1;
        Call call;
        call.line = line;
        call.args.assign(words.begin() + 1, words.end());
        auto space = text.find_first_of(" \t");
        call.rest = space == std::string_view::npos ? "" : std::string(text.substr(space + 1));
        // Handled ahead of the table, so a command registered under this name is never reached,
        // and neither callback runs for it.
        if (words[0] == "expect") {
            if (call.args.size() < 3) throw ScriptError{"usage: expect TARGET OP VALUE"};
            // The expected value is the rest after the operator, so texts may hold spaces.
            std::string expected = call.tail(2);
            auto actual = read(call.args[0]);
            if (!actual) throw ScriptError{"unknown target '" + call.args[0] + "'"};
            if (!compare(*actual, call.args[1], expected)) {
                err_ << "expect failed: " << call.args[0] << '=' << *actual << ' ' << call.args[1]
                     << ' ' << expected << '\n';
                err_.flush();
                return 1;
            }
            return -1;
        }
        auto it = commands_.find(words[0]);
        if (it == commands_.end()) throw ScriptError{"unknown command '" + words[0] + "'"};
        if (beforeCommand) beforeCommand();
        it->second.command(call);
        // Reached only when the command didn't throw, and before the quit test, so the line that
        // quits is reported as well. Both arguments are views that a listener must copy if it
        // keeps them.
        if (afterCommand) afterCommand(words[0], text);
        if (quit_) return 0;
        return -1;
    } catch (const ScriptError& e) {
        err_ << "script:" << line << ": " << e.message << '\n';
        err_.flush();
        return 2;
    }
}

int ScriptRunner::run(std::istream& in) {
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        int status = runLine(text, line);
        if (status >= 0) return status;
    }
    return 0;
}

std::vector<std::string> ScriptRunner::usage() const {
    std::vector<std::string> out;
    for (const auto& [name, e] : commands_)
        out.push_back(e.usage.empty() ? name : e.usage);
    out.push_back("expect TARGET OP VALUE");
    return out;
}

}  // namespace eng
