#include "Text/Hyphenation/detail/DoubleArray.hpp"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace Text::Hyphenation::detail {

ScoreCodes::ScoreCodes(std::span<const Scores> lists) {
    // The distinct scores, ascending: by a table of those met when they
    // span few values (the usual case), else by sorting them all.
    std::int64_t low = 0, high = 0;
    for (const Scores& list : lists)
        for (const std::int64_t v : list) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    const bool few = std::uint64_t(high) - std::uint64_t(low) < std::uint64_t(kDense);
    if (few) {
        std::vector<std::uint8_t> met(std::size_t(high - low) + 1, 0);
        met[std::size_t(-low)] = 1;
        for (const Scores& list : lists)
            for (const std::int64_t v : list) met[std::size_t(v - low)] = 1;
        for (std::size_t k = 0; k < met.size(); ++k)
            if (met[k] != 0) scores_.push_back(low + std::int64_t(k));
    } else {
        scores_.push_back(0);
        for (const Scores& list : lists) scores_.insert(scores_.end(), list.begin(), list.end());
        std::sort(scores_.begin(), scores_.end());
        scores_.erase(std::unique(scores_.begin(), scores_.end()), scores_.end());
    }
    // Without negative scores, 0 takes code 0; otherwise code 0 stays below
    // every score (the value of entries that no list reaches).
    const bool negative = scores_.front() < 0;
    std::uint64_t code = negative ? 0 : std::uint64_t(-1);
    values_.push_back(negative ? std::numeric_limits<std::int64_t>::min() : 0);
    for (std::int64_t s : scores_) {
        ++code;
        if ((code & 1U) != (std::uint64_t(s) & 1U)) ++code;
        if (code > 0xFFFFFFFEULL) throw std::length_error("too many distinct scores");
        codes_.push_back(std::uint32_t(code));
        while (values_.size() <= code) values_.push_back(s);
        values_[code] = s;
    }
    // Scores are small numbers (digits and their maxima), so most tries code
    // them by a table.
    if (few) {
        dense_.assign(std::size_t(high - low) + 1, 0);
        for (std::size_t k = 0; k < scores_.size(); ++k)
            dense_[std::size_t(scores_[k] - low)] = codes_[k];
    }
}

std::uint32_t ScoreCodes::searched(std::int64_t score) const noexcept {
    const auto it = std::lower_bound(scores_.begin(), scores_.end(), score);
    return codes_[std::size_t(it - scores_.begin())];
}

ListPool::ListPool(FlatTrieStorage& trie, const ScoreCodes& codes) : trie_(trie), codes_(codes) {
    ScoreRef empty;
    if (codes_.narrow()) {
        // The empty list sits inside the leading zeros, so that loads around
        // it see only zeros too.
        trie_.pool.assign(2 * kGuard, 0);
        empty.offset = kGuard;
    }
    trie_.lists.push_back(empty);
    hashes_.push_back(0);
}

std::uint32_t ListPool::intern(std::span<const std::int64_t> s) {
    keyRoom(s.size());
    keyLength_ = s.size();
    for (std::size_t k = 0; k < s.size(); ++k) key_[k] = codes_(s[k]);
    return internKey();
}

void ListPool::raiseKey(std::uint32_t index) {
    const ScoreRef& r = trie_.lists[index];
    if (keyLength_ < r.length) {
        keyRoom(r.length);
        std::fill(key_.begin() + std::ptrdiff_t(keyLength_), key_.begin() + r.length, 0U);
        keyLength_ = r.length;
    }
    for (std::size_t k = r.skip; k < r.length; ++k) {
        const std::size_t at = r.offset + (k - r.skip);
        key_[k] = std::max(key_[k], codes_.narrow() ? trie_.pool[at] : trie_.widePool[at]);
    }
}

std::uint32_t ListPool::internMax(std::uint32_t a, std::uint32_t b) {
    // Codes keep the scores' order, so the larger code is the larger
    // score's; an entry past a list's end takes the other list's.
    keyLength_ = 0;
    raiseKey(a);
    raiseKey(b);
    return internKey();
}

