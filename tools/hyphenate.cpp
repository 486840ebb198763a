// hyphenate: the command-line face of the library.
//
//     hyphenate -l en-us hyphenation typesetting     # one line per word
//     hyphenate -l de < text.txt > hyphenated.txt    # soft hyphens in running text
//     hyphenate -l de --words < words.txt            # one word per line
//     hyphenate -l en --explain table                # why a word breaks where it does
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/Explain.hpp"
#include "Text/Hyphenation/Hyphenation.hpp"
#include "Text/Hyphenation/RunningText.hpp"
#include "Text/Hyphenation/Utf8Hyphenation.hpp"
#include "Text/Hyphenation/Version.hpp"

using namespace Text::Hyphenation;

namespace {

// Adjacent string literals are joined at compile time, so the version macro has to expand to a
// string literal.
constexpr std::string_view kVersion = "hyphenate " TEXT_HYPHENATION_VERSION;

// Printed whole by --help. The defaults named here are set elsewhere, some of them in run(), so a
// changed default or a new option needs its line here too.
constexpr std::string_view kUsage =
    "usage: hyphenate -l LANG [options] [WORD...]\n"
    "       hyphenate -l LANG [options] [-i FILE]... [-o FILE]\n"
    "       hyphenate --html [-l LANG] [options] [FILE...] [-o FILE]\n"
    "       hyphenate --epub [-l LANG] [options] [BOOK] [-o FILE]\n"
    "       hyphenate --width N [--justify] [-l LANG] [options] [-i FILE]... [-o FILE]\n"
    "\n"
    "Hyphenates each WORD (one output line each) or else the input: standard\n"
    "input, or the files of -i (text mode) or the FILEs (HTML mode) in order, as\n"
    "cat reads them (\"-\" is standard input). In text mode every run of the\n"
    "language's letters is hyphenated and everything else is copied unchanged;\n"
    "URLs, e-mail addresses, file paths and identifiers are left alone, and so\n"
    "is a word that already holds a soft hyphen. Removing the separators gives\n"
    "the input back exactly. A WORD and each line of --words are read by the\n"
    "same rules, so every mode hyphenates a word alike: the parts of a compound\n"
    "(well-known) on their own, white space around a word kept, a word with a\n"
    "soft hyphen left as marked.\n"
    "\n"
    "options:\n"
    "  -l, --language LANG   language: enumerator (German_1996), affix (de-1996),\n"
    "                        BCP 47 tag (de, en-GB, de-CH-1901), ISO 639 code\n"
    "                        (deu), English or native name (german, Deutsch);\n"
    "                        see --list-languages. With --html, the language of\n"
    "                        text outside every lang attribute\n"
    "  -w, --words           the input holds words, one a line: \"-\" at each break\n"
    "  -i, --input FILE      read FILE (repeatable, in order; \"-\" for standard\n"
    "                        input) instead of standard input\n"
    "  -o, --output FILE     write to FILE, replaced whole once all is written\n"
    "  -s, --separator S     text put at each break; default \"-\" for WORDs and\n"
    "                        --words, U+00AD SOFT HYPHEN for text and HTML mode\n"
    "                        (--separator '&shy;' writes the entity)\n"
    "      --left-min N      least number of characters before the first break\n"
    "      --right-min N     least number of characters after the last break\n"
    "                        (N >= 0)\n"
    "  -e, --explain         show why each word breaks where it does\n"
    "      --dictionary FILE hyphenate with an office suite's hyphenation dictionary\n"
    "                        (libhyphen's .dic, as LibreOffice and Pyphen read it)\n"
    "                        instead of -l: WORDs and --words lines are written with\n"
    "                        the changes of spelling of their breaks (asz-szony-nyal);\n"
    "                        in text, HTML and e-book mode (the text outside every lang\n"
    "                        attribute, and the elements in -l LANG) a separator cannot\n"
    "                        change letters, so such a break stands unchanged where the\n"
    "                        word divides; with --width a line that ends in one ends\n"
    "                        in the changed spelling (asz- / szonnyal)\n"
    "\n"
    "text and HTML mode:\n"
    "      --html            the input is an HTML or XHTML document: only its text\n"
    "                        is hyphenated, each element in the language of its\n"
    "                        lang attribute; script, style, pre, code, kbd, samp,\n"
    "                        var, textarea, svg, math and title are left alone.\n"
    "                        A document with an XML declaration or the XHTML\n"
    "                        namespace on its root is read as XML (if it is not\n"
    "                        well-formed: as HTML, with a warning), others by the\n"
    "                        HTML5 rules\n"
    "      --xhtml           --html, reading every document as XML\n"
    "      --markup HOW      --html, reading as HOW: detect (the default), html\n"
    "                        (the HTML5 rules, whatever the document says) or\n"
    "                        xhtml\n"
    "      --epub            the input is an e-book (EPUB 2 or 3; standard input\n"
    "                        when no BOOK is given), written whole to -o FILE or\n"
    "                        standard output: each XHTML content document of its\n"
    "                        manifest is hyphenated as --html does, in its own\n"
    "                        language, else the book's dc:language, else -l;\n"
    "                        every other entry is copied unchanged\n"
    "      --encoding NAME   the documents are in NAME (windows-1252, Shift_JIS, ...),\n"
    "                        whatever they declare. By default each is read as a\n"
    "                        browser reads it: its byte-order mark, its XML\n"
    "                        declaration or <meta> charset, else UTF-8; each\n"
    "                        separator is written in that encoding (a soft hyphen\n"
    "                        as &shy; where it has none)\n"
    "      --skip-class NAME also leave elements of class NAME alone (repeatable;\n"
    "                        adds to the default class donthyphenate)\n"
    "      --no-default-skip-classes\n"
    "                        do not leave elements of class donthyphenate alone\n"
    "      --no-code-classes do not leave alone the code-like classes of\n"
    "                        documentation generators (DocBook's command,\n"
    "                        refentrytitle, Sphinx's manpage, Javadoc's, rustdoc's\n"
    "                        and pandoc's; see the manual)\n"
    "      --min-length N    leave words of fewer than N characters alone (default 0)\n"
    "      --skip-all-caps   leave words in capitals alone (NASA)\n"
    "      --skip-capitalised\n"
    "                        leave every word that holds a capital alone\n"
    "      --no-skip-urls    hyphenate URLs too\n"
    "      --no-skip-emails  hyphenate e-mail addresses too\n"
    "      --no-skip-paths   hyphenate file paths too\n"
    "      --no-skip-identifiers\n"
    "                        hyphenate words with digits, underscores or camelCase\n"
    "\n"
    "reflowing text (--width):\n"
    "      --width N         set the text in lines of N columns, paragraph by\n"
    "                        paragraph (blank lines between them), as TeX breaks\n"
    "                        a paragraph: the whole paragraph is weighed, and\n"
    "                        words are hyphenated (with -l LANG or --dictionary)\n"
    "                        only where that makes better lines. The indentation\n"
    "                        of a paragraph's first and second line is kept; a\n"
    "                        word wider than the line stands alone on its line\n"
    "      --justify         stretch the spaces so that every line but a\n"
    "                        paragraph's last is N columns wide\n"
    "      --tolerance N     the worst badness of a line (default 10000)\n"
    "      --pretolerance N  ... before hyphenating (default 100; -1: hyphenate at once)\n"
    "      --hyphen-penalty N, --ex-hyphen-penalty N\n"
    "                        the cost of a break in a word, and after an explicit\n"
    "                        hyphen, dash or slash (default 50 each)\n"
    "      --line-penalty N  added to each line's badness (default 10)\n"
    "      --adj-demerits N  between a very loose and a decent line or worse (10000)\n"
    "      --double-hyphen-demerits N\n"
    "                        for two hyphenated lines in a row (default 10000)\n"
    "      --final-hyphen-demerits N\n"
    "                        for a hyphenated second-last line (default 5000)\n"
    "      --looseness N     set each paragraph N lines longer (or shorter), if it can be\n"
    "      --emergency-stretch C\n"
    "                        stretch tried where no line fits (default 0)\n"
    "      --space C, --stretch C, --shrink C\n"
    "                        the space between words, how far it may stretch and\n"
    "                        shrink (default 1, 0 and 0; with --justify, 1, 1, 0)\n"
    "      --rightskip C     the stretch at each line's end (default 4; 0 with --justify)\n"
    "                        (C in columns, decimals allowed: 0.5)\n"
    "\n"
    "      --list-languages  list the languages of this build: enumerator, affix,\n"
    "                        minimums, tags\n"
    "      --licence LANG    print the licence notice of a language's patterns\n"
    "  -h, --help            show this help\n"
    "  -V, --version         show the version\n"
    "\n"
    "exit status: 0 success, 1 read or write error, 2 bad usage or unknown language\n";

// Thrown for a wrong command line or an unknown language. main() prints the message with a pointer
// to --help and exits with status 2.
struct UsageError {
    std::string message;
};
// Thrown when reading, writing or converting fails. main() prints the message alone and exits with
// status 1, so the message has to name the file itself where that matters.
struct IoError {
    std::string message;
};
// The reader of our output went away: end quietly, as other filters do.
struct BrokenPipe {};

// Buffered, checked output to standard output or to a file that replaces
// its target whole (a temporary file beside it, renamed at the end).
class Output {
  public:
    Output() = default;
    // A copy would own the same descriptor and temporary file, and both destructors would close
    // and remove them.
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output() {
        // A name still set here means that finish() did not complete, for example because an
        // exception is unwinding. The temporary file is removed and the target keeps its old
        // content. Text still in the buffer is dropped, so a successful run has to call finish().
        if (!temporary_.empty()) {
            ::close(fd_);
            ::unlink(temporary_.c_str());
        }
    }

