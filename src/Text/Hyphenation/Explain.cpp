#include "Text/Hyphenation/Explain.hpp"

#include <algorithm>

#include "Text/Hyphenation/detail/Core.hpp"
#include "Text/Hyphenation/detail/Text.hpp"

namespace Text::Hyphenation {

namespace {

// The pattern text of a node's letters and scores ("hen5at"); scores that
// are not single digits are written in braces.
std::u32string writePattern(std::u32string_view letters, const Scores& scores) {
    std::u32string out;
    auto put = [&](std::int64_t v) {
        if (v == 0) return;
        if (v > 0 && v <= 9) {
            out.push_back(char32_t(U'0' + v));
            return;
        }
        std::string digits;
        detail::appendDecimal(digits, v);
        out.push_back(U'{');
        for (char c : digits) out.push_back(char32_t(c));
        out.push_back(U'}');
    };
    for (std::size_t k = 0; k < letters.size(); ++k) {
        if (k < scores.size()) put(scores[k]);
        out.push_back(letters[k]);
    }
    for (std::size_t k = letters.size(); k < scores.size(); ++k) put(scores[k]);
    return out;
}

std::u32string writeException(std::u32string_view key, const Scores& scores) {
    std::u32string out;
    for (std::size_t k = 0; k <= key.size(); ++k) {
        if (k < scores.size() && scores[k] % 2 != 0) out.push_back(U'-');
        if (k < key.size()) out.push_back(key[k]);
    }
    return out;
}

}  // namespace

Explanation explain(const Hyphenator& h, std::u32string_view word) {
    const detail::HyphenatorRep& rep = h.rep();
    Explanation e;
    e.word = std::u32string(word);
    e.leftMin = rep.leftMin;
    e.rightMin = rep.rightMin;
    e.pieces = hyphenate(h, word);  // throws as hyphenate does
    const std::size_t n = word.size();
    e.shortWord = n == 0 || detail::Int128(n) < detail::Int128(rep.leftMin) + detail::Int128(rep.rightMin);
    if (!e.shortWord) {
        for (char32_t c : word) e.key.push_back(rep.chars(c));
        if (const Scores* s = rep.exceptions.find(e.key)) {
            e.fromException = true;
            e.raw = *s;
            e.exceptionEntry = writeException(e.key, *s);
        } else {
            e.raw = lookupPattern(e.key, rep.patterns);
            std::u32string framed = U".";
            framed.append(e.key).append(U".");
            const detail::PatternCursor root = detail::PatternCursor::of(rep.patterns);
            for (std::size_t i = 0; i < framed.size(); ++i) {
                detail::PatternCursor node = root;
                for (std::size_t k = i; k <= framed.size(); ++k) {
                    if (node.scoreCount() != 0 && (k > i || i == 0))
                        e.matches.push_back({writePattern(framed.substr(i, k - i), node.scores()),
                                             i, node.scores()});
                    detail::PatternCursor next;
                    if (k == framed.size() || !node.child(framed[k], next)) break;
                    node = next;
                }
            }
        }
    }
    // Boundary j is entry j + 1 of the framed word's scores.
    std::vector<std::size_t> cuts;
    std::size_t at = 0;
    for (std::size_t p = 0; p + 1 < e.pieces.size(); ++p) cuts.push_back(at += e.pieces[p].size());
    const detail::Window w = detail::window(n, rep.leftMin, rep.rightMin);
    for (std::size_t j = 0; j <= n; ++j) {
        BoundaryExplanation b;
        b.position = j;
        if (j < e.raw.size()) b.score = e.raw[j];
        for (std::size_t m = 0; m < e.matches.size(); ++m) {
            const PatternMatch& pm = e.matches[m];
            const std::size_t framedIndex = j + 1;
            if (framedIndex >= pm.start && framedIndex - pm.start < pm.scores.size() &&
                pm.scores[framedIndex - pm.start] != 0)
                b.matches.push_back(m);
        }
        b.masked = e.shortWord || j == 0 || detail::Int128(j) < w.lo || detail::Int128(j) > w.hi;
        b.breaks = std::find(cuts.begin(), cuts.end(), j) != cuts.end();
        e.boundaries.push_back(std::move(b));
    }
    return e;
}

std::string describe(const Explanation& e) {
    std::string out = "word: " + encodeUtf8(e.word);
    if (e.key != e.word && !e.key.empty()) out += " (looked up as " + encodeUtf8(e.key) + ")";
    out += "\nminimums: left ";
    detail::appendDecimal(out, e.leftMin);
    out += ", right ";
    detail::appendDecimal(out, e.rightMin);
    out += '\n';
    if (e.shortWord) {
        out += "shorter than both minimums together: not looked up\n";
    } else if (e.fromException) {
        out += "decided by the exception entry " + encodeUtf8(e.exceptionEntry) +
               " (the patterns were not consulted)\n";
    } else {
        out += "patterns that matched \"." + encodeUtf8(e.key) + ".\":\n";
        if (e.matches.empty()) out += "  (none)\n";
        for (const PatternMatch& m : e.matches) {
            out += "  " + encodeUtf8(m.pattern) + " at ";
            detail::appendDecimal(out, std::int64_t(m.start));
            out += ' ';
            detail::appendScores(out, m.scores);
            out += '\n';
        }
    }
    out += "boundaries:\n";
    for (const BoundaryExplanation& b : e.boundaries) {
        if (b.position == 0 || b.position == e.word.size()) {
            if (!b.score || b.masked) continue;
        }
        out += "  ";
        out += encodeUtf8(std::u32string_view(e.word).substr(0, b.position));
        out += " | ";
        out += encodeUtf8(std::u32string_view(e.word).substr(b.position));
        out += ": score ";
        if (b.score)
            detail::appendDecimal(out, *b.score);
        else
            out += "none";
        if (!b.matches.empty()) {
            out += " from";
            for (std::size_t m : b.matches) out += " " + encodeUtf8(e.matches[m].pattern);
        }
        if (b.breaks)
            out += " -> break";
        else if (b.masked && b.score && *b.score % 2 != 0)
            out += " -> masked by the minimums";
        else
            out += " -> no break";
        out += '\n';
    }
    out += "result: ";
    for (std::size_t p = 0; p < e.pieces.size(); ++p) {
        if (p != 0) out += '-';
        out += encodeUtf8(e.pieces[p]);
    }
    out += '\n';
    return out;
}

}  // namespace Text::Hyphenation
