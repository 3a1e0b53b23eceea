/*
 * Turns script text into Step values, line by line. A line is cut into words, then FromWords picks
 * the step's kind by the first word and lets small helpers read trailing bounds and conditions
 * into the same Step. Parse adds the nesting: an open repeat waits on a stack, collects the steps
 * that follow, and moves into its parent's body at its "end". ParseLine takes the same route for a
 * single line, without blocks. Errors come back as text through an out parameter, and the first
 * one ends the parse.
 */
#include "player/ScriptParser.h"

#include <charconv>
#include <optional>

namespace vxc::player {

namespace {

// The words of a line, quoted words unquoted; nullopt on an unclosed quote.
std::optional<std::vector<std::string>> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // A quote opens a quoted word only at the word's start, and the closing quote ends the
        // word even with no blank after it: "a"b gives the two words a and b, while a"b stays one
        // word.
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // The character after a backslash skips the test for the closing quote, so \"
                // stays inside the word.
                if (c == '\\' && i < line.size()) c = line[i++];
                word += c;
            }
            if (!closed) return std::nullopt;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

// The whole word must be the number: from_chars stops at the first character that does not fit, so
// "3x" fails the end check, as does "2.5" read into an int. A value out of range fails by its
// error code.
template <class T>
bool Number(const std::string& word, T& value) {
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

// The optional bound at words[at]; false when it is there and not a positive number.
bool Timeout(const std::vector<std::string>& words, std::size_t at, Step& step) {
    step.timeoutSeconds = ScriptParser::DEFAULT_TIMEOUT_SECONDS;
    if (words.size() <= at) return true;
    // The bound must be the last word: "press A 2.5" has three words and at = 2, so it passes,
    // while a fourth word is refused.
    return words.size() == at + 1 && Number(words[at], step.timeoutSeconds) && step.timeoutSeconds > 0;
}

// A "screen PATH", "text TEXT" or "gone PATH" condition starting at words[at].
bool Condition(const std::vector<std::string>& words, std::size_t at, Step& step) {
    if (words.size() < at + 2) return false;
    if (words[at] == "screen") {
        step.kind = StepKind::WaitScreen;
        step.path = words[at + 1];
    } else if (words[at] == "text") {
        step.kind = StepKind::WaitText;
        step.text = words[at + 1];
    } else if (words[at] == "gone") {
        step.kind = StepKind::WaitGone;
        step.path = words[at + 1];
    } else {
        return false;
    }
    return Timeout(words, at + 2, step);
}

bool FromWords(std::vector<std::string> words, Step& step, std::string& why) {
    // "try" is taken off first, so the word indexes below are the same with and without it.
    if (!words.empty() && words[0] == "try") {
        step.optional = true;
        words.erase(words.begin());
    }
    if (words.empty()) {
        why = "a step is missing";
        return false;
    }
    const std::string& verb = words[0];
    const std::size_t n = words.size();
    bool ok = false;
    if (verb == "press") {
        step.kind = StepKind::Press;
        // The count is tested first so that words[1] exists; the comma stores the path and leaves
        // Timeout's verdict as the result. Surplus words are refused there too.
        ok = n >= 2 && (step.path = words[1], Timeout(words, 2, step));
    } else if (verb == "type") {
        step.kind = StepKind::Type;
        ok = n >= 3 && (step.path = words[1], step.text = words[2], Timeout(words, 3, step));
    } else if (verb == "choose") {
        step.kind = StepKind::Choose;
        ok = n >= 3 && (step.path = words[1], Number(words[2], step.index)) && step.index >= 0 &&
             Timeout(words, 3, step);
    } else if (verb == "drag" || verb == "scroll") {
        step.kind = verb == "drag" ? StepKind::Drag : StepKind::Scroll;
        step.timeoutSeconds = ScriptParser::DEFAULT_TIMEOUT_SECONDS;
        // Only a drag may have a fifth word. "drag A 5 0 3" sets count to 3; "drag A 5 0" keeps
        // the default of 1.
        ok = n >= 4 && n <= (verb == "drag" ? 5u : 4u) && (step.path = words[1], true) &&
             Number(words[2], step.dx) && Number(words[3], step.dy) &&
             (n == 4 || (Number(words[4], step.count) && step.count > 0));
    } else if (verb == "wait" && n == 2 && Number(words[1], step.timeoutSeconds)) {
        step.kind = StepKind::Pause;
        ok = step.timeoutSeconds >= 0;
    } else if (verb == "wait") {
        ok = Condition(words, 1, step);
    } else if (verb == "dump") {
        step.kind = StepKind::Dump;
        ok = n == 1;
    } else if (verb == "tap") {
        step.kind = StepKind::Tap;
        ok = n == 1;
    } else if (verb == "repeat") {
        step.kind = StepKind::Repeat;
        // The condition needs a Step of its own, since Condition sets the kind and would overwrite
        // Repeat.
        Step until;
        ok = n >= 5 && Number(words[1], step.count) && step.count > 0 && words[2] == "until" &&
             Condition(words, 3, until);
        if (ok) step.until.push_back(std::move(until));
    } else {
        why = "unknown step \"" + verb + "\"";
        return false;
    }
    if (!ok) why = "malformed \"" + verb + "\" step";
    return ok;
}

}  // namespace

bool ScriptParser::ParseLine(std::string_view line, Step& step, std::string& error) {
    auto words = Words(line);
    if (!words) {
        error = "unclosed quote";
        return false;
    }
    // Starting from a fresh Step keeps values of an earlier line out; its line stays 0, which
    // StepRunner takes as "no line to name".
    step = Step{};
    if (!FromWords(std::move(*words), step, error)) return false;
    if (step.kind == StepKind::Repeat) {
        error = "a repeat block needs a script file";
        return false;
    }
    return true;
}

std::vector<Step> ScriptParser::Parse(std::string_view script, std::string& error) {
    std::vector<Step> steps;
    // The open repeat blocks, innermost last; steps go into the innermost's body.
    std::vector<Step> open;
    int number = 0;
    // Reads `number` when called, so changing it beforehand changes the line the message names.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return std::vector<Step>{};
    };
    while (!script.empty()) {
        std::size_t end = script.find('\n');
        std::string_view line = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
        ++number;
        // With "\r\n" line ends, the '\r' would otherwise become part of the last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '#') continue;

        auto words = Words(line);
        if (!words) return fail("unclosed quote");
        if (words->size() == 1 && (*words)[0] == "end") {
            if (open.empty()) return fail("\"end\" without \"repeat\"");
            // Taken off the stack before it is stored, so that open.back() below is the enclosing
            // block, if there is one.
            Step block = std::move(open.back());
            open.pop_back();
            (open.empty() ? steps : open.back().body).push_back(std::move(block));
            continue;
        }
        Step step;
        step.line = number;
        std::string why;
        if (!FromWords(std::move(*words), step, why)) return fail(why);
        if (step.kind == StepKind::Repeat)
            open.push_back(std::move(step));
        else
            (open.empty() ? steps : open.back().body).push_back(std::move(step));
    }
    if (!open.empty()) {
        // The message should point at the innermost repeat still open, not at the script's last
        // line.
        number = open.back().line;
        return fail("\"repeat\" without \"end\"");
    }
    // An empty script also gives no steps, so an empty `error` is what tells success from failure.
    error.clear();
    return steps;
}

}  // namespace vxc::player
