// The HTML and XHTML mode on the document set in tests/data/html.
#include <gumbo.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "TestSupport.hpp"
#include "Text/Hyphenation/Html.hpp"

namespace {

using namespace testsupport;

std::string readFile(const std::string& name) {
    return readBytes(std::string(HYPHENATION_TEST_DATA) + "/html/" + name);
}

// The parse tree as text: elements with their attributes, text with soft
// hyphens removed, comments. Two documents that differ only by soft hyphens
// in their text give the same dump.
void dump(const GumboNode* node, std::string& out) {
    // The walk recurses once per level of nesting, so it suits the small fixtures and not the very
    // deep documents built further down.
    switch (node->type) {
        case GUMBO_NODE_DOCUMENT:
            for (unsigned i = 0; i < node->v.document.children.length; ++i)
                dump(static_cast<const GumboNode*>(node->v.document.children.data[i]), out);
            return;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: {
            const GumboElement& e = node->v.element;
            out += "<";
            // Gumbo has no normalized name for a tag it does not know, so the tag's source text is
            // used. That text points into the parsed input, which must still be alive.
            out += e.tag == GUMBO_TAG_UNKNOWN
                       ? std::string(e.original_tag.data, e.original_tag.length)
                       : gumbo_normalized_tagname(e.tag);
            for (unsigned i = 0; i < e.attributes.length; ++i) {
                const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
                // Attribute values go in unchanged, soft hyphens included, so a separator put
                // inside an attribute makes the dumps differ. The same holds for comments below.
                out += std::string(" ") + a->name + "=[" + a->value + "]";
            }
            out += ">";
            for (unsigned i = 0; i < e.children.length; ++i)
                dump(static_cast<const GumboNode*>(e.children.data[i]), out);
            out += "</>";
            return;
        }
        case GUMBO_NODE_COMMENT:
            out += std::string("<!--") + node->v.text.text + "-->";
            return;
        default:
            // Text, white space and character data share the v.text member. The braces mark where
            // one node ends, so text that was split or merged shows up even if its characters
            // agree.
            out += "{" + withoutShy(node->v.text.text) + "}";
            return;
    }
}

std::string parsed(const std::string& html) {
    // The tree keeps pointers into html, so the string has to outlive it. The dump is a separate
    // copy and can be returned after the tree is destroyed.
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    std::string out;
    dump(output->root, out);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return out;
}

HtmlResult hyphenatedDocument(const std::string& name) {
    HtmlOptions options;
    // Words outside any lang attribute count as English. Without a default they would be left
    // alone.
    options.defaultLanguage = Language::English_US;
    return hyphenateHtml(readFile(name), options);
}

TEST(Html, OnlyTextContentChangesAndBytesComeBack) {
    for (const char* name : {"page.html", "chapter.xhtml", "malformed.html", "empty.html"}) {
        SCOPED_TRACE(name);
        const std::string input = readFile(name);
        const HtmlResult result = hyphenatedDocument(name);
        // The next check removes soft hyphens from the output but not from the input, so a fixture
        // that held one would fail although nothing was wrong.
        ASSERT_EQ(input.find(kShy), std::string::npos);  // the fixtures hold no raw soft hyphen
        EXPECT_EQ(withoutShy(result.document), input);
        // The byte comparison would accept a soft hyphen placed in a tag or an attribute, since it
        // strips them everywhere. Parsing both documents and comparing the trees catches that.
        EXPECT_EQ(parsed(result.document), parsed(input));
        // A hyphenator that did nothing would pass the checks above, so each fixture except the
        // empty one must change.
        EXPECT_TRUE(std::string_view(name) == "empty.html" || result.document != input);
    }
}

TEST(Html, WordsInEachLanguageAndWhatIsLeftAlone) {
    const HtmlResult page = hyphenatedDocument("page.html");
    const std::string& out = page.document;
    auto has = [&](std::string_view text) { return out.find(text) != std::string::npos; };
    // What must be left alone is tested by finding it whole: a single soft hyphen inside
    // typesetting would make the search for that text fail. The markup or the words around it tie
    // most rows to one place in the page, since the same word occurs in many.
    struct Case {
        const char* text;
        bool present;
    } cases[] = {
        {"Au\u00ADto\u00ADmatic hy\u00ADphen\u00ADation of type\u00ADset\u00ADting &amp; "
         "doc\u00ADu\u00ADmen\u00ADta\u00ADtion",
         true},
        {"Sil\u00ADben\u00ADtren\u00ADnung", true},  // German inside English
        {"hy\u00ADphé\u00ADna\u00ADtion au\u00ADto\u00ADma\u00ADtique",
         true},  // French inside German
        {"<span lang=\"en-GB\">hy\u00ADphen\u00ADa\u00ADtion</span>", true},
        {"Ав\u00ADто\u00ADма\u00ADти\u00ADче\u00ADский пе\u00ADре\u00ADнос: кто-нибудь", true},
        {"&lt;type\u00ADset\u00ADting&gt;", true},
        {"hy<b>phen</b>ation, re<i>con</i>figuration", true},  // words across inline markup
        {"hy&shy;phenation, typeset&#173;ting, associ&#xAD;ation", true},
        {"https://example.com/documentation or write to maintainer@example.org", true},
        {"maximumConnectionCount, max_connection_count, x86_64", true},
        {"<p lang=\"tlh\">Klingonlanguage stays.</p>", true},
        {"<p lang=\"\">Undetermined language stays.</p>", true},
        {"<title>Hyphenation and typesetting</title>", true},
        {"/* typesetting */", true},
        {"var documentation", true},
        {"<pre>preformatted typesetting</pre>", true},
        {"<code>maximumvalue</code> <kbd>typesetting</kbd> <samp>typesetting</samp> "
         "<var>typesetting</var>",
         true},
        {"<textarea>typesetting in a textarea</textarea>", true},
        {"<text x=\"0\" y=\"5\">typesetting</text>", true},
        {"<mi>typesetting</mi>", true},
        {"Protected typesetting by class.", true},
        {"<!-- a comment about hyphenation -->", true},
        {"href=\"/documentation/\" title=\"documentation\"", true},
        {"typesetting<wbr>again", true},
        {"class=\"introduction lead\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(has(c.text), c.present);
    }
    // The paragraph with an empty lang is not reported: an empty value says that the language is
    // undetermined, which differs from naming one that has no rules.
    EXPECT_EQ(page.unknownLanguages, (std::vector<std::string>{"tlh"}));

    const std::string chapter = hyphenatedDocument("chapter.xhtml").document;
    EXPECT_NE(chapter.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos);
    EXPECT_NE(
        chapter.find("Ein deut\u00ADscher Ab\u00ADsatz über Sil\u00ADben\u00ADtren\u00ADnung"),
        std::string::npos);
    EXPECT_NE(chapter.find("Type\u00ADset\u00ADting a chap\u00ADter"), std::string::npos);
    EXPECT_NE(chapter.find("<![CDATA[typesetting inside character data]]>"), std::string::npos);
    // The apostrophe is written as a numeric reference and must come out as it was, with the word
    // in front of it still hyphenated.
    EXPECT_NE(chapter.find("pub\u00ADli\u00ADca\u00ADtion&#8217;s"), std::string::npos);

    const std::string malformed = hyphenatedDocument("malformed.html").document;
    // A bare less-than sign and bare ampersands are text here. They must neither be escaped nor
    // swallow the words that follow.
    EXPECT_NE(malformed.find(
                  "a < b & c; doc\u00ADu\u00ADmen\u00ADta\u00ADtion & type\u00ADset\u00ADting"),
              std::string::npos);
    EXPECT_NE(malformed.find("class=donthyphenate>documentation</a>"), std::string::npos);
    EXPECT_NE(malformed.find("<!-- unclosed comment about hyphenation"), std::string::npos);
}

TEST(Html, LanguagesSeparatorsAndClasses) {
    const std::string doc = "<p>typesetting <span class=\"plain keep\">typesetting</span></p>";
    HtmlOptions none;
    const HtmlResult untouched = hyphenateHtml(doc, none);
    EXPECT_EQ(untouched.document, doc);  // no language given: nothing to do
    // Tells the caller that there was text which no language covered, which explains an unchanged
    // document.
    EXPECT_TRUE(untouched.textWithoutLanguage);
    HtmlOptions entity;
    entity.defaultLanguage = Language::English_US;
    entity.text.separator = "&shy;";
    // The class attribute is read as a list of names, so keep matches although it stands second,
    // after plain.
    entity.skipClasses = {"keep"};
    // The first word changes and the skipped one does not, in the same paragraph and language; the
    // class alone makes the difference.
    EXPECT_EQ(hyphenateHtml(doc, entity).document,
              "<p>type&shy;set&shy;ting <span class=\"plain keep\">typesetting</span></p>");
    HtmlOptions wide = entity;
    // These minimums allow pieces of one letter. The paragraph's own lang takes the place of the
    // English default that this copy of the options still carries.
    wide.leftMin = 1;
    wide.rightMin = 1;
    wide.skipClasses.clear();
    EXPECT_EQ(hyphenateHtml("<p lang=de-CH>Strasse</p>", wide).document,
              "<p lang=de-CH>Stras&shy;se</p>");
    // A deeply nested document needs no deep recursion; past 1,024 levels
    // the content is left alone (and the parser never sees it), so its time
    // stays linear, whatever the shape of the nesting.
    auto nested = [](std::string_view open, std::size_t depth) {
        std::string deep;
        for (std::size_t i = 0; i < depth; ++i) deep += open;
        return deep;
    };
    // The self-closing div belongs in this list because HTML ignores the slash on such an element,
    // so each one opens another level.
    for (const char* open : {"<span>", "<div>", "<i>", "<div/>", "<b class=x>"}) {
        SCOPED_TRACE(open);
        // 1,000 levels lie below the limit, so the word at the bottom is hyphenated as usual.
        const std::string shallow = nested(open, 1000) + "typesetting";
        EXPECT_EQ(hyphenateHtml(shallow, entity).document,
                  nested(open, 1000) + "type&shy;set&shy;ting");
        // Nothing is closed, so the paragraph at the end lies inside the deep part as well and the
        // whole document must come back unchanged.
        const std::string deep = nested(open, 200000) + "typesetting <p>typesetting";
        EXPECT_EQ(hyphenateHtml(deep, entity).document, deep);
    }
    // Closed elements do not add up, and what follows a deep part is read.
    const std::string closed = nested("<div><p>a</p></div>", 5000) + "<p>typesetting</p>";
    EXPECT_EQ(hyphenateHtml(closed, entity).document,
              nested("<div><p>a</p></div>", 5000) + "<p>type&shy;set&shy;ting</p>");
    // The closing div ends all 3,000 open i elements at once. The depth must drop with it, so the
    // first word is left alone and the paragraph after it is hyphenated.
    const std::string back = "<div>" + nested("<i>", 3000) + "typesetting</div><p>typesetting</p>";
    EXPECT_EQ(hyphenateHtml(back, entity).document,
              "<div>" + nested("<i>", 3000) + "typesetting</div><p>type&shy;set&shy;ting</p>");
}

// The inline code of documentation generators is left alone by default.
TEST(Html, CodeClassesOfDocumentationGenerators) {
    // Holds class names directly on the text, on an outer element and in a list of two. The last
    // span's class begins with a name from the list without being equal to it.
    const std::string doc =
        "<p>Run <span class=\"command\"><strong>dselect</strong></span>, see "
        "<span class=\"citerefentry\"><span class=\"refentrytitle\">dpkg-buildpackage</span>"
        "(1)</span> and <em class=\"manpage\">apt-cache(8)</em>; "
        "<a class=\"fn\" href=\"x\">hyphenate</a> <span class=\"math "
        "inline\">\\(hyphenation\\)</span> "
        "<code class=\"docutils literal\"><span class=\"pre\">typesetting</span></code> "
        "<span class=\"commander\">typesetting</span></p>";
    HtmlOptions en;
    en.defaultLanguage = Language::English_US;
    en.text.separator = "|";
    // Only the last word, whose class merely starts like one of them, changes.
    std::string expected = doc;
    // The word occurs twice, first inside the code element, so the search runs from the end. 11 is
    // the length of typesetting.
    expected.replace(expected.rfind("typesetting"), 11, "type|set|ting");
    EXPECT_EQ(hyphenateHtml(doc, en).document, expected);
    HtmlOptions off = en;
    // Both have to go: the built-in names are switched off here and the caller's skip list is
    // emptied on the next line. The same words are then ordinary text.
    off.codeClasses = false;
    off.skipClasses.clear();
    const std::string all = hyphenateHtml(doc, off).document;
    EXPECT_NE(all.find("<strong>ds|e|lect</strong>"), std::string::npos) << all;
    // A hyphen already in the text stays as it is, and no separator is added beside it; the breaks
    // fall inside the second part.
    EXPECT_NE(all.find("dpkg-build|pack|age"), std::string::npos) << all;
    EXPECT_NE(all.find(">hy|phen|ate</a>"), std::string::npos) << all;
    // The list is sorted and holds each generator's names.
    const auto classes = codeClasses();
    // The searches below are binary and give a meaningful answer only on a sorted list.
    EXPECT_TRUE(std::is_sorted(classes.begin(), classes.end()));
    for (std::string_view name :
         {"command", "refentrytitle", "manpage", "member-name-link", "fn", "sourceCode"})
        EXPECT_TRUE(std::binary_search(classes.begin(), classes.end(), name)) << name;
}

// A document that is XML is read as XML: its empty elements are empty.
TEST(Html, XhtmlIsReadAsXml) {
    HtmlOptions en;
    en.defaultLanguage = Language::English_US;
    en.text.separator = "|";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string root = "<html xmlns=\"http://www.w3.org/1999/xhtml\">";
    // In the last row a comment stands between setting and typesetting. It does not end the word,
    // so the letters on both sides count as one word that runs across markup and is left alone,
    // whereas an empty code element before a word does not hinder it. In the German row the
    // separator falls in front of the sharp s reference, not inside it.
    struct Case {
        std::string input, expected;
    } cases[] = {
        // Empty elements that an HTML parser reads as start tags.
        {head + root +
             "<head><script "
             "src=\"a.js\"/><title/><style/></head><body><p>typesetting</p></body></html>",
         head + root +
             "<head><script "
             "src=\"a.js\"/><title/><style/></head><body><p>type|set|ting</p></body></html>"},
        {root + "<p><code/>typesetting <span class=\"donthyphenate\"/>typesetting</p></html>",
         root + "<p><code/>type|set|ting <span class=\"donthyphenate\"/>type|set|ting</p></html>"},
        // XHTML's named references are HTML's, and count as their characters.
        {root + "<p lang=\"de\">R&auml;umen&nbsp;Stra&szlig;e</p></html>",
         root + "<p lang=\"de\">R&auml;u|men&nbsp;Stra|&szlig;e</p></html>"},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
         "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">" +
             root +
             "<p>hyphen&shy;ation&#160;typesetting&amp;typesetting&unknown;typesetting</p></html>",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
         "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">" +
             root +
             "<p>hyphen&shy;ation&#160;type|set|ting&amp;type|set|ting&unknown;type|set|ting</p></"
             "html>"},
        // xml:lang, CDATA left alone, other vocabularies left alone, line ends.
        {head + root +
             "<p xml:lang=\"de\">Silbentrennung <![CDATA[Silbentrennung]]></p>"
             "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>typesetting</text></svg>"
             "<p>type\r\nsetting<!-- c -->typesetting</p></html>",
         head + root +
             "<p xml:lang=\"de\">Sil|ben|tren|nung <![CDATA[Silbentrennung]]></p>"
             "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>typesetting</text></svg>"
             "<p>type\r\nsetting<!-- c -->typesetting</p></html>"},
    };
    // Each row must be taken as XHTML without being asked for, whether an XML declaration, a
    // document type or the root's namespace alone comes first. An entity that nobody declared is
    // not an error: it is copied as it stands, and the words around it are hyphenated.
    for (const auto& c : cases) {
        const HtmlResult r = hyphenateHtml(c.input, en);
        EXPECT_EQ(r.document, c.expected);
        EXPECT_EQ(r.markup, Markup::Xhtml);
        EXPECT_EQ(r.xmlError, "");
    }
    // Malformed XML is read as HTML, and the result says why.
    const HtmlResult broken = hyphenateHtml(head + root + "<p>typesetting<br></p></html>", en);
    EXPECT_EQ(broken.document, head + root + "<p>type|set|ting<br></p></html>");
    EXPECT_EQ(broken.markup, Markup::Html);
    EXPECT_EQ(broken.xmlError, "line 2, column 64: mismatched tag");
    // Forced readings: an HTML page as XML, an XHTML one as HTML.
    HtmlOptions xml = en;
    xml.markup = Markup::Xhtml;
    // The fragment has no namespace or declaration, so it is read as XML because of the option.
    // The code element is then empty and the word lies outside it.
    EXPECT_EQ(hyphenateHtml("<p><code/>typesetting</p>", xml).document,
              "<p><code/>type|set|ting</p>");
    HtmlOptions html = en;
    html.markup = Markup::Html;
    const HtmlResult asHtml = hyphenateHtml(root + "<p><code/>typesetting</p></html>", html);
    EXPECT_EQ(asHtml.markup, Markup::Html);
    // As HTML the slash is ignored and the code element stays open, so the word is inside it. The
    // output equals the input, in contrast to the same markup read as XML above.
    EXPECT_EQ(asHtml.document, root + "<p><code/>typesetting</p></html>");  // inside the code
    // A page that only mentions the namespace is HTML.
    EXPECT_EQ(hyphenateHtml("<p title=\"xmlns='http://www.w3.org/1999/xhtml'\">a</p>", en).markup,
              Markup::Html);
}

// A page in another encoding: its words found in the decoded text, each
// separator written so that it means itself in that encoding.
TEST(Html, EncodingsAsBrowsersFindThem) {
    HtmlOptions o;
    // The literal is cut after the byte DF because a hex escape takes in as many hex digits as
    // follow it, and the next letter, e, is one.
    const std::string body =
        "<p lang=\"de\">Gr\xF6\xDF"
        "enverh\xE4ltnisse</p>";
    // In this encoding the soft hyphen is the single byte AD, so the expected text holds raw bytes
    // and no references.
    const std::string latin1 =
        "Gr\xF6\xAD\xDF"
        "en\xAD"
        "ver\xAD"
        "h\xE4lt\xAD"
        "nis\xAD"
        "se";
    // The encoding column is the name reported back, which need not be the one in the document:
    // iso-8859-1 is reported as windows-1252, as browsers read it. The UTF-16 row passes its
    // lengths because the text holds zero bytes, at which a plain literal would end; 34 grows to
    // 36 since one soft hyphen takes two bytes there.
    struct Case {
        std::string input, expected, encoding;
    } cases[] = {
        {"<meta charset=\"iso-8859-1\">" + body,
         "<meta charset=\"iso-8859-1\"><p lang=\"de\">" + latin1 + "</p>", "windows-1252"},
        {"<!-- x --><META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=Windows-1252'>" +
             body,
         "<!-- x --><META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=Windows-1252'>"
         "<p lang=\"de\">" +
             latin1 + "</p>",
         "windows-1252"},
        // KOI8-R has no soft hyphen: the reference stands for it.
        {"<meta charset=koi8-r><p lang=ru>\xD0\xC5\xD2\xC5\xCE\xCF\xD3</p>",
         "<meta charset=koi8-r><p lang=ru>\xD0\xC5&shy;\xD2\xC5&shy;\xCE\xCF\xD3</p>", "KOI8-R"},
        // In XML the reference is numeric: XML has no &shy;.
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><html "
         "xmlns=\"http://www.w3.org/1999/xhtml\"><p lang=\"en\">typesetting</p></html>",
         "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><html "
         "xmlns=\"http://www.w3.org/1999/xhtml\"><p lang=\"en\">type&#173;set&#173;ting</p></html>",
         "Shift_JIS"},
        // A byte-order mark first: UTF-16, whatever the meta says.
        {std::string("\xFF\xFE<\0p\0 \0l\0a\0n\0g\0=\0e\0n\0>\0t\0a\0b\0l\0e\0", 34),
         std::string("\xFF\xFE<\0p\0 \0l\0a\0n\0g\0=\0e\0n\0>\0t\0a\0\xAD\0b\0l\0e\0", 36),
         "UTF-16LE"},
        {"<meta charset=utf-8><p lang=de>Gr\xC3\xB6\xC3\x9F"
         "e</p>",
         "<meta charset=utf-8><p lang=de>Gr\xC3\xB6\xC2\xAD\xC3\x9F"
         "e</p>",
         "UTF-8"},
    };
    for (const auto& c : cases) {
        // No default language is set, so each row's words are hyphenated by the lang attribute
        // that the decoder has to find first.
        const HtmlResult r = hyphenateHtml(c.input, o);
        EXPECT_EQ(r.document, c.expected);
        EXPECT_EQ(r.encoding, c.encoding);
    }
    // The caller's encoding comes before the declarations.
    HtmlOptions given;
    given.encoding = "ISO-8859-2";
    given.text.separator = "\u2027";  // not in ISO-8859-2: a numeric reference
    // The bytes are not valid UTF-8, so following the meta element would not give the Polish word.
    // Its declaration is copied into the output unchanged although it was not used.
    EXPECT_EQ(hyphenateHtml("<meta charset=utf-8><p lang=pl>\xB3\xF3"
                            "d\xBC"
                            "ka</p>",
                            given)
                  .document,
              "<meta charset=utf-8><p lang=pl>\xB3\xF3"
              "d\xBC&#x2027;"
              "ka</p>");
    // An encoding that the converter does not know is an error.
    EXPECT_THROW(
        {
            try {
                (void)hyphenateHtml("<meta charset=\"x-klingon\"><p lang=en>typesetting</p>", o);
            } catch (const Error& e) {
                EXPECT_STREQ(
                    e.what(),
                    "unknown encoding \"x-klingon\" (named by the document's <meta> charset)");
                // Throws the error on to EXPECT_THROW. Without this line the inner catch would end
                // it, and the test would report that nothing was thrown.
                throw;
            }
        },
        Error);
}

