// The EPUB mode on arbitrary bytes: it never fails but with an Error, and a
// book it takes comes back with the same number of entries.
#include <zip.h>

#include "FuzzSupport.hpp"
#include "Text/Hyphenation/Epub.hpp"

using namespace Text::Hyphenation;

namespace {

zip_int64_t entryCount(std::string_view book) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(book.data(), book.size(), 0, &error);
    zip_t* z = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (z == nullptr) {
        zip_source_free(source);
        return -1;
    }
    const zip_int64_t n = zip_get_num_entries(z, 0);
    zip_discard(z);
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    EpubOptions options;
    options.html.defaultLanguage = Language::English_US;
    try {
        const EpubResult r = hyphenateEpub(bytes, options);
        FUZZ_CHECK(entryCount(r.book) == entryCount(bytes));
    } catch (const Error&) {
        // refused: damaged, encrypted, or not a book
    }
    return 0;
}