    /// From now on, writes go to a temporary file beside `path`; to `path`
    /// itself where it is no regular file (/dev/null, a pipe, a terminal),
    /// which renaming would replace.
    void toFile(const std::string& path) {
        struct stat st {};
        // A failing stat(), as for a file that does not exist yet, leads to the temporary file
        // below. Only an existing target that is no regular file is opened directly.
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
            if (fd_ < 0) {
                // errno is saved first because the calls that build the message may change it.
                const int error = errno;
                fd_ = 1;
                throw IoError{"cannot write " + path + ": " + std::strerror(error)};
            }
            direct_ = true;
            target_ = path;
            return;
        }
        // The temporary file lies in the target's directory, so the final rename stays within one
        // file system and replaces the target in one step. mkstemp() overwrites the six X
        // characters in place, which is why it gets the string's own writable buffer.
        temporary_ = path + ".XXXXXX";
        fd_ = ::mkstemp(temporary_.data());
        if (fd_ < 0) {
            const int error = errno;
            // No file was created, so the name is cleared to keep the destructor from closing and
            // unlinking.
            temporary_.clear();
            fd_ = 1;
            throw IoError{"cannot write " + path + ": " + std::strerror(error)};
        }
        // The mask can only be read by setting it, so it is set to 0 and put back at once.
        // mkstemp() creates the file for its owner alone; the fchmod() gives it the mode of an
        // ordinary new file, such as 0644 with a mask of 022.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd_, 0666 & ~mask);
        target_ = path;
    }
    void write(std::string_view s) {
        // What is buffered goes out first when the new text would not fit, which keeps the order
        // of the output and holds the buffer to kSize bytes. Text larger than the whole buffer
        // then skips it; the buffer is empty at that point, so nothing is overtaken.
        if (buffer_.size() + s.size() > kSize) flush();
        if (s.size() > kSize) {
            raw(s);
            return;
        }
        buffer_.append(s);
    }
    void flush() {
        raw(buffer_);
        buffer_.clear();
    }
    /// Writes what is buffered and, for a file, puts it in place.
    void finish() {
        flush();
        // The flag is cleared before closing, and the destructor acts on temporary files alone, so
        // the descriptor is closed once. The result of close() counts, because some file systems
        // report a failed write only there.
        if (direct_) {
            direct_ = false;
            if (::close(fd_) != 0) {
                const int error = errno;
                fd_ = -1;
                throw IoError{"cannot write " + target_ + ": " + std::strerror(error)};
            }
            return;
        }
        // Standard output needs no more than the flush and stays open.
        if (temporary_.empty()) return;
        // If close() fails, rename() is not tried, so a file that may be incomplete never replaces
        // the target. On either failure temporary_ stays set and the destructor removes the file;
        // fd_ becomes -1 so that its close() cannot hit a descriptor opened since.
        if (::close(fd_) != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
            const int error = errno;
            fd_ = -1;
            throw IoError{"cannot write " + target_ + ": " + std::strerror(error)};
        }
        // The temporary name no longer exists after the rename; clearing it tells the destructor
        // that nothing is left to undo.
        temporary_.clear();
    }

