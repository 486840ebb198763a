// The base placer against a plain model of its rules: the free slots in an
// ascending list searched from its head one slot at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "Text/Hyphenation/detail/DoubleArray.hpp"

namespace {

using Text::Hyphenation::detail::BasePlacer;

// The rules, slot by slot: a free slot more than 256 behind the highest
// child leaves the list, as does a head that fails more than 16 searches;
// the first slot of the list that holds the first child, with a base not
// given out and free slots for the others, wins. The arrays grow by half
// (at least to 64 slots past the children of a base tried), and a search
// that runs off the end starts again from the head after growing.
class ModelPlacer {
  public:
    explicit ModelPlacer(std::size_t slots) { grow(std::max<std::size_t>(slots, 16)); }

    std::size_t place(const std::vector<std::uint32_t>& kids) {
        for (std::size_t at = 0;;) {
            if (at == list_.size()) {
                grow(free_.size());
                at = 0;
                continue;
            }
            const std::size_t f = list_[at];
            if (f + 256 < highest_) {
                list_.erase(list_.begin() + std::ptrdiff_t(at));
                continue;
            }
            const bool last = at + 1 == list_.size();
            bool fits = f >= kids[0] && !taken(f - kids[0]);
            if (fits) {
                const std::size_t base = f - kids[0];
                if (base + kids.back() + 64 >= free_.size()) grow(base + kids.back() + 64);
                for (std::uint32_t k : kids) fits = fits && free_[base + k];
                if (fits) return use(base, kids);
            }
            if (at == 0 && ++failures_[f] > 16) {
                list_.erase(list_.begin());
            } else {
                ++at;
            }
            if (last) at = list_.size();  // the next slot as it stood before growing
        }
    }

    std::size_t leafBase() {
        while (taken(nextLeaf_)) ++nextLeaf_;
        given_.resize(std::max(given_.size(), nextLeaf_ + 1));
        given_[nextLeaf_] = true;
        return nextLeaf_;
    }

  private:
    bool taken(std::size_t base) const { return base < given_.size() && given_[base]; }
    std::size_t use(std::size_t base, const std::vector<std::uint32_t>& kids) {
        given_.resize(std::max(given_.size(), base + 1));
        given_[base] = true;
        for (std::uint32_t k : kids) {
            free_[base + k] = false;
            if (auto it = std::find(list_.begin(), list_.end(), base + k); it != list_.end())
                list_.erase(it);
            highest_ = std::max(highest_, base + k);
        }
        return base;
    }
    void grow(std::size_t need) {
        if (need < free_.size()) return;
        const std::size_t old = free_.size();
        const std::size_t size = std::max(need + 1, old + old / 2);
        free_.resize(size, true);
        failures_.resize(size, 0);
        for (std::size_t f = std::max<std::size_t>(old, 1); f < size; ++f) list_.push_back(f);
    }

    std::vector<bool> free_, given_;
    std::vector<int> failures_;
    std::vector<std::size_t> list_;  // ascending
    std::size_t highest_ = 0, nextLeaf_ = 0;
};

TEST(BasePlacer, GivesTheBasesOfAPlainSearchOfTheFreeList) {
    // Alphabets from a handful of letters to more than 64 (children that
    // span more than a mask), tries from dense to sparse, leaves between.
    for (const std::uint32_t letters : {3U, 12U, 40U, 70U, 200U}) {
        for (const unsigned seed : {1U, 2U, 3U}) {
            std::mt19937 random(seed * 1000 + letters);
            BasePlacer placer(seed == 1 ? 16 : 600);
            ModelPlacer model(seed == 1 ? 16 : 600);
            for (int node = 0; node < 3000; ++node) {
                if (random() % 4 == 0) {
                    ASSERT_EQ(placer.leafBase(), model.leafBase()) << letters << " " << node;
                    continue;
                }
                std::vector<std::uint32_t> kids;
                const auto wanted = std::uint32_t(1 + random() % std::min(letters, 8U));
                for (std::uint32_t k = 0; k < wanted; ++k)
                    kids.push_back(std::uint32_t(1 + random() % letters));
                std::sort(kids.begin(), kids.end());
                kids.erase(std::unique(kids.begin(), kids.end()), kids.end());
                ASSERT_EQ(placer.place(kids), model.place(kids)) << letters << " " << node;
            }
        }
    }
}

}  // namespace
