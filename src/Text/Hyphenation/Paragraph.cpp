// The paragraph breaker: TeX's choice of line breaks over a list of boxes,
// glue and penalties, and plain text set in columns with it.
#include "Text/Hyphenation/Paragraph.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>

#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/RunningText.hpp"

namespace Text::Hyphenation {
namespace detail {
namespace {

constexpr int kInfBad = 10000;
constexpr int kEjectPenalty = -kInfinitePenalty;
// TeX's awful_bad is 2^30 - 1; totals here are 64-bit, so a paragraph may
// pile up far more demerits than TeX could count.
constexpr std::int64_t kAwfulBad = std::int64_t(1) << 60;
constexpr int kMaxLine = INT_MAX;  // the line number of the list's head
enum Fitness : std::uint8_t { kVeryLoose, kLoose, kDecent, kTight };

// The widths summed over a stretch of items: natural width, stretch of each
// order, shrink.
using Widths = std::array<std::int64_t, 6>;

Widths& operator-=(Widths& a, const Widths& b) {
    for (std::size_t k = 0; k < a.size(); ++k) a[k] -= b[k];
    return a;
}

// Whether `w` has stretch of an infinite order.
bool hasInfinite(const Widths& w) { return w[2] != 0 || w[3] != 0 || w[4] != 0; }

// TeX's approximation of 100 (t/s)^3.
int badness(std::int64_t t, std::int64_t s) {
    if (t == 0) return 0;
    if (s <= 0) return kInfBad;
    std::int64_t r;
    if (t <= 7230584)
        // t * 297 fits in 32 bits; so does s, nearly always: the narrower
        // division is the faster.
        r = s <= 0xFFFFFFFF ? std::int64_t(std::uint32_t(t * 297) / std::uint32_t(s))
                            : (t * 297) / s;
    else if (s >= 1663497)
        r = t / (s / 297);
    else
        r = t;
    if (r > 1290) return kInfBad;
    return int((r * r * r + 0x20000) / 0x40000);
}

// Adds a glue's sizes to `w` (with `sign` -1, takes them away). Infinite
// shrink in a paragraph counts as finite, as TeX makes it after its error.
void addGlue(Widths& w, const Item& g, std::int64_t sign) {
    w[0] += sign * g.width;
    w[1 + std::size_t(g.stretchOrder)] += sign * g.stretch;
    w[5] += sign * g.shrink;
}

// One run of the breaker over one paragraph: the active list of TeX's
// algorithm as nodes in a pool, linked by index; index 0 is the list's head
// (and its end), as TeX's `active` is both.
class Breaker {
  public:
    struct Node {
        bool hyphenated = false;
        bool infinite = false;  // some of `start`'s infinite stretch is not 0
        std::uint8_t fitness = kDecent;
        int line = 0;
        std::int32_t passive = -1;  // the break it stands for; -1: the paragraph's start
        std::int64_t total = 0;     // total demerits
        Widths start{};             // where its line starts, less the running total there
        std::uint32_t next = 0;
    };
    struct Passive {
        std::size_t at;     // the item broken at; length_ for the paragraph's end
        std::int32_t prev;  // the break before, or -1
    };
    // The memory of the active list, kept from paragraph to paragraph.
    struct Buffers {
        std::vector<Node> nodes;
        std::vector<std::uint32_t> free;
        std::vector<Passive> passive;
        std::vector<std::size_t> breaks;
    };

    Breaker(const std::vector<Item>& items, const BreakOptions& o, Buffers& buffers)
        : items_(items),
          o_(o),
          nodes_(buffers.nodes),
          free_(buffers.free),
          passive_(buffers.passive),
          breaks_(buffers.breaks) {
        const std::size_t n = items.size();
        used_ = n > 0 && items[n - 1].kind == Item::Kind::Glue ? n - 1 : n;
        closing_[0] = Item::penalty(kInfinitePenalty);
        closing_[1] = Item::glue(o.parFillSkip);
        length_ = used_ + 2;
        Item left = Item::glue(o.leftSkip), right = Item::glue(o.rightSkip);
        background_ = {};
        addGlue(background_, left, 1);
        addGlue(background_, right, 1);
        if (o.parShape.empty()) {
            if (o.hangIndent == 0) {
                lastSpecialLine_ = 0;
                secondWidth_ = o.hsize;
                secondIndent_ = 0;
            } else {
                lastSpecialLine_ = std::abs(o.hangAfter);
                const Scaled narrow = o.hsize - std::abs(o.hangIndent);
                const Scaled indent = o.hangIndent >= 0 ? o.hangIndent : 0;
                if (o.hangAfter < 0) {
                    firstWidth_ = narrow;
                    firstIndent_ = indent;
                    secondWidth_ = o.hsize;
                    secondIndent_ = 0;
                } else {
                    firstWidth_ = o.hsize;
                    firstIndent_ = 0;
                    secondWidth_ = narrow;
                    secondIndent_ = indent;
                }
            }
        } else {
            lastSpecialLine_ = int(o.parShape.size()) - 1;
            secondWidth_ = o.parShape.back().width;
            secondIndent_ = o.parShape.back().indent;
        }
        easyLine_ = o.looseness == 0 ? lastSpecialLine_ : kMaxLine;
    }

