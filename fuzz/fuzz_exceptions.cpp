// Exception text to table and lookups.
#include "FuzzSupport.hpp"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::u32string text = decodeUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    const Exceptions table = parseExceptions(text);
    (void)show(table, 11);
    FUZZ_CHECK((table | table) == table);
    FUZZ_CHECK((table | emptyExceptions()) == table);
    Exceptions folded;
    const auto ls = lines(text);
    for (const std::u32string& line : ls) {
        std::u32string key;
        for (char32_t c : line)
            if (c != U'-') key.push_back(c);
        const auto found = lookupException(key, table);
        FUZZ_CHECK(found.has_value());
        const Scores mine = scoreException(line);
        FUZZ_CHECK(!mine.empty() && found->size() <= mine.size());
        for (std::int64_t v : *found) FUZZ_CHECK(v == 0 || v == 1);
        if (line.find(U"--") == std::u32string::npos) FUZZ_CHECK(mine.size() == key.size() + 1);
        folded = addException(line, folded);
    }
    FUZZ_CHECK(folded == table);
    return 0;
}
