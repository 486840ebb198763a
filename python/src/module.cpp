// The native layer of the Python package: converts types, releases the GIL
// around work on many words, and nothing else. The Pythonic surface and the
// compatible module are written in Python on top of it.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <Text/Hyphenation/Hyphenation.hpp>
#include <Text/Hyphenation/detail/Core.hpp>
#include <Text/Hyphenation/detail/Language.hpp>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace py = pybind11;
using namespace Text::Hyphenation;

namespace {

// The UTF-8 form of a str; anything else (bytes included: every function
// takes text as str only) raises TypeError.
std::string utf8Of(py::handle o, const char* what) {
    if (!PyUnicode_Check(o.ptr()))
        throw py::type_error(std::string(what) + " must be str, not " + Py_TYPE(o.ptr())->tp_name);
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(o.ptr(), &size);
    if (data == nullptr) throw py::error_already_set();
    return std::string(data, std::size_t(size));
}

Language languageNamed(const py::object& name) {
    if (py::isinstance<py::int_>(name)) return toEnum(name.cast<std::int64_t>());
    const std::string text = utf8Of(name, "language");
    if (auto x = findLanguage(text)) return *x;
    throw py::key_error("unknown language: " + text);
}

// The letters of rules built from text: every character of the patterns that
// is no digit, no "." and no line feed, and every character of the
// character file.
std::u32string lettersOf(std::u32string_view patterns, std::u32string_view characters) {
    std::u32string letters;
    for (char32_t c : patterns)
        if (!(c >= U'0' && c <= U'9') && c != U'.' && c != U'\n') letters.push_back(c);
    for (char32_t c : characters)
        if (c != U'\n') letters.push_back(c);
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    return letters;
}

// One hyphenator: a catalogued language (possibly with other minimums) or
// rules from the caller's texts, which it keeps for pickling.
class PyHyphenator {
  public:
    PyHyphenator(const py::object& language, std::optional<std::int64_t> leftMin,
                 std::optional<std::int64_t> rightMin)
        : language_(languageNamed(language)),
          leftMin_(leftMin.value_or(languageMinimums(*language_).first)),
          rightMin_(rightMin.value_or(languageMinimums(*language_).second)),
          rules_(build()) {}

    PyHyphenator(std::u32string patterns, std::u32string exceptions, std::u32string characters,
                 std::int64_t leftMin, std::int64_t rightMin)
        : patterns_(std::move(patterns)),
          exceptions_(std::move(exceptions)),
          characters_(std::move(characters)),
          leftMin_(leftMin),
          rightMin_(rightMin),
          rules_(build()) {}

    [[nodiscard]] std::optional<std::string> language() const {
        if (!language_) return std::nullopt;
        return std::string(languageName(*language_));
    }
    [[nodiscard]] std::int64_t leftMin() const { return leftMin_; }
    [[nodiscard]] std::int64_t rightMin() const { return rightMin_; }
    [[nodiscard]] const Hyphenator& hyphenator() const { return rules_.hyphenator(); }
    [[nodiscard]] const TextRules& rules() const { return rules_; }

    [[nodiscard]] py::tuple state() const {
        if (language_)
            return py::make_tuple(1, std::string(languageName(*language_)), leftMin_, rightMin_);
        return py::make_tuple(2, patterns_, exceptions_, characters_, leftMin_, rightMin_);
    }
    static PyHyphenator fromState(const py::tuple& t) {
        if (t.size() == 4 && t[0].cast<int>() == 1)
            return PyHyphenator(t[1], t[2].cast<std::int64_t>(), t[3].cast<std::int64_t>());
        if (t.size() == 6 && t[0].cast<int>() == 2)
            return PyHyphenator(t[1].cast<std::u32string>(), t[2].cast<std::u32string>(),
                                t[3].cast<std::u32string>(), t[4].cast<std::int64_t>(),
                                t[5].cast<std::int64_t>());
        throw py::value_error("not the state of a Hyphenator");
    }

  private:
    TextRules build() const {
        if (language_) {
            const Hyphenator& ready = languageHyphenator(*language_);
            if (leftMin_ == ready.hyphenatorLeftMin() && rightMin_ == ready.hyphenatorRightMin())
                return TextRules(*language_);  // shared, built once per process
            return TextRules(Hyphenator(ready.hyphenatorChars(), ready.hyphenatorPatterns(),
                                        ready.hyphenatorExceptions(), leftMin_, rightMin_),
                             languageCharacters(*language_));
        }
        const Hyphenator h(detail::parseChars(characters_), parsePatterns(patterns_),
                           parseExceptions(exceptions_), leftMin_, rightMin_);
        return TextRules(h, lettersOf(patterns_, characters_));
    }