  private:
    static constexpr std::size_t kSize = 1 << 16;
    void raw(std::string_view s) const {
        // write() may take only part of the data, so the loop drops what was taken and goes on
        // with the rest. A call interrupted by a signal is simply repeated.
        while (!s.empty()) {
            const ssize_t n = ::write(fd_, s.data(), s.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                // Reached where SIGPIPE does not end the process first, as when it is blocked.
                // main() then exits with the matching status and no message.
                if (errno == EPIPE) throw BrokenPipe{};
                throw IoError{std::string("write error: ") + std::strerror(errno)};
            }
            s.remove_prefix(std::size_t(n));
        }
    }
    std::string buffer_;
    bool direct_ = false;  // writing to a file that is no regular file
    // Standard output until toFile() succeeds; a failed toFile() puts it back to 1.
    int fd_ = 1;
    // temporary_ is non-empty exactly while there is a temporary file to rename or remove. target_
    // is the path as given, kept for the rename and for messages.
    std::string temporary_, target_;
};

// Reads a file descriptor in chunks; false at the end.
bool readChunk(int fd, std::string& chunk, const std::string& name) {
    // The string is grown to full size for the read and then cut to the bytes that arrived. A
    // short read is not the end of the input; only a read of 0 bytes is, and it leaves the chunk
    // empty.
    chunk.resize(1 << 16);
    for (;;) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IoError{"read error" + (name.empty() ? "" : " in " + name) + ": " +
                          std::strerror(errno)};
        }
        chunk.resize(std::size_t(n));
        return n > 0;
    }
}

// The inputs, in order: standard input where none is named.
class Inputs {
  public:
    explicit Inputs(std::vector<std::string> names) : names_(std::move(names)) {
        // With "-" put in for an empty list, the loops below always have an input, and end() runs
        // at least once when reading succeeds.
        if (names_.empty()) names_.emplace_back("-");
    }
    /// Calls `chunk(bytes)` for each chunk of each input and `end()` after
    /// each input.
    template <class Chunk, class End>
    void forEach(Chunk&& chunk, End&& end) const {
        std::string buffer;
        // Files are opened one after another, so when a later one cannot be opened the chunks of
        // the earlier ones have already been handed on. The views passed to the callback point
        // into the shared buffer and hold only until the next read.
        for (const std::string& name : names_) {
            const bool standard = name == "-";
            const int fd = standard ? 0 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) throw IoError{"cannot read " + name + ": " + std::strerror(errno)};
            // Closes the file also when the callback or a read throws. Descriptor 0 is left open
            // because it was not opened here.
            struct Closer {
                int fd;
                ~Closer() {
                    if (fd != 0) ::close(fd);
                }
            } closer{fd};
            while (readChunk(fd, buffer, standard ? std::string() : name)) chunk(buffer);
            end();
        }
    }

    /// Calls `line(text)` for each line of each input (without its "\n"; a
    /// last line without one only where it is not empty).
    template <class Line>
    void forEachLine(Line&& line) const {
        // Holds a line that is not complete yet across chunk borders: the chunks "ab\ncd" and
        // "e\n" give the lines "ab" and "cde". The view passed on points into this string, which
        // is cleared right after the call, so a callback must not keep it.
        std::string pending;
        forEach(
            [&](std::string_view chunk) {
                for (std::size_t lf; (lf = chunk.find('\n')) != std::string_view::npos;) {
                    pending.append(chunk.substr(0, lf));
                    line(std::string_view(pending));
                    pending.clear();
                    chunk.remove_prefix(lf + 1);
                }
                pending.append(chunk);
            },
            [&] {
                // Runs after each input, so the unfinished last line of one file is delivered by
                // itself and not joined to the first line of the next. A file that ends in a line
                // feed adds no empty line.
                if (!pending.empty()) line(std::string_view(pending));
                pending.clear();
            });
    }

  private:
    std::vector<std::string> names_;
};

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 letters pass through as
// they are.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Levenshtein distance counted in bytes, with one row instead of the full table. Before round i,
// row[j] is the distance from the first i - 1 bytes of a to the first j of b; afterwards it is
// that of the first i. "germn" and "german" are 1 apart, for the missing a.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the value up and to the left, which the row has already overwritten when the next
        // column needs it; row[0] loses its old value first.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The closest names of every language: enumerator names, affixes and the
// tags, codes and English names that findLanguage knows, each language once.
std::string closestLanguages(std::string_view name) {
    struct Candidate {
        std::size_t distance;
        Language language;
    };
    std::vector<Candidate> candidates;
    const std::string wanted = lower(name);
    std::string canonical = wanted;
    // Affixes and aliases are compared with hyphens in place of underscores and spaces, so "en_us"
    // counts as "en-us". Enumerator names contain underscores and are compared with the form
    // before this change.
    std::replace_if(
        canonical.begin(), canonical.end(), [](char c) { return c == '_' || c == ' '; }, '-');
    for (Language x : enumFrom(firstLanguage)) {
        std::size_t best = std::min(editDistance(wanted, lower(languageName(x))),
                                    editDistance(canonical, languageAffix(x)));
        for (std::string_view alias : languageAliases(x))
            best = std::min(best, editDistance(canonical, alias));
        // The enumerator's name without its variant ("german" of German_1901)
        // counts too but loses ties, so "germn" suggests German_1996 (which
        // "german" names) first and the other variants next.
        best *= 2;
        // With distances doubled, a full name or alias one edit away counts 2, and a shortened
        // enumerator one edit away counts 2 * 1 + 1 = 3. The extra 1 decides ties but cannot
        // outweigh a whole edit.
        const std::string enumerator = lower(languageName(x));
        if (const auto cut = enumerator.find('_'); cut != std::string::npos)
            best = std::min(best, 2 * editDistance(wanted, enumerator.substr(0, cut)) + 1);
        candidates.push_back({best, x});
    }
    // A stable sort keeps languages at equal distance in enumeration order, so the same
    // misspelling gets the same suggestions.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::string message;
    for (std::size_t i = 0; i < 3 && i < candidates.size(); ++i) {
        if (i != 0) message += ", ";
        message += languageName(candidates[i].language);
        message += " (";
        message += languageAffix(candidates[i].language);
        message += ')';
    }
    return message;
}

