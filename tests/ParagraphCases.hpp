// Paragraphs written as one line of text, for the cases that LuaTeX breaks
// (tests/tex/linebreak.lua reads the same format).
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Text/Hyphenation/Paragraph.hpp"

namespace Text::Hyphenation::paragraphs {

// Turns a paragraph written as one line of text into a list of items and a set of break options,
// and turns a break result back into one short line of text. The parser splits the line at white
// space: a field with an equals sign sets an option, and one without appends an item, so the two
// may be mixed while the items keep their order in the text. Options that the line does not name
// stay as BreakOptions starts them.
struct ParagraphCase {
    std::vector<Item> items;
    BreakOptions options;
};

// An empty text gives an empty list, and a separator at the very end adds no number. An empty
// piece between two separators makes std::stoll throw, as does one that does not start with a
// number.
inline std::vector<long long> numbers(const std::string& text, char separator) {
    std::vector<long long> out;
    std::stringstream s(text);
    std::string part;
    while (std::getline(s, part, separator)) out.push_back(std::stoll(part));
    return out;
}

/// Reads "name=value ... b:W g:W:ST:SH:STO:SHO p:V:W:F:A" (see linebreak.lua).
inline ParagraphCase parseCase(const std::string& line) {
    ParagraphCase c;
    BreakOptions& o = c.options;
    std::stringstream s(line);
    std::string field;
    // Needs three numbers or all five, in the order width, stretch, stretch order, shrink, shrink
    // order. A glue item below has shrink before both orders instead.
    auto glue = [](const std::vector<long long>& v) {
        Glue g;
        g.width = Scaled(v[0]);
        g.stretch = Scaled(v[1]);
        g.stretchOrder = GlueOrder(v[2]);
        if (v.size() > 3) {
            g.shrink = Scaled(v[3]);
            g.shrinkOrder = GlueOrder(v[4]);
        }
        return g;
    };
    while (s >> field) {
        const auto eq = field.find('=');
        if (eq != std::string::npos) {
            const std::string k = field.substr(0, eq), v = field.substr(eq + 1);
            // TeX's integer parameters (Scaled is an int too), by name.
            const std::pair<const char*, int*> integers[] = {
                {"hsize", &o.hsize},
                {"tolerance", &o.tolerance},
                {"pretolerance", &o.pretolerance},
                {"linepenalty", &o.linePenalty},
                {"adjdemerits", &o.adjDemerits},
                {"doublehyphendemerits", &o.doubleHyphenDemerits},
                {"finalhyphendemerits", &o.finalHyphenDemerits},
                {"emergencystretch", &o.emergencyStretch},
                {"looseness", &o.looseness},
                {"hangindent", &o.hangIndent},
                {"hangafter", &o.hangAfter}};
            // The flag is needed because a continue inside the loop over the names would not leave
            // the field.
            bool integer = false;
            for (const auto& [name, target] : integers)
                if (k == name) *target = int(std::stoll(v)), integer = true;
            if (integer) continue;
            if (k == "leftskip")
                o.leftSkip = glue(numbers(v, ','));
            else if (k == "rightskip")
                o.rightSkip = glue(numbers(v, ','));
            else if (k == "parfillskip")
                o.parFillSkip = glue(numbers(v, ','));
            else if (k == "parshape") {
                const auto p = numbers(v, ',');
                // Takes the numbers in pairs, so "0,300,20,280" appends {0, 300} and {20, 280}; an
                // odd last number is dropped.
                for (std::size_t i = 0; i + 1 < p.size(); i += 2)
                    o.parShape.push_back({Scaled(p[i]), Scaled(p[i + 1])});
            }
            // A name that matched nothing also ends here, ignored without an error.
            continue;
        }
        // Drops the letter and its colon, so "g:10:3:2:0:0" leaves 10, 3, 2, 0, 0.
        const auto f = numbers(field.substr(2), ':');
        switch (field[0]) {
            case 'b':
                c.items.push_back(Item::box(Scaled(f[0])));
                break;
            case 'g':
                c.items.push_back(Item::glue(Scaled(f[0]), Scaled(f[1]), Scaled(f[2]),
                                             GlueOrder(f[3]), GlueOrder(f[4])));
                break;
            default:
                // Any letter but b and g lands here and needs four numbers. A nonzero fourth makes
                // a hyphenation, and the third is then not used.
                c.items.push_back(f[3] != 0 ? Item::hyphenation(int(f[0]), Scaled(f[1]))
                                            : Item::penalty(int(f[0]), Scaled(f[1]), f[2] != 0));
        }
    }
    return c;
}

/// "7 15;DEMERITS;LOOSENESS": where each line ends.
inline std::string describeBreaks(const BreakResult& r) {
    // Lines ending at 7 and 15 with 1200 demerits and looseness 0 give "7 15;1200;0"; with no
    // lines the text starts at the first semicolon.
    std::string out;
    for (const Line& l : r.lines) {
        if (!out.empty()) out += ' ';
        out += std::to_string(l.end);
    }
    return out + ";" + std::to_string(r.demerits) + ";" + std::to_string(r.looseness);
}

}  // namespace Text::Hyphenation::paragraphs