    std::optional<Language> language_;
    std::u32string patterns_, exceptions_, characters_;
    std::int64_t leftMin_, rightMin_;
    TextRules rules_;
};

// Reads a str into `out` straight from its code point storage (no codec
// lookup, no temporary object). A non-str, or a lone surrogate, raises
// TypeError.
// Appends the code points of `item` (a str) to `out`; the word's position in
// a batch (`index` + 1) names it in the error.
void appendWord(py::handle item, std::u32string& out, std::size_t index = 0) {
    if (!PyUnicode_Check(item.ptr()))
        throw py::type_error("expected str, got " + std::string(Py_TYPE(item.ptr())->tp_name) +
                             (index != 0 ? " (item " + std::to_string(index - 1) + ")" : ""));
    PyObject* o = item.ptr();
    const auto n = std::size_t(PyUnicode_GET_LENGTH(o));
    const std::size_t at = out.size();
    out.resize(at + n);
    char32_t* to = out.data() + at;
    switch (PyUnicode_KIND(o)) {
        case PyUnicode_1BYTE_KIND: {  // Latin-1: no surrogates
            const Py_UCS1* from = PyUnicode_1BYTE_DATA(o);
            for (std::size_t k = 0; k < n; ++k) to[k] = from[k];
            return;
        }
        case PyUnicode_2BYTE_KIND: {
            const Py_UCS2* from = PyUnicode_2BYTE_DATA(o);
            for (std::size_t k = 0; k < n; ++k) to[k] = from[k];
            break;
        }
        default: {
            const Py_UCS4* from = PyUnicode_4BYTE_DATA(o);
            for (std::size_t k = 0; k < n; ++k) to[k] = from[k];
            break;
        }
    }
    for (std::size_t k = 0; k < n; ++k)
        if (to[k] >= 0xD800 && to[k] <= 0xDFFF)
            throw py::type_error("a lone surrogate (U+" + std::to_string(unsigned(to[k])) +
                                 ") is not a Unicode scalar value");
}

void readWord(py::handle item, std::u32string& out, std::size_t index = 0) {
    out.clear();
    appendWord(item, out, index);
}

// Pieces of `word` (a str) cut at `at`, as slices of the str itself.
py::list piecesOf(PyObject* word, std::span<const std::size_t> at) {
    PyObject* out = PyList_New(Py_ssize_t(at.size() + 1));
    if (out == nullptr) throw py::error_already_set();
    auto list = py::reinterpret_steal<py::list>(out);
    Py_ssize_t from = 0;
    for (std::size_t k = 0; k <= at.size(); ++k) {
        const Py_ssize_t to = k < at.size() ? Py_ssize_t(at[k]) : PyUnicode_GET_LENGTH(word);
        PyObject* piece = PyUnicode_Substring(word, from, to);
        if (piece == nullptr) throw py::error_already_set();
        PyList_SET_ITEM(out, Py_ssize_t(k), piece);
        from = to;
    }
    return list;
}

py::list intList(std::span<const std::size_t> v) {
    py::list out(v.size());
    for (std::size_t k = 0; k < v.size(); ++k) {
        PyObject* i = PyLong_FromSize_t(v[k]);
        if (i == nullptr) throw py::error_already_set();
        PyList_SET_ITEM(out.ptr(), Py_ssize_t(k), i);
    }
    return out;
}

// Many words in one buffer: the code points of all of them, where each
// starts, and after the work, the break positions of each (one allocation
// for all, not one per word).
// The buffers live on with their thread, so that a program that hyphenates
// batch after batch does not fault fresh pages in for each one; a batch is
// made and used within one call, so one set a thread is enough.
struct BatchBuffers {
    std::u32string text;
    std::vector<std::size_t> starts, breaks, breakStarts;
};

struct Batch {
    py::list words;
    BatchBuffers& buffers = buffersOfThisThread();
    std::u32string& text = buffers.text;
    std::vector<std::size_t>& starts = buffers.starts;
    std::vector<std::size_t>& breaks = buffers.breaks;
    std::vector<std::size_t>& breakStarts = buffers.breakStarts;

