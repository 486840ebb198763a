// Build-time generator: builds every embedded language from its text (as the
// library's loader does) and writes the results as C++ arrays, so that the
// library uses the finished tables in place.
//
//     compile-tables OUTPUT_DIR
//
// Writes OUTPUT_DIR/CompiledTables.cpp (the table of every language) and
// OUTPUT_DIR/CompiledTables-AFFIX.cpp (one language's arrays) for every
// embedded language.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "StringLiteral.hpp"
#include "Text/Hyphenation/Hyphenation.hpp"
#include "Text/Hyphenation/detail/CompiledTables.hpp"
#include "Text/Hyphenation/detail/Core.hpp"
#include "Text/Hyphenation/detail/EmbeddedData.hpp"
#include "Text/Hyphenation/detail/Language.hpp"

using namespace Text::Hyphenation;

namespace {

bool embedded(const std::string& name) {
    for (const detail::EmbeddedFile& f : detail::embeddedFiles())
        if (f.name == name) return true;
    return false;
}

template <class T>
void writeNumbers(std::ostream& out, std::span<const T> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << (i % 12 == 0 ? "\n" : " ");
        if constexpr (std::is_signed_v<T>) {
            // The most negative value has no literal of its own.
            if (values[i] == std::numeric_limits<T>::min())
                out << "std::numeric_limits<std::int64_t>::min(),";
            else
                out << values[i] << "LL,";
        } else {
            out << "0x" << std::hex << std::uint64_t(values[i]) << std::dec << "U,";
        }
    }
}

// One array: its definition goes to `def`, its declaration (with its size)
// to `decl`, and the expression that spans it is returned.
struct Writer {
    std::ostream& def;
    std::ostream& decl;
    std::string prefix;
    // Every array written so far, by type and bytes: languages that share
    // data (Norwegian Bokmal and Nynorsk share their patterns) share arrays.
    std::map<std::string, std::string>& written;

    /// The name of an array of this type and these bytes written before, or
    /// "" after noting `id` as the name of this one.
    template <class T>
    std::string earlier(const std::string& type, std::span<const T> v, const std::string& id) {
        std::string key = type + ':';
        key.append(reinterpret_cast<const char*>(v.data()), v.size_bytes());
        const auto [it, fresh] = written.try_emplace(std::move(key), id);
        return fresh ? std::string() : it->second;
    }

    /// Writes the array (or finds an equal one) and returns its name.
    template <class T>
    std::string define(const std::string& name, const std::string& type, std::span<const T> v,
                       const char* align = "") {
        const std::string id = prefix + name;
        if (std::string e = earlier(type, v, id); !e.empty()) return e;
        const std::size_t size = v.empty() ? 1 : v.size();  // no zero-length arrays
        decl << "extern const " << type << " " << id << "[" << size << "];\n";
        def << "extern const " << type << " " << id << "[" << size << "];\n"
            << align << "constinit const " << type << " " << id << "[" << size << "] = {";
        if (v.empty())
            def << "{}";
        else
            writeNumbers(def, v);
        def << "\n};\n\n";
        return id;
    }

    /// Writes the array and returns the expression that spans it.
    template <class T>
    std::string array(const std::string& name, const std::string& type, std::span<const T> v,
                      const char* align = "") {
        return "{" + define(name, type, v, align) + ", " + std::to_string(v.size()) + "}";
    }

    /// Writes an array of structs, each one's fields by `fields` (or finds
    /// an equal array), and returns the expression that spans it; "{}" for
    /// none.
    template <class T, class Fields>
    std::string structs(const std::string& name, const std::string& type, std::span<const T> v,
                        const char* align, Fields&& fields) {
        if (v.empty()) return "{}";
        const std::string id = prefix + name;
        if (const std::string e = earlier(type, v, id); !e.empty())
            return "{" + e + ", " + std::to_string(v.size()) + "}";
        decl << "extern const " << type << " " << id << "[" << v.size() << "];\n";
        def << "extern const " << type << " " << id << "[" << v.size() << "];\n"
            << align << "constinit const " << type << " " << id << "[" << v.size() << "] = {";
        for (std::size_t i = 0; i < v.size(); ++i) {
            def << (i % 6 == 0 ? "\n" : " ") << "{";
            fields(v[i]);
            def << "},";
        }
        def << "\n};\n\n";
        return "{" + id + ", " + std::to_string(v.size()) + "}";
    }

    std::string lists(std::span<const detail::ScoreRef> v) {
        return structs("Lists", "ScoreRef", v, "", [&](const detail::ScoreRef& r) {
            def << r.offset << ", " << r.skip << ", " << r.length;
        });
    }

    std::string pairs(std::span<const detail::FlatTrie::Pair> v) {
        return structs("Pairs", "FlatTrie::Pair", v, "alignas(64) ",
                       [&](const detail::FlatTrie::Pair& p) { def << p.node << ", " << p.word; });
    }

