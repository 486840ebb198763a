/*
 * Retraces how a word was hyphenated and turns the trace into a readable report. `explain` takes
 * the real pieces from `hyphenate`, then repeats the lookup, exceptions before patterns, to learn
 * which entries scored at each boundary. Boundaries refer to matches by index, so the order of
 * `matches` must not change once they are filled in. `describe` works from that record alone,
 * without the hyphenator, and hands out its text in parts.
 */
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
    // scores[k] stands in front of letters[k]: "henat" with {0,0,0,5,0,0} gives "hen5at". Scores
    // past the last letter are written after it by the second loop.
    for (std::size_t k = 0; k < letters.size(); ++k) {
        if (k < scores.size()) put(scores[k]);
        out.push_back(letters[k]);
    }
    for (std::size_t k = letters.size(); k < scores.size(); ++k) put(scores[k]);
    return out;
}

std::u32string writeException(std::u32string_view key, const Scores& scores) {
    std::u32string out;
    // Undoes `scoreException`: "table" with {0,0,1,0,0,0} gives "ta-ble". The loop runs one step
    // past the last letter so that a hyphen at the end is written too.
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
    // The sum is taken in 128 bits so that large minimums cannot overflow it. With minimums 2 and
    // 3, four letters are short and five are not.
    e.shortWord =
        n == 0 || detail::Int128(n) < detail::Int128(rep.leftMin) + detail::Int128(rep.rightMin);
    if (!e.shortWord) {
        // One character in, one out, so a position in the key is the same position in the word.
        for (char32_t c : word) e.key.push_back(rep.chars(c));
        if (const Scores* s = rep.exceptions.find(e.key)) {
            e.fromException = true;
            e.raw = *s;
            e.exceptionEntry = writeException(e.key, *s);
        } else {
            e.raw = lookupPattern(e.key, rep.patterns);
            // The dots stand for the word's edges, so a pattern containing one matches only there.
            // They also shift each index by one against the key.
            std::u32string framed = U".";
            framed.append(e.key).append(U".");
            const detail::PatternCursor root = detail::PatternCursor::of(rep.patterns);
            // A pattern stored at the root (a line of digits only) applies at
            // every start position: it is cited once, for all of them.
            if (root.scoreCount() != 0) {
                PatternMatch m{writePattern(U"", root.scores()), 0, root.scores()};
                m.everyPosition = true;
                e.matches.push_back(std::move(m));
            }
            for (std::size_t i = 0; i < framed.size(); ++i) {
                detail::PatternCursor node = root;
                for (std::size_t k = i; k < framed.size(); ++k) {
                    detail::PatternCursor next;
                    // No stored pattern continues with this character, so longer substrings from
                    // this start cannot match either.
                    if (!node.child(framed[k], next)) break;
                    node = next;
                    if (node.scoreCount() != 0)
                        e.matches.push_back(
                            {writePattern(framed.substr(i, k + 1 - i), node.scores()), i,
                             node.scores()});
                }
            }
        }
    }
    // Boundary j is entry j + 1 of the framed word's scores. Each match
    // marks the boundaries it scores at, so the work is linear in the
    // matches' scores.
    e.boundaries.resize(n + 1);
    for (std::size_t j = 0; j <= n; ++j) {
        e.boundaries[j].position = j;
        // A raw list that is too short, or empty as for a short word, leaves the score unset,
        // which differs from a score of 0.
        if (j < e.raw.size()) e.boundaries[j].score = e.raw[j];
    }
    const std::size_t framedLength = n + 2;
    for (std::size_t m = 0; m < e.matches.size(); ++m) {
        const PatternMatch& pm = e.matches[m];
        if (pm.everyPosition) {
            // Shifted by every start from 0 to the framed length: it scores
            // at framed index f when some non-zero entry r has f - L <= r <= f.
            std::size_t nextNonZero = pm.scores.size();
            // next[r] is the first index from r on with a non-zero score, or the list's length if
            // there is none: {0,3,0,5} gives {1,1,3,3,4}. Filling it from the back takes one pass.
            std::vector<std::size_t> next(pm.scores.size() + 1, pm.scores.size());
            for (std::size_t r = pm.scores.size(); r-- > 0;) {
                if (pm.scores[r] != 0) nextNonZero = r;
                next[r] = nextNonZero;
            }
            for (std::size_t j = 0; j <= n; ++j) {
                const std::size_t f = j + 1;
                const std::size_t from = f > framedLength ? f - framedLength : 0;
                if (from < pm.scores.size() && next[from] <= f)
                    e.boundaries[j].matches.push_back(m);
            }
            continue;
        }
        for (std::size_t r = 0; r < pm.scores.size(); ++r) {
            const std::size_t f = pm.start + r;  // framed index
            // In ".hyphenation." the pattern "hen5at" starts at 4 and has its 5 at r = 3, so f is
            // 7 and boundary 6 is marked, between "hyphen" and "ation". Index 0 lies before the
            // opening dot and is tested first, because f - 1 would wrap.
            if (pm.scores[r] == 0 || f == 0 || f - 1 > n) continue;
            e.boundaries[f - 1].matches.push_back(m);
        }
    }
    const detail::Window w = detail::window(n, rep.leftMin, rep.rightMin);
    std::size_t at = 0;
    // Breaks come from the real pieces, not from the scores. The last piece is left out, as its
    // end is the end of the word: lengths 2 and 3 mark boundary 2 alone.
    for (std::size_t p = 0; p + 1 < e.pieces.size(); ++p)
        e.boundaries[at += e.pieces[p].size()].breaks = true;
    for (BoundaryExplanation& b : e.boundaries) {
        std::sort(b.matches.begin(), b.matches.end());
        const std::size_t j = b.position;
        // Masked means that no break may stand here, whatever the score.
        b.masked = e.shortWord || j == 0 || detail::Int128(j) < w.lo || detail::Int128(j) > w.hi;
    }
    return e;
}