Language resolveLanguage(std::string_view name) {
    const std::optional<Language> x = findLanguage(name);
    if (!x)
        throw UsageError{"unknown language '" + std::string(name) +
                         "'; closest: " + closestLanguages(name) + " (see --list-languages)"};
    if (!languageIncluded(*x)) {
        // Called only for its error: the message of the Error is passed on as a UsageError, so a
        // language left out of the build ends with status 2, as an unknown name does.
        try {
            (void)languageCharacters(*x);
        } catch (const Error& e) {
            throw UsageError{e.what()};
        }
    }
    return *x;
}

// An office suite's dictionary, read from `file`.
Dictionary loadDictionary(const std::string& file) {
    try {
        return readDictionaryFile(file);
    } catch (const Error& e) {
        // The file name is put in front and the type changed, so that main() reports a dictionary
        // that cannot be read as an input failure with status 1.
        throw IoError{file + ": " + e.what()};
    }
}

// The minimums that --left-min and --right-min give a dictionary.
DictionaryMinimums dictionaryMinimums(std::optional<std::int64_t> leftMin,
                                      std::optional<std::int64_t> rightMin) {
    // An option that was not given is passed as 0. The cap of 1000 is applied while the value
    // still has 64 bits, so a huge count does not wrap when it is narrowed to int. Negative counts
    // were already refused by parseCount().
    DictionaryMinimums m;
    m.left = int(std::min<std::int64_t>(leftMin.value_or(0), 1000));
    m.right = int(std::min<std::int64_t>(rightMin.value_or(0), 1000));
    return m;
}

// A language's running-text rules, with other minimums where given.
TextRules textRules(Language language, std::optional<std::int64_t> leftMin,
                    std::optional<std::int64_t> rightMin) {
    // Without an option the language's own hyphenator is used as it is. Otherwise a new one is
    // built from its letter mapping, patterns and exceptions, and a minimum that was not given
    // keeps the language's value: --left-min 4 alone leaves the right minimum as it was.
    const Hyphenator& shared = languageHyphenator(language);
    if (!leftMin && !rightMin) return TextRules(shared, languageCharacters(language));
    return TextRules(
        Hyphenator(shared.hyphenatorChars(), shared.hyphenatorPatterns(),
                   shared.hyphenatorExceptions(), leftMin.value_or(shared.hyphenatorLeftMin()),
                   rightMin.value_or(shared.hyphenatorRightMin())),
        languageCharacters(language));
}

std::int64_t parseInteger(std::string_view option, std::string_view text) {
    std::int64_t value = 0;
    // from_chars() ignores the locale and accepts neither leading space nor a plus sign. It stops
    // at the first character that does not fit, so the end has to be compared as well: "12x"
    // yields 12 but is refused. A number too large for 64 bits is reported through ec.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError{"invalid number for " + std::string(option) + ": '" + std::string(text) +
                         "'"};
    return value;
}

std::int64_t parseCount(std::string_view option, std::string_view text) {
    const std::int64_t n = parseInteger(option, text);
    if (n < 0)
        throw UsageError{"invalid number for " + std::string(option) + ": '" + std::string(text) +
                         "' (it cannot be negative)"};
    return n;
}

// The value that `table` holds for `name`, or null.
template <class T, std::size_t N>
T* lookup(const std::pair<std::string_view, T*> (&table)[N], std::string_view name) {
    // The null result for an unknown name lets run() use the lookup itself as the condition of a
    // branch in its chain of options.
    for (const auto& [key, target] : table)
        if (key == name) return target;
    return nullptr;
}

// A parameter of the line breaker: an integer that fits TeX's.
int parsePenalty(std::string_view option, std::string_view text) {
    const std::int64_t n = parseInteger(option, text);
    // The limits fit in an int, so the narrowing below keeps the value.
    if (n < -1000000000 || n > 1000000000)
        throw UsageError{"invalid number for " + std::string(option) + ": '" + std::string(text) +
                         "' (it must lie within +-1000000000)"};
    return int(n);
}

// A length in columns ("2", "0.5"), in whole units of 1/65,536 column,
// rounded down.
Scaled parseColumns(std::string_view option, std::string_view text) {
    // The text is split at its first point, so "0.5" has the whole part 0 and the fraction 5/10,
    // which is half a column or 32,768 units. ".5" and "2." are accepted and "." is not. A sign or
    // a second point is refused because both parts may hold digits only.
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? "" : text.substr(dot + 1);
    auto digits = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if ((whole.empty() && fraction.empty()) || !digits(whole) || !digits(fraction) ||
        whole.size() > 5 || (dot != std::string_view::npos && fraction.empty() && whole.empty()))
        throw UsageError{"invalid number of columns for " + std::string(option) + ": '" +
                         std::string(text) + "'"};
    std::int64_t columns = 0;
    for (char c : whole) columns = columns * 10 + (c - '0');
    // The fraction's first 17 digits decide its units exactly enough.
    std::int64_t numerator = 0, denominator = 1;
    for (std::size_t k = 0; k < fraction.size() && k < 17; ++k) {
        numerator = numerator * 10 + (fraction[k] - '0');
        denominator *= 10;
    }
    const std::int64_t units = columns * kColumn + (numerator * kColumn) / denominator;
    // The bound is one unit short of 16,384 columns, since 16,384 * 65,536 = 2^30. Five-digit
    // whole parts such as 16384 pass the check of the form above and are refused here.
    if (units > (std::int64_t(1) << 30) - 1)
        throw UsageError{"invalid number of columns for " + std::string(option) + ": '" +
                         std::string(text) + "' (at most 16383.99)"};
    return Scaled(units);
}

