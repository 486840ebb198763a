// Exception texts to tables, checked exactly against the naive model: every
// key's list is the pairwise minimum of its spellings, also after combining
// two different tables; the fold of adds equals the parse.
#include "FuzzSupport.hpp"

using namespace fuzzsupport;

namespace {

void expectModel(const Exceptions& table, const naive::Exceptions& model) {
    FUZZ_CHECK(table.size() == model.size());
    for (const auto& [word, scores] : model) {
        const auto found = lookupException(word, table);
        FUZZ_CHECK(found && *found == scores);
    }
    const auto entries = table.entries();
    FUZZ_CHECK(entries.size() == model.size());
    std::size_t k = 0;
    for (const auto& [word, scores] : model) {
        FUZZ_CHECK(entries[k].first == word && entries[k].second == scores);
        ++k;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const auto [first, second] = split(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::u32string text = decodeUtf8(first), other = decodeUtf8(second);
    const Exceptions table = parseExceptions(text), otherTable = parseExceptions(other);
    (void)show(table, 11);
    const naive::Exceptions model = naive::parseExceptions(text),
                            modelOther = naive::parseExceptions(other);
    expectModel(table, model);
    expectModel(table | otherTable, naive::combineExceptions(model, modelOther));
    FUZZ_CHECK((table | otherTable) == (otherTable | table));
    FUZZ_CHECK((table | table) == table && (emptyExceptions() | table) == table);
    Exceptions folded;
    for (const std::u32string& line : lines(text)) {
        FUZZ_CHECK(scoreException(line) == naive::scoreException(line));
        folded = addException(line, folded);
    }
    FUZZ_CHECK(folded == table);
    return 0;
}
