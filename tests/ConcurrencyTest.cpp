// Many threads request languages for the first time at once and hyphenate
// with them. Run in a process of its own (and under ThreadSanitizer in CI).
#include <atomic>
#include <thread>

#include "TestSupport.hpp"
#include "Text/Hyphenation/Utf8Hyphenation.hpp"

namespace {

using namespace testsupport;

TEST(Concurrency, FirstRequestsShareOneValuePerLanguage) {
    constexpr std::size_t kThreads = 48;
    // Every thread asks for the same four languages, in different orders,
    // and for a few others that it shares with only some threads.
    const Language common[] = {Language::Hungarian, Language::German_1996, Language::English_US,
                               Language::Norwegian_Nynorsk};
    std::atomic<std::size_t> ready{0};
    std::vector<std::vector<const Hyphenator*>> seen(kThreads,
                                                     std::vector<const Hyphenator*>(languageCount));
    std::atomic<std::size_t> hyphenations{0};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            std::vector<Language> mine;
            for (std::size_t k = 0; k < std::size(common); ++k)
                mine.push_back(common[(k + t) % std::size(common)]);
            for (std::size_t k = 0; k < 3; ++k)
                mine.push_back(Language((t * 7 + k * 11) % languageCount));
            for (Language x : mine) {
                const Hyphenator& h = languageHyphenator(x);
                seen[t][std::size_t(x)] = &h;
                for (auto w : {"hyphenation", "Silbentrennung", "megszentségteleníthetetlenség"})
                    hyphenations += hyphenate(h, std::string_view(w)).size();
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_GT(hyphenations.load(), 0U);
    for (std::size_t i = 0; i < languageCount; ++i) {
        const Language x = Language(i);
        const Hyphenator* first = nullptr;
        for (std::size_t t = 0; t < kThreads; ++t) {
            const Hyphenator* h = seen[t][i];
            if (h == nullptr) continue;
            if (first == nullptr) first = h;
            EXPECT_EQ(h, first) << show(x);
        }
        if (first != nullptr) {
            EXPECT_EQ(first, &languageHyphenator(x));
            // The shared value holds the language's own rules.
            EXPECT_EQ(first->hyphenatorPatterns(), loadHyphenator(x).hyphenatorPatterns())
                << show(x);
        }
    }
}

}  // namespace
