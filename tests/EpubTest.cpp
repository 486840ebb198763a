// The EPUB mode on the books that tests/make-epubs.py builds.
#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "TestSupport.hpp"
#include "Text/Hyphenation/Epub.hpp"

namespace {

using namespace testsupport;

// Fixture names are relative to HYPHENATION_EPUBS, a string the build defines. No check is made
// that the file exists.
std::string epubPath(const std::string& name) {
    return std::string(HYPHENATION_EPUBS) + "/" + name;
}

// An entry as the archive stores it and as it inflates.
struct Entry {
    std::string name;
    std::uint16_t method;
    std::time_t mtime;
    std::string stored;  // the compressed bytes
    std::string data;    // inflated
};

// The caller passes the size that zip_stat_index gave for the same view of the entry: comp_size
// with ZIP_FL_COMPRESSED, size without it. EXPECT is used and not ASSERT because ASSERT returns
// without a value, which a function returning a string cannot do; hence the separate null check.
std::string readAll(zip_t* z, zip_uint64_t i, zip_flags_t flags, std::uint64_t size) {
    zip_file_t* f = zip_fopen_index(z, i, flags);
    EXPECT_NE(f, nullptr);
    if (f == nullptr) return {};
    std::string bytes(std::size_t(size), '\0');
    const zip_int64_t n = zip_fread(f, bytes.data(), bytes.size());
    zip_fclose(f);
    // Comparing as signed numbers catches a short read and also the -1 that zip_fread returns on
    // failure.
    EXPECT_EQ(n, zip_int64_t(size));
    return bytes;
}

// Reads the whole archive in memory, in directory order, so that two books can be compared entry
// by entry. A book that does not open records a failure and gives an empty vector, so callers
// check for emptiness before using front().
std::vector<Entry> entries(const std::string& book) {
    zip_error_t error;
    zip_error_init(&error);
    // The zero leaves the buffer with the caller: libzip reads straight from book's bytes and does
    // not free them. The string must therefore stay alive and unchanged until zip_discard below.
    zip_source_t* source = zip_source_buffer_create(book.data(), book.size(), 0, &error);
    // ZIP_CHECKCONS makes libzip compare the archive's headers with each other, so a book written
    // with inconsistent headers fails here and not in some later reader.
    zip_t* z = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    // The message has to be taken before zip_error_fini, which releases what the error holds.
    EXPECT_NE(z, nullptr) << zip_error_strerror(&error);
    zip_error_fini(&error);
    std::vector<Entry> all;
    if (z == nullptr) return all;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        // Each entry is read twice, first as the raw compressed bytes and then inflated. The name
        // is copied into a std::string because st.name points into memory that belongs to the
        // archive.
        all.push_back({st.name, st.comp_method, st.mtime,
                       readAll(z, zip_uint64_t(i), ZIP_FL_COMPRESSED, st.comp_size),
                       readAll(z, zip_uint64_t(i), 0, st.size)});
    }
    // Closes the archive without writing anything back. By now the entries hold copies, so nothing
    // refers to it.
    zip_discard(z);
    return all;
}

// Every entry of `before` is in `after` in the same place, name, method and
// time; the content documents differ only by soft hyphens, and every other
// entry is stored byte for byte as it was.
void expectSameBook(const std::vector<Entry>& before, const std::vector<Entry>& after,
                    const std::vector<std::string>& documents) {
    // A fatal check, since the loop indexes both vectors with one counter. It leaves this helper
    // but not the calling test, which goes on.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i].name);
        EXPECT_EQ(after[i].name, before[i].name);
        EXPECT_EQ(after[i].method, before[i].method);
        EXPECT_EQ(after[i].mtime, before[i].mtime);
        if (std::find(documents.begin(), documents.end(), before[i].name) != documents.end()) {
            // Both checks are needed. Without the first, a document that was not hyphenated at all
            // would pass; the second shows that taking the soft hyphens out gives back the input,
            // so no other byte was added, lost or moved.
            EXPECT_NE(after[i].data, before[i].data);
            EXPECT_EQ(withoutShy(after[i].data), before[i].data);
        } else {
            // Comparing the compressed bytes is stricter than comparing the contents: an entry
            // that was inflated and compressed again could differ here although its data is the
            // same.
            EXPECT_EQ(after[i].stored, before[i].stored);
        }
    }
}

// The result refers into the vector passed in, so that vector must outlive it; a temporary one
// would leave the reference dangling.
const std::string& dataOf(const std::vector<Entry>& book, std::string_view name) {
    for (const Entry& e : book)
        if (e.name == name) return e.data;
    // A missing entry still needs something to refer to, hence the static empty string. The
    // searches made on it then fail too, after the failure that names the entry.
    static const std::string none;
    ADD_FAILURE() << "no entry " << name;
    return none;
}

