// hyphenate: the command-line face of the library.
//
//     hyphenate -l en-us hyphenation typesetting     # one line per word
//     hyphenate -l de < text.txt > hyphenated.txt    # soft hyphens in running text
//     hyphenate -l de --words < words.txt            # one word per line
//     hyphenate -l en --explain table                # why a word breaks where it does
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

constexpr std::string_view kVersion = "hyphenate " TEXT_HYPHENATION_VERSION;

constexpr std::string_view kUsage =
    "usage: hyphenate -l LANG [options] [WORD...]\n"
    "       hyphenate --html [-l LANG] [options] < page.html\n"
    "\n"
    "Hyphenates each WORD (one output line each) or else standard input. In text\n"
    "mode, the default for standard input, every run of the language's letters is\n"
    "hyphenated and everything else is copied unchanged; URLs, e-mail addresses,\n"
    "file paths and identifiers are left alone, and so is a word that already\n"
    "holds a soft hyphen. Removing the separators gives the input back exactly.\n"
    "\n"
    "options:\n"
    "  -l, --language LANG   language: enumerator (German_1996), affix (de-1996),\n"
    "                        BCP 47 tag (de, en-GB), ISO 639 code (deu) or English\n"
    "                        name (german); see --list-languages. With --html, the\n"
    "                        language of text outside every lang attribute\n"
    "  -w, --words           standard input holds one word per line (a CR before\n"
    "                        the LF is kept but not looked up; nothing is trimmed)\n"
    "  -s, --separator S     text put at each break; default \"-\" for WORDs and\n"
    "                        --words, U+00AD SOFT HYPHEN for text and HTML mode\n"
    "                        (--separator '&shy;' writes the entity)\n"
    "      --left-min N      least number of characters before the first break\n"
    "      --right-min N     least number of characters after the last break\n"
    "  -e, --explain         show why each word breaks where it does\n"
    "\n"
    "text and HTML mode:\n"
    "      --html            standard input is an HTML or XHTML document: only its\n"
    "                        text is hyphenated, each element in the language of\n"
    "                        its lang attribute; script, style, pre, code, kbd,\n"
    "                        samp, var, textarea, svg, math and title are left alone\n"
    "      --skip-class NAME leave elements of class NAME alone (repeatable;\n"
    "                        default: donthyphenate)\n"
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
    "      --list-languages  list every language: enumerator, affix, minimums, tags\n"
    "      --licence LANG    print the licence notice of a language's patterns\n"
    "  -h, --help            show this help\n"
    "  -V, --version         show the version\n"
    "\n"
    "exit status: 0 success, 1 read or write error, 2 bad usage or unknown language\n";

struct UsageError {
    std::string message;
    bool showUsage = true;
};
struct IoError {
    std::string message;
};

// Buffered, checked output to standard output.
class Output {
  public:
    ~Output() = default;
    void write(std::string_view s) {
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

  private:
    static constexpr std::size_t kSize = 1 << 16;
    static void raw(std::string_view s) {
        while (!s.empty()) {
            const ssize_t n = ::write(1, s.data(), s.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                throw IoError{std::string("write error: ") + std::strerror(errno)};
            }
            s.remove_prefix(std::size_t(n));
        }
    }
    std::string buffer_;
};

// Reads standard input in chunks; false at the end.
bool readChunk(std::string& chunk) {
    chunk.resize(1 << 16);
    for (;;) {
        const ssize_t n = ::read(0, chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw IoError{std::string("read error: ") + std::strerror(errno)};
        }
        chunk.resize(std::size_t(n));
        return n > 0;
    }
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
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
        const std::string enumerator = lower(languageName(x));
        if (const auto cut = enumerator.find('_'); cut != std::string::npos)
            best = std::min(best, 2 * editDistance(wanted, enumerator.substr(0, cut)) + 1);
        candidates.push_back({best, x});
    }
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
    if (auto x = findLanguage(name)) return *x;
    throw UsageError{"unknown language '" + std::string(name) +
                         "'; closest: " + closestLanguages(name) + " (see --list-languages)",
                     false};
}

std::int64_t parseInteger(std::string_view option, std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError{"invalid number for " + std::string(option) + ": '" + std::string(text) +
                         "'"};
    return value;
}

// Calls f(line, hadLineFeed) for each line of standard input.
template <class F>
void forEachInputLine(F&& f) {
    std::string chunk, line;
    while (readChunk(chunk)) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t lf = chunk.find('\n', start);
            if (lf == std::string::npos) {
                line.append(chunk, start, std::string::npos);
                break;
            }
            line.append(chunk, start, lf - start);
            f(std::string_view(line), true);
            line.clear();
            start = lf + 1;
        }
    }
    if (!line.empty()) f(std::string_view(line), false);
}

// Reads all of standard input.
std::string readAll() {
    std::string all, chunk;
    while (readChunk(chunk)) all += chunk;
    return all;
}