    // The words are copied into a list of our own while the GIL is held: the
    // caller's list may change while the work runs without it.
    explicit Batch(const py::iterable& items) {
        text.clear();
        starts.assign(1, 0);
        breaks.clear();
        breakStarts.assign(1, 0);
        // A list or a tuple is copied as its words are read, so that each
        // word is fetched once; another iterable is made a list first.
        PyObject* source = items.ptr();
        const bool own = !PyList_CheckExact(source) && !PyTuple_CheckExact(source);
        if (own) {
            words = py::reinterpret_steal<py::list>(PySequence_List(source));
            if (!words) throw py::error_already_set();
            source = words.ptr();
        }
        const Py_ssize_t count = PySequence_Fast_GET_SIZE(source);
        PyObject** item = PySequence_Fast_ITEMS(source);
        if (!own) {
            words = py::reinterpret_steal<py::list>(PyList_New(count));
            if (!words) throw py::error_already_set();
        }
        // The buffers keep their room from batch to batch.
        starts.reserve(std::size_t(count) + 1);
        for (Py_ssize_t i = 0; i < count; ++i) {
            if (i + kAhead < count) __builtin_prefetch(item[i + kAhead]);
            if (!own) {
                Py_INCREF(item[i]);
                PyList_SET_ITEM(words.ptr(), i, item[i]);
            }
            appendWord(item[i], text, std::size_t(i) + 1);
            starts.push_back(text.size());
        }
        breaks.reserve(text.size() / 3 + 1);
        breakStarts.reserve(std::size_t(count) + 1);
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // A batch of over 64 MiB of code points gives its memory back.
    ~Batch() {
        if (text.capacity() > (std::size_t(16) << 20)) buffers = BatchBuffers{};
    }
    // The breaks of every word, on `threads` threads (each takes a run of
    // words of its own), without the GIL.
    void run(const Hyphenator& h, std::size_t threads) {
        py::gil_scoped_release release;
        const std::size_t count = starts.size() - 1;
        threads = std::max<std::size_t>(1, std::min(threads, count / kWordsPerThread + 1));
        if (threads == 1) {
            cut(h, 0, count, breaks, breakStarts);
            return;
        }
        struct Part {
            std::vector<std::size_t> breaks, ends;
            std::exception_ptr error;
        };
        std::vector<Part> parts(threads);
        std::vector<std::thread> workers;
        for (std::size_t t = 0; t < threads; ++t)
            workers.emplace_back([&, t] {
                try {
                    cut(h, count * t / threads, count * (t + 1) / threads, parts[t].breaks,
                        parts[t].ends);
                } catch (...) {
                    parts[t].error = std::current_exception();
                }
            });
        for (std::thread& w : workers) w.join();
        for (Part& part : parts) {
            if (part.error) std::rethrow_exception(part.error);
            const std::size_t base = breaks.size();
            breaks.insert(breaks.end(), part.breaks.begin(), part.breaks.end());
            for (std::size_t end : part.ends) breakStarts.push_back(base + end);
        }
    }
    [[nodiscard]] std::size_t size() const noexcept { return starts.size() - 1; }

  private:
    static constexpr std::size_t kWordsPerThread = 4096;  // fewer: not worth a thread
    static constexpr Py_ssize_t kAhead = 8;               // words ahead whose str is fetched

    // Words [from, to): their breaks appended to `out`, the end of each
    // word's breaks in `ends`.
    void cut(const Hyphenator& h, std::size_t from, std::size_t to, std::vector<std::size_t>& out,
             std::vector<std::size_t>& ends) const {
        const detail::HyphenatorRep& rep = h.rep();
        for (std::size_t i = from; i < to; ++i) {
            detail::forEachBreak(rep, codePoints(i), [&](std::size_t j) { out.push_back(j); });
            ends.push_back(out.size());
        }
    }

    // Out of line, so that each use of the buffers is not a fresh lookup of
    // the thread's storage.
    [[gnu::noinline]] static BatchBuffers& buffersOfThisThread() {
        thread_local BatchBuffers buffers;
        return buffers;
    }

  public:
    [[nodiscard]] std::span<const std::size_t> breaksOf(std::size_t i) const {
        return std::span<const std::size_t>(breaks).subspan(breakStarts[i],
                                                            breakStarts[i + 1] - breakStarts[i]);
    }
    [[nodiscard]] PyObject* word(std::size_t i) const {
        return PyList_GET_ITEM(words.ptr(), Py_ssize_t(i));
    }
    [[nodiscard]] std::u32string_view codePoints(std::size_t i) const {
        return std::u32string_view(text).substr(starts[i], starts[i + 1] - starts[i]);
    }
};

// Builds one list per word; the lists hold only str and int, so no cycle can
// form and the collector is paused meanwhile (it would scan the growing
// result again and again).
template <class Item>
py::list listOfLists(std::size_t count, Item&& item) {
    const bool collecting = PyGC_Disable() != 0;
    py::list out(count);
    try {
        for (std::size_t i = 0; i < count; ++i)
            PyList_SET_ITEM(out.ptr(), Py_ssize_t(i), item(i).release().ptr());
    } catch (...) {
        if (collecting) PyGC_Enable();
        throw;
    }
    if (collecting) PyGC_Enable();
    return out;
}

// The pieces of many words, each piece made once: a short piece that
// recurs (most do: "tion", "ver", "ség") is the same str object in every
// list, as str values are immutable. Holds a reference to each piece it
// made.
class PieceCache {
  public:
    // The thread's tables keep their memory from call to call, so that a
    // table of a megabyte is not faulted in afresh for every batch. One cache
    // at a time lives on a thread: it is made and used within one call, which
    // runs no Python code meanwhile.
    PieceCache() : tables_(tablesOfThisThread()), slots_(tables_.slots) {
        slots_.assign(kInitial, Slot{});
    }
    PieceCache(const PieceCache&) = delete;
    PieceCache& operator=(const PieceCache&) = delete;
    ~PieceCache() {
        for (const Slot& s : slots_) Py_XDECREF(s.piece);
        if (slots_.capacity() > kKept) {
            std::vector<Slot>().swap(slots_);
            std::vector<Slot>().swap(tables_.spare);
        }
    }

