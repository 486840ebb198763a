#include "Text/Hyphenation/detail/DoubleArray.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Text::Hyphenation::detail {

ScoreCodes::ScoreCodes(std::span<const Scores> lists) {
    scores_.push_back(0);
    for (const Scores& list : lists) scores_.insert(scores_.end(), list.begin(), list.end());
    std::sort(scores_.begin(), scores_.end());
    scores_.erase(std::unique(scores_.begin(), scores_.end()), scores_.end());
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
}

std::uint32_t ScoreCodes::operator()(std::int64_t score) const noexcept {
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
    if (s.empty()) return 0;
    key_.resize(s.size());
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ s.size();
    for (std::size_t k = 0; k < s.size(); ++k) {
        key_[k] = codes_(s[k]);
        hash = (hash ^ key_[k]) * 0xBF58476D1CE4E5B9ULL;
        hash ^= hash >> 31;
    }
    std::size_t skip = 0;
    while (skip < key_.size() && key_[skip] == 0) ++skip;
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
        for (std::size_t k = r.skip; k < s.size(); ++k) trie_.pool.push_back(std::uint8_t(key_[k]));
        trie_.pool.resize(trie_.pool.size() + kGuard, 0);
    } else {
        r.offset = std::uint32_t(trie_.widePool.size());
        trie_.widePool.insert(trie_.widePool.end(), key_.begin() + r.skip, key_.end());
    }
    trie_.lists.push_back(r);
    hashes_.push_back(hash);
    table_[at] = index;
    if (2 * trie_.lists.size() > table_.size()) grow();
    return index;
}

bool ListPool::holds(std::uint32_t index, std::size_t skip) const noexcept {
    const ScoreRef& r = trie_.lists[index];
    if (r.length != key_.size() || r.skip != skip) return false;
    for (std::size_t k = skip; k < key_.size(); ++k) {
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

void BasePlacer::grow(std::size_t need) {
    if (need < checks_.size()) return;
    const std::size_t old = checks_.size();
    const std::size_t size = std::max(need + 1, old + old / 2);
    checks_.resize(size, kFree);
    baseTaken_.resize(size, 0);
    nextFree_.resize(size, -1);
    prevFree_.resize(size, -1);
    failures_.resize(size, 0);
    occupied_.resize(size / 64 + 2, 0);
    for (std::size_t f = std::max<std::size_t>(old, 1); f < size; ++f) {
        prevFree_[f] = tail_;
        if (tail_ >= 0)
            nextFree_[std::size_t(tail_)] = std::int32_t(f);
        else
            head_ = std::int32_t(f);
        tail_ = std::int32_t(f);
    }
}

void BasePlacer::unlink(std::size_t f) {
    if (failures_[f] == kUnlinked) return;
    failures_[f] = kUnlinked;
    const std::int32_t p = prevFree_[f], n = nextFree_[f];
    if (p >= 0)
        nextFree_[std::size_t(p)] = n;
    else
        head_ = n;
    if (n >= 0)
        prevFree_[std::size_t(n)] = p;
    else
        tail_ = p;
    prevFree_[f] = nextFree_[f] = -1;
}

std::size_t BasePlacer::place(std::span<const std::uint32_t> kids) {
    // The children as a bit mask relative to the first one.
    const std::size_t span = std::size_t(kids.back() - kids[0]);
    std::uint64_t mask = 0;
    if (span < 64)
        for (std::uint32_t l : kids) mask |= std::uint64_t(1) << (l - kids[0]);
    // The first free slot, from the head, that can hold the first child.
    std::size_t base = 0;
    for (std::int32_t f = head_;;) {
        if (f < 0) {
            grow(checks_.size());
            f = head_;
            continue;
        }
        const auto fu = std::size_t(f);
        const std::int32_t next = nextFree_[fu];
        if (fu + kWindow < highest_) {  // far behind the frontier: leave it
            unlink(fu);
            f = next;
            continue;
        }
        bool fits = fu >= kids[0] && !baseTaken_[fu - kids[0]];
        if (fits) {
            base = fu - kids[0];
            if (base + kids.back() + 64 >= checks_.size()) grow(base + kids.back() + 64);
            if (span < 64) {
                // Occupancy of the 64 slots from the first child's on.
                const std::size_t w = fu >> 6, b = fu & 63U;
                std::uint64_t window = occupied_[w] >> b;
                if (b != 0) window |= occupied_[w + 1] << (64 - b);
                fits = (window & mask) == 0;
            } else {
                for (std::size_t k = 1; k < kids.size() && fits; ++k)
                    fits = checks_[base + kids[k]] == kFree;
            }
        }
        if (fits) break;
        if (f == head_ && ++failures_[fu] > kMaxFailures) unlink(fu);
        f = next;
    }
    baseTaken_[base] = 1;
    highestBase_ = std::max(highestBase_, base);
    for (std::uint32_t label : kids) {
        const std::size_t slot = base + label;
        checks_[slot] = label;
        occupied_[slot >> 6] |= std::uint64_t(1) << (slot & 63U);
        unlink(slot);
        highest_ = std::max(highest_, slot);
    }
    return base;
}

std::size_t BasePlacer::leafBase() {
    while (nextLeafBase_ < baseTaken_.size() && baseTaken_[nextLeafBase_]) ++nextLeafBase_;
    if (nextLeafBase_ >= baseTaken_.size()) baseTaken_.resize(nextLeafBase_ + 1, 0);
    baseTaken_[nextLeafBase_] = 1;
    highestBase_ = std::max(highestBase_, nextLeafBase_);
    return nextLeafBase_;
}

}  // namespace Text::Hyphenation::detail
