// The line breaker's engine: TeX's algorithm over a list of items, shared by
// breakLines and the text wrapper.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Text/Hyphenation/Paragraph.hpp"

namespace Text::Hyphenation::detail {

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

inline Widths& operator-=(Widths& a, const Widths& b) {
    for (std::size_t k = 0; k < a.size(); ++k) a[k] -= b[k];
    return a;
}

// Whether `w` has stretch of an infinite order.
inline bool hasInfinite(const Widths& w) { return w[2] != 0 || w[3] != 0 || w[4] != 0; }

// TeX's approximation of 100 (t/s)^3.
inline int badness(std::int64_t t, std::int64_t s) {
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
inline void addGlue(Widths& w, const Item& g, std::int64_t sign) {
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
        std::uint32_t seq = 0;  // its order of making in the last line class; 0: none, or gone
    };
    // A node of the last line class that no later one matches or beats in
    // its demerits before the line's own: `key` is its total demerits, with
    // the class's demerits against a very loose line (and, in the second
    // list, those of two hyphens in a row).
    struct Least {
        std::uint32_t seq, node;
        std::int64_t key;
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
        std::array<std::vector<Least>, 2> least;
        // The badness of a line short by k whole columns whose stretch is
        // `columnStretch` (kUnknown: not worked out yet): in monospace text
        // most lines' stretch is the same.
        static constexpr std::uint16_t kUnknown = 0xFFFF;
        std::int64_t columnStretch = -1;
        std::array<std::uint16_t, 512> columnBadness{};
    };

    // `plainItems`: the caller knows that no box or glue of `items` has a
    // negative width or stretch, nor infinite stretch.
    Breaker(const std::vector<Item>& items, const BreakOptions& o, Buffers& buffers,
            bool plainItems = false)
        : items_(items),
          o_(o),
          nodes_(buffers.nodes),
          free_(buffers.free),
          passive_(buffers.passive),
          breaks_(buffers.breaks),
          least_(buffers.least),
          buffers_(buffers) {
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
        // Without negative widths or stretch, and with no infinite stretch
        // before the paragraph's end, a line from an earlier break is never
        // narrower nor less stretchable than one from a later break.
        monotone_ = !hasInfinite(background_);
        for (std::size_t i = 0; i < used_ && monotone_ && !plainItems; ++i) {
            const Item& it = items[i];
            if (it.kind == Item::Kind::Box)
                monotone_ = it.width >= 0;
            else if (it.kind == Item::Kind::Glue)
                monotone_ = it.width >= 0 && it.stretch >= 0 &&
                            (it.stretchOrder == GlueOrder::Normal || it.stretch == 0);
        }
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

    // A node to be filled in: one given back, or a new one.
    std::uint32_t node() {
        if (!free_.empty()) {
            const std::uint32_t k = free_.back();
            free_.pop_back();
            return k;
        }
        nodes_.emplace_back();
        return std::uint32_t(nodes_.size() - 1);
    }
    void release(std::uint32_t k) {
        nodes_[k].seq = 0;
        free_.push_back(k);
    }
    // Notes node q, just made at the list's end, in the last line class.
    void noteLast(std::uint32_t q) {
        Node& n = nodes_[q];
        n.seq = ++seq_;
        const std::int64_t plain = n.total + (n.fitness >= kDecent ? o_.adjDemerits : 0);
        const std::int64_t keys[2] = {plain, plain + (n.hyphenated ? o_.doubleHyphenDemerits : 0)};
        for (std::size_t k = 0; k < 2; ++k) {
            std::vector<Least>& least = least_[k];
            while (least.size() > leastFrom_[k] && least.back().key >= keys[k]) least.pop_back();
            // Lines leave the list oldest first: the notes of those gone go
            // from the front, now and then.
            std::size_t& from = leastFrom_[k];
            while (from < least.size() && nodes_[least[from].node].seq != least[from].seq) ++from;
            if (from > 64 && 2 * from > least.size()) {
                least.erase(least.begin(), least.begin() + std::ptrdiff_t(from));
                from = 0;
            }
            least.push_back({n.seq, q, keys[k]});
        }
    }

    bool tryPass(BreakResult& result) {
        nodes_.clear();
        free_.clear();
        passive_.clear();
        nodes_.push_back(Node{});  // the head
        nodes_[0].line = kMaxLine;
        nodes_.emplace_back();  // the paragraph's start
        nodes_[1].line = 1;
        nodes_[0].next = 1;
        tail_ = 1;
        nodes_[nodes_[0].next].start = background_;
        total_ = {};
        infinite_ = false;
        nodes_[nodes_[0].next].infinite = hasInfinite(background_);
        seq_ = 0;
        least_[0].clear();
        least_[1].clear();
        leastFrom_ = {0, 0};
        // Only a pass that lets a line as bad as a line can be through asks
        // for the least of the last line class (see looseSuffix).
        noting_ = monotone_ && threshold_ >= kInfBad;
        if (noting_ && 1 > easyLine_) noteLast(tail_);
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

    // The nodes from r to the list's end, every one of whose lines to the
    // break at hand is as bad as a line can be and feasible: they stay
    // active, and the one with the fewest demerits (the last of a tie) is
    // the very loose class's candidate. Gives the list's last node.
    std::uint32_t looseSuffix(std::uint32_t r, int pi, bool hyphenated) {
        std::int64_t base = std::int64_t(o_.linePenalty) + kInfBad;
        base = std::abs(base) >= 10000 ? 100000000 : base * base;
        if (pi > 0)
            base += std::int64_t(pi) * pi;
        else
            base -= std::int64_t(pi) * pi;
        std::int64_t fewest = kAwfulBad;
        std::uint32_t best = 0;
        // The first noted node from r on has the fewest.
        const std::vector<Least>& least = least_[hyphenated ? 1 : 0];
        const auto it = std::lower_bound(
            least.begin() + std::ptrdiff_t(leastFrom_[hyphenated ? 1 : 0]), least.end(),
            nodes_[r].seq, [](const Least& e, std::uint32_t seq) { return e.seq < seq; });
        if (nodes_[r].seq != 0 && it != least.end() && nodes_[it->node].seq == it->seq) {
            best = it->node;
            fewest = it->key;
        } else {
            best = leastByWalk(r, hyphenated, fewest);
        }
        const std::int64_t d = base + fewest;
        if (d <= minimalDemerits_[kVeryLoose]) {
            minimalDemerits_[kVeryLoose] = d;
            bestPlace_[kVeryLoose] = nodes_[best].passive;
            bestPlaceLine_[kVeryLoose] = nodes_[best].line;
            if (d < minimumDemerits_) minimumDemerits_ = d;
        }
        return tail_;
    }

    // The node from r to the list's end with the fewest demerits against a
    // very loose line, less the line's own (the last of a tie), into `fewest`.
    std::uint32_t leastByWalk(std::uint32_t r, bool hyphenated, std::int64_t& fewest) const {
        const std::int64_t doubled = hyphenated ? o_.doubleHyphenDemerits : 0;
        const std::int64_t adj = o_.adjDemerits;
        std::uint32_t best = 0;
        for (std::uint32_t q = r; q != 0; q = nodes_[q].next) {
            const Node& m = nodes_[q];
            std::int64_t d = m.total;
            if (m.hyphenated) d += doubled;
            if (m.fitness >= kDecent) d += adj;
            if (d <= fewest) {
                fewest = d;
                best = q;
            }
        }
        return best;
    }

    // badness(shortfall, stretch), looked up where the shortfall is whole
    // columns and the stretch that of the last such line.
    int lineBadness(std::int64_t shortfall, std::int64_t stretch) {
        const std::int64_t k = shortfall >> 16;
        if ((shortfall & 0xFFFF) != 0 || k >= std::int64_t(buffers_.columnBadness.size()))
            return badness(shortfall, stretch);
        if (stretch != buffers_.columnStretch) {
            buffers_.columnStretch = stretch;
            buffers_.columnBadness.fill(Buffers::kUnknown);
        }
        std::uint16_t& b = buffers_.columnBadness[std::size_t(k)];
        if (b == Buffers::kUnknown) b = std::uint16_t(badness(shortfall, stretch));
        return b;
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
        bool noBreakYet = true, breakInfinite = false;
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
                        breakInfinite = hasInfinite(breakWidth_);
                    }
                    const std::int64_t adj = std::abs(std::int64_t(o_.adjDemerits));
                    if (adj >= kAwfulBad - minimumDemerits_)
                        minimumDemerits_ = kAwfulBad - 1;
                    else
                        minimumDemerits_ += adj;
                    for (std::uint8_t fit = kVeryLoose; fit <= kTight; ++fit) {
                        if (minimalDemerits_[fit] <= minimumDemerits_) {
                            passive_.push_back({cur, bestPlace_[fit]});
                            const std::uint32_t q = node();
                            Node& a = nodes_[q];
                            a.hyphenated = hyphenated;
                            a.infinite = breakInfinite;
                            a.fitness = fit;
                            a.line = bestPlaceLine_[fit] + 1;
                            a.passive = std::int32_t(passive_.size() - 1);
                            a.total = minimalDemerits_[fit];
                            a.start = breakWidth_;
                            a.next = r;
                            a.seq = 0;
                            if (noting_ && a.line > easyLine_) noteLast(q);
                            nodes_[prevR].next = q;
                            prevR = q;
                            if (r == 0) tail_ = q;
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
                        // The nodes after r in the last line class broke
                        // later: their lines are as short and no more
                        // stretchable, too loose as well.
                        prevR = monotone_ && l > easyLine_ ? tail_ : r;
                        continue;
                    }
                    if (shortfall > 7230584 && stretch < 1663497) {
                        b = kInfBad;
                        fit = kVeryLoose;
                    } else {
                        b = lineBadness(shortfall, stretch);
                        fit = b > 12 ? (b > 99 ? kVeryLoose : kLoose) : kDecent;
                    }
                    if (monotone_ && l > easyLine_ && pi != kEjectPenalty) {
                        // The nodes after r in the last line class broke
                        // later: their lines are as short and no more
                        // stretchable, at least as bad.
                        if (b > threshold_) {
                            prevR = tail_;  // all too loose, and all stay
                            continue;
                        }
                        if (b == kInfBad) {
                            prevR = looseSuffix(r, pi, hyphenated);
                            continue;
                        }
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
            if (n.next == 0) tail_ = prevR;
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
    bool monotone_ = false;      // see the constructor
    bool noting_ = false;        // the pass keeps the notes of noteLast
    std::uint32_t tail_ = 0;     // the active list's last node
    bool secondPass_ = false, finalPass_ = false;
    std::array<std::int64_t, 4> minimalDemerits_{};
    std::array<std::int32_t, 4> bestPlace_{};
    std::array<int, 4> bestPlaceLine_{};
    std::int64_t minimumDemerits_ = kAwfulBad;
    std::vector<Node>& nodes_;
    std::vector<std::uint32_t>& free_;
    std::vector<Passive>& passive_;
    std::vector<std::size_t>& breaks_;
    std::array<std::vector<Least>, 2>& least_;
    Buffers& buffers_;
    std::array<std::size_t, 2> leastFrom_{};  // the first notes that may be of lines still there
    std::uint32_t seq_ = 0;
};

}  // namespace Text::Hyphenation::detail
