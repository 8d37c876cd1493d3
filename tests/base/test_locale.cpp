/*
 * Checks how gettext catalogues are read and how the game picks and speaks a language.
 * Catalogue::parse() turns the text of a .po file into entries that find() looks up by context and
 * English text, and a faulty file leaves nothing behind. Placeholders and the choice of language
 * are tested as plain functions on strings, mostly through tables of cases. The Texts tests go the
 * whole way, from a file in a temporary directory through Texts::use() to Texts::tr(); as Texts
 * and Log are global, their fixture sets both up and puts them back around each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/locale.hpp"
#include "base/log.hpp"

using namespace scrub;
namespace fs = std::filesystem;

namespace {

// Shared with the Texts tests, which write it out as de.po and rely on "Rate", on "one" under
// "number" and on the empty "Store". It is a raw string, so the backslashes reach the parser as
// they stand in a file; a closing parenthesis followed directly by a double quote would end it
// early.
const char* kGood = R"(# A comment
msgid ""
msgstr ""
"Language: de\n"
"Content-Type: text/plain; charset=UTF-8\n"

#. the menu's button
msgid "Rate"
msgstr "Bewerten"

msgctxt "number"
msgid "one"
msgstr "eins"

msgid "one"
msgstr "ein"

msgid "Tap {a} plus {b}"
msgstr ""
"Tippen Sie "
"auf {a} plus {b}"

msgid "Say \"hi\"\tnow"
msgstr "Sag \"hallo\"\\jetzt\n"

#, fuzzy
msgid "Not now"
msgstr "Jetzt nicht"

msgid "Store"
msgstr ""

#~ msgid "Old"
#~ msgstr "Alt"
)";

TEST(CatalogueTest, ReadsEntriesContextsContinuationsAndEscapes) {
    Catalogue c;
    std::string error;
    ASSERT_TRUE(c.parse(kGood, "de.po", error)) << error;
    // Read from the Language line of the header, which is the entry with the empty msgid.
    EXPECT_EQ(c.language(), "de");
    struct Case {
        const char *context, *english;
        const char* text;  // null: no translation
    };
    // "one" is found with two different translations because the context is part of the key. For
    // the same reason "Rate" asked for under "number" finds nothing: there is no falling back to
    // the entry without a context.
    for (const Case& k : std::initializer_list<Case>{
             {"", "Rate", "Bewerten"},
             {"number", "one", "eins"},
             {"", "one", "ein"},
             {"", "Tap {a} plus {b}", "Tippen Sie auf {a} plus {b}"},
             {"", "Say \"hi\"\tnow", "Sag \"hallo\"\\jetzt\n"},
             // A fuzzy translation is a guess, an empty one none, an obsolete one gone.
             {"", "Not now", nullptr},
             {"", "Store", nullptr},
             {"", "Old", nullptr},
             {"number", "Rate", nullptr},
         }) {
        const std::string* t = c.find(k.context, k.english);
        // Both sides turn a null into "(none)", since building a std::string from a null pointer
        // is undefined.
        EXPECT_EQ(t ? t->c_str() : "(none)", std::string(k.text ? k.text : "(none)")) << k.english;
    }
}

TEST(CatalogueTest, ABrokenFileIsRefusedWholeWithItsLine) {
    struct Case {
        const char* po;
        // The start of the expected message, or null when the text must be accepted.
        const char* error;
    };
    for (const Case& k : std::initializer_list<Case>{
             {"msgid \"a\"\nmsgstr \"b", "x.po:2: the text has no closing double quote"},
             {"msgid \"a\"\nmsgstr b", "x.po:2: expected a text in double quotes"},
             {"msgid \"a\"\nmsgstr \"b\"c\"", "x.po:2: a double quote inside a text must be written \\\""},
             {"msgid \"a\"\nmsgstr \"b\\q\"", "x.po:2: unknown escape \\q"},
             {"msgid \"a\"\nmsgstr \"b\\\"", "x.po:2: the text has no closing double quote"},
             {"msgid \"a\"\nmsgstr \"b\\\\\"", nullptr},
             {"msgid \"a\"\nmsgid \"c\"\nmsgstr \"d\"", "x.po:1: msgid \"a\" has no msgstr"},
             {"msgstr \"b\"", "x.po:1: msgstr without a msgid before it"},
             {"msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"", "x.po:3: a second msgstr for msgid \"a\""},
             {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"", "x.po:4: msgid \"a\" is given twice"},
             {"msgctxt \"k\"\nmsgid \"a\"\nmsgstr \"b\"\nmsgctxt \"k\"\nmsgid \"a\"\nmsgstr \"c\"",
              "x.po:4: msgid \"a\" (msgctxt \"k\") is given twice"},
             {"\"loose\"", "x.po:1: a text that continues no msgctxt, msgid or msgstr"},
             {"msgid \"a\"\nmsgtxt \"b\"", "x.po:2: unknown keyword 'msgtxt'"},
             {"msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"b\"", "x.po:2: plural forms are not used by the game"},
             {"msgid \"a\"\nmsgstr \"\xC3\x28\"", "x.po:2: the file is not UTF-8 text"},
             {"msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"",
              "x.po:1: the header names charset ISO-8859-1"},
         }) {
        Catalogue c;
        std::string error;
        if (!k.error) {
            EXPECT_TRUE(c.parse(k.po, "x.po", error)) << k.po << ": " << error;
            continue;
        }
        EXPECT_FALSE(c.parse(k.po, "x.po", error)) << k.po;
        // Only the beginning is compared, so a message may go on with further detail.
        EXPECT_EQ(error.substr(0, std::string(k.error).size()), k.error) << k.po;
        // Holds even where a valid entry came before the error, as in the cases with a repeated
        // msgid.
        EXPECT_TRUE(c.empty()) << k.po;
    }
}

TEST(CatalogueTest, PlaceholdersAreFoundAndFilledIn) {
    // {a} occurs twice but is listed once.
    EXPECT_EQ(placeholders("Tap {a} plus {b}, {a}"), (std::vector<std::string>{"a", "b"}));
    // Empty braces, a name with spaces and a brace that is not closed are ordinary text.
    EXPECT_EQ(placeholders("{} {not one} {x"), std::vector<std::string>{});
    // {other} has no value and stays as written.
    EXPECT_EQ(fillIn("{item} is open. {game}! {other}", {{"item", "Mop"}, {"game", "Scrubtopia2"}}),
              "Mop is open. Scrubtopia2! {other}");
    // A value is put in as it is, never read for names again.
    EXPECT_EQ(fillIn("{a}{b}", {{"a", "{b}"}, {"b", "x"}}), "{b}x");
}

// The locale is the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty. LANGUAGE
// comes before it, but only when that locale is neither missing nor C or POSIX.
TEST(LanguageChoiceTest, FollowsGettextOrderAndFallsBackToEnglish) {
    // Neither "en" nor "sv" is here: English has to be chosen without a catalogue, and Swedish has
    // to be passed over.
    const std::vector<std::string> have{"de", "fr", "pt", "ru"};
    struct Case {
        // Null stands for a variable that is not set, as getenv() reports it.
        const char *language, *lcAll, *lcMessages, *lang;
        const char* chosen;
    };
    // Territory, charset and modifier are dropped, so "de_AT@euro" finds "de". In "sv:ru:de" the
    // first entry with a catalogue is "ru". In "en_GB:de" English ends the search, although "de"
    // has a catalogue.
    for (const Case& k : std::initializer_list<Case>{
             {nullptr, nullptr, nullptr, "de_DE.UTF-8", "de"},
             {nullptr, nullptr, "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},
             {nullptr, "ru_RU.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "ru"},
             {nullptr, "", "", "de_AT@euro", "de"},
             {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt"},
             {nullptr, nullptr, nullptr, "pt-BR", "pt"},
             // LANGUAGE's list goes first, each entry tried in turn...
             {"sv:ru:de", nullptr, nullptr, "de_DE.UTF-8", "ru"},
             // ...but not when the locale is C: gettext then speaks English.
             {"de", nullptr, nullptr, "C", "en"},
             {"de", "POSIX", nullptr, "fr_FR.UTF-8", "en"},
             {"de", nullptr, nullptr, nullptr, "en"},
             // English wanted before a language that has a catalogue.
             {"en_GB:de", nullptr, nullptr, "de_DE.UTF-8", "en"},
             {nullptr, nullptr, nullptr, "ja_JP.UTF-8", "en"},
             {nullptr, nullptr, nullptr, nullptr, "en"},
         }) {
        // The message prints "-" for variables that are not set, because streaming a null char
        // pointer is undefined.
        EXPECT_EQ(chooseLanguage(systemLanguages(k.language, k.lcAll, k.lcMessages, k.lang), have), k.chosen)
            << (k.language ? k.language : "-") << " " << (k.lcAll ? k.lcAll : "-") << " "
            << (k.lcMessages ? k.lcMessages : "-") << " " << (k.lang ? k.lang : "-");
    }
}

struct TextsTest : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("scrub-locale-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dir);
        // Log::contains() must not find messages an earlier test left behind.
        Log::clear();
        Log::setEcho(false);
    }
    void TearDown() override {
        Texts::reset();
        Log::setEcho(true);
        fs::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Texts::use() reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

TEST_F(TextsTest, ALanguageSpeaksItsCatalogueAndEnglishWhereItHasNone) {
    write("de.po", kGood);
    ASSERT_TRUE(Texts::use("de", dir.string()));
    EXPECT_EQ(Texts::language(), "de");
    EXPECT_EQ(Texts::tr("Rate"), "Bewerten");
    EXPECT_EQ(Texts::tr("number", "one"), "eins");
    // An empty msgstr and a text the catalogue does not know end the same way: the English text
    // comes back.
    EXPECT_EQ(Texts::tr("Store"), "Store");
    EXPECT_EQ(Texts::tr("Never written down"), "Never written down");
    EXPECT_EQ(availableLanguages(dir.string()), std::vector<std::string>{"de"});
    // Succeeds although the directory holds no en.po.
    ASSERT_TRUE(Texts::use("en", dir.string()));
    EXPECT_EQ(Texts::tr("Rate"), "Rate");
}

TEST_F(TextsTest, ABrokenOrMissingCatalogueLeavesEnglishAndSaysWhy) {
    write("de.po", kGood);
    ASSERT_TRUE(Texts::use("de", dir.string()));
    write("fr.po", "msgid \"Rate\"\nmsgstr \"Noter\"\nmsgid \"Store\"\n");
    EXPECT_FALSE(Texts::use("fr", dir.string()));
    EXPECT_EQ(Texts::language(), "en");
    EXPECT_EQ(Texts::tr("Rate"), "Rate");
    EXPECT_TRUE(Log::contains("fr.po:3: msgid \"Store\" has no msgstr; the game speaks English", LogLevel::Error));
    EXPECT_FALSE(Texts::use("it", dir.string()));
    EXPECT_TRUE(Log::contains("it.po: cannot be read", LogLevel::Error));
    EXPECT_EQ(Texts::tr("Rate"), "Rate");
}

TEST_F(TextsTest, ATranslationWithOtherPlaceholdersShowsTheEnglishText) {
    // The first translation renames {b} to {c}, the second loses {seconds} and the third is sound.
    // Such a mismatch costs only the entry concerned: use() still succeeds and "Rate" is
    // translated.
    write("de.po",
          "msgid \"Tap {a} plus {b}\"\nmsgstr \"Tippen Sie auf {a} plus {c}\"\n"
          "msgid \"Video ends in {seconds}\"\nmsgstr \"Video endet\"\n"
          "msgid \"Rate\"\nmsgstr \"Bewerten\"\n");
    ASSERT_TRUE(Texts::use("de", dir.string()));
    EXPECT_EQ(Texts::tr("Tap {a} plus {b}"), "Tap {a} plus {b}");
    EXPECT_EQ(Texts::tr("Video ends in {seconds}"), "Video ends in {seconds}");
    EXPECT_EQ(Texts::tr("Rate"), "Bewerten");
    EXPECT_TRUE(Log::contains("the translation of \"Tap {a} plus {b}\" has other {names}", LogLevel::Warning));
}

}  // namespace
