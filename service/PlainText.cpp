#include "service/PlainText.h"

#include "service/UnicodeText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

// Each step below is written as a scan that gives exactly what ICU's
// RegexMatcher::replaceAll gives for the pattern quoted above it: matches
// found left to right, each search starting where the last match ended,
// look-behind and look-ahead reading the step's input. Run literally, some
// of those patterns backtrack quadratically (a long run of tabs not followed
// by a line feed, many "[" or "<b " without a closing bracket, thousands of
// blank lines), so a hostile reply could freeze the program; these scans
// never look at a character more than a fixed number of times.
//
// Text is handled as code points, as ICU matches them.

namespace kavo::PlainText {

namespace {

using Text = std::u32string;
constexpr std::size_t none = std::numeric_limits<std::size_t>::max();

// ICU's \s is the White_Space property.
bool isSpace(char32_t c) { return UnicodeText::isWhiteSpace(c); }

bool isBlank(char32_t c) { return c == ' ' || c == '\t'; }

// The characters after which ICU's multi-line ^ matches.
bool isLineTerminator(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool startsWith(const Text& text, std::size_t at, std::u32string_view prefix) {
    return at <= text.size() && text.size() - at >= prefix.size() &&
           std::u32string_view(text).substr(at, prefix.size()) == prefix;
}

// The first index at or after a starting point whose character satisfies a
// test, or the text's size. Remembers its last answer, so a series of
// queries with rising starting points reads each character once; any other
// query is still answered correctly, by scanning again.
template <class Test> class NextIndex {
public:
    NextIndex(std::size_t size, Test test) : size_(size), test_(test) {}

    std::size_t from(std::size_t start) {
        if (query_ <= start && start <= found_) return found_;
        query_ = start;
        found_ = std::min(start, size_);
        while (found_ < size_ && !test_(found_)) ++found_;
        return found_;
    }

private:
    std::size_t size_;
    Test test_;
    std::size_t query_ = none;
    std::size_t found_ = 0;
};

// Collects a step's output: the input between matches, plus what each
// match is replaced with. A step that finds nothing hands its input back
// without copying it.
class Rewriter {
public:
    explicit Rewriter(Text& input) : input_(input) {}

    // Copies the input up to `start`, where a match begins, and skips the
    // input up to `end`, where it ends.
    Text& replace(std::size_t start, std::size_t end) {
        if (!changed_) output_.reserve(input_.size());
        changed_ = true;
        output_.append(input_, copied_, start - copied_);
        copied_ = end;
        return output_;
    }

    Text finish() {
        if (!changed_) return std::move(input_);
        output_.append(input_, copied_);
        return std::move(output_);
    }

private:
    Text& input_;
    Text output_;
    std::size_t copied_ = 0;
    bool changed_ = false;
};

bool contains(const Text& text, std::u32string_view piece) { return text.find(piece) != Text::npos; }

// Where ICU tries a pattern that starts with multi-line ^: at the start of
// the text, and after a line terminator unless at the end of the text. Its
// search steps over the place between CR and LF, so that place is no line
// start here either.
bool isLineStart(const Text& text, std::size_t at) {
    if (at >= text.size()) return false;
    if (at == 0) return true;
    char32_t before = text[at - 1];
    return isLineTerminator(before) && !(before == '\r' && text[at] == '\n');
}

// 1. CR LF -> LF (plain text, left to right). Two such pairs never overlap,
// so this drops every CR that comes right before an LF.
Text joinCrLf(Text text) {
    const std::size_t n = text.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!(text[i] == '\r' && i + 1 < n && text[i + 1] == '\n')) text[kept++] = text[i];
    text.resize(kept);
    return text;
}

// 2. "(?m)^\s*```[^\n]*$" -> "".
// \s* stops only at a non-space, and ``` starts with one, so the match at a
// line start begins its fence at the first non-space after it (which may lie
// on a later line). [^\n]* runs to the next LF or the end; $ fails just
// before an LF that follows a CR, so there the match ends before the CR.
Text removeFenceLines(Text text) {
    if (!contains(text, U"```")) return text;
    const std::size_t n = text.size();
    Rewriter out(text);
    NextIndex nonSpace(n, [&](std::size_t j) { return !isSpace(text[j]); });
    NextIndex lineFeed(n, [&](std::size_t j) { return text[j] == '\n'; });
    std::size_t p = 0;
    while (p < n) {
        if (isLineStart(text, p)) {
            std::size_t fence = nonSpace.from(p);
            if (startsWith(text, fence, U"```")) {
                std::size_t rest = fence + 3;
                std::size_t end = lineFeed.from(rest);
                if (end < n && end > rest && text[end - 1] == '\r') --end;
                out.replace(p, end);
                p = end;
                continue;
            }
        }
        ++p;
    }
    return out.finish();
}

// 3. "(?m)^[ \t]*(?:#{1,6}[ \t]+|[-*+•][ \t]+|[0-9]+[.)][ \t]+|>[ \t]+)" -> "".
// Every alternative starts with a non-blank, so [ \t]* takes all leading
// blanks; at most one alternative can fit what follows.
Text removeLineMarks(Text text) {
    const std::size_t n = text.size();
    auto markEnd = [&](std::size_t at) -> std::size_t {
        if (at >= n) return none;
        char32_t c = text[at];
        if (c == '#') {
            std::size_t hashes = 0;
            while (at + hashes < n && text[at + hashes] == '#' && hashes <= 6) ++hashes;
            return hashes <= 6 ? at + hashes : none;
        }
        if (c == '-' || c == '*' || c == '+' || c == U'\u2022' || c == '>') return at + 1;
        if (c >= '0' && c <= '9') {
            std::size_t end = at;
            while (end < n && text[end] >= '0' && text[end] <= '9') ++end;
            return end < n && (text[end] == '.' || text[end] == ')') ? end + 1 : none;
        }
        return none;
    };
    Rewriter out(text);
    std::size_t p = 0;
    while (p < n) {
        if (isLineStart(text, p)) {
            std::size_t mark = p;
            while (mark < n && isBlank(text[mark])) ++mark;
            std::size_t end = markEnd(mark);
            if (end != none && end < n && isBlank(text[end])) {
                while (end < n && isBlank(text[end])) ++end;
                out.replace(p, end);
                p = end;
                continue;
            }
        }
        ++p;
    }
    return out.finish();
}

// 4. "\*\*([^\n]+?)\*\*" -> "$1", and 5. the same with underscores.
// The lazy group ends at the first doubled mark at least one character on,
// provided no LF comes before it.
Text unwrapDoubled(Text text, char32_t mark) {
    const char32_t doubled[] = {mark, mark};
    if (!contains(text, {doubled, 2})) return text;
    const std::size_t n = text.size();
    Rewriter out(text);
    NextIndex closing(n, [&](std::size_t j) { return text[j] == mark && j + 1 < n && text[j + 1] == mark; });
    NextIndex lineFeed(n, [&](std::size_t j) { return text[j] == '\n'; });
    std::size_t p = 0;
    while (p + 1 < n) {
        if (text[p] == mark && text[p + 1] == mark && p + 2 < n) {
            std::size_t close = closing.from(p + 3);
            if (close < n && lineFeed.from(p + 2) > close) {
                out.replace(p, close + 2).append(text, p + 2, close - (p + 2));
                p = close + 2;
                continue;
            }
        }
        ++p;
    }
    return out.finish();
}

// 6. "(?<!\*)\*(\S(?:[^*\n]*?\S)?)\*(?!\*)" -> "$1".
// After the opening star and a non-space, [^*\n]*? can only stop where a
// star may follow the next character: at the last character of its run
// (closing star right after the run) or at the run's end (the run ends in a
// star, which \S accepts, and the closing star follows it). Without the
// optional group, the closing star follows the first character.
Text unwrapItalics(Text text) {
    if (!contains(text, U"*")) return text;
    const std::size_t n = text.size();
    Rewriter out(text);
    NextIndex runEnd(n, [&](std::size_t j) { return text[j] == '*' || text[j] == '\n'; });
    auto closesAt = [&](std::size_t j) { return j < n && text[j] == '*' && (j + 1 >= n || text[j + 1] != '*'); };
    std::size_t p = 0;
    while (p + 1 < n) {
        if (text[p] == '*' && (p == 0 || text[p - 1] != '*') && !isSpace(text[p + 1])) {
            std::size_t run = p + 2;
            std::size_t end = runEnd.from(run);
            std::size_t close = none;
            if (end > run && !isSpace(text[end - 1]) && closesAt(end))
                close = end;
            else if (end < n && text[end] == '*' && closesAt(end + 1))
                close = end + 1;
            else if (closesAt(p + 2))
                close = p + 2;
            if (close != none) {
                out.replace(p, close + 1).append(text, p + 1, close - (p + 1));
                p = close + 1;
                continue;
            }
        }
        ++p;
    }
    return out.finish();
}

// 7. "`([^`\n]+)`" -> "$1".
Text unwrapInlineCode(Text text) {
    if (!contains(text, U"`")) return text;
    const std::size_t n = text.size();
    Rewriter out(text);
    NextIndex runEnd(n, [&](std::size_t j) { return text[j] == '`' || text[j] == '\n'; });
    std::size_t p = 0;
    while (p < n) {
        if (text[p] == '`') {
            std::size_t close = runEnd.from(p + 1);
            if (close > p + 1 && close < n && text[close] == '`') {
                out.replace(p, close + 1).append(text, p + 1, close - (p + 1));
                p = close + 1;
                continue;
            }
        }
        ++p;
    }
    return out.finish();
}

// 8. "\[([^]\n]+)\]\((https?://[^)]+)\)" -> "$1 ($2)".
// The address may run over line breaks, up to the first ")".
Text rewriteLinks(Text text) {
    if (!contains(text, U"](http")) return text;
    const std::size_t n = text.size();
    Rewriter out(text);
    NextIndex labelEnd(n, [&](std::size_t j) { return text[j] == ']' || text[j] == '\n'; });
    NextIndex addressEnd(n, [&](std::size_t j) { return text[j] == ')'; });
    std::size_t p = 0;
    while (p < n) {
        if (text[p] == '[') {
            std::size_t label = labelEnd.from(p + 1);
            if (label > p + 1 && label < n && text[label] == ']' && startsWith(text, label + 1, U"(http")) {
                std::size_t address = label + 6;
                if (address < n && text[address] == 's') ++address;
                if (startsWith(text, address, U"://")) {
                    address += 3;
                    std::size_t close = addressEnd.from(address);
                    if (close > address && close < n) {
                        Text& o = out.replace(p, close + 1);
                        o.append(text, p + 1, label - (p + 1));
                        o.append(U" (");
                        o.append(text, label + 2, close - (label + 2));
                        o.push_back(')');
                        p = close + 1;
                        continue;
                    }
                }
            }
        }
        ++p;
    }
    return out.finish();
}

// 9. "</?(?:strong|b|em|i|p|div|ul|ol|li|h[1-6])(?:[ \t]+[^>]*)?>" -> "".
// The names start with different letters, so at most one fits. With blanks
// after the name the tag runs to the first ">" anywhere after it.
Text removeTags(Text text) {
    if (!contains(text, U"<")) return text;
    static constexpr std::u32string_view names[] = {U"strong", U"b", U"em", U"i",  U"p",
                                                    U"div",    U"ul", U"ol", U"li"};
    const std::size_t n = text.size();
    Rewriter out(text);
    NextIndex closing(n, [&](std::size_t j) { return text[j] == '>'; });
    auto nameEnd = [&](std::size_t at) -> std::size_t {
        for (std::u32string_view name : names)
            if (startsWith(text, at, name)) return at + name.size();
        if (at + 1 < n && text[at] == 'h' && text[at + 1] >= '1' && text[at + 1] <= '6') return at + 2;
        return none;
    };
    std::size_t p = 0;
    while (p < n) {
        if (text[p] == '<') {
            std::size_t name = p + 1;
            if (name < n && text[name] == '/') ++name;
            std::size_t after = nameEnd(name);
            std::size_t end = none;
            if (after < n && isBlank(text[after])) {
                std::size_t close = closing.from(after + 1);
                if (close < n) end = close + 1;
            } else if (after < n && text[after] == '>') {
                end = after + 1;
            }
            if (end != none) {
                out.replace(p, end);
                p = end;
                continue;
            }
        }
        ++p;
    }
    return out.finish();
}

// 10. "[ \t]+\n" -> "\n".
Text dropBlanksBeforeLineFeeds(Text text) {
    const std::size_t n = text.size();
    Rewriter out(text);
    std::size_t p = 0;
    while (p < n) {
        if (isBlank(text[p])) {
            std::size_t end = p;
            while (end < n && isBlank(text[end])) ++end;
            if (end < n && text[end] == '\n') out.replace(p, end);
            p = end;
            continue;
        }
        ++p;
    }
    return out.finish();
}

// 11. "(?<!\n)\n(?!\n)" -> " ".
Text joinSingleLineFeeds(Text text) {
    const std::size_t n = text.size();
    char32_t before = 0;
    for (std::size_t i = 0; i < n; ++i) {
        char32_t c = text[i];
        if (c == '\n' && before != '\n' && (i + 1 == n || text[i + 1] != '\n')) text[i] = ' ';
        before = c;
    }
    return text;
}

// 12. "\n{3,}" -> "\n\n".
Text limitEmptyLines(const Text& text) {
    const std::size_t n = text.size();
    Text out;
    out.reserve(n);
    std::size_t p = 0;
    while (p < n) {
        if (text[p] == '\n') {
            std::size_t end = p;
            while (end < n && text[end] == '\n') ++end;
            out.append(end - p >= 3 ? 2 : end - p, '\n');
            p = end;
            continue;
        }
        out.push_back(text[p++]);
    }
    return out;
}

} // namespace

std::string clean(std::string_view input) {
    Text text = joinCrLf(UnicodeText::toCodePoints(input));
    text = removeFenceLines(std::move(text));
    text = removeLineMarks(std::move(text));
    text = unwrapDoubled(std::move(text), '*');
    text = unwrapDoubled(std::move(text), '_');
    text = unwrapItalics(std::move(text));
    text = unwrapInlineCode(std::move(text));
    text = rewriteLinks(std::move(text));
    text = removeTags(std::move(text));
    text = dropBlanksBeforeLineFeeds(std::move(text));
    text = joinSingleLineFeeds(std::move(text));
    text = limitEmptyLines(text);
    // 13. Trim white space at both ends.
    return UnicodeText::trimmed(UnicodeText::fromCodePoints(text));
}

} // namespace kavo::PlainText
