// Words per second on real word lists, first use of each language, parse
// throughput and memory, beside the C library that office suites use when
// it is available. Word lists come from HYPHENATION_BENCH_WORDS (a folder
// with en.txt, de.txt and hu.txt, one word per line; see bench/compare).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "BaselineTextMode.hpp"
#include "Text/Hyphenation/Hyphenation.hpp"
#include "Text/Hyphenation/detail/CompiledTables.hpp"
#include "Text/Hyphenation/detail/EmbeddedData.hpp"
#include "Text/Hyphenation/detail/Language.hpp"
#if TEXT_HYPHENATION_HAS_HTML
#include <zip.h>
#endif

#ifdef HYPHENATION_BENCH_LIBHYPHEN
#include <hyphen.h>
#endif

using namespace Text::Hyphenation;

namespace {

// Benchmarks hyphenation end to end: single words, running text, HTML pages, an EPUB book, pattern
// parsing, first use of a language, and memory. Inputs come from files named by environment
// variables, with small built-in samples when those are missing, so the program runs without any
// setup. Word lists, the prose and the enlarged tries are built once and kept in function-local
// statics, and the benchmarks fetch them before their timed loops. The word benchmarks share one
// pattern: look up list and hyphenator, loop over the whole list per iteration, then report the
// rate through one helper.
struct WordList {
    std::vector<std::string> utf8;
    std::vector<std::u32string> codePoints;
};

// Reads a list on first request and keeps it. The returned reference stays valid while other lists
// are added, because std::map does not move its elements on insertion.
const WordList& words(const std::string& name) {
    static std::map<std::string, WordList> lists;
    auto it = lists.find(name);
    if (it != lists.end()) return it->second;
    WordList list;
    const char* dir = std::getenv("HYPHENATION_BENCH_WORDS");
    std::ifstream in(std::string(dir != nullptr ? dir : "bench/words") + "/" + name + ".txt");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) list.utf8.push_back(line);
    // A missing file and one with only empty lines both end here, so no caller has to handle an
    // empty list.
    if (list.utf8.empty())
        list.utf8 = {"hyphenation", "Silbentrennung", "typesetting", "associate"};
    for (const auto& w : list.utf8) list.codePoints.push_back(decodeUtf8(w));
    return lists.emplace(name, std::move(list)).first->second;
}

// Any name other than "en" and "de" selects Hungarian, the same rule by which BM_Libhyphen picks
// its dictionary.
const Hyphenator& languageOf(const std::string& name) {
    return name == "en" ? english_US() : name == "de" ? german_1996() : hungarian();
}