    std::string bytes(const std::string& name, std::span<const std::uint8_t> v) {
        const std::string id = prefix + name;
        if (const std::string e = earlier("bytes", v, id); !e.empty())
            return "{" + e + ", " + std::to_string(v.size()) + "}";
        // One more byte for the literal's closing NUL.
        decl << "extern const std::uint8_t " << id << "[" << v.size() + 1 << "];\n";
        def << "extern const std::uint8_t " << id << "[" << v.size() + 1 << "];\n"
            << "alignas(16) constinit const std::uint8_t " << id << "[" << v.size() + 1 << "] =\n";
        generators::writeStringLiteral(
            def, std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
        def << ";\n\n";
        return "{" + id + ", " + std::to_string(v.size()) + "}";
    }

    std::string table(const std::string& name,
                      const detail::CodePointTableParts<std::uint32_t>& t) {
        std::vector<std::uint32_t> direct(t.direct, t.direct + 256);
        std::vector<std::uint16_t> index(t.index, t.index + t.indexSize);
        std::vector<std::uint32_t> blocks(t.blocks, t.blocks + t.blockCount * 256);
        std::vector<std::uint32_t> highKeys, highValues;
        for (std::size_t i = 0; i < t.highSize; ++i) {
            highKeys.push_back(std::uint32_t(t.high[i].first));
            highValues.push_back(t.high[i].second);
        }
        if (!highKeys.empty()) {
            std::cerr << "compile-tables: code points past U+10FFFF are not expected\n";
            std::exit(1);
        }
        const std::string d = define<std::uint32_t>(name + "Direct", "std::uint32_t", direct);
        const std::string i = define<std::uint16_t>(name + "Index", "std::uint16_t", index);
        const std::string b = define<std::uint32_t>(name + "Blocks", "std::uint32_t", blocks);
        return "{" + d + ", " + i + ", " + std::to_string(index.size()) + ", " + b + ", " +
               std::to_string(t.blockCount) + ", nullptr, 0, " + std::to_string(t.fallback) + "}";
    }
};

std::string quoted(std::string_view text) {
    std::ostringstream out;
    generators::writeStringLiteral(out, text);
    return out.str();
}

bool writeFile(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out << text;
        if (!out) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: compile-tables OUTPUT_DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    const char* head =
        "// Generated by compile-tables from data/*.gz. Do not edit.\n"
        "#include <cstdint>\n#include <limits>\n\n"
        "#include \"Text/Hyphenation/detail/CompiledTables.hpp\"\n\n"
        "namespace Text::Hyphenation::detail::compiled {\n\n";
    std::ostringstream decls;
    std::vector<std::string> entries(languageCount, "{}");
    std::map<std::string, std::string> written;
    for (Language x : enumFrom(firstLanguage)) {
        const std::string affix(languageAffix(x));
        if (!embedded(detail::languageFileName(x, "pat"))) continue;
        const Hyphenator h = loadHyphenator(x);
        const detail::HyphenatorRep& rep = h.rep();
        const detail::FlatTrie& t = *rep.flat;
        if (!rep.composed) {
            std::cerr << "compile-tables: " << affix << " has no character map\n";
            return 1;
        }
        std::ostringstream def;
        std::string prefix = "k";
        for (char c : affix) prefix += (c == '-') ? '_' : c;
        prefix += '_';
        Writer w{def, decls, prefix, written};
        std::ostringstream e;
        e << "{true, " << (t.wide ? "true" : "false") << ", " << (t.wideCodes ? "true" : "false");
        e << ",\n     "
          << w.array<std::uint32_t>("NarrowSlots", "std::uint32_t", t.narrowSlots, "alignas(64) ");
        e << ",\n     " << w.array<std::uint16_t>("NarrowMerged", "std::uint16_t", t.narrowMerged);
        e << ",\n     " << w.array<std::uint16_t>("NarrowOwn", "std::uint16_t", t.narrowOwn);
        e << ",\n     "
          << w.array<std::uint64_t>("WideSlots", "std::uint64_t", t.wideSlots, "alignas(64) ");
        e << ",\n     " << w.array<std::uint32_t>("WideMerged", "std::uint32_t", t.wideMerged);
        e << ",\n     " << w.array<std::uint32_t>("WideOwn", "std::uint32_t", t.wideOwn);
        e << ",\n     " << w.lists(t.lists);
        e << ",\n     " << w.bytes("Pool", t.pool);
        e << ",\n     " << w.array<std::uint32_t>("WidePool", "std::uint32_t", t.widePool);
        e << ",\n     " << w.array<std::int64_t>("Values", "std::int64_t", t.values);
        e << ",\n     " << w.array<char32_t>("Alphabet", "char32_t", t.alphabet);
        e << ",\n     " << w.table("Labels", t.labels.parts());
        e << ",\n     " << w.table("WordLabels", rep.wordLabels.parts());
        e << ",\n     " << t.longestList << ", " << t.dotLabel << ", " << t.zeroCode << ", "
          << t.endedBase;
        e << ",\n     " << w.pairs(t.pairs) << ", " << t.pairStride;
        e << ",\n     " << quoted(detail::readEmbeddedBytes(detail::languageFileName(x, "chr")));
        e << ",\n     " << quoted(detail::readEmbeddedBytes(detail::languageFileName(x, "hyp")))
          << "}";
        entries[std::size_t(x)] = e.str();
        if (!writeFile(
                dir + "/CompiledTables-" + affix + ".cpp",
                head + def.str() + "}  // namespace Text::Hyphenation::detail::compiled\n")) {
            std::cerr << "compile-tables: cannot write into " << dir << "\n";
            return 1;
        }
    }
    std::ostringstream index;
    index << head << decls.str() << "\n}  // namespace Text::Hyphenation::detail::compiled\n\n"
          << "namespace Text::Hyphenation::detail {\n\nusing namespace compiled;\n\n"
          << "constinit const std::array<CompiledLanguage, languageCount> kCompiledLanguages{{\n";
    for (const std::string& e : entries) index << "    " << e << ",\n";
    index << "}};\n\n}  // namespace Text::Hyphenation::detail\n";
    if (!writeFile(dir + "/CompiledTables.cpp", index.str())) {
        std::cerr << "compile-tables: cannot write into " << dir << "\n";
        return 1;
    }
    return 0;
}