    // Runs the passes from `first` (1: without hyphenation points, 2: with
    // them); `onlyFirst` stops after a failed first pass.
    bool run(int first, bool onlyFirst, BreakResult& result) {
        int threshold = o_.pretolerance;
        if (first == 1 && threshold >= 0) {
            pass_ = 1;
            secondPass_ = finalPass_ = false;
        } else {
            threshold = o_.tolerance;
            pass_ = 2;
            secondPass_ = true;
            finalPass_ = o_.emergencyStretch <= 0;
        }
        for (;;) {
            threshold_ = std::min(threshold, kInfBad);
            // The least ratio r (shortfall * 297 / stretch, rounded down)
            // whose badness passes the threshold; none when it is inf_bad.
            tooLoose_ = -1;
            if (threshold_ < kInfBad) {
                // badness(r) grows with r: the least r above the threshold.
                std::int64_t low = 0, high = 1291;
                while (low < high) {
                    const std::int64_t r = (low + high) / 2;
                    if ((r * r * r + 0x20000) / 0x40000 <= threshold_)
                        low = r + 1;
                    else
                        high = r;
                }
                tooLoose_ = low;
            }
            if (tryPass(result)) return true;
            if (!secondPass_) {
                if (onlyFirst) return false;
                threshold = o_.tolerance;
                secondPass_ = true;
                finalPass_ = o_.emergencyStretch <= 0;
                pass_ = 2;
            } else {
                background_[1] += o_.emergencyStretch;
                finalPass_ = true;
                pass_ = 3;
            }
        }
    }

  private:
    const Item& at(std::size_t i) const { return i < used_ ? items_[i] : closing_[i - used_]; }
    bool present(const Item& it) const {
        return !(it.kind == Item::Kind::Penalty && it.automatic && !secondPass_);
    }

    std::uint32_t node(const Node& n) {
        if (!free_.empty()) {
            const std::uint32_t k = free_.back();
            free_.pop_back();
            nodes_[k] = n;
            return k;
        }
        nodes_.push_back(n);
        return std::uint32_t(nodes_.size() - 1);
    }
    void release(std::uint32_t k) { free_.push_back(k); }

    bool tryPass(BreakResult& result) {
        nodes_.clear();
        free_.clear();
        passive_.clear();
        nodes_.push_back(Node{});  // the head
        nodes_[0].line = kMaxLine;
        Node start;
        start.line = 1;
        nodes_[0].next = node(start);
        nodes_[nodes_[0].next].start = background_;
        total_ = {};
        infinite_ = false;
        nodes_[nodes_[0].next].infinite = hasInfinite(background_);
        minimalDemerits_.fill(kAwfulBad);
        minimumDemerits_ = kAwfulBad;
        bool afterBreakable = false;  // the item before can precede a break at glue
        for (std::size_t i = 0; i < length_ && nodes_[0].next != 0; ++i) {
            const Item& it = at(i);
            switch (it.kind) {
                case Item::Kind::Box:
                    total_[0] += it.width;
                    afterBreakable = true;
                    break;
                case Item::Kind::Glue:
                    if (afterBreakable) tryBreak(0, false, i, 0);
                    addGlue(total_, it, 1);
                    if (it.stretchOrder != GlueOrder::Normal) infinite_ = hasInfinite(total_);
                    afterBreakable = false;
                    break;
                case Item::Kind::Penalty:
                    if (!present(it)) break;
                    tryBreak(it.value, it.flagged, i, it.width);
                    afterBreakable = it.flagged;
                    break;
            }
        }
        if (nodes_[0].next == 0) return false;
        tryBreak(kEjectPenalty, true, length_, 0);
        if (nodes_[0].next == 0) return false;
        // The active node with the fewest demerits.
        std::uint32_t best = 0;
        std::int64_t fewest = kAwfulBad;
        for (std::uint32_t r = nodes_[0].next; r != 0; r = nodes_[r].next) {
            if (nodes_[r].total < fewest) {
                fewest = nodes_[r].total;
                best = r;
            }
        }
        int actual = 0;
        if (o_.looseness != 0) {
            const int bestLine = nodes_[best].line;
            for (std::uint32_t r = nodes_[0].next; r != 0; r = nodes_[r].next) {
                const int diff = nodes_[r].line - bestLine;
                if ((diff < actual && o_.looseness <= diff) ||
                    (diff > actual && o_.looseness >= diff)) {
                    best = r;
                    actual = diff;
                    fewest = nodes_[r].total;
                } else if (diff == actual && nodes_[r].total < fewest) {
                    best = r;
                    fewest = nodes_[r].total;
                }
            }
            if (actual != o_.looseness && !finalPass_) return false;
        }
        result.pass = pass_;
        result.demerits = fewest;
        result.looseness = actual;
        lines(nodes_[best].passive, result);
        return true;
    }

