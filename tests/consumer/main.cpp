#include <Text/Hyphenation/Hyphenation.hpp>
#include <iostream>

int main() {
    using namespace Text::Hyphenation;
    const std::string out = hyphenated(english_US(), std::string_view("hyphenation"), "-");
    std::cout << out << '\n';
    return out == "hy-phen-ation" ? 0 : 1;
}