int run(int argc, char** argv) {
    std::optional<std::string> languageName_, separator, licence;
    std::optional<std::int64_t> leftMin, rightMin;
    bool words = false, explainMode = false, list = false, html = false;
    TextOptions text;
    std::vector<std::string> skipClasses;
    std::vector<std::string> operands;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--") {
            for (++i; i < argc; ++i) operands.emplace_back(argv[i]);
            break;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            operands.emplace_back(arg);
            continue;
        }
        std::string_view name = arg, inlineValue;
        bool hasInline = false;
        if (arg.starts_with("--")) {
            if (auto eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
                hasInline = true;
            }
        }
        auto value = [&]() -> std::string {
            if (hasInline) return std::string(inlineValue);
            if (i + 1 >= argc) throw UsageError{"option " + std::string(name) + " needs a value"};
            return argv[++i];
        };
        auto flag = [&](std::string_view a, std::string_view b = {}) {
            return !hasInline && (name == a || (!b.empty() && name == b));
        };
        if (name == "-l" || name == "--language")
            languageName_ = value();
        else if (name == "-s" || name == "--separator")
            separator = value();
        else if (name == "--left-min")
            leftMin = parseInteger(name, value());
        else if (name == "--right-min")
            rightMin = parseInteger(name, value());
        else if (name == "--licence" || name == "--license")
            licence = value();
        else if (name == "--min-length") {
            const std::int64_t n = parseInteger(name, value());
            if (n < 0)
                throw UsageError{"invalid number for --min-length: '" + std::to_string(n) + "'"};
            text.minWordLength = std::size_t(n);
        } else if (name == "--skip-class")
            skipClasses.push_back(value());
        else if (flag("-w", "--words"))
            words = true;
        else if (flag("-e", "--explain"))
            explainMode = true;
        else if (flag("--list-languages"))
            list = true;
        else if (flag("--html"))
            html = true;
        else if (flag("--skip-all-caps"))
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
            Output out;
            out.write(kUsage);
            out.flush();
            return 0;
        } else if (flag("-V", "--version")) {
            Output out;
            out.write(kVersion);
            out.write("\n");
            out.flush();
            return 0;
        } else {
            throw UsageError{"unknown option " + std::string(arg)};
        }
    }

    Output out;
    if (list) {
        out.write("language\taffix\tleft-min\tright-min\ttags\n");
        for (Language x : enumFrom(firstLanguage)) {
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
        out.flush();
        return 0;
    }
    if (licence) {
        out.write(languageLicence(resolveLanguage(*licence)));
        out.flush();
        return 0;
    }
    if (html) {
        if (!operands.empty() || words || explainMode)
            throw UsageError{
                "--html reads a document from standard input; it takes no WORD, --words or "
                "--explain"};
#if TEXT_HYPHENATION_HAS_HTML
        HtmlOptions options;
        options.text = text;
        options.text.separator = separator.value_or("\u00AD");
        if (languageName_) options.defaultLanguage = resolveLanguage(*languageName_);
        if (!skipClasses.empty()) options.skipClasses = skipClasses;
        options.leftMin = leftMin;
        options.rightMin = rightMin;
        const HtmlResult result = hyphenateHtml(readAll(), options);
        for (const std::string& tag : result.unknownLanguages)
            std::cerr << "hyphenate: warning: no rules for lang=\"" << tag
                      << "\"; its text is left alone\n";
        if (result.textWithoutLanguage)
            std::cerr << "hyphenate: warning: text outside every lang attribute is left alone "
                         "(give -l LANG)\n";
        out.write(result.document);
        out.flush();
        return 0;
#else
        throw UsageError{
            "this hyphenate was built without the HTML mode (TEXT_HYPHENATION_HTML=OFF)", false};
#endif
    }
    if (!languageName_) throw UsageError{"no language given (-l LANG)"};
    const Language language = resolveLanguage(*languageName_);
    const Hyphenator& shared = languageHyphenator(language);
    const Hyphenator h = (leftMin || rightMin)
                             ? Hyphenator(shared.hyphenatorChars(), shared.hyphenatorPatterns(),
                                          shared.hyphenatorExceptions(),
                                          leftMin.value_or(shared.hyphenatorLeftMin()),
                                          rightMin.value_or(shared.hyphenatorRightMin()))
                             : shared;

    const std::string wordSeparator = separator.value_or("-");
    auto oneWord = [&](std::string_view word) {
        if (explainMode) {
            describe(explain(h, decodeUtf8(word)), [&](std::string_view part) { out.write(part); });
            return;
        }
        // The pieces go out as the breaks are found: no copy of the word.
        std::size_t from = 0;
        forEachHyphenationPoint(h, word, [&](std::size_t at) {
            out.write(word.substr(from, at - from));
            out.write(wordSeparator);
            from = at;
        });
        out.write(word.substr(from));
    };
    if (!operands.empty()) {
        for (const std::string& w : operands) {
            oneWord(w);
            if (!explainMode) out.write("\n");
        }
    } else if (words || explainMode) {
        forEachInputLine([&](std::string_view line, bool lineFeed) {
            // A CR right before the LF ends the line with it: the word is
            // looked up without it and the CR is written back after it.
            const bool crlf = lineFeed && line.ends_with('\r');
            if (crlf) line.remove_suffix(1);
            oneWord(line);
            if (crlf && !explainMode) out.write("\r");
            if (lineFeed && !explainMode) out.write("\n");
        });
    } else {
        text.separator = separator.value_or("\u00AD");
        TextStream stream(TextRules(h, languageCharacters(language)), text,
                          [&](std::string_view part) { out.write(part); });
        std::string chunk;
        while (readChunk(chunk)) stream.write(chunk);
        stream.finish();
    }
    out.flush();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is reported as a write error
    std::ios::sync_with_stdio(false);
    try {
        return run(argc, argv);
    } catch (const UsageError& e) {
        std::cerr << "hyphenate: " << e.message << '\n';
        if (e.showUsage) std::cerr << '\n' << kUsage;
        return 2;
    } catch (const IoError& e) {
        std::cerr << "hyphenate: " << e.message << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "hyphenate: " << e.what() << '\n';
        return 1;
    }
}