    // The lines from the chain of breaks that ends at passive node `last`.
    void lines(std::int32_t last, BreakResult& result) const {
        std::vector<std::size_t>& breaks = breaks_;
        breaks.clear();
        for (std::int32_t p = last; p >= 0; p = passive_[std::size_t(p)].prev)
            breaks.push_back(passive_[std::size_t(p)].at);
        std::reverse(breaks.begin(), breaks.end());
        result.lines.clear();
        result.lines.reserve(breaks.size());
        std::size_t start = 0;
        for (std::size_t k = 0; k < breaks.size(); ++k) {
            const std::size_t b = breaks[k];
            Line line;
            const int number = int(k) + 1;
            if (number > lastSpecialLine_) {
                line.width = secondWidth_;
                line.indent = secondIndent_;
            } else if (o_.parShape.empty()) {
                line.width = firstWidth_;
                line.indent = firstIndent_;
            } else {
                line.width = o_.parShape[k].width;
                line.indent = o_.parShape[k].indent;
            }
            line.start = std::min(start, items_.size());
            line.end = b < used_ ? b : items_.size();
            line.hyphenated = b < used_ && at(b).kind == Item::Kind::Penalty && at(b).flagged;
            result.lines.push_back(line);
            // What the next line drops: the glue and penalties after the
            // break, up to a box, a flagged penalty or the next break.
            start = b + 1;
            const std::size_t next = k + 1 < breaks.size() ? breaks[k + 1] : length_;
            while (start < next && start < length_) {
                const Item& it = at(start);
                if (it.kind == Item::Kind::Box ||
                    (it.kind == Item::Kind::Penalty && it.flagged && present(it)))
                    break;
                ++start;
            }
        }
    }

    int lineWidth(int l) const {
        if (l > lastSpecialLine_) return secondWidth_;
        if (o_.parShape.empty()) return firstWidth_;
        return o_.parShape[std::size_t(l) - 1].width;
    }

    // TeX's try_break: a break at item `cur` (length_: the paragraph's end)
    // worth `pi`, set `discWidth` wider than the items before it. Where TeX
    // keeps delta nodes between the active nodes, each active node here
    // holds the widths where its line starts, less the running total at its
    // break: a line's widths are that plus the running total now. The sums
    // are the same integers, so every comparison comes out as TeX's.
    void tryBreak(int pi, bool hyphenated, std::size_t cur, Scaled discWidth) {
        if (std::abs(pi) >= kInfinitePenalty) {
            if (pi > 0) return;
            pi = kEjectPenalty;
        }
        bool noBreakYet = true;
        std::uint32_t prevR = 0;
        int oldL = 0;
        std::int64_t lineWidth = 0;
        const Widths& total = total_;
        const bool infinite = infinite_;
        const bool quickReject = tooLoose_ >= 0 && pi != kEjectPenalty;
        for (;;) {
            std::uint32_t r = nodes_[prevR].next;
            const int l = nodes_[r].line;
            if (l > oldL) {
                if (minimumDemerits_ < kAwfulBad && (oldL != easyLine_ || r == 0)) {
                    // New active nodes for the best breaks found at `cur`.
                    if (noBreakYet) {
                        noBreakYet = false;
                        breakWidth_ = background_;
                        std::size_t s = cur;
                        if (cur < length_) {
                            if (at(cur).kind == Item::Kind::Penalty) {
                                breakWidth_[0] += discWidth;
                                ++s;
                            }
                            for (; s < length_; ++s) {
                                const Item& it = at(s);
                                if (it.kind == Item::Kind::Glue)
                                    addGlue(breakWidth_, it, -1);
                                else if (it.kind == Item::Kind::Box || (it.flagged && present(it)))
                                    break;
                            }
                        }
                        breakWidth_ -= total;
                        breakWidth_[0] -= discWidth;
                    }
                    const std::int64_t adj = std::abs(std::int64_t(o_.adjDemerits));
                    if (adj >= kAwfulBad - minimumDemerits_)
                        minimumDemerits_ = kAwfulBad - 1;
                    else
                        minimumDemerits_ += adj;
                    for (std::uint8_t fit = kVeryLoose; fit <= kTight; ++fit) {
                        if (minimalDemerits_[fit] <= minimumDemerits_) {
                            passive_.push_back({cur, bestPlace_[fit]});
                            Node a;
                            a.hyphenated = hyphenated;
                            a.fitness = fit;
                            a.line = bestPlaceLine_[fit] + 1;
                            a.passive = std::int32_t(passive_.size() - 1);
                            a.total = minimalDemerits_[fit];
                            a.start = breakWidth_;
                            a.infinite = hasInfinite(breakWidth_);
                            const std::uint32_t q = node(a);
                            nodes_[q].next = r;
                            nodes_[prevR].next = q;
                            prevR = q;
                        }
                        minimalDemerits_[fit] = kAwfulBad;
                    }
                    minimumDemerits_ = kAwfulBad;
                }
                if (r == 0) return;
                if (l > easyLine_) {
                    lineWidth = secondWidth_;
                    oldL = kMaxLine - 1;
                } else {
                    oldL = l;
                    lineWidth = this->lineWidth(l);
                }
            }
            // The line from r to cur: its badness and fitness class.
            const Node& n = nodes_[r];
            bool artificial = false;
            const std::int64_t shortfall = lineWidth - (n.start[0] + total[0] + discWidth);
            int b;
            std::uint8_t fit;
            if (shortfall > 0) {
                if ((infinite || n.infinite) &&
                    (n.start[2] + total[2] != 0 || n.start[3] + total[3] != 0 ||
                     n.start[4] + total[4] != 0)) {
                    b = 0;
                    fit = kDecent;
                } else {
                    const std::int64_t stretch = n.start[1] + total[1];
                    // Most lines are too short to be feasible and stay
                    // active: a multiplication tells, without the division.
                    if (quickReject && shortfall <= 7230584 &&
                        shortfall * 297 >= tooLoose_ * stretch) {
                        prevR = r;
                        continue;
                    }
                    if (shortfall > 7230584 && stretch < 1663497) {
                        b = kInfBad;
                        fit = kVeryLoose;
                    } else {
                        b = badness(shortfall, stretch);
                        fit = b > 12 ? (b > 99 ? kVeryLoose : kLoose) : kDecent;
                    }
                }
            } else {
                const std::int64_t shrink = n.start[5] + total[5];
                b = -shortfall > shrink ? kInfBad + 1 : badness(-shortfall, shrink);
                fit = b > 12 ? kTight : kDecent;
            }
            bool staysActive;
            bool deactivate = false;
            if (b > kInfBad || pi == kEjectPenalty) {
                if (finalPass_ && minimumDemerits_ == kAwfulBad && n.next == 0 && prevR == 0)
                    artificial = true;  // the last hope: an overfull or underfull line
                else if (b > threshold_)
                    deactivate = true;
                staysActive = false;
            } else {
                prevR = r;
                if (b > threshold_) continue;
                staysActive = true;
            }
            if (!deactivate) {
                std::int64_t d = 0;
                if (!artificial) {
                    d = std::int64_t(o_.linePenalty) + b;
                    d = std::abs(d) >= 10000 ? 100000000 : d * d;
                    if (pi != 0) {
                        if (pi > 0)
                            d += std::int64_t(pi) * pi;
                        else if (pi > kEjectPenalty)
                            d -= std::int64_t(pi) * pi;
                    }
                    if (hyphenated && n.hyphenated)
                        d += cur < length_ ? o_.doubleHyphenDemerits : o_.finalHyphenDemerits;
                    if (std::abs(int(fit) - int(n.fitness)) > 1) d += o_.adjDemerits;
                }
                d += n.total;
                if (d <= minimalDemerits_[fit]) {
                    minimalDemerits_[fit] = d;
                    bestPlace_[fit] = n.passive;
                    bestPlaceLine_[fit] = l;
                    if (d < minimumDemerits_) minimumDemerits_ = d;
                }
                if (staysActive) continue;
            }
            // Node r leaves the active list.
            nodes_[prevR].next = n.next;
            release(r);
        }
    }