    /// Each word of `batch` cut at its breaks, as `piecesOf` cuts it: a
    /// list per word. A piece is looked up by the batch's own copy of the
    /// word, so that the word's str is read only where a piece is made.
    py::list lists(const Batch& batch) {
        return listOfLists(batch.size(), [&](std::size_t i) {
            PyObject* word = batch.word(i);
            const std::u32string_view text = batch.codePoints(i);
            const std::span<const std::size_t> at = batch.breaksOf(i);
            PyObject* out = PyList_New(Py_ssize_t(at.size() + 1));
            if (out == nullptr) throw py::error_already_set();
            auto list = py::reinterpret_steal<py::list>(out);
            std::size_t from = 0;
            for (std::size_t k = 0; k <= at.size(); ++k) {
                const std::size_t to = k < at.size() ? at[k] : text.size();
                PyList_SET_ITEM(out, Py_ssize_t(k), piece(word, text, from, to));
                from = to;
            }
            return list;
        });
    }

  private:
    static constexpr std::size_t kInitial = 1 << 12;  // slots, a power of two
    static constexpr std::size_t kLongest = 24;       // code points of a piece kept
    static constexpr std::size_t kKept = 1 << 20;     // slots a thread keeps (16 MiB)
    static constexpr std::size_t kPacked = 7;         // Latin-1 code points a key holds
    struct Slot {
        PyObject* piece = nullptr;
        std::uint64_t key = 0;  // see keyOf
    };
    // The table and the room it grows into.
    struct Tables {
        std::vector<Slot> slots, spare;
    };
    [[gnu::noinline]] static Tables& tablesOfThisThread() {  // as buffersOfThisThread
        thread_local Tables tables;
        return tables;
    }
    Tables& tables_;
    std::vector<Slot>& slots_;
    std::size_t used_ = 0;

    // Whether a piece of `size` code points of a word of `length` is kept:
    // a whole word is itself, a single character one of Python's own.
    static bool kept(std::size_t size, std::size_t length) {
        return size >= 2 && size <= kLongest && size != length;
    }
    // The key of the code points [from, to) of `word`: the code points
    // themselves, a byte each under their number in the top byte, when there
    // are at most kPacked of them and all are Latin-1 (most pieces); else a
    // hash of them under a top byte of 0xFF. A packed key is the piece, so
    // a lookup that finds it need not read the str, which is rarely cached.
    static std::uint64_t keyOf(std::u32string_view word, std::size_t from, std::size_t to) {
        const std::size_t n = to - from;
        if (n <= kPacked) {
            std::uint64_t key = std::uint64_t(n) << 56;
            char32_t any = 0;
            for (std::size_t i = 0; i < n; ++i) {
                any |= word[from + i];
                key |= std::uint64_t(word[from + i] & 0xFFU) << (8 * i);
            }
            if (any < 0x100) return key;
        }
        std::uint64_t hash = n;
        for (std::size_t i = from; i < to; i += 2) {
            const std::uint64_t chunk =
                std::uint64_t(word[i]) | (i + 1 < to ? std::uint64_t(word[i + 1]) << 32 : 0);
            hash = (hash ^ chunk) * 0x9E3779B97F4A7C15ULL;
            hash ^= hash >> 29;
        }
        return hash | std::uint64_t(0xFF) << 56;
    }
    static bool packed(std::uint64_t key) { return key >> 56 <= kPacked; }
    // The first slot to probe for `key`.
    static std::size_t home(std::uint64_t key) {
        const std::uint64_t h = key * 0x9E3779B97F4A7C15ULL;
        return std::size_t(h ^ h >> 32);
    }
    // A new reference to the piece [from, to) of `word`, whose code points
    // are `text`.
    PyObject* piece(PyObject* word, std::u32string_view text, std::size_t from, std::size_t to) {
        if (!kept(to - from, text.size()))
            return made(PyUnicode_Substring(word, Py_ssize_t(from), Py_ssize_t(to)));
        const std::uint64_t key = keyOf(text, from, to);
        const std::u32string_view units = text.substr(from, to - from);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home(key) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.piece == nullptr) {
                PyObject* p = made(PyUnicode_Substring(word, Py_ssize_t(from), Py_ssize_t(to)));
                s = {p, key};
                Py_INCREF(p);
                if (++used_ * 2 > slots_.size()) grow();
                return p;
            }
            if (s.key == key && (packed(key) || holds(s.piece, units))) {
                Py_INCREF(s.piece);
                return s.piece;
            }
        }
    }
    // Whether `piece` holds the code points `units`.
    static bool holds(PyObject* piece, std::u32string_view units) {
        if (std::size_t(PyUnicode_GET_LENGTH(piece)) != units.size()) return false;
        const int kind = PyUnicode_KIND(piece);
        const void* data = PyUnicode_DATA(piece);
        for (std::size_t i = 0; i < units.size(); ++i)
            if (PyUnicode_READ(kind, data, Py_ssize_t(i)) != Py_UCS4(units[i])) return false;
        return true;
    }
    static PyObject* made(PyObject* p) {
        if (p == nullptr) throw py::error_already_set();
        return p;
    }
    void grow() {
        std::vector<Slot>& old = tables_.spare;
        old.swap(slots_);
        slots_.assign(old.size() * 2, Slot{});
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.piece == nullptr) continue;
            std::size_t i = home(s.key) & mask;
            while (slots_[i].piece != nullptr) i = (i + 1) & mask;
            slots_[i] = s;
        }
    }
};