std::uint32_t ListPool::internKey() {
    const std::span<const std::uint32_t> s(key_.data(), keyLength_);
    if (s.empty()) return 0;
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ s.size();
    for (std::size_t k = 0; k < s.size(); ++k) {
        hash = (hash ^ s[k]) * 0xBF58476D1CE4E5B9ULL;
        hash ^= hash >> 31;
    }
    std::size_t skip = 0;
    while (skip < s.size() && s[skip] == 0) ++skip;
    if (table_.empty()) table_.assign(1024, 0);
    const std::size_t mask = table_.size() - 1;
    std::size_t at = std::size_t(hash) & mask;
    for (; table_[at] != 0; at = (at + 1) & mask)
        if (hashes_[table_[at]] == hash && holds(table_[at], skip)) return table_[at];
    const auto index = std::uint32_t(trie_.lists.size());
    ScoreRef r;
    r.length = std::uint32_t(s.size());
    r.skip = std::uint32_t(skip);
    if (codes_.narrow()) {
        r.offset = std::uint32_t(trie_.pool.size());
        for (std::size_t k = r.skip; k < s.size(); ++k) trie_.pool.push_back(std::uint8_t(s[k]));
        trie_.pool.resize(trie_.pool.size() + kGuard, 0);
    } else {
        r.offset = std::uint32_t(trie_.widePool.size());
        trie_.widePool.insert(trie_.widePool.end(), s.begin() + r.skip, s.end());
    }
    trie_.lists.push_back(r);
    hashes_.push_back(hash);
    table_[at] = index;
    if (2 * trie_.lists.size() > table_.size()) grow();
    return index;
}

bool ListPool::holds(std::uint32_t index, std::size_t skip) const noexcept {
    const ScoreRef& r = trie_.lists[index];
    if (r.length != keyLength_ || r.skip != skip) return false;
    for (std::size_t k = skip; k < keyLength_; ++k) {
        const std::uint32_t stored =
            codes_.narrow() ? trie_.pool[r.offset + k - skip] : trie_.widePool[r.offset + k - skip];
        if (stored != key_[k]) return false;
    }
    return true;
}

void ListPool::grow() {
    std::vector<std::uint32_t> table(table_.size() * 2, 0);
    const std::size_t mask = table.size() - 1;
    for (const std::uint32_t index : table_) {
        if (index == 0) continue;
        std::size_t at = std::size_t(hashes_[index]) & mask;
        while (table[at] != 0) at = (at + 1) & mask;
        table[at] = index;
    }
    table_.swap(table);
}

BasePlacer::BasePlacer(std::size_t slots) {
    // Slot 0 is the root's: no step lands there (every label is at least 1)
    // and searches start at slot 1.
    grow(std::max<std::size_t>(slots, 16));
}

namespace {

constexpr std::uint64_t kOne = 1;

// The 64 bits of `bits` from bit `at` on (zeros past its end).
std::uint64_t bitsFrom(const std::vector<std::uint64_t>& bits, std::size_t at) noexcept {
    const std::size_t w = at >> 6, b = at & 63U;
    const std::uint64_t low = w < bits.size() ? bits[w] : 0;
    if (b == 0) return low;
    const std::uint64_t high = w + 1 < bits.size() ? bits[w + 1] : 0;
    return low >> b | high << (64 - b);
}

bool bitAt(const std::vector<std::uint64_t>& bits, std::size_t at) noexcept {
    return (at >> 6) < bits.size() && (bits[at >> 6] >> (at & 63U) & 1U) != 0;
}

}  // namespace

void BasePlacer::grow(std::size_t need) {
    if (need < checks_.size()) return;
    const std::size_t old = checks_.size();
    const std::size_t size = std::max(need + 1, old + old / 2);
    checks_.resize(size, kFree);
    failures_.resize(size, 0);
    occupied_.resize(size / 64 + 2, 0);
    linked_.resize(size / 64 + 2, 0);
    if (taken_.size() < size / 64 + 2) taken_.resize(size / 64 + 2, 0);
    // The new slots join the free list, at its end.
    const std::size_t from = std::max<std::size_t>(old, 1);
    for (std::size_t f = from; f < size;) {
        if ((f & 63U) == 0 && f + 64 <= size) {  // a whole word at once
            linked_[f >> 6] = ~std::uint64_t(0);
            f += 64;
        } else {
            linked_[f >> 6] |= kOne << (f & 63U);
            ++f;
        }
    }
    if (head_ < 0) head_ = firstLinked(from);
}

void BasePlacer::unlink(std::size_t f) {
    if (!bitAt(linked_, f)) return;
    linked_[f >> 6] &= ~(kOne << (f & 63U));
    if (std::int32_t(f) == head_) head_ = firstLinked(f + 1);
}