    const std::vector<Item>& items_;
    const BreakOptions& o_;
    std::size_t used_ = 0;    // the items taken (a final glue is not)
    std::size_t length_ = 0;  // with the closing penalty and parfillskip
    std::array<Item, 2> closing_{};
    Widths background_{}, total_{}, breakWidth_{};
    int lastSpecialLine_ = 0, easyLine_ = 0;
    Scaled firstWidth_ = 0, firstIndent_ = 0, secondWidth_ = 0, secondIndent_ = 0;
    int threshold_ = 0, pass_ = 1;
    std::int64_t tooLoose_ = 0;  // see run()
    bool infinite_ = false;      // some of the running total's infinite stretch is not 0
    bool secondPass_ = false, finalPass_ = false;
    std::array<std::int64_t, 4> minimalDemerits_{};
    std::array<std::int32_t, 4> bestPlace_{};
    std::array<int, 4> bestPlaceLine_{};
    std::int64_t minimumDemerits_ = kAwfulBad;
    std::vector<Node>& nodes_;
    std::vector<std::uint32_t>& free_;
    std::vector<Passive>& passive_;
    std::vector<std::size_t>& breaks_;
};

}  // namespace
}  // namespace detail

namespace {

// The columns a character takes in a monospace font: two for East Asian
// wide and full-width characters, none for combining marks, format
// characters (zero-width space, joiners, the soft hyphen unbroken), controls
// and the Hangul vowels and finals that join a syllable.
int columns(char32_t c) {
    if (c < 0x7F) return c >= 0x20 ? 1 : 0;
    if (c < 0xA0) return 0;
    const auto type = u_charType(UChar32(c));
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR) return 0;
    if (c >= 0x1160 && c <= 0x11FF) return 0;
    const int ea = u_getIntPropertyValue(UChar32(c), UCHAR_EAST_ASIAN_WIDTH);
    return ea == U_EA_WIDE || ea == U_EA_FULLWIDTH ? 2 : 1;
}

bool isAsciiAlnum(unsigned char b) {
    return (b >= '0' && b <= '9') || ((b | 0x20U) >= 'a' && (b | 0x20U) <= 'z');
}

// Whether a token in ASCII keeps every break opportunity that Unicode's rules
// would give it out of use: between two ASCII characters only a break after
// a hyphen or a slash is taken (see Wrapper::token), so a token without
// either asks ICU nothing.
bool plainToken(std::string_view t) { return t.find_first_of("-/") == std::string_view::npos; }

// Whether a line may break at ASCII white space between a token that ends
// in `before` and one that starts with `after`, where that is plain without
// ICU: a letter or digit, an opening bracket or a quote after anything but an
// opening bracket (and but a quote before a bracket). Other pairs ask ICU
// (no break before ")" or "!", none after "(").
bool plainSpace(unsigned char before, unsigned char after) {
    const bool opening = after == '(' || after == '[' || after == '{';
    if (!isAsciiAlnum(after) && !opening && after != '"' && after != '\'') return false;
    if (before < 0x20 || before >= 0x7F || before == '(' || before == '[' || before == '{')
        return false;
    return !(opening && (before == '"' || before == '\''));
}

bool isDash(char32_t c) { return c != 0x2011 && u_charType(UChar32(c)) == U_DASH_PUNCTUATION; }

constexpr char32_t kSoftHyphen = 0xAD;
// What cutting a word too wide for any line costs.
constexpr int kCutPenalty = 5000;
// The widest box: TeX's largest dimension, in whole columns.
constexpr std::int64_t kWidestBox = ((std::int64_t(1) << 30) - 1) / kColumn;

// ICU's line breaker, made once per thread (making one reads its rules).
icu::BreakIterator& lineBreaker() {
    thread_local std::unique_ptr<icu::BreakIterator> breaker;
    if (!breaker) {
        UErrorCode status = U_ZERO_ERROR;
        breaker.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !breaker) {
            breaker.reset();
            throw Error("ICU has no line breaking rules");
        }
    }
    return *breaker;
}

