#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "Text/Hyphenation/Language.hpp"
#include "Text/Hyphenation/Utf8Hyphenation.hpp"
#include "Text/Hyphenation/Version.hpp"
#include "Text/Hyphenation/hyphenation.h"

namespace {

using namespace Text::Hyphenation;

void report(char* message, std::size_t size, const char* text) {
    if (message == nullptr || size == 0) return;
    std::size_t n = std::strlen(text);
    if (n >= size) n = size - 1;
    std::memcpy(message, text, n);
    message[n] = '\0';
}

// Runs `f` with the language's hyphenator, turning every C++ exception into
// a status code and a message.
template <class F>
int guarded(int language, char* message, std::size_t size, F&& f) {
    if (language < 0 || language >= int(languageCount)) {
        report(message, size, "unknown language index");
        return TH_UNKNOWN_LANGUAGE;
    }
    try {
        return f(languageHyphenator(Language(language)));
    } catch (const std::exception& e) {
        report(message, size, e.what());
    } catch (...) {
        report(message, size, "unknown error");
    }
    return TH_FAILED;
}

int invalidWord(char* message, std::size_t size) {
    report(message, size, "the word is NULL but its length is not 0");
    return TH_INVALID_ARGUMENT;
}

}  // namespace

extern "C" {

const char* th_version(void) { return TEXT_HYPHENATION_VERSION; }

int th_language_count(void) { return int(languageCount); }

int th_find_language(const char* name) {
    if (name == nullptr) return -1;
    try {
        const auto x = findLanguage(name);
        return x ? int(fromEnum(*x)) : -1;
    } catch (...) {
        return -1;
    }
}

const char* th_language_name(int language) {
    if (language < 0 || language >= int(languageCount)) return nullptr;
    return languageName(Language(language)).data();  // the names are NUL-terminated literals
}

int th_hyphenation_points(int language, const char* word, size_t length, size_t* offsets,
                          size_t capacity, size_t* count, char* message, size_t message_size) {
    if (word == nullptr && length != 0) return invalidWord(message, message_size);
    return guarded(language, message, message_size, [&](const Hyphenator& h) {
        thread_local std::vector<std::size_t> points;
        hyphenationPoints(
            h, std::string_view(word == nullptr ? "" : word, word == nullptr ? 0 : length), points);
        if (count != nullptr) *count = points.size();
        if (points.size() > capacity || (offsets == nullptr && !points.empty())) {
            report(message, message_size, "the offsets buffer is too small");
            return int(TH_BUFFER_TOO_SMALL);
        }
        std::copy(points.begin(), points.end(), offsets);
        return int(TH_OK);
    });
}

int th_hyphenate(int language, const char* word, size_t length, const char* separator, char* out,
                 size_t capacity, size_t* needed, char* message, size_t message_size) {
    if (word == nullptr && length != 0) return invalidWord(message, message_size);
    return guarded(language, message, message_size, [&](const Hyphenator& h) {
        const std::string result = hyphenated(
            h, std::string_view(word == nullptr ? "" : word, word == nullptr ? 0 : length),
            separator == nullptr ? "\u00AD" : separator);
        if (needed != nullptr) *needed = result.size() + 1;
        if (out == nullptr || capacity < result.size() + 1) {
            report(message, message_size, "the output buffer is too small");
            return int(TH_BUFFER_TOO_SMALL);
        }
        std::memcpy(out, result.data(), result.size());
        out[result.size()] = '\0';
        return int(TH_OK);
    });
}

}  // extern "C"