// A value from the input, fit for one line of a message: control characters
// escaped, cut to a readable length.
std::string forMessage(std::string_view value) {
    constexpr std::size_t kLongest = 60;
    std::string out;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < value.size(); ++at) {
        const auto c = static_cast<unsigned char>(value[at]);
        // Counts the bytes that start a UTF-8 character and skips continuation bytes. The cut is
        // made where the 61st character would begin, so no character is split.
        if ((c & 0xC0U) != 0x80U && ++characters > kLongest) {
            out += "...";
            break;
        }
        // Control bytes would break the message's line or act on the terminal, so a line feed is
        // shown as \x0a. Such an escape counts as one character of the limit.
        if (c < 0x20 || c == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15U];
        } else {
            out += char(c);
        }
    }
    return out;
}

// The HTML mode's warnings: the first few unknown tags, then how many more.
void warnAboutLanguages(const std::vector<std::string>& unknown, bool textWithoutLanguage,
                        std::string_view input) {
    constexpr std::size_t kShown = 5;
    const std::string where = input == "-" ? std::string() : std::string(input) + ": ";
    // With 7 unknown tags, five get a line each and one more line counts the other 2, so a
    // document full of odd tags cannot flood the terminal.
    for (std::size_t i = 0; i < unknown.size() && i < kShown; ++i)
        std::cerr << "hyphenate: warning: " << where << "no rules for lang=\""
                  << forMessage(unknown[i]) << "\"; its text is left alone\n";
    if (unknown.size() > kShown)
        std::cerr << "hyphenate: warning: " << where << (unknown.size() - kShown)
                  << " more lang values name no rules; their text is left alone\n";
    if (textWithoutLanguage)
        std::cerr << "hyphenate: warning: " << where
                  << "text outside every lang attribute is left alone (give -l LANG)\n";
}

void listLanguages(Output& out) {
    out.write("language\taffix\tleft-min\tright-min\ttags\n");
    // Excluded languages are gathered here and reported on standard error after the table, so
    // standard output holds nothing but the header and tab-separated rows.
    std::string leftOut;
    std::size_t leftOutCount = 0;
    for (Language x : enumFrom(firstLanguage)) {
        if (!languageIncluded(x)) {
            leftOut += leftOutCount++ == 0 ? "" : ", ";
            leftOut += languageAffix(x);
            continue;
        }
        const auto [left, right] = languageMinimums(x);
        std::string line = std::string(languageName(x)) + '\t' + std::string(languageAffix(x)) +
                           '\t' + std::to_string(left) + '\t' + std::to_string(right) + '\t';
        const std::vector<std::string_view> tags = languageTags(x);
        for (std::size_t i = 0; i < tags.size(); ++i) {
            if (i != 0) line += ',';
            line += tags[i];
        }
        line += '\n';
        out.write(line);
    }
    if (leftOutCount != 0)
        std::cerr << "hyphenate: " << leftOutCount
                  << " languages are left out of this build (TEXT_HYPHENATION_LANGUAGES): "
                  << leftOut << '\n';
}