TEST(Epub, Epub3InTwoLanguagesWithANavigationDocument) {
    const std::string book = readBytes(epubPath("book3.epub"));
    const EpubOptions options;
    const EpubResult r = hyphenateEpub(book, options);
    const std::vector<std::string> documents{"OEBPS/text/chapter 1.xhtml",
                                             "OEBPS/text/chapter2.xhtml"};
    // Just the two chapters are listed. Everything else in the book, the navigation document
    // included, therefore falls under the byte for byte comparison in expectSameBook.
    EXPECT_EQ(r.documents, documents);
    EXPECT_EQ(r.warnings, std::vector<std::string>{});
    EXPECT_EQ(r.unknownLanguages, std::vector<std::string>{});
    EXPECT_FALSE(r.textWithoutLanguage);
    const std::vector<Entry> before = entries(book), after = entries(r.book);
    expectSameBook(before, after, documents);
    ASSERT_FALSE(after.empty());
    // An EPUB's container format wants the mimetype entry first and uncompressed, so that the type
    // can be read at a fixed place in the file.
    EXPECT_EQ(after.front().name, "mimetype");
    EXPECT_EQ(after.front().method, ZIP_CM_STORE);
    // English by the package's dc:language; XML's empty elements are empty.
    const std::string& one = dataOf(after, "OEBPS/text/chapter 1.xhtml");
    // These parts show both sides: the heading, the paragraph and the text right after an empty
    // element get soft hyphens, while the command span, the code element, the title and the alt
    // text must be found whole.
    for (const char* part :
         {"<h1>Type\u00ADset\u00ADting and hy\u00ADphen\u00ADation</h1>",
          "jus\u00ADti\u00ADfied para\u00ADgraph&#8217;s", "<span class=\"command\">dselect</span>",
          "<code>documentation</code>", "title=\"2\"/>The doc\u00ADu\u00ADmen\u00ADta\u00ADtion",
          "<title>Typesetting and hyphenation</title>", "alt=\"A figure about hyphenation\""})
        EXPECT_NE(one.find(part), std::string::npos) << part;
    // German by the document's own xml:lang, English inside it.
    const std::string& two = dataOf(after, "OEBPS/text/chapter2.xhtml");
    for (const char* part : {"Die Sil\u00ADben\u00ADtren\u00ADnung macht den Block\u00ADsatz",
                             "An Eng\u00ADlish sen\u00ADtence about hy\u00ADphen\u00ADation"})
        EXPECT_NE(two.find(part), std::string::npos) << part;
}

TEST(Epub, Epub2WithTheLanguageOfItsPackage) {
    const std::string book = readBytes(epubPath("book2.epub"));
    EpubOptions german;
    // If the caller's default went ahead of the package's language, German rules would be applied
    // to the chapter and the French breaks looked for below would be at risk.
    german.html.defaultLanguage = Language::German_1996;  // the package's fr comes first
    const EpubResult r = hyphenateEpub(book, german);
    EXPECT_EQ(r.documents, std::vector<std::string>{"OEBPS/chapitre.xhtml"});
    const std::vector<Entry> after = entries(r.book);
    expectSameBook(entries(book), after, r.documents);
    EXPECT_NE(dataOf(after, "OEBPS/chapitre.xhtml")
                  .find("Les ca\u00ADrac\u00ADté\u00ADris\u00ADtiques élé\u00ADmen\u00ADtaires"),
              std::string::npos);
}

TEST(Epub, FileToFileWritesTheSameBook) {
    const std::string output = ::testing::TempDir() + "/hyphenated.epub";
    const EpubOptions options;
    const EpubResult r = hyphenateEpubFile(epubPath("book3.epub"), output, options);
    EXPECT_EQ(r.documents.size(), 2U);
    // The file must equal the result of a second, in-memory run byte for byte, so nothing that
    // changes from run to run may enter the book.
    EXPECT_EQ(readBytes(output), hyphenateEpub(readBytes(epubPath("book3.epub")), options).book);
    std::remove(output.c_str());
}

TEST(Epub, ACompressedMimetypeIsStored) {
    const EpubOptions options;
    const EpubResult r = hyphenateEpub(readBytes(epubPath("compressed-mimetype.epub")), options);
    const std::vector<Entry> after = entries(r.book);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front().name, "mimetype");
    EXPECT_EQ(after.front().method, ZIP_CM_STORE);
    EXPECT_EQ(after.front().data, "application/epub+zip");
    // Comparing the whole vector also shows that this repair is the one warning given.
    EXPECT_EQ(r.warnings,
              std::vector<std::string>{"the mimetype entry was compressed; it is stored now"});
}

TEST(Epub, DamagedAndRefusedBooksLeaveNoOutput) {
    // One encrypted content document refuses the whole book. The three damaged archives share one
    // message, while the two size cases differ: one passes a fixed limit, the other passes the
    // size its own header states.
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"encrypted.epub",
         "the EPUB's content document OEBPS/text/chapter2.xhtml is encrypted "
         "(META-INF/encryption.xml); the book cannot be hyphenated"},
        {"truncated.epub", "not a readable EPUB (zip archive): Not a zip archive"},
        {"bad-directory.epub", "not a readable EPUB (zip archive): Not a zip archive"},
        {"not-a-zip.epub", "not a readable EPUB (zip archive): Not a zip archive"},
        {"bomb.epub",
         "the EPUB's OEBPS/text/chapter2.xhtml inflates to more than 256 MiB; it is not read (a "
         "zip bomb?)"},
        {"lying-size.epub",
         "the EPUB's OEBPS/text/chapter2.xhtml inflates to more than its header says; it is not "
         "read (a zip bomb?)"},
        {"escape.epub", "the EPUB holds an entry whose name leaves the book: \"../escape.txt\""},
    };
    const std::string folder = ::testing::TempDir() + "/refused";
    // The folder is emptied first because the files in it are counted below; leftovers of an
    // earlier run would spoil the count.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string output = folder + "/out.epub";
    const EpubOptions options;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        expectError([&] { (void)hyphenateEpub(readBytes(epubPath(c.file)), options); }, c.message);
        // The temporary stream closes at the end of this statement, so the old content is on disk
        // before the next call tries to write the same path.
        std::ofstream(output) << "kept";
        expectError([&] { (void)hyphenateEpubFile(epubPath(c.file), output, options); }, c.message);
        // A refused book must leave an output file from before as it was, not truncated or half
        // written.
        EXPECT_EQ(readBytes(output), "kept");
        // One file in the folder means that out.epub is alone: no temporary file stays behind
        // after a failure.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                                std::filesystem::directory_iterator()),
                  1);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