// Sets one text's paragraphs. A paragraph is set without hyphenation points
// first; only when that pass finds no lines within the pretolerance are its
// words hyphenated, as TeX does.
class Wrapper {
  public:
    Wrapper(const TextRules& rules, std::string_view text, int width, const WrapOptions& o)
        : rules_(rules), text_(text), o_(o), breaker_(o.text) {
        glue_ =
            Item::glue(o.space, o.stretch >= 0 ? o.stretch : (o.justify ? kColumn : 0), o.shrink);
        const Scaled right = o.rightSkipStretch >= 0 ? o.rightSkipStretch
                             : o.justify             ? 0
                                                     : 4 * kColumn;
        breaking_ = o.breaking;
        breaking_.rightSkip = {0, right, 0};
        breaking_.hsize = Scaled(
            std::clamp<std::int64_t>(std::int64_t(width) * kColumn, 0, kWidestBox * kColumn));
    }
    ~Wrapper() {
        if (utext_ != nullptr) utext_close(utext_);
    }
    Wrapper(const Wrapper&) = delete;
    Wrapper& operator=(const Wrapper&) = delete;

    WrapResult run() {
        std::size_t at = 0;
        const std::size_t size = text_.size();
        if (!o_.paragraphs) {
            paragraph(0, size, std::string_view::npos);
            return std::move(result_);
        }
        while (at < size) {
            const std::size_t lineEnd = std::min(text_.find('\n', at), size);
            if (blank(at, lineEnd)) {
                result_.lines.emplace_back();
                result_.breaks.push_back(at);
                at = lineEnd + 1;
                continue;
            }
            // A paragraph: this line and the non-blank lines after it.
            std::size_t end = lineEnd, next = lineEnd + 1, second = std::string_view::npos;
            while (next < size) {
                const std::size_t e = std::min(text_.find('\n', next), size);
                if (blank(next, e)) break;
                if (second == std::string_view::npos) second = next;
                end = e;
                next = e + 1;
            }
            paragraph(at, end, second);
            at = next;
        }
        return std::move(result_);
    }

  private:
    struct Span {
        std::size_t begin, end;
    };
    // A token of the paragraph and the white space before it.
    struct Token {
        std::size_t space, begin, end;
        bool plain;      // no break opportunity inside (by plainToken)
        bool breakable;  // a line may break at the white space before it
    };
    enum OpKind : std::uint8_t { kPoint, kSoft, kDash, kSlash, kOther, kCut };
    struct Op {
        std::size_t at;
        OpKind kind;
    };

    const unsigned char* bytes() const {
        return reinterpret_cast<const unsigned char*>(text_.data());
    }
    char32_t decode(std::size_t& k) const {
        char32_t c;
        k += detail::decodeOne(bytes(), text_.size(), k, c);
        return c;
    }
    bool blank(std::size_t from, std::size_t to) const {
        for (std::size_t k = from; k < to;) {
            if (static_cast<unsigned char>(text_[k]) < 0x80) {
                if (!detail::isWhiteSpace(char32_t(text_[k++]))) return false;
            } else if (!detail::isWhiteSpace(decode(k))) {
                return false;
            }
        }
        return true;
    }

    // The columns of the white space text_[from, to).
    std::int64_t spaceColumns(std::size_t from, std::size_t to) const {
        std::int64_t cols = 0;
        for (std::size_t k = from; k < to;) cols += std::max(columns(decode(k)), 1);
        return cols;
    }

    // The leading spaces and tabs of the line at `from`, and their columns.
    std::pair<std::string_view, std::int64_t> indentation(std::size_t from) const {
        std::size_t k = from;
        std::int64_t cols = 0;
        while (k < text_.size() && (text_[k] == ' ' || text_[k] == '\t')) {
            cols = text_[k] == '\t' ? (cols / 8 + 1) * 8 : cols + 1;
            ++k;
        }
        return {text_.substr(from, k - from), cols};
    }