// Reads all options first and then runs one mode, in the order e-book, list, licence, HTML, width,
// dictionary, language. An earlier mode wins where two are asked for and it does not refuse the
// combination. Success returns 0 and each failure is thrown, so the outputs are cleaned up on the
// way to main().
int run(int argc, char** argv) {
    std::optional<std::string> languageName_, separator, licence, outputFile, dictionaryFile;
    std::optional<std::int64_t> leftMin, rightMin;
    bool words = false, explainMode = false, list = false, html = false, epub = false,
         defaultClasses = true, codeClasses = true;
    // The separator is not stored here during parsing, because its default depends on the mode and
    // the mode is known only after the last option.
    TextOptions text;
    Markup markup = Markup::Detect;
    std::string encoding;
    std::optional<std::int64_t> width;
    WrapOptions wrap;
    // The line breaker's parameters, by option.
    const std::pair<std::string_view, int*> integerParameters[] = {
        {"--tolerance", &wrap.breaking.tolerance},
        {"--pretolerance", &wrap.breaking.pretolerance},
        {"--hyphen-penalty", &wrap.breaking.hyphenPenalty},
        {"--ex-hyphen-penalty", &wrap.breaking.exHyphenPenalty},
        {"--line-penalty", &wrap.breaking.linePenalty},
        {"--adj-demerits", &wrap.breaking.adjDemerits},
        {"--double-hyphen-demerits", &wrap.breaking.doubleHyphenDemerits},
        {"--final-hyphen-demerits", &wrap.breaking.finalHyphenDemerits},
        {"--looseness", &wrap.breaking.looseness}};
    // This table and the one above hold the addresses of fields in wrap, so parsing writes
    // straight into the object that the reflowing mode uses later. A new parameter needs an entry
    // here and no branch of its own.
    const std::pair<std::string_view, Scaled*> lengthParameters[] = {
        {"--emergency-stretch", &wrap.breaking.emergencyStretch},
        {"--space", &wrap.space},
        {"--stretch", &wrap.stretch},
        {"--shrink", &wrap.shrink},
        {"--rightskip", &wrap.rightSkipStretch}};
    std::vector<std::string> skipClasses, inputs, operands;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Everything after "--" is an operand, so words and files that begin with a hyphen can be
        // given.
        if (arg == "--") {
            for (++i; i < argc; ++i) operands.emplace_back(argv[i]);
            break;
        }
        // A lone "-" is an operand, meaning standard input in the HTML and e-book modes, and so is
        // an empty argument.
        if (arg.size() < 2 || arg[0] != '-') {
            operands.emplace_back(arg);
            continue;
        }
        std::string_view name = arg, inlineValue;
        bool hasInline = false;
        if (arg.starts_with("--")) {
            // Only long options take their value after "=", and the first one splits, so the value
            // may contain more. "-s=x" stays one name and ends as an unknown option.
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
                hasInline = true;
            }
        }
        // Takes the inline value or else the next argument, even one that starts with a hyphen, as
        // "-s -" and "-i -" need. It advances the loop's index, so a branch must call it exactly
        // once.
        auto value = [&]() -> std::string {
            if (hasInline) return std::string(inlineValue);
            if (i + 1 >= argc) throw UsageError{"option " + std::string(name) + " needs a value"};
            return argv[++i];
        };
        // An option without a value does not match when one was attached, so "--html=x" falls
        // through to the unknown-option error and is not silently accepted.
        auto flag = [&](std::string_view a, std::string_view b = {}) {
            return !hasInline && (name == a || (!b.empty() && name == b));
        };
        // The first matching branch wins. A single-valued option given twice keeps its last value,
        // while -i and --skip-class collect theirs in order.
        if (name == "-l" || name == "--language")
            languageName_ = value();
        else if (name == "-s" || name == "--separator")
            separator = value();
        else if (name == "-i" || name == "--input")
            inputs.push_back(value());
        else if (name == "-o" || name == "--output")
            outputFile = value();
        else if (name == "--left-min")
            leftMin = parseCount(name, value());
        else if (name == "--right-min")
            rightMin = parseCount(name, value());
        else if (name == "--dictionary")
            dictionaryFile = value();
        else if (name == "--licence" || name == "--license")
            licence = value();
        else if (name == "--min-length")
            text.minWordLength = std::size_t(parseCount(name, value()));
        else if (name == "--skip-class")
            skipClasses.push_back(value());
        else if (flag("--no-default-skip-classes"))
            defaultClasses = false;
        else if (flag("--no-code-classes"))
            codeClasses = false;
        else if (flag("-w", "--words"))
            words = true;
        else if (flag("-e", "--explain"))
            explainMode = true;
        else if (flag("--list-languages"))
            list = true;
        else if (flag("--html"))
            html = true;
        else if (flag("--epub"))
            epub = true;
        else if (flag("--xhtml")) {
            html = true;
            markup = Markup::Xhtml;
        } else if (name == "--encoding") {
            encoding = value();
        } else if (name == "--markup") {
            const std::string how = value();
            if (how == "html")
                markup = Markup::Html;
            else if (how == "xhtml")
                markup = Markup::Xhtml;
            else if (how == "detect")
                markup = Markup::Detect;
            else
                throw UsageError{"invalid value for --markup: '" + how +
                                 "' (html, xhtml or detect)"};
            // Naming a markup turns the HTML mode on by itself. --xhtml sets the same two
            // variables, so of --xhtml and --markup the later one decides how documents are read.
            html = true;
        } else if (name == "--width") {
            width = parseCount(name, value());
        } else if (flag("--justify")) {
            wrap.justify = true;
        } else if (int* parameter = lookup(integerParameters, name)) {
            *parameter = parsePenalty(name, value());
        } else if (Scaled* length = lookup(lengthParameters, name)) {
            *length = parseColumns(name, value());
        } else if (flag("--skip-all-caps"))
            text.casePolicy = CasePolicy::SkipAllCaps;
        else if (flag("--skip-capitalised", "--skip-capitalized"))
            text.casePolicy = CasePolicy::SkipCapitalised;
        else if (flag("--no-skip-urls"))
            text.skipUrls = false;
        else if (flag("--no-skip-emails"))
            text.skipEmails = false;
        else if (flag("--no-skip-paths"))
            text.skipPaths = false;
        else if (flag("--no-skip-identifiers"))
            text.skipIdentifiers = false;
        else if (flag("-h", "--help")) {
            // Answers at once with an Output of its own: later arguments are not looked at and -o
            // has no effect, while an error in an earlier argument has already been thrown.
            Output out;
            out.write(kUsage);
            out.finish();
            return 0;
        } else if (flag("-V", "--version")) {
            Output out;
            out.write(kVersion);
            out.write("\n");
            out.finish();
            return 0;
        } else {
            throw UsageError{"unknown option " + std::string(arg)};
        }
    }

#if TEXT_HYPHENATION_HAS_HTML
    // Runs only when a document mode calls it, after parsing. Only then is the language resolved
    // or the dictionary loaded, so errors in either surface at that point.
    auto htmlOptions = [&] {
        HtmlOptions options;
        options.text = text;
        options.text.separator = separator.value_or("\u00AD");
        if (languageName_) options.defaultLanguage = resolveLanguage(*languageName_);
        // The default classes have to be cleared before the user's are appended below; the other
        // way round would lose those as well.
        if (!defaultClasses) options.skipClasses.clear();
        options.codeClasses = codeClasses;
        options.markup = markup;
        options.encoding = encoding;
        options.skipClasses.insert(options.skipClasses.end(), skipClasses.begin(),
                                   skipClasses.end());
        options.leftMin = leftMin;
        options.rightMin = rightMin;
        if (dictionaryFile)
            options.rules = dictionaryTextRules(loadDictionary(*dictionaryFile),
                                                dictionaryMinimums(leftMin, rightMin));
        return options;
    };