// What Python's str.expandtabs(tabsize) (with tabsize >= 0) and then, with
// `replace`, a translation of each of " \t\n\r\v\f" to a space make of
// `text`, in place: the standard textwrap's first steps, in one pass over UTF-8.
void mungeWhitespace(std::string& text, int tabsize, bool replace) {
    if (tabsize < 0 || text.find('\t') == std::string::npos) {
        // No tab to expand: in place, each white space character (9 to 13,
        // and the space) a space.
        if (replace)
            for (char& c : text) c = static_cast<unsigned char>(c) - 9U < 5U ? ' ' : c;
        return;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t column = 0;
    for (const char c : text) {
        if (c == '\t' && tabsize >= 0) {
            const std::size_t spaces =
                tabsize == 0 ? 0 : std::size_t(tabsize) - column % std::size_t(tabsize);
            out.append(spaces, ' ');
            column += spaces;
            continue;
        }
        if (c == '\n' || c == '\r')
            column = 0;
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++column;  // a character starts here
        const bool white =
            c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
        out.push_back(replace && white ? ' ' : c);
    }
    text = std::move(out);
}

TextOptions textOptions(std::string separator, std::size_t minWordLength,
                        const std::string& casePolicy, bool skipUrls, bool skipEmails,
                        bool skipPaths, bool skipIdentifiers) {
    TextOptions o;
    o.separator = std::move(separator);
    o.minWordLength = minWordLength;
    if (casePolicy == "all")
        o.casePolicy = CasePolicy::HyphenateAll;
    else if (casePolicy == "skip-all-caps")
        o.casePolicy = CasePolicy::SkipAllCaps;
    else if (casePolicy == "skip-capitalised")
        o.casePolicy = CasePolicy::SkipCapitalised;
    else
        throw py::value_error("case_policy must be 'all', 'skip-all-caps' or 'skip-capitalised'");
    o.skipUrls = skipUrls;
    o.skipEmails = skipEmails;
    o.skipPaths = skipPaths;
    o.skipIdentifiers = skipIdentifiers;
    return o;
}

// The settings of a text wrapper: the options, the rules, and what is done
// to the text first and to each line after; made once, used for many texts.
class Wrapping {
  public:
    Wrapping(int width, const py::object& hyphenator, bool hyphenate, bool justify, bool paragraphs,
             int firstIndent, int nextIndent, bool keepSpaces, bool breakLongWords,
             bool breakOnHyphens, const py::dict& parameters, int tabsize, bool replaceWhitespace,
             std::string firstPrefix, std::string nextPrefix)
        : rules_(hyphenator.is_none() ? TextRules(Language::English_US)
                                      : hyphenator.cast<const PyHyphenator&>().rules()),
          width_(width),
          tabsize_(tabsize),
          replaceWhitespace_(replaceWhitespace),
          firstPrefix_(std::move(firstPrefix)),
          nextPrefix_(std::move(nextPrefix)) {
        if (width < 1) throw py::value_error("width must be 1 or more");
        WrapOptions& o = options_;
        o.justify = justify;
        o.hyphenate = hyphenate && !hyphenator.is_none();
        o.paragraphs = paragraphs;
        o.firstIndent = firstIndent;
        o.nextIndent = nextIndent;
        o.keepSpaces = keepSpaces;
        o.breakLongWords = breakLongWords;
        o.breakOnHyphens = breakOnHyphens;
        BreakOptions& b = o.breaking;
        const std::pair<const char*, int*> integers[] = {
            {"tolerance", &b.tolerance},
            {"pretolerance", &b.pretolerance},
            {"line_penalty", &b.linePenalty},
            {"adj_demerits", &b.adjDemerits},
            {"double_hyphen_demerits", &b.doubleHyphenDemerits},
            {"final_hyphen_demerits", &b.finalHyphenDemerits},
            {"looseness", &b.looseness},
            {"hyphen_penalty", &b.hyphenPenalty},
            {"ex_hyphen_penalty", &b.exHyphenPenalty}};
        const std::pair<const char*, Scaled*> lengths[] = {
            {"emergency_stretch", &b.emergencyStretch},
            {"space", &o.space},
            {"stretch", &o.stretch},
            {"shrink", &o.shrink},
            {"rightskip", &o.rightSkipStretch}};
        for (const auto& [key, value] : parameters) {
            const std::string name = key.cast<std::string>();
            bool known = false;
            for (const auto& [n, target] : integers)
                if (name == n) *target = value.cast<int>(), known = true;
            for (const auto& [n, target] : lengths) {
                if (name != n) continue;
                // Columns, in whole units of 1/65,536, rounded down.
                const double columns = value.cast<double>();
                if (!(columns >= 0 && columns < 16384))
                    throw py::value_error(name + " must be 0 or more columns, below 16384");
                *target = Scaled(columns * kColumn);
                known = true;
            }
            if (!known) throw py::type_error("unexpected parameter " + name);
        }
    }

    [[nodiscard]] py::list wrap(const py::object& text) const {
        // The lines with their prefixes, one after another, and where each ends.
        std::string all;
        std::vector<std::size_t> ends;
        forEachLine(text, [&](std::string_view line, std::size_t) {
            all += ends.empty() ? firstPrefix_ : nextPrefix_;
            all += line;
            ends.push_back(all.size());
        });
        py::list out(ends.size());
        std::size_t from = 0;
        for (std::size_t k = 0; k < ends.size(); ++k) {
            out[k] = str(std::string_view(all).substr(from, ends[k] - from));
            from = ends[k];
        }
        return out;
    }
    [[nodiscard]] py::str fill(const py::object& text) const {
        std::string joined;
        bool first = true;
        forEachLine(text, [&](std::string_view line, std::size_t) {
            if (!first) joined += '\n';
            joined += first ? firstPrefix_ : nextPrefix_;
            joined += line;
            first = false;
        });
        return str(joined);
    }

  private:
    // Texts this long are wrapped without the GIL; below, taking it back
    // would cost more than the others gain.
    static constexpr std::size_t kFreeFrom = 4096;

    // Hands the lines of `input` to `sink`, which runs without the GIL for
    // a long text.
    void forEachLine(const py::object& input, const LineSink& sink) const {
        std::string text = utf8Of(input, "text");
        if (tabsize_ >= 0 || replaceWhitespace_)
            mungeWhitespace(text, tabsize_, replaceWhitespace_);
        if (text.size() < kFreeFrom) {
            forEachWrappedLine(rules_, text, width_, options_, sink);
            return;
        }
        py::gil_scoped_release release;
        forEachWrappedLine(rules_, text, width_, options_, sink);
    }
    static py::str str(std::string_view s) {
        PyObject* o = PyUnicode_DecodeUTF8(s.data(), Py_ssize_t(s.size()), nullptr);
        if (o == nullptr) throw py::error_already_set();
        return py::reinterpret_steal<py::str>(o);
    }

    TextRules rules_;
    WrapOptions options_;
    int width_, tabsize_;
    bool replaceWhitespace_;
    std::string firstPrefix_, nextPrefix_;
};

}  // namespace