    // Appends ICU's line break opportunities in text_[from, to) that lie
    // after `after` to icuBreaks_, as byte offsets.
    void icuBreaks(std::size_t from, std::size_t to, std::size_t after) {
        u16_.clear();
        offsets_.clear();
        for (std::size_t k = from; k < to;) {
            const std::size_t at = k;
            const char32_t c = decode(k);
            if (c >= 0x10000) {
                u16_.push_back(char16_t(0xD7C0 + (c >> 10)));
                offsets_.push_back(at);
                u16_.push_back(char16_t(0xDC00 | (c & 0x3FF)));
            } else {
                u16_.push_back(char16_t(c >= 0xD800 && c < 0xE000 ? 0xFFFD : c));
            }
            offsets_.push_back(at);
        }
        offsets_.push_back(to);
        UErrorCode status = U_ZERO_ERROR;
        utext_ = utext_openUChars(utext_, u16_.data(), std::int64_t(u16_.size()), &status);
        icu::BreakIterator& lineBreaks = lineBreaker();
        lineBreaks.setText(utext_, status);
        if (U_FAILURE(status)) throw Error("ICU cannot read the text");
        lineBreaks.first();
        for (std::int32_t b; (b = lineBreaks.next()) != icu::BreakIterator::DONE;) {
            const std::size_t at = offsets_[std::size_t(b)];
            if (at > after && at < to && (icuBreaks_.empty() || at > icuBreaks_.back()))
                icuBreaks_.push_back(at);
        }
    }

    void box(std::int64_t cols, Span span) {
        // A box wider than TeX's largest dimension is set as several.
        while (cols > kWidestBox) {
            items_.push_back(Item::box(Scaled(kWidestBox * kColumn)));
            spans_.push_back({span.begin, span.begin});
            cols -= kWidestBox;
        }
        items_.push_back(Item::box(Scaled(cols * kColumn)));
        spans_.push_back(span);
    }

    // The items of one token; with `points`, its hyphenation points too.
    void token(const Token& t, bool points, std::size_t& nextIcu) {
        const std::size_t from = t.begin, to = t.end;
        if (t.plain && !points) {
            // ASCII without a hyphen or a slash: one box.
            std::int64_t cols = 0;
            for (std::size_t k = from; k < to; ++k) cols += text_[k] >= 0x20 && text_[k] < 0x7F;
            box(cols, {from, to});
            return;
        }
        chars_.clear();
        const detail::TextRulesRep* rep = &rules_.rep();
        for (std::size_t k = from; k < to;) {
            const std::size_t at = k;
            chars_.push_back({decode(k), at, rep, 0, false});
        }
        points_.clear();
        // The running-text rules: the hyphenation points, and whether the
        // token stays whole (which matters only where ICU would break it).
        while (nextIcu < icuBreaks_.size() && icuBreaks_[nextIcu] <= from) ++nextIcu;
        const bool icuInside = nextIcu < icuBreaks_.size() && icuBreaks_[nextIcu] < to;
        bool whole = false;
        if ((points && o_.hyphenate) || icuInside) whole = breaker_.breaks(chars_, points_);
        if (!points || !o_.hyphenate) points_.clear();
        ops_.clear();
        std::size_t p = 0;
        for (const detail::RunChar& c : chars_) {
            while (p < points_.size() && points_[p] <= c.begin)
                ops_.push_back({points_[p++], kPoint});
            if (c.cp == kSoftHyphen) ops_.push_back({c.begin, kSoft});
        }
        // ICU's opportunities inside the token take the place of
        // hyphenation points there.
        if (!whole && !t.plain && icuInside) {
            opsIcu_.clear();
            std::size_t c = 0;
            for (; nextIcu < icuBreaks_.size() && icuBreaks_[nextIcu] < to; ++nextIcu) {
                const std::size_t b = icuBreaks_[nextIcu];
                while (c + 1 < chars_.size() && chars_[c + 1].begin < b) ++c;
                const char32_t before = chars_[c].cp;
                if (before == kSoftHyphen) continue;
                // Between two ASCII characters, only after a hyphen or a
                // slash: "C++" and "?!" stay whole.
                if (before < 0x80 && before != U'-' && before != U'/' && c + 1 < chars_.size() &&
                    chars_[c + 1].cp < 0x80)
                    continue;
                if (!o_.breakOnHyphens && isDash(before)) continue;
                opsIcu_.push_back({b, isDash(before) ? kDash : before == U'/' ? kSlash : kOther});
            }
            merged_.clear();
            std::merge(ops_.begin(), ops_.end(), opsIcu_.begin(), opsIcu_.end(),
                       std::back_inserter(merged_),
                       [](const Op& x, const Op& y) { return x.at < y.at; });
            ops_.clear();
            for (const Op& op : merged_) {
                if (!ops_.empty() && ops_.back().at == op.at) {
                    if (ops_.back().kind == kPoint) ops_.back() = op;
                    continue;
                }
                ops_.push_back(op);
            }
        }
        if (o_.breakLongWords) {
            // A piece too wide for any line (between the token's other
            // opportunities) may be cut anywhere.
            merged_.clear();
            std::size_t o = 0, pieceStart = 0;
            std::int64_t width = 0;
            auto cutPiece = [&](std::size_t end) {
                if (width > narrowest_)
                    for (std::size_t i = pieceStart + 1; i < end; ++i)
                        if (chars_[i - 1].cp != kSoftHyphen)
                            merged_.push_back({chars_[i].begin, kCut});
            };
            for (std::size_t i = 0; i < chars_.size(); ++i) {
                while (o < ops_.size() && ops_[o].at < chars_[i].begin)
                    merged_.push_back(ops_[o++]);
                if (o < ops_.size() && ops_[o].at == chars_[i].begin) {
                    cutPiece(i);
                    merged_.push_back(ops_[o++]);
                    pieceStart = i;
                    width = 0;
                }
                width += columns(chars_[i].cp);
            }
            cutPiece(chars_.size());
            while (o < ops_.size()) merged_.push_back(ops_[o++]);
            std::sort(merged_.begin(), merged_.end(),
                      [](const Op& x, const Op& y) { return x.at < y.at; });
            ops_.swap(merged_);
        }
        // Boxes between the opportunities.
        std::size_t segment = from;
        std::int64_t cols = 0;
        std::size_t o = 0;
        for (const detail::RunChar& c : chars_) {
            while (o < ops_.size() && ops_[o].at < c.begin) ++o;  // not at a character's start
            if (o < ops_.size() && ops_[o].at == c.begin) {
                const Op op = ops_[o++];
                box(cols, {segment, c.begin});
                cols = 0;
                segment = c.begin;
                switch (op.kind) {
                    case kPoint:
                        items_.push_back(Item::hyphenation(o_.hyphenPenalty, kColumn));
                        break;
                    case kSoft:
                        items_.push_back(Item::penalty(o_.hyphenPenalty, kColumn, true));
                        break;
                    case kDash:
                        items_.push_back(Item::penalty(o_.exHyphenPenalty, 0, true));
                        break;
                    case kSlash:
                        items_.push_back(Item::penalty(o_.exHyphenPenalty));
                        break;
                    case kOther:
                        items_.push_back(Item::penalty(0));
                        break;
                    case kCut: {
                        // A cut in a word too wide for a line: a last resort,
                        // seen with the hyphenation points, showing no hyphen.
                        Item cut = Item::penalty(kCutPenalty);
                        cut.automatic = true;
                        items_.push_back(cut);
                        break;
                    }
                }
                if (op.kind == kSoft) {
                    // The soft hyphen's own bytes (one, where it stands for
                    // an invalid byte) show as the hyphen at a break.
                    const std::size_t end =
                        &c + 1 < chars_.data() + chars_.size() ? (&c + 1)->begin : to;
                    spans_.push_back({c.begin, end});
                    segment = end;
                    continue;
                }
                spans_.push_back({c.begin, c.begin});
            }
            cols += columns(c.cp);
        }
        box(cols, {segment, to});
    }