// Call this after the timed loop, when state.iterations() is final; `count` is the number of words
// in one iteration.
void perWord(benchmark::State& state, std::size_t count) {
    state.SetItemsProcessed(std::int64_t(state.iterations() * count));
    // A rate inverted is seconds per word: 1,000 words in 50 iterations taking 5 ms give 0.005 /
    // 50,000 = 1e-7 s, which the console prints with an SI suffix as 100n, hence the counter's
    // name.
    state.counters["ns/word"] =
        benchmark::Counter(double(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Break positions of every word of a list, in one of its two encodings.
template <class Words>
void points(benchmark::State& state, const Hyphenator& h, const Words& list) {
    // One vector serves all calls, so its storage can be reused and the figure is not that of
    // building a result vector per word.
    std::vector<std::size_t> out;
    for (auto _ : state) {
        // The element type of the list picks the overload: std::string gives a view of char
        // (UTF-8), std::u32string a view of char32_t (code points).
        for (const auto& w : list) {
            hyphenationPoints(h, std::basic_string_view<typename Words::value_type::value_type>(w),
                              out);
            // Makes the result count as used, so the optimizer cannot drop the call that produced
            // it.
            benchmark::DoNotOptimize(out.data());
        }
    }
    perWord(state, list.size());
}

void BM_Points(benchmark::State& state, std::string name) {
    // The arguments are evaluated before points() starts its loop, so reading the list and making
    // the hyphenator are not timed.
    points(state, languageOf(name), words(name).codePoints);
}

void BM_Hyphenate(benchmark::State& state, std::string name) {
    const WordList& list = words(name);
    const Hyphenator& h = languageOf(name);
    for (auto _ : state) {
        // The pieces are returned as a fresh object and destroyed at once, so both costs are in
        // the figure; BM_HyphenateViews measures the variant that fills a kept vector.
        for (const auto& w : list.codePoints) benchmark::DoNotOptimize(hyphenate(h, w));
    }
    perWord(state, list.codePoints.size());
}

// Pieces as views into the word, into a vector that is kept.
void BM_HyphenateViews(benchmark::State& state, std::string name) {
    const WordList& list = words(name);
    const Hyphenator& h = languageOf(name);
    std::vector<std::u32string_view> out;
    for (auto _ : state) {
        for (const auto& w : list.codePoints) {
            hyphenate(h, std::u32string_view(w), out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    perWord(state, list.codePoints.size());
}

void BM_Utf8Points(benchmark::State& state, std::string name) {
    // Same loop as BM_Points, but over the UTF-8 strings, so the two can be compared word for
    // word.
    points(state, languageOf(name), words(name).utf8);
}

void BM_Utf8Hyphenate(benchmark::State& state, std::string name) {
    const WordList& list = words(name);
    const Hyphenator& h = languageOf(name);
    for (auto _ : state) {
        for (const auto& w : list.utf8) benchmark::DoNotOptimize(hyphenate(h, std::string_view(w)));
    }
    perWord(state, list.utf8.size());
}

// Tries past the narrow layout's limits, on the English list: English rules
// with 1,500 more letters (each with patterns of its own), with one score of
// 301, and the union of every language's trie.
const Hyphenator& noCliff(const std::string& kind) {
    // Each enlarged hyphenator is made once per kind and owned by this map, so its construction
    // happens before points() starts timing.
    static std::map<std::string, Hyphenator> made;
    auto it = made.find(kind);
    if (it != made.end()) return it->second;
    const Hyphenator& en = english_US();
    Patterns patterns;
    if (kind == "letters") {
        std::u32string text = decodeUtf8(
            detail::readEmbeddedBytes(detail::languageFileName(Language::English_US, "pat")));
        // Every letter c adds two patterns, "1c" and "ac3", so the loop appends 3,000 lines to the
        // English pattern text before it is parsed as a whole.
        for (char32_t c = 0x4E00; c < 0x4E00 + 1500; ++c) {
            text += U"1";
            text += c;
            text += U"\na";
            text += c;
            text += U"3\n";
        }
        patterns = parsePatterns(text);
    } else if (kind == "score") {
        // The trie is nested one letter per level, p and then h. Its three scores stand for the
        // positions before p, between p and h, and after h, so 301 applies to a break inside "ph".
        const Patterns ph(Scores{},
                          {{U'p', Patterns(Scores{}, {{U'h', Patterns(Scores{0, 301, 0}, {})}})}});
        patterns = en.hyphenatorPatterns() | ph;
    } else {
        // Reached for any kind other than "letters" and "score".
        std::vector<Patterns> all;
        for (Language x : enumFrom(firstLanguage))
            all.push_back(languageHyphenator(x).hyphenatorPatterns());
        patterns = combine(all);
    }
    // Only the patterns differ from plain English; letters, exceptions and minimums are taken
    // over, which keeps the results comparable with BM_Points on the same list.
    Hyphenator h(en.hyphenatorChars(), patterns, en.hyphenatorExceptions(), en.hyphenatorLeftMin(),
                 en.hyphenatorRightMin());
    return made.emplace(kind, std::move(h)).first->second;
}

void BM_NoCliff(benchmark::State& state, std::string kind) {
    // The English list is used for every kind, including the union, so only the trie changes
    // between the runs.
    points(state, noCliff(kind), words("en").codePoints);
}

#ifdef HYPHENATION_BENCH_LIBHYPHEN
void BM_Libhyphen(benchmark::State& state, std::string name) {
    const WordList& list = words(name);
    const char* files[] = {"/usr/share/hyphen/hyph_en_US.dic", "/usr/share/hyphen/hyph_de_DE.dic",
                           "/usr/share/hyphen/hyph_hu_HU.dic"};
    // Loaded once outside the loop; BM_LibhyphenLoad times the loading.
    HyphenDict* dict = hnj_hyphen_load(files[name == "en" ? 0 : name == "de" ? 1 : 2]);
    if (dict == nullptr) {
        state.SkipWithError("dictionary not found");
        return;
    }
    // The C library wants lower-case words; lower them once, outside the loop.
    std::vector<std::string> lowered;
    for (const auto& w : list.codePoints) {
        std::u32string l = w;
        // The hyphenator's own letter mapping does the lowering, so both libraries see the same
        // lower-case forms.
        for (char32_t& c : l) c = languageOf(name).hyphenatorChars()(c);
        lowered.push_back(encodeUtf8(l));
    }
    std::vector<char> hyphens(1024);
    for (auto _ : state) {
        for (const auto& w : lowered) {
            // libhyphen asks for a mark buffer of the word's length plus 5 bytes. With 1,024
            // bytes, a word of 1,019 bytes still fits and one of 1,020 is skipped.
            if (w.size() + 5 > hyphens.size()) continue;
            // These must be null before each call: libhyphen fills them only for words with
            // spelling changes at a break, and the test below relies on that.
            char** rep = nullptr;
            int* pos = nullptr;
            int* cut = nullptr;
            hnj_hyphen_hyphenate2(dict, w.c_str(), int(w.size()), hyphens.data(), nullptr, &rep,
                                  &pos, &cut);
            benchmark::DoNotOptimize(hyphens.data());
            if (rep != nullptr) {
                // The caller owns the three arrays and the strings in `rep`, which has an entry
                // per byte of the word. Entries without a replacement are null, which free()
                // accepts.
                for (std::size_t i = 0; i < w.size(); ++i) free(rep[i]);
                free(rep);
                free(pos);
                free(cut);
            }
        }
    }
    perWord(state, lowered.size());
    hnj_hyphen_free(dict);
}

// The dictionary is freed within the loop, so the figure covers loading and releasing it.
void BM_LibhyphenLoad(benchmark::State& state, const char* file) {
    for (auto _ : state) {
        HyphenDict* dict = hnj_hyphen_load(file);
        benchmark::DoNotOptimize(dict);
        hnj_hyphen_free(dict);
    }
}
#endif

// What the first request for a ready-made language costs: its hyphenator
// over the compiled tables, and one word hyphenated with it.
void BM_FirstUse(benchmark::State& state, Language x) {
    for (auto _ : state) {
        // Made anew in each iteration and destroyed at its end, rather than taken from
        // languageHyphenator(), so every iteration pays the cost of a first request.
        const Hyphenator h = detail::compiledHyphenator(x);
        benchmark::DoNotOptimize(hyphenationPoints(h, U"hyphenation"));
    }
}

// The same from the language's text (a build without compiled tables).
void BM_FirstUseFromText(benchmark::State& state, Language x) {
    for (auto _ : state) benchmark::DoNotOptimize(loadHyphenator(x));
}

void BM_AllLanguages(benchmark::State& state) {
    // One iteration covers all languages, so the reported time is for the whole set and not per
    // language.
    for (auto _ : state)
        for (Language x : enumFrom(firstLanguage))
            benchmark::DoNotOptimize(detail::compiledHyphenator(x));
}

void BM_AllLanguagesFromText(benchmark::State& state) {
    for (auto _ : state)
        for (Language x : enumFrom(firstLanguage)) benchmark::DoNotOptimize(loadHyphenator(x));
}

void BM_ParsePatterns(benchmark::State& state, Language x) {
    const std::u32string text =
        decodeUtf8(detail::readEmbeddedBytes(detail::languageFileName(x, "pat")));
    // Newlines are counted as patterns, which assumes one pattern per line, each ended by a
    // newline. Reading, decoding and counting all happen before the timed loop.
    const auto lines = std::count(text.begin(), text.end(), U'\n');
    for (auto _ : state) benchmark::DoNotOptimize(parsePatterns(text));
    state.counters["patterns/s"] = benchmark::Counter(
        double(state.iterations() * std::size_t(lines)), benchmark::Counter::kIsRate);
}

// Takes the second figure of statm, the resident pages, and scales it by the page size: 2,500
// pages of 4,096 bytes are 10,240,000 bytes. If the file cannot be read the result is 0.
std::size_t residentBytes() {
    std::ifstream in("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

// Heap and resident memory after every ready-made language has been made
// and has hyphenated every pattern's letters (which touches the whole of its
// compiled tables), against the figures before.
void BM_MemoryAllLanguages(benchmark::State& state) {
    // Heap in use, small blocks and mmap-ed large ones alike.
    auto inUse = [] {
        // The counters of mallinfo2 are size_t, so large heaps do not overflow them as they would
        // the int fields of mallinfo.
        const struct mallinfo2 m = mallinfo2();
        return m.uordblks + m.hblkhd;
    };
    std::vector<std::vector<std::u32string>> words;
    for (Language x : enumFrom(firstLanguage)) {
        std::vector<std::u32string> own;
        std::u32string w;
        for (char32_t c :
             decodeUtf8(detail::readEmbeddedBytes(detail::languageFileName(x, "pat")))) {
            // Digits and dots are dropped and a newline ends the word, so the line ".hy3ph"
            // becomes "hyph".
            if (c == U'\n') {
                own.push_back(w);
                w.clear();
            } else if (c != U'.' && (c < U'0' || c > U'9')) {
                w.push_back(c);
            }
        }
        // The loop below finds these by std::size_t(x), so enumFrom must yield the languages in
        // enumerator order, starting at value 0.
        words.push_back(std::move(own));
    }
    // Gives the free pages left over from preparing the words back to the system. Otherwise the
    // hyphenators could settle in pages that are already resident, and the growth would look too
    // small.
    malloc_trim(0);
    // Taken after the words are stored, so their memory is in both figures and cancels out.
    const std::size_t before = inUse(), residentBefore = residentBytes();
    std::vector<std::size_t> out;
    for (auto _ : state) {
        for (Language x : enumFrom(firstLanguage)) {
            const Hyphenator& h = languageHyphenator(x);
            for (const std::u32string& w : words[std::size_t(x)]) hyphenationPoints(h, w, out);
        }
    }
    // Megabytes here are decimal: growth of 12,500,000 bytes shows as 12.5.
    state.counters["heap MB"] = double(inUse() - before) / 1e6;
    state.counters["resident MB"] = double(residentBytes() - residentBefore) / 1e6;
}

// Documents from HYPHENATION_BENCH_DOCS: prose.txt (plain English prose) and
// page*.html (real HTML pages); see bench/compare.
std::string readDocument(const std::string& name) {
    // Returns an empty string when the file cannot be opened; prose() and BM_Html take that as the
    // sign to use their own text or to stop looking.
    const char* dir = std::getenv("HYPHENATION_BENCH_DOCS");
    std::ifstream in(std::string(dir != nullptr ? dir : "bench/docs") + "/" + name,
                     std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all;
}

const std::string& prose() {
    static const std::string text = [] {
        std::string t = readDocument("prose.txt");
        // The sentence has 52 bytes, so the substitute is 1,040,000 bytes long. It contains no
        // newline, which matters to the chapter split in BM_Epub.
        if (t.empty())
            for (int i = 0; i < 20000; ++i)
                t += "Hyphenation of typesetting is an associate's table. ";
        return t;
    }();
    return text;
}

void bytesPerSecond(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(std::int64_t(state.iterations() * bytes));
}

// Running text through the library's stream, in 64 KiB chunks as the tool reads it.
void BM_TextMode(benchmark::State& state) {
    const std::string& text = prose();
    // The rules are built once, while the stream is new in each iteration, since one stream
    // handles one document.
    const TextRules rules(Language::English_US);
    std::size_t written = 0;
    for (auto _ : state) {
        TextStream stream(rules, {}, [&](std::string_view part) { written += part.size(); });
        // substr shortens the last chunk by itself: 1,040,000 bytes make 15 full chunks of 65,536
        // and one of 56,960.
        for (std::size_t at = 0; at < text.size(); at += 1 << 16)
            stream.write(std::string_view(text).substr(at, 1 << 16));
        stream.finish();
    }
    benchmark::DoNotOptimize(written);
    bytesPerSecond(state, text.size());
}

// The tool's text mode as it was before the running-text interface.
void BM_TextModeBaseline(benchmark::State& state) {
    const std::string& text = prose();
    const Hyphenator& h = english_US();
    const baseline::Letters letters(languageCharacters(Language::English_US));
    // Has the write() that hyphenateText expects of its output and only adds up lengths, like the
    // callback in BM_TextMode, so neither benchmark pays for storing the output.
    struct Sink {
        std::size_t written = 0;
        void write(std::string_view s) { written += s.size(); }
    } sink;
    for (auto _ : state) {
        std::size_t at = 0;
        // Returns false only with an empty chunk, one call after the last text. hyphenateText
        // still makes a pass then, in which it handles any bytes it had held back.
        auto read = [&](std::string& chunk) {
            chunk.assign(std::string_view(text).substr(std::min(at, text.size()), 1 << 16));
            at += chunk.size();
            return !chunk.empty();
        };
        baseline::hyphenateText(h, letters, "\u00AD", read, sink);
    }
    benchmark::DoNotOptimize(sink.written);
    bytesPerSecond(state, text.size());
}

#if TEXT_HYPHENATION_HAS_HTML
void BM_Html(benchmark::State& state) {
    std::vector<std::string> pages;
    std::size_t bytes = 0;
    // Pages are numbered from 0 without gaps: the first missing or empty one ends the search, so
    // with page0, page1 and page3 only two are read.
    for (int i = 0;; ++i) {
        std::string page = readDocument("page" + std::to_string(i) + ".html");
        if (page.empty()) break;
        bytes += page.size();
        pages.push_back(std::move(page));
    }
    if (pages.empty()) {
        pages.push_back("<html><body><p>" + prose() + "</p></body></html>");
        bytes = pages.back().size();
    }
    HtmlOptions options;
    options.defaultLanguage = Language::English_US;
    // 0: as each page says (the Debian reference's pages are XHTML, read as
    // XML); 1: by the HTML5 rules whatever they say.
    if (state.range(0) == 1) options.markup = Markup::Html;
    // One iteration processes all pages, matching `bytes`, which is the sum of their source sizes.
    for (auto _ : state)
        for (const std::string& page : pages)
            benchmark::DoNotOptimize(hyphenateHtml(page, options));
    bytesPerSecond(state, bytes);
}

// A book of English prose: chapters of about 64 KB as XHTML, in an EPUB 3
// built here; the rate is of its content documents as they inflate.
void BM_Epub(benchmark::State& state) {
    const std::string& text = prose();
    // The order here becomes the order in the archive; EPUB requires "mimetype" to be the first
    // entry.
    std::vector<std::pair<std::string, std::string>> files{
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml",
         "<?xml version=\"1.0\"?><container version=\"1.0\" "
         "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles><rootfile "
         "full-path=\"OEBPS/package.opf\" "
         "media-type=\"application/oebps-package+xml\"/></rootfiles></container>"}};
    std::string manifest;
    std::size_t content = 0;
    for (std::size_t at = 0, n = 0; at < text.size(); ++n) {
        // A chapter takes 65,536 bytes and then runs on to the next newline, so it cuts neither a
        // line nor a UTF-8 sequence. That newline opens the next chapter. Text without newlines,
        // like the substitute prose, becomes a single chapter.
        std::size_t end = std::min(text.size(), at + (1 << 16));
        while (end < text.size() && text[end] != '\n') ++end;
        std::string chapter =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><html "
            "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>c</title></head><body><p>";
        // Escapes what would break the XML and turns each newline into a paragraph boundary.
        for (char c : std::string_view(text).substr(at, end - at)) {
            if (c == '&')
                chapter += "&amp;";
            else if (c == '<')
                chapter += "&lt;";
            else if (c == '\n')
                chapter += "</p>\n<p>";
            else if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r')
                chapter += ' ';  // no control characters in XML (the licences' form feeds)
            else
                chapter += c;
        }
        chapter += "</p></body></html>";
        // Counted after escaping and with the markup, since that is what has to be processed; it
        // must precede the move of `chapter` below.
        content += chapter.size();
        const std::string name = "c" + std::to_string(n) + ".xhtml";
        manifest += "<item id=\"c" + std::to_string(n) + "\" href=\"" + name +
                    "\" media-type=\"application/xhtml+xml\"/>";
        files.emplace_back("OEBPS/" + name, std::move(chapter));
        at = end;
    }
    // Added last because the manifest is complete only once all chapters have been named.
    files.emplace_back("OEBPS/package.opf",
                       "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
                       "version=\"3.0\"><metadata "
                       "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:language>en</"
                       "dc:language></metadata><manifest>" +
                           manifest + "</manifest></package>");
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Takes a second reference: zip_close() gives up the archive's own, and without this one the
    // buffer would be gone before the finished book is read from it.
    zip_source_keep(buffer);
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : files) {
        // The final 0 leaves ownership with `files`. libzip reads the data only in zip_close(), so
        // the strings must stay alive and unchanged until then.
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        const zip_int64_t i = zip_file_add(z, name.c_str(), s, 0);
        // EPUB wants this entry stored without compression; the others keep libzip's default
        // method.
        if (name == "mimetype") zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    // The archive is written into the buffer here; reading it back any earlier would find no book.
    zip_close(z);
    zip_source_open(buffer);
    // Seeking to the end and asking for the position gives the size for `book`; the second seek
    // returns to the start for reading.
    zip_source_seek(buffer, 0, SEEK_END);
    std::string book(std::size_t(zip_source_tell(buffer)), '\0');
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, book.data(), book.size());
    zip_source_close(buffer);
    // Drops the reference kept above, which releases the buffer.
    zip_source_free(buffer);
    const EpubOptions options;
    for (auto _ : state) benchmark::DoNotOptimize(hyphenateEpub(book, options));
    // The rate is of uncompressed chapters, not of the smaller archive; the two counters below
    // show both sizes.
    bytesPerSecond(state, content);
    state.counters["book MB"] = double(book.size()) / 1e6;
    state.counters["content MB"] = double(content) / 1e6;
}
#endif

}  // namespace

// Registered first, so by default it runs before other benchmarks have made hyphenators that would
// already be in its starting figure. The fixed single iteration also prevents trial runs, which
// would leave the languages made before the run that is reported.
BENCHMARK(BM_MemoryAllLanguages)->Iterations(1);
BENCHMARK(BM_TextMode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextModeBaseline)->Unit(benchmark::kMillisecond);
#if TEXT_HYPHENATION_HAS_HTML
BENCHMARK(BM_Html)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Epub)->Unit(benchmark::kMillisecond);
#endif
// The middle argument only names the run, here BM_Points/en; the string after it is what the
// function receives. The time is for one pass over the whole list, and the counter gives the time
// per word.
BENCHMARK_CAPTURE(BM_Points, en, std::string("en"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Points, de, std::string("de"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Points, hu, std::string("hu"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hyphenate, en, std::string("en"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hyphenate, de, std::string("de"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Hyphenate, hu, std::string("hu"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HyphenateViews, en, std::string("en"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HyphenateViews, de, std::string("de"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HyphenateViews, hu, std::string("hu"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8Points, en, std::string("en"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8Points, de, std::string("de"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8Points, hu, std::string("hu"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8Hyphenate, en, std::string("en"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8Hyphenate, de, std::string("de"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Utf8Hyphenate, hu, std::string("hu"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoCliff, letters, std::string("letters"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NoCliff, score, std::string("score"))->Unit(benchmark::kMillisecond);
// "union" is a C++ keyword, but the macro only turns it into text for the name.
BENCHMARK_CAPTURE(BM_NoCliff, union, std::string("union"))->Unit(benchmark::kMillisecond);
#ifdef HYPHENATION_BENCH_LIBHYPHEN
BENCHMARK_CAPTURE(BM_Libhyphen, en, std::string("en"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Libhyphen, de, std::string("de"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Libhyphen, hu, std::string("hu"))->Unit(benchmark::kMillisecond);
// These paths repeat the ones in BM_Libhyphen, so change both together.
BENCHMARK_CAPTURE(BM_LibhyphenLoad, en, "/usr/share/hyphen/hyph_en_US.dic")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibhyphenLoad, de, "/usr/share/hyphen/hyph_de_DE.dic")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibhyphenLoad, hu, "/usr/share/hyphen/hyph_hu_HU.dic")
    ->Unit(benchmark::kMillisecond);
#endif
BENCHMARK_CAPTURE(BM_FirstUse, en, Language::English_US)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstUse, de, Language::German_1996)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstUse, hu, Language::Hungarian)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstUseFromText, en, Language::English_US)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstUseFromText, de, Language::German_1996)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstUseFromText, hu, Language::Hungarian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllLanguages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllLanguagesFromText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParsePatterns, hu, Language::Hungarian)->Unit(benchmark::kMillisecond);

// Supplies main() and the library's command-line options, such as --benchmark_filter to run a
// selection by name.
BENCHMARK_MAIN();