TEST(Html, WordEndsAndTextThatIsNotText) {
    HtmlOptions en;
    en.defaultLanguage = Language::English_US;
    en.text.separator = "-";
    // Inline elements such as b and i join the letters around them into one word, which is then
    // left alone. A sup or sub ends the word instead, so documentation in front of a note mark
    // keeps its breaks, even when a link lies between them.
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        // sup and sub end a word: note marks and pandoc's footnote references.
        {"<p>documentation<sup>1</sup></p>", "<p>doc-u-men-ta-tion<sup>1</sup></p>"},
        {"<p>documentation<a href=\"#fn1\" class=\"footnote-ref\" id=\"fnref1\" "
         "role=\"doc-noteref\"><sup>1</sup></a> typesetting</p>",
         "<p>doc-u-men-ta-tion<a href=\"#fn1\" class=\"footnote-ref\" id=\"fnref1\" "
         "role=\"doc-noteref\"><sup>1</sup></a> type-set-ting</p>"},
        {"<p>H<sub>2</sub>O documentation</p>", "<p>H<sub>2</sub>O doc-u-men-ta-tion</p>"},
    };
    for (const auto& c : cases) EXPECT_EQ(hyphenateHtml(c.input, en).document, c.expected);
    // Every subtag of a lang value counts; a Chinese page names no rules, so
    // the Latin words in it are left alone.
    const HtmlResult tags = hyphenateHtml(
        "<p lang=de-DE-1901>Kasten</p><p lang=de-CH-1996>Kasten</p>"
        "<p lang=zh-CN>Linux documentation</p><p lang=zh-Latn-pinyin>zhongwen</p>",
        en);
    // The year is found whether or not a region stands before it and decides the rules: 1901 keeps
    // s and t together, as in Ka-sten, and 1996 parts them, as in Kas-ten. The pinyin subtag
    // likewise selects rules, although zh-CN has none.
    EXPECT_EQ(tags.document,
              "<p lang=de-DE-1901>Ka-sten</p><p lang=de-CH-1996>Kas-ten</p>"
              "<p lang=zh-CN>Linux documentation</p><p lang=zh-Latn-pinyin>zhong-wen</p>");
    // The value is reported as written, region included, and the pinyin paragraph does not appear.
    EXPECT_EQ(tags.unknownLanguages, std::vector<std::string>{"zh-CN"});
    // A byte-order mark is not text outside every lang attribute.
    // (Named options: GCC 12 at -O2 warns falsely about a default argument's
    // temporary.)
    const HtmlOptions defaults;
    const HtmlResult bom =
        hyphenateHtml("\xEF\xBB\xBF<html lang=en><p>typesetting</p></html>", defaults);
    // The mark stands in front of the html element and so outside its lang. If it counted as text,
    // each page that starts with one would be reported.
    EXPECT_FALSE(bom.textWithoutLanguage);
    EXPECT_EQ(bom.document, "\xEF\xBB\xBF<html lang=en><p>type\u00ADset\u00ADting</p></html>");
    // The counterpart: real text after the mark and outside any lang is still reported.
    EXPECT_TRUE(hyphenateHtml("\xEF\xBB\xBFtext<p lang=en>a</p>", defaults).textWithoutLanguage);
}