    // The items of the paragraph's tokens.
    void items(bool points) {
        items_.clear();
        spans_.clear();
        std::size_t nextIcu = 0;
        if (o_.keepSpaces && leading_.end > leading_.begin)
            box(spaceColumns(leading_.begin, leading_.end), leading_);
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            const Token& t = tokens_[i];
            if (i != 0) {
                if (!t.breakable) {
                    items_.push_back(Item::penalty(kInfinitePenalty));
                    spans_.push_back({t.space, t.space});
                }
                Item g = glue_;
                if (o_.keepSpaces)
                    g.width =
                        Scaled(std::min(spaceColumns(t.space, t.begin), kWidestBox) * kColumn);
                items_.push_back(g);
                spans_.push_back({t.space, t.begin});
            }
            token(t, points, nextIcu);
        }
    }

    void paragraph(std::size_t from, std::size_t end, std::size_t second) {
        auto [firstIndent, firstCols] = indentation(from);
        auto [nextIndent, nextCols] =
            second == std::string_view::npos ? indentation(from) : indentation(second);
        std::size_t k = from + firstIndent.size();
        if (o_.firstIndent >= 0) {
            // The caller writes the indentation.
            firstIndent = nextIndent = {};
            firstCols = o_.firstIndent;
            nextCols = o_.nextIndent >= 0 ? o_.nextIndent : o_.firstIndent;
            k = from;
        }
        // The tokens, and ICU's opportunities where the shortcuts do not know.
        tokens_.clear();
        icuBreaks_.clear();
        leading_ = {k, k};
        while (k < end) {
            const std::size_t space = k;
            bool asciiSpace = true;
            while (k < end) {
                std::size_t n = k;
                const char32_t c = decode(n);
                if (!detail::isWhiteSpace(c)) break;
                asciiSpace &= c < 0x80;
                k = n;
            }
            if (k == end) break;
            if (tokens_.empty()) leading_ = {space, k};
            const std::size_t begin = k;
            bool ascii = true;
            while (k < end) {
                const auto b = static_cast<unsigned char>(text_[k]);
                if (b < 0x80) {
                    if (detail::isWhiteSpace(b)) break;
                    ++k;
                    continue;
                }
                std::size_t n = k;
                if (detail::isWhiteSpace(decode(n))) break;
                ascii = false;
                k = n;
            }
            Token t{space, begin, k, ascii && plainToken(text_.substr(begin, k - begin)), true};
            const bool plainStart =
                !tokens_.empty() && asciiSpace &&
                plainSpace(static_cast<unsigned char>(text_[tokens_.back().end - 1]),
                           static_cast<unsigned char>(text_[begin]));
            if (!t.plain || (!tokens_.empty() && !plainStart)) {
                // The token with the one before it as context.
                const bool context = !tokens_.empty();
                icuBreaks(context ? tokens_.back().begin : begin, k,
                          context ? tokens_.back().end : begin);
                if (context && !plainStart)
                    t.breakable = std::binary_search(icuBreaks_.begin(), icuBreaks_.end(), begin);
            }
            tokens_.push_back(t);
        }
        if (tokens_.empty()) return;  // white space only: no line
        const std::size_t contentEnd = tokens_.back().end;
        BreakOptions& b = breaking_;
        const Scaled w = b.hsize;
        auto shape = [&](std::int64_t cols) {
            const Scaled indent = Scaled(std::min<std::int64_t>(cols, kWidestBox) * kColumn);
            return LineShape{indent, std::max<Scaled>(w - indent, 0)};
        };
        b.parShape = {shape(firstCols), shape(nextCols)};
        narrowest_ = std::min(b.parShape[0].width, b.parShape[1].width) / kColumn;
        BreakResult r;
        bool done = false;
        if (b.pretolerance >= 0) {
            items(false);
            done = detail::Breaker(items_, b, buffers_).run(1, true, r);
        }
        if (!done) {
            items(true);
            detail::Breaker(items_, b, buffers_).run(2, false, r);
        }
        for (std::size_t n = 0; n < r.lines.size(); ++n) {
            const Line& line = r.lines[n];
            std::string out(n == 0 ? firstIndent : nextIndent);
            set(line, b, out);
            result_.lines.push_back(std::move(out));
            result_.breaks.push_back(line.end < items_.size() ? spans_[line.end].begin
                                                              : contentEnd);
        }
    }

    // The text of `line`, its glue set as TeX sets it and rounded to columns.
    void set(const Line& line, const BreakOptions& b, std::string& out) const {
        detail::Widths w{};
        detail::addGlue(w, Item::glue(b.leftSkip), 1);
        detail::addGlue(w, Item::glue(b.rightSkip), 1);
        const bool last = line.end >= items_.size();
        if (last) detail::addGlue(w, Item::glue(b.parFillSkip), 1);
        for (std::size_t i = line.start; i < line.end; ++i) {
            const Item& it = items_[i];
            if (it.kind == Item::Kind::Box) w[0] += it.width;
            if (it.kind == Item::Kind::Glue) detail::addGlue(w, it, 1);
        }
        if (line.hyphenated) w[0] += items_[line.end].width;
        const std::int64_t excess = line.width - w[0];
        // Finite glue stretches only where no infinite stretch takes it all.
        const bool stretches = excess > 0 && w[1] > 0 && w[2] == 0 && w[3] == 0 && w[4] == 0;
        const bool shrinks = excess < 0 && w[5] > 0;
        std::int64_t position = 0, stretchSoFar = 0, shrinkSoFar = 0;
        for (std::size_t i = line.start; i < line.end; ++i) {
            const Item& it = items_[i];
            const Span s = spans_[i];
            if (it.kind == Item::Kind::Box) {
                out.append(text_, s.begin, s.end - s.begin);
                position += it.width;
            } else if (it.kind == Item::Kind::Glue) {
                std::int64_t set = position + it.width;
                if (stretches && it.stretchOrder == GlueOrder::Normal) {
                    set += (excess * (stretchSoFar + it.stretch)) / w[1] -
                           (excess * stretchSoFar) / w[1];
                    stretchSoFar += it.stretch;
                } else if (shrinks) {
                    const std::int64_t cut = std::min(-excess, w[5]);
                    set -= (cut * (shrinkSoFar + it.shrink)) / w[5] - (cut * shrinkSoFar) / w[5];
                    shrinkSoFar += it.shrink;
                }
                const std::int64_t spaces =
                    std::max<std::int64_t>(1, set / kColumn - position / kColumn);
                if (o_.keepSpaces && set == position + it.width)
                    out.append(text_, s.begin, s.end - s.begin);  // the white space as it stands
                else
                    out.append(std::size_t(spaces), ' ');
                position = std::max(set, (position / kColumn + spaces) * kColumn);
            } else if (it.flagged && !it.automatic && it.width > 0) {
                out.append(text_, s.begin, s.end - s.begin);  // an unbroken soft hyphen
            }
        }
        if (line.hyphenated && items_[line.end].width > 0) out.push_back('-');
    }

    const TextRules& rules_;
    std::string_view text_;
    const WrapOptions& o_;
    detail::TokenBreaker breaker_;
    Item glue_;
    BreakOptions breaking_;
    WrapResult result_;
    detail::Breaker::Buffers buffers_;
    std::vector<Token> tokens_;
    Span leading_{0, 0};          // the white space before the first token
    std::int64_t narrowest_ = 0;  // the narrowest line's columns
    std::vector<Item> items_;
    std::vector<Span> spans_;
    std::vector<detail::RunChar> chars_;
    std::vector<std::size_t> points_, icuBreaks_, offsets_;
    std::vector<Op> ops_, opsIcu_, merged_;
    std::u16string u16_;
    UText* utext_ = nullptr;
};

}  // namespace

BreakResult breakLines(const std::vector<Item>& items, const BreakOptions& options) {
    BreakResult result;
    if (items.empty()) return result;
    detail::Breaker::Buffers buffers;
    detail::Breaker b(items, options, buffers);
    b.run(1, false, result);
    return result;
}

WrapResult wrapText(const TextRules& rules, std::string_view utf8, int width,
                    const WrapOptions& options) {
    Wrapper w(rules, utf8, width, options);
    return w.run();
}

}  // namespace Text::Hyphenation