namespace {

// The characters shown on each side of a boundary; longer sides are cut to
// this many, next to the boundary, so the report grows linearly with the word.
constexpr std::size_t kContext = 24;

// At position 30 of a 60-character word this shows characters 6 to 53, with dots on both sides for
// the parts cut off.
void appendContext(std::string& out, std::u32string_view word, std::size_t position) {
    const std::size_t from = position > kContext ? position - kContext : 0;
    const std::size_t to = std::min(word.size(), position + kContext);
    if (from != 0) out += "...";
    out += encodeUtf8(word.substr(from, position - from));
    out += " | ";
    out += encodeUtf8(word.substr(position, to - position));
    if (to != word.size()) out += "...";
}

}  // namespace

void describe(const Explanation& e, const std::function<void(std::string_view)>& write) {
    std::string out = "word: " + encodeUtf8(e.word);
    if (e.key != e.word && !e.key.empty()) out += " (looked up as " + encodeUtf8(e.key) + ")";
    out += "\nminimums: left ";
    detail::appendDecimal(out, e.leftMin);
    out += ", right ";
    detail::appendDecimal(out, e.rightMin);
    out += '\n';
    // `write` receives a view of `out`, which is cleared right afterwards, so a callback must use
    // or copy the text before it returns.
    auto flush = [&] {
        write(out);
        out.clear();
    };
    if (e.shortWord) {
        out += "shorter than both minimums together: not looked up\n";
    } else if (e.fromException) {
        out += "decided by the exception entry " + encodeUtf8(e.exceptionEntry) +
               " (the patterns were not consulted)\n";
    } else {
        out += "patterns that matched \"." + encodeUtf8(e.key) + ".\":\n";
        if (e.matches.empty()) out += "  (none)\n";
        for (const PatternMatch& m : e.matches) {
            out += "  " + encodeUtf8(m.pattern);
            if (m.everyPosition) {
                out += " at every position ";
            } else {
                out += " at ";
                detail::appendDecimal(out, std::int64_t(m.start));
                out += ' ';
            }
            detail::appendScores(out, m.scores);
            out += '\n';
            if (out.size() >= 1 << 16) flush();
        }
    }
    out += "boundaries:\n";
    for (const BoundaryExplanation& b : e.boundaries) {
        // The word's two edges are listed only if scored and not masked; position 0 is always
        // masked, so it never appears.
        if (b.position == 0 || b.position == e.word.size()) {
            if (!b.score || b.masked) continue;
        }
        out += "  ";
        appendContext(out, e.word, b.position);
        out += ": score ";
        if (b.score)
            detail::appendDecimal(out, *b.score);
        else
            out += "none";
        if (!b.matches.empty()) {
            out += " from";
            for (std::size_t m : b.matches) {
                out += ' ';
                out += e.matches[m].pattern.empty() ? std::string("(root)")
                                                    : encodeUtf8(e.matches[m].pattern);
            }
        }
        // The order matters: an odd score asks for a break, so the minimums are blamed only when
        // such a score did not lead to one.
        if (b.breaks)
            out += " -> break";
        else if (b.masked && b.score && *b.score % 2 != 0)
            out += " -> masked by the minimums";
        else
            out += " -> no break";
        out += '\n';
        if (out.size() >= 1 << 16) flush();
    }
    out += "result: ";
    for (std::size_t p = 0; p < e.pieces.size(); ++p) {
        if (p != 0) out += '-';
        out += encodeUtf8(e.pieces[p]);
        if (out.size() >= 1 << 16) flush();
    }
    out += '\n';
    flush();
}

std::string describe(const Explanation& e) {
    std::string out;
    describe(e, [&](std::string_view part) { out.append(part); });
    return out;
}

}  // namespace Text::Hyphenation