// A character reference counts as the character it stands for, with or
// without its semicolon (as HTML5 reads the legacy names), and no separator
// ever goes inside one.
TEST(Html, CharacterReferencesAreTheirCharacters) {
    HtmlOptions o;
    o.text.separator = "|";
    // A name without its semicolon ends where a legacy name ends: informaci&oacuten is the o with
    // accent followed by n, and &ampersand is an ampersand followed by ersand, which breaks as
    // er|sand. A reference that is no letter ends the word. A soft hyphen reference stays part of
    // it, and a word that already has one gets no separators.
    struct Case {
        const char* input;
        const char* expected;
    } cases[] = {
        {"<p lang=es>informaci&oacuten</p>", "<p lang=es>in|for|ma|ci&oacuten</p>"},
        {"<p lang=es>informaci&oacute;n</p>", "<p lang=es>in|for|ma|ci&oacute;n</p>"},
        {"<p lang=de>Stra&szlig;e R&auml;umen R&aumlumen</p>",
         "<p lang=de>Stra|&szlig;e R&auml;u|men R&aumlu|men</p>"},
        {"<p lang=fr>&Eacute;l&eacute;mentaire</p>", "<p lang=fr>&Eacute;l&eacute;|men|taire</p>"},
        // Not references, or references that are no letters.
        {"<p lang=en>AT&T typesetting&amp;hyphenation &ampersand</p>",
         "<p lang=en>AT&T type|set|ting&amp;hy|phen|ation &amper|sand</p>"},
        {"<p lang=en>typesetting&notit; &NotEqualTilde;typesetting</p>",
         "<p lang=en>type|set|ting&notit; &NotEqualTilde;type|set|ting</p>"},
        {"<p lang=en>hyphen&shy;ation hyphen&shyation typesetting&nbsptypesetting</p>",
         "<p lang=en>hyphen&shy;ation hyphen&shyation type|set|ting&nbsptype|set|ting</p>"},
        {"<p lang=en>type\r\nsetting&#8212;hyphenation&#x2014;typesetting</p>",
         "<p lang=en>type\r\nset|ting&#8212;hy|phen|ation&#x2014;type|set|ting</p>"},
    };
    for (const auto& c : cases) EXPECT_EQ(hyphenateHtml(c.input, o).document, c.expected);

    // Words written with references break as the same words in characters.
    const std::pair<const char*, const char*> references[] = {
        {"ä", "auml"},   {"ö", "ouml"},  {"ü", "uuml"},   {"ß", "szlig"},  {"é", "eacute"},
        {"è", "egrave"}, {"ê", "ecirc"}, {"à", "agrave"}, {"ç", "ccedil"}, {"Ä", "Auml"},
        {"É", "Eacute"}, {"ô", "ocirc"}, {"î", "icirc"},  {"û", "ucirc"},  {"ë", "euml"},
    };
    const std::pair<Language, std::vector<std::string>> words[] = {
        {Language::German_1996,
         {"Räumen", "Straße", "Übergrößenträger", "Schlüsselübergabe", "Äußerlichkeiten",
          "Größenverhältnisse", "Fußgängerübergänge"}},
        {Language::French,
         {"élémentaire", "préférée", "caractéristiques", "français", "Élèves", "bêtement",
          "fenêtre", "naïveté", "hôpital", "coïncidence", "piqûre"}},
    };
    for (const auto& [language, list] : words) {
        // The rules are built once per language and serve the plain words that the HTML results
        // are compared with.
        const TextRules rules(language);
        for (const std::string& word : list)
            for (const char* end : {";", ""}) {
                std::string written;
                // Walks the word by bytes. A listed character is matched on its whole UTF-8
                // sequence and replaced by its reference, and the position moves on by that
                // sequence's length.
                for (std::size_t at = 0; at < word.size();) {
                    bool replaced = false;
                    for (const auto& [character, name] : references)
                        if (word.compare(at, std::strlen(character), character) == 0) {
                            written += std::string("&") + name + end;
                            at += std::strlen(character);
                            replaced = true;
                            break;
                        }
                    // Copies one byte, which may be part of a longer character. The i with
                    // diaeresis in naïveté is not in the table, so it goes over byte by byte and
                    // the word mixes characters and references.
                    if (!replaced) written += word[at++];
                }
                HtmlOptions in;
                in.text.separator = "|";
                in.defaultLanguage = language;
                std::string out = hyphenateHtml("<p>" + written + " </p>", in).document;
                // Turns the references back into characters so that the two results can be
                // compared. A separator placed inside a reference would stop the search from
                // finding it, and the comparison below would then fail. The inner loop ends
                // because no replacement holds an ampersand.
                for (const auto& [character, name] : references)
                    for (std::size_t at;
                         (at = out.find(std::string("&") + name + end)) != std::string::npos;)
                        out.replace(at, std::strlen(name) + 1 + std::strlen(end), character);
                // The expected text is the plain word through hyphenateText with the same
                // separator and options, so the breaks must fall at the same letters however the
                // word was written.
                EXPECT_EQ(out, "<p>" + hyphenateText(rules, word, in.text) + " </p>") << written;
            }
    }
}

}  // namespace