#endif
    // Handled before the common Output is created, because the file-to-file call is given the
    // output path and writes the book itself.
    if (epub) {
        if (words || explainMode || html || !inputs.empty() || list || licence)
            throw UsageError{
                "--epub reads one book (a FILE, or standard input); it takes no --html, "
                "--words, --explain or -i"};
        if (operands.size() > 1)
            throw UsageError{"--epub reads one book, not " + std::to_string(operands.size())};
#if TEXT_HYPHENATION_HAS_HTML
        EpubOptions options;
        options.html = htmlOptions();
        const std::string book = operands.empty() ? "-" : operands.front();
        EpubResult result;
        try {
            // Both ends must be named files for this path. With standard input or standard output
            // the whole book is held in memory instead, before and after the conversion.
            if (book != "-" && outputFile) {
                // File to file: the memory of one content document.
                result = hyphenateEpubFile(book, *outputFile, options);
            } else {
                std::string bytes;
                Inputs({book}).forEach([&](std::string_view chunk) { bytes += chunk; }, [] {});
                result = hyphenateEpub(bytes, options);
                // Created only after the conversion has succeeded, so a broken book does not even
                // start an output file.
                Output out;
                if (outputFile) out.toFile(*outputFile);
                out.write(result.book);
                out.finish();
            }
        } catch (const Error& e) {
            throw IoError{(book == "-" ? std::string() : book + ": ") + e.what()};
        }
        const std::string where = book == "-" ? std::string() : book + ": ";
        // Warnings follow the finished output and do not change the exit status.
        for (const std::string& warning : result.warnings)
            std::cerr << "hyphenate: warning: " << where << forMessage(warning) << '\n';
        warnAboutLanguages(result.unknownLanguages, result.textWithoutLanguage, book);
        return 0;
#else
        throw UsageError{
            "this hyphenate was built without the HTML mode (TEXT_HYPHENATION_HTML=OFF)"};
#endif
    }

    // From here on the modes share one output. With -o naming a regular file, writes go to a
    // temporary file until finish(), so an input may be the same file as the output: it is read in
    // its old state, and an error on the way leaves it unchanged.
    Output out;
    if (outputFile) out.toFile(*outputFile);
    // The list and the licence need neither input nor -l, so they are answered before the checks
    // of the other modes.
    if (list) {
        listLanguages(out);
        out.finish();
        return 0;
    }
    if (licence) {
        out.write(languageLicence(resolveLanguage(*licence)));
        out.finish();
        return 0;
    }
    if (html) {
        if (words || explainMode || !inputs.empty())
            throw UsageError{
                "--html reads documents (the FILEs, or standard input); it takes no "
                "--words, --explain or -i"};
#if TEXT_HYPHENATION_HAS_HTML
        const HtmlOptions options = htmlOptions();
        // Each FILE is a document of its own; the outputs follow in order.
        if (operands.empty()) operands.emplace_back("-");
        // Each document is read whole before it is converted. With a regular file as target, a
        // failure in a later document discards the results of the earlier ones too, since nothing
        // is put in place before finish().
        for (const std::string& file : operands) {
            std::string document;
            Inputs({file}).forEach([&](std::string_view chunk) { document += chunk; }, [] {});
            HtmlResult result;
            try {
                result = hyphenateHtml(document, options);
            } catch (const Error& e) {
                throw IoError{(file == "-" ? std::string() : file + ": ") + e.what()};
            }
            // A filled xmlError goes with a result that was still produced, so it is a warning and
            // not an error. The parser's text may quote the document and passes through
            // forMessage() for that reason.
            if (!result.xmlError.empty())
                std::cerr << "hyphenate: warning: " << (file == "-" ? "" : file + ": ")
                          << "not well-formed XML (" << forMessage(result.xmlError)
                          << "); read as HTML\n";
            warnAboutLanguages(result.unknownLanguages, result.textWithoutLanguage, file);
            out.write(result.document);
        }
        out.finish();
        return 0;
#else
        throw UsageError{
            "this hyphenate was built without the HTML mode (TEXT_HYPHENATION_HTML=OFF)"};
#endif
    }
    if (width) {
        // Reflowing: each paragraph (and the blank lines after it) set as
        // it is complete.
        if (words || explainMode || !operands.empty())
            throw UsageError{
                "--width reflows the input (standard input, or -i FILEs); it takes "
                "no WORDs, --words or --explain"};
        // The upper limit is the whole number of columns that parseColumns() admits as well;
        // within it the narrowing to int further down keeps the value.
        if (*width < 1 || *width > 16383)
            throw UsageError{"invalid number for --width: '" + std::to_string(*width) +
                             "' (1 to 16383 columns)"};
        wrap.text = text;
        std::optional<TextRules> rules;
        if (dictionaryFile) {
            const Dictionary d = loadDictionary(*dictionaryFile);
            // A reflowed line that ends at a break which changes the
            // spelling ends in the changed letters.
            rules.emplace(dictionaryTextRules(d, dictionaryMinimums(leftMin, rightMin)));
        } else if (languageName_) {
            rules.emplace(textRules(resolveLanguage(*languageName_), leftMin, rightMin));
        } else {
            rules.emplace(Language::English_US);  // only to find the words: nothing is hyphenated
            wrap.hyphenate = false;
        }
        // Paragraphs are set 64 KB or so at a time, each whole: the text is
        // cut before the first blank line that starts 64 KB or more in
        // (where a line end has been read behind it).
        constexpr std::size_t kBatch = std::size_t(1) << 16;
        std::string input;
        // Either 0, when a new search has to find its first line, or the start of a line at or
        // past kBatch that was not complete when the input ran out. Lines before it are known not
        // to be blank.
        std::size_t scanned = 0;  // where the search for that blank line goes on
        const LineSink write = [&](std::string_view line, std::size_t) {
            out.write(line);
            out.write("\n");
        };
        // Wraps the first `end` bytes and removes them. All offsets shift with that, so the search
        // position starts over.
        auto set = [&](std::size_t end) {
            forEachWrappedLine(*rules, std::string_view(input).substr(0, end), int(*width), wrap,
                               write);
            input.erase(0, end);
            scanned = 0;
        };
        auto setReady = [&] {
            while (input.size() > kBatch) {
                std::size_t at = scanned;
                if (at < kBatch) {
                    // The first line that starts a megabyte or more in.
                    at = kBatch;
                    // If the byte before kBatch is a line feed, a line starts exactly at kBatch.
                    // Otherwise the search moves to the line after the next line feed, or waits
                    // for more input if there is none yet.
                    if (input[kBatch - 1] != '\n') {
                        at = input.find('\n', kBatch);
                        if (at == std::string::npos) return;
                        ++at;
                    }
                }
                for (;;) {
                    // Whether a line is blank can be told only once its line feed has arrived:
                    // spaces at the end of a chunk may be the indentation of a line that goes on.
                    const std::size_t end = input.find('\n', at);
                    if (end == std::string::npos) {
                        // Remembering the line keeps a very long paragraph from being searched
                        // again from kBatch with each chunk.
                        scanned = at;  // a line not read to its end yet
                        return;
                    }
                    // The line feed is not in the set, so the search stops at `end` at the latest,
                    // and reaching it means that the line holds white space only. The cut falls
                    // before this line, so the blank line opens the next batch.
                    if (input.find_first_not_of(" \t\r\f\v", at) >= end) break;  // blank
                    at = end + 1;
                }
                set(at);
            }
        };
        // The inputs are joined into one text. Only a missing line feed is added between them, not
        // a blank line, so a paragraph can run on from one file into the next.
        Inputs(inputs).forEach(
            [&](std::string_view chunk) {
                input.append(chunk);
                setReady();
            },
            [&] {
                // Each input's last line ends in a line feed.
                if (!input.empty() && input.back() != '\n') input.push_back('\n');
            });
        // What is left is the last batch, which no later blank line closed.
        if (!input.empty()) set(input.size());
        out.finish();
        return 0;
    }
    if (dictionaryFile) {
        // An office suite's dictionary: words, each written with the
        // changes of spelling that its breaks make.
        if (explainMode) throw UsageError{"--dictionary takes no --explain"};
        if (!operands.empty() && !inputs.empty())
            throw UsageError{"give WORDs or -i FILEs, not both"};
        const Dictionary d = loadDictionary(*dictionaryFile);
        const DictionaryMinimums m = dictionaryMinimums(leftMin, rightMin);
        // Without --words and WORDs the input is running text. This path goes through the same
        // stream as a language's text and differs only in where its rules come from.
        if (!words && operands.empty()) {
            // Running text: a separator cannot change letters, so a break
            // that changes the spelling stands unchanged where the word divides.
            text.separator = separator.value_or("\u00AD");
            TextStream stream(dictionaryTextRules(d, m), text,
                              [&](std::string_view part) { out.write(part); });
            Inputs(inputs).forEach([&](std::string_view chunk) { stream.write(chunk); },
                                   [&] { stream.finish(); });
            out.finish();
            return 0;
        }
        const std::string sep = separator.value_or("-");
        // Shared by WORDs and input lines, so both are written by the same rule, one output line
        // for each.
        auto one = [&](std::string_view w) {
            out.write(dictionaryHyphenated(d, w, sep, m));
            out.write("\n");
        };
        if (!operands.empty()) {
            for (const std::string& w : operands) one(w);
        } else {
            Inputs(inputs).forEachLine(one);
        }
        out.finish();
        return 0;
    }
    // The modes from here on take their rules from a language. The ones above can do without -l,
    // which is why it is not demanded right after parsing.
    if (!languageName_) throw UsageError{"no language given (-l LANG)"};
    if (!operands.empty() && !inputs.empty()) throw UsageError{"give WORDs or -i FILEs, not both"};
    const TextRules rules = textRules(resolveLanguage(*languageName_), leftMin, rightMin);
    // Refers to the hyphenator inside rules, which carries the minimums from the options, so
    // --explain reports under the same settings as the other modes.
    const Hyphenator& h = rules.hyphenator();
    // WORDs imply word mode. It decides only the default separator, a visible hyphen or the soft
    // hyphen; a separator from -s is used in either case, even an empty one.
    const bool wordMode = words || !operands.empty();
    text.separator = separator.value_or(wordMode ? "-" : "\u00AD");

    if (explainMode) {
        // Each word (each run of the language's letters) of each WORD or line.
        std::u32string word;
        auto explainWords = [&](std::string_view line) {
            const std::u32string chars = decodeUtf8(line);
            // Takes the longest runs of the language's letters and skips the rest, so "well-known"
            // gives a report for "well" and one for "known" where the hyphen is no letter. The
            // text is decoded first, because the letter test works on code points and not on
            // bytes.
            for (std::size_t k = 0; k < chars.size();) {
                if (!rules.isLetter(chars[k])) {
                    ++k;
                    continue;
                }
                std::size_t end = k;
                while (end < chars.size() && rules.isLetter(chars[end])) ++end;
                word.assign(chars, k, end - k);
                // The report is passed on piece by piece and is not built as one string. The word
                // buffer is reused from run to run.
                describe(explain(h, word), [&](std::string_view part) { out.write(part); });
                k = end;
            }
        };
        if (!operands.empty()) {
            for (const std::string& w : operands) explainWords(w);
        } else {
            Inputs(inputs).forEachLine(explainWords);
        }
        out.finish();
        return 0;
    }
    if (!operands.empty()) {
        for (const std::string& w : operands) {
            out.write(hyphenateText(rules, w, text));
            out.write("\n");
        }
    } else {
        // Text and --words alike: the running-text rules over the stream, so
        // memory is bounded by the longest token, not by a line.
        TextStream stream(rules, text, [&](std::string_view part) { out.write(part); });
        // finish() is called after each input, so a word at the end of one file is not joined to
        // the start of the next; the same stream then takes the following input.
        Inputs(inputs).forEach([&](std::string_view chunk) { stream.write(chunk); },
                               [&] { stream.finish(); });
    }
    // Flushes the buffer and puts an -o file in place. An exception before this point leaves the
    // target as it was.
    out.finish();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe ends the program quietly, as it ends other filters.
    std::signal(SIGPIPE, SIG_DFL);
    // Text output goes through write() in Output, and the streams carry only messages, so they
    // need no synchronisation with C's stdio.
    std::ios::sync_with_stdio(false);
    try {
        // The exceptions are caught outside run(), so its Output has been destroyed and its
        // temporary file removed before a message is printed.
        return run(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "hyphenate: " << e.message << "\ntry 'hyphenate --help'\n";
        return 2;
    } catch (const BrokenPipe&) {
        // The status that a shell reports for a process ended by this signal: 128 plus its number,
        // which is 141 where SIGPIPE is 13.
        return 128 + SIGPIPE;
    } catch (const IoError& e) {
        std::cerr << "hyphenate: " << e.message << '\n';
        return 1;
    } catch (const std::exception& e) {
        // Takes what run() did not turn into one of its own types, such as a library error or a
        // failed allocation, and reports it with the status of a read or write error.
        std::cerr << "hyphenate: " << e.what() << '\n';
        return 1;
    }
}