std::int32_t BasePlacer::firstLinked(std::size_t from) const noexcept {
    for (std::size_t w = from >> 6; w < linked_.size(); ++w) {
        std::uint64_t bits = linked_[w];
        if (w == (from >> 6)) bits &= ~std::uint64_t(0) << (from & 63U);
        if (bits != 0) return std::int32_t(w * 64 + std::size_t(std::countr_zero(bits)));
    }
    return -1;
}

std::int64_t BasePlacer::firstFit(std::span<const std::uint32_t> kids, std::size_t from,
                                  std::size_t to) const noexcept {
    const std::size_t first = kids[0];
    from = std::max<std::size_t>(from, first);
    for (std::size_t at = from; at < to; at += 64) {
        // Bit j: whether slot at + j is in the free list, below `to`, with a
        // base not taken and free slots for the siblings.
        std::uint64_t fit = bitsFrom(linked_, at);
        if (to - at < 64) fit &= (kOne << (to - at)) - 1;
        if (fit == 0) continue;
        fit &= ~bitsFrom(taken_, at - first);
        for (std::size_t k = 1; k < kids.size() && fit != 0; ++k)
            fit &= ~bitsFrom(occupied_, at + kids[k] - first);
        if (fit != 0) return std::int64_t(at + std::size_t(std::countr_zero(fit)));
    }
    return -1;
}

std::size_t BasePlacer::place(std::span<const std::uint32_t> kids) {
    const std::size_t span = std::size_t(kids.back() - kids[0]);
    // The first slot of the free list, ascending from its head, that can
    // hold the first child.
    std::size_t base = 0;
    for (std::int32_t f = head_;;) {
        if (f < 0) {
            grow(checks_.size());
            f = head_;
            continue;
        }
        const auto fu = std::size_t(f);
        if (fu + kWindow < highest_) {
            // Far behind the frontier: every such slot leaves the list.
            const std::size_t keep = highest_ - kWindow;
            for (; dropped_ < (keep >> 6); ++dropped_) linked_[dropped_] = 0;
            linked_[keep >> 6] &= ~std::uint64_t(0) << (keep & 63U);
            head_ = firstLinked(keep);
            f = head_;
            continue;
        }
        // Past the head, far enough from the end that no slot there makes
        // the arrays grow, the first slot that fits is found 64 at a time.
        if (span < 64 && f != head_ && fu + span + 64 < checks_.size()) {
            const std::size_t end = checks_.size() - span - 64;
            const std::int64_t found = firstFit(kids, fu, end);
            if (found >= 0) {
                base = std::size_t(found) - kids[0];
                break;
            }
            f = firstLinked(end);
            continue;
        }
        // The next slot as the list stands before it may grow.
        const std::int32_t next = firstLinked(fu + 1);
        bool fits = fu >= kids[0] && !bitAt(taken_, fu - kids[0]);
        if (fits) {
            base = fu - kids[0];
            if (base + kids.back() + 64 >= checks_.size()) grow(base + kids.back() + 64);
            if (span < 64) {
                fits = firstFit(kids, fu, fu + 1) >= 0;
            } else {
                for (std::size_t k = 1; k < kids.size() && fits; ++k)
                    fits = checks_[base + kids[k]] == kFree;
            }
        }
        if (fits) break;
        if (f == head_ && ++failures_[fu] > kMaxFailures) unlink(fu);
        f = next;
    }
    take(base);
    highestBase_ = std::max(highestBase_, base);
    for (std::uint32_t label : kids) {
        const std::size_t slot = base + label;
        checks_[slot] = label;
        occupied_[slot >> 6] |= kOne << (slot & 63U);
        unlink(slot);
        highest_ = std::max(highest_, slot);
    }
    return base;
}

void BasePlacer::take(std::size_t base) {
    if ((base >> 6) >= taken_.size()) taken_.resize((base >> 6) + 1, 0);
    taken_[base >> 6] |= kOne << (base & 63U);
}

std::size_t BasePlacer::leafBase() {
    // The first base not given out, a word of bases at a time.
    for (std::size_t w = nextLeafBase_ >> 6; w < taken_.size(); ++w) {
        const std::uint64_t open = ~taken_[w] & (~std::uint64_t(0) << (nextLeafBase_ & 63U));
        if (open != 0) {
            nextLeafBase_ = w * 64 + std::size_t(std::countr_zero(open));
            break;
        }
        nextLeafBase_ = (w + 1) * 64;
    }
    take(nextLeafBase_);
    highestBase_ = std::max(highestBase_, nextLeafBase_);
    return nextLeafBase_;
}

}  // namespace Text::Hyphenation::detail