PYBIND11_MODULE(_texthyphenation, m) {
    m.doc() = "The native layer of texthyphenation; use the texthyphenation package.";
    m.attr("__version__") = TEXT_HYPHENATION_VERSION;

    py::register_exception<Error>(m, "HyphenationError", PyExc_ValueError);

    // Text set in lines by TeX's line breaker, by settings made once: one
    // paragraph (Python's textwrap) or paragraphs separated by blank lines.
    py::class_<Wrapping>(m, "Wrapping")
        .def(py::init<int, const py::object&, bool, bool, bool, int, int, bool, bool, bool,
                      const py::dict&, int, bool, std::string, std::string>(),
             py::arg("width"), py::arg("hyphenator"), py::arg("hyphenate"), py::arg("justify"),
             py::arg("paragraphs"), py::arg("first_indent"), py::arg("next_indent"),
             py::arg("keep_spaces"), py::arg("break_long_words"), py::arg("break_on_hyphens"),
             py::arg("parameters"), py::arg("tabsize") = -1, py::arg("replace_whitespace") = false,
             py::arg("first_prefix") = "", py::arg("next_prefix") = "")
        .def("wrap", &Wrapping::wrap, py::arg("text"), "The lines, each after its prefix, as str.")
        .def("fill", &Wrapping::fill, py::arg("text"),
             "The lines, each after its prefix, joined by line feeds.");

    // An office suite's dictionary; breaks in characters of the str.
    py::class_<Dictionary>(m, "Dictionary")
        .def(py::init([](const std::string& path) {
                 py::gil_scoped_release unlocked;
                 return readDictionaryFile(path);
             }),
             py::arg("filename"))
        .def_property_readonly("charset", &Dictionary::charset)
        .def(
            "breaks",
            [](const Dictionary& d, const std::string& word, int left, int right) {
                // (position, change start, change length, before, after), in
                // characters of the word.
                std::vector<
                    std::tuple<std::size_t, std::size_t, std::size_t, std::string, std::string>>
                    out;
                auto chars = [&](std::size_t bytes) {
                    std::size_t n = 0;
                    for (std::size_t k = 0; k < bytes && k < word.size(); ++k)
                        n += (static_cast<unsigned char>(word[k]) & 0xC0U) != 0x80U;
                    return n;
                };
                DictionaryMinimums m;
                m.left = left;
                m.right = right;
                for (const DictionaryBreak& b : dictionaryBreaks(d, word, m))
                    out.emplace_back(chars(b.position), chars(b.changeStart),
                                     chars(b.changeStart + b.changeLength) - chars(b.changeStart),
                                     b.before, b.after);
                return out;
            },
            py::arg("word"), py::arg("left") = 0, py::arg("right") = 0)
        .def("hyphenated",
             [](const Dictionary& d, const std::string& word, const std::string& separator) {
                 return dictionaryHyphenated(d, word, separator);
             });

    py::class_<PyHyphenator>(m, "Hyphenator")
        .def(
            py::init<const py::object&, std::optional<std::int64_t>, std::optional<std::int64_t>>(),
            py::arg("language"), py::arg("left_min") = py::none(),
            py::arg("right_min") = py::none())
        .def(py::init<std::u32string, std::u32string, std::u32string, std::int64_t, std::int64_t>(),
             py::arg("patterns"), py::arg("exceptions"), py::arg("characters"), py::arg("left_min"),
             py::arg("right_min"))
        .def_property_readonly("language", &PyHyphenator::language)
        .def_property_readonly("left_min", &PyHyphenator::leftMin)
        .def_property_readonly("right_min", &PyHyphenator::rightMin)
        .def(
            "hyphenate",
            [](const PyHyphenator& self, const py::object& word) {
                thread_local std::u32string text;
                thread_local std::vector<std::size_t> at;
                readWord(word, text);
                hyphenationPoints(self.hyphenator(), text, at);
                return piecesOf(word.ptr(), at);
            },
            py::arg("word"),
            "The word cut into the pieces between which a hyphen may go: ['hy', 'phen', 'ation'].")
        .def(
            "positions",
            [](const PyHyphenator& self, const py::object& word) {
                thread_local std::u32string text;
                thread_local std::vector<std::size_t> at;
                readWord(word, text);
                hyphenationPoints(self.hyphenator(), text, at);
                return intList(at);
            },
            py::arg("word"),
            "The break positions: the number of characters in front of each break, ascending.")
        .def(
            "hyphenated",
            [](const PyHyphenator& self, const std::u32string& word,
               const std::u32string& separator) {
                return hyphenated(self.hyphenator(), word, separator);
            },
            py::arg("word"), py::arg("separator") = U"\u00AD",
            "The word with `separator` at every break.")
        .def(
            "hyphenate_many",
            [](const PyHyphenator& self, const py::iterable& items, std::size_t threads) {
                Batch batch(items);
                batch.run(self.hyphenator(), threads);
                PieceCache cache;
                return cache.lists(batch);
            },
            py::arg("words"), py::arg("threads") = 1,
            "`hyphenate` of every word, with the GIL released while they are cut (on `threads` "
            "threads).")
        .def(
            "positions_many",
            [](const PyHyphenator& self, const py::iterable& items, std::size_t threads) {
                Batch batch(items);
                batch.run(self.hyphenator(), threads);
                return listOfLists(batch.size(),
                                   [&](std::size_t w) { return intList(batch.breaksOf(w)); });
            },
            py::arg("words"), py::arg("threads") = 1,
            "`positions` of every word, with the GIL released (on `threads` threads).")
        .def(
            "explain",
            [](const PyHyphenator& self, const std::u32string& word) {
                return describe(explain(self.hyphenator(), word));
            },
            py::arg("word"),
            "A report of the patterns, exception and minimums behind the word's breaks.")
        .def(
            "hyphenate_text",
            [](const PyHyphenator& self, const py::object& input, const py::object& separator,
               std::size_t minWordLength, const std::string& casePolicy, bool urls, bool emails,
               bool paths, bool identifiers) {
                const std::string text = utf8Of(input, "text");
                const TextOptions o = textOptions(utf8Of(separator, "separator"), minWordLength,
                                                  casePolicy, urls, emails, paths, identifiers);
                py::gil_scoped_release release;
                return hyphenateText(self.rules(), text, o);
            },
            py::arg("text"), py::arg("separator") = "\u00AD", py::arg("min_word_length") = 0,
            py::arg("case_policy") = "all", py::arg("skip_urls") = true,
            py::arg("skip_emails") = true, py::arg("skip_paths") = true,
            py::arg("skip_identifiers") = true,
            "Running text (UTF-8 str) with separators in its words; URLs, e-mail addresses, paths "
            "and "
            "identifiers are left alone unless switched off.")
        .def(py::pickle([](const PyHyphenator& self) { return self.state(); },
                        [](const py::tuple& t) { return PyHyphenator::fromState(t); }));

    m.def("languages", [] {
        py::list out;
        for (Language x : enumFrom(firstLanguage)) {
            py::dict d;
            d["name"] = std::string(languageName(x));
            d["affix"] = std::string(languageAffix(x));
            d["left_min"] = languageMinimums(x).first;
            d["right_min"] = languageMinimums(x).second;
            py::list tags;
            for (std::string_view t : languageTags(x)) tags.append(std::string(t));
            d["tags"] = tags;
            out.append(d);
        }
        return out;
    });
    m.def("find_language", [](const py::object& name) -> std::optional<std::string> {
        if (auto x = findLanguage(utf8Of(name, "name"))) return std::string(languageName(*x));
        return std::nullopt;
    });
    m.def("licence", [](const py::object& language) {
        return py::bytes(languageLicence(languageNamed(language)));
    });
#if TEXT_HYPHENATION_HAS_HTML
    {
        py::tuple classes(codeClasses().size());
        for (std::size_t i = 0; i < codeClasses().size(); ++i)
            classes[i] = py::str(codeClasses()[i].data(), codeClasses()[i].size());
        m.attr("CODE_CLASSES") = classes;
    }
    // The HTML mode's options, as both document calls take them.
    auto htmlOptions = [](const py::object& language, const py::object& separator,
                          std::vector<std::string> skipClasses, bool codeClasses,
                          std::size_t minWordLength, const std::string& casePolicy, bool urls,
                          bool emails, bool paths, bool identifiers) {
        HtmlOptions o;
        o.text = textOptions(utf8Of(separator, "separator"), minWordLength, casePolicy, urls,
                             emails, paths, identifiers);
        if (!language.is_none()) o.defaultLanguage = languageNamed(language);
        o.skipClasses = std::move(skipClasses);
        o.codeClasses = codeClasses;
        return o;
    };
    m.def(
        "hyphenate_html",
        [htmlOptions](const py::object& input, const py::object& language,
                      const py::object& separator, std::vector<std::string> skipClasses,
                      bool codeClasses, const std::string& markup, std::size_t minWordLength,
                      const std::string& casePolicy, bool urls, bool emails, bool paths,
                      bool identifiers) {
            const std::string document = utf8Of(input, "document");
            HtmlOptions o =
                htmlOptions(language, separator, std::move(skipClasses), codeClasses, minWordLength,
                            casePolicy, urls, emails, paths, identifiers);
            if (markup == "html")
                o.markup = Markup::Html;
            else if (markup == "xhtml")
                o.markup = Markup::Xhtml;
            else if (markup != "detect")
                throw py::value_error("markup must be 'detect', 'html' or 'xhtml', not '" + markup +
                                      "'");
            // A str is text already: what the page declares of its bytes no
            // longer holds.
            o.encoding = "UTF-8";
            HtmlResult r;
            {
                py::gil_scoped_release release;
                r = hyphenateHtml(document, o);
            }
            return py::make_tuple(r.document, r.unknownLanguages, r.textWithoutLanguage,
                                  r.markup == Markup::Xhtml ? "xhtml" : "html", r.xmlError);
        },
        py::arg("document"), py::arg("language") = py::none(), py::arg("separator") = "\u00AD",
        py::arg("skip_classes") = std::vector<std::string>{"donthyphenate"},
        py::arg("code_classes") = true, py::arg("markup") = "detect",
        py::arg("min_word_length") = 0, py::arg("case_policy") = "all", py::arg("skip_urls") = true,
        py::arg("skip_emails") = true, py::arg("skip_paths") = true,
        py::arg("skip_identifiers") = true);
    // A book from bytes (`book`), or from the file `input` into the file `output`.
    m.def(
        "hyphenate_epub",
        [htmlOptions](const py::object& book, const py::object& input, const py::object& output,
                      const py::object& language, const py::object& separator,
                      std::vector<std::string> skipClasses, bool codeClasses,
                      std::size_t minWordLength, const std::string& casePolicy, bool urls,
                      bool emails, bool paths, bool identifiers) {
            EpubOptions o;
            o.html = htmlOptions(language, separator, std::move(skipClasses), codeClasses,
                                 minWordLength, casePolicy, urls, emails, paths, identifiers);
            EpubResult r;
            if (!book.is_none()) {
                const std::string bytes = book.cast<std::string>();
                py::gil_scoped_release release;
                r = hyphenateEpub(bytes, o);
            } else {
                const std::string from = input.cast<std::string>(), to = output.cast<std::string>();
                py::gil_scoped_release release;
                r = hyphenateEpubFile(from, to, o);
            }
            return py::make_tuple(book.is_none() ? py::object(py::none()) : py::bytes(r.book),
                                  r.documents, r.warnings, r.unknownLanguages,
                                  r.textWithoutLanguage);
        },
        py::arg("book"), py::arg("input"), py::arg("output"), py::arg("language"),
        py::arg("separator"), py::arg("skip_classes"), py::arg("code_classes"),
        py::arg("min_word_length"), py::arg("case_policy"), py::arg("skip_urls"),
        py::arg("skip_emails"), py::arg("skip_paths"), py::arg("skip_identifiers"));
#endif
}
