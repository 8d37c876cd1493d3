#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrub {

// The translations of one language, read from a gettext PO file: msgid is the English text,
// msgctxt tells apart two uses of one English text. Untranslated (empty) and fuzzy entries are
// kept out, so their English shows.
class Catalogue {
public:
    struct Entry {
        std::string context, id, text;
        int line = 0;  // of its msgid
    };

    // Reads a whole PO file; false with "name:line: reason" in error, and the catalogue left empty,
    // for anything it cannot be sure of (a broken string, a keyword out of place, a text that is
    // not UTF-8, an English text given twice).
    bool parse(std::string_view po, const std::string& name, std::string& error);
    // Null when the catalogue has no translation.
    const std::string* find(std::string_view context, std::string_view english) const;
    const std::vector<Entry>& entries() const { return m_entries; }
    // The "Language:" of the file's header; empty when it names none.
    const std::string& language() const { return m_language; }
    bool empty() const { return m_entries.empty(); }
    void dropIf(const std::function<bool(const Entry&)>& drop);

private:
    std::vector<Entry> m_entries;
    std::map<std::pair<std::string, std::string>, std::size_t, std::less<>> m_index;
    std::string m_language;
};

// Marks an English text kept in code for a later Texts::tr, so that the check of the catalogues
// finds it.
constexpr const char* translatable(const char* english) { return english; }
constexpr const char* translatable(const char* context, const char* english) { return (void)context, english; }

// "{item}"-style names in a text, sorted, each once.
std::vector<std::string> placeholders(std::string_view text);
// The text with each {name} replaced by its value; names without a value stay as written.
std::string fillIn(std::string_view text, const std::vector<std::pair<std::string, std::string>>& values);

// The language the game speaks to grown-ups: one catalogue, chosen at start. English, the game's
// own texts, needs none and stands wherever the catalogue has no translation.
class Texts {
public:
    static std::string tr(std::string_view english) { return tr({}, english); }
    static std::string tr(std::string_view context, std::string_view english);
    // Null where the catalogue has no translation.
    static const std::string* translation(std::string_view context, std::string_view english);
    // Loads <folder>/<code>.po (nothing for "en"); a file that cannot be read or is broken is
    // logged as an error and leaves English in place. True when the language is in use.
    static bool use(const std::string& code, const std::string& folder);
    static void use(const std::string& code, Catalogue catalogue);
    // English again.
    static void reset();
    // The language in use: "en" or the code of the loaded catalogue.
    static const std::string& language();
};

// The languages the system asks for, most wanted first, as codes ("de", "pt_BR"): gettext's order,
// LC_ALL, else LC_MESSAGES, else LANG; its LANGUAGE list before them unless the locale is C.
std::vector<std::string> systemLanguages(const char* languageList, const char* lcAll, const char* lcMessages,
                                         const char* lang);
// The first wanted language that has a catalogue among the available codes (a region falls back to
// its language: pt_BR to pt); "en" when none has, or English comes first.
std::string chooseLanguage(const std::vector<std::string>& wanted, const std::vector<std::string>& available);
// The codes of the catalogues in a folder (<code>.po files), sorted.
std::vector<std::string> availableLanguages(const std::string& folder);

}  // namespace scrub
