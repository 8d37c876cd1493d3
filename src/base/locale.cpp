/*
 * Turns PO text into a lookup of translations, holds the one catalogue in use for the process, and
 * works out which language to load. Text is split into lines, each line is unquoted and gathered
 * into a pending entry, and a finished entry goes into a list with a map from context and English
 * text to its position. Lookups go through the shared current catalogue and fall back to the
 * English text. Loading replaces that catalogue whole, after entries with mismatched placeholders
 * are dropped, and any failure to load puts English back.
 */
#include "base/locale.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "base/log.hpp"
#include "base/safe_input.hpp"

namespace scrub {

namespace {

// Where the text stops being UTF-8; npos when it is all UTF-8.
std::size_t firstNotUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes. A
        // continuation byte or 0xF8 and above gives 0 and is refused.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // 0xC0 and 0xC1 could only encode ASCII in two bytes, which UTF-8 forbids. A sequence cut
        // off by the end of the text is refused before its bytes are read.
        if (n == 0 || (n == 2 && c < 0xC2) || i + n > s.size()) return i;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return i;
        const auto d = n > 1 ? static_cast<unsigned char>(s[i + 1]) : 0;
        // The second byte shows what the first cannot: after 0xE0 a low one is an overlong form,
        // after 0xED a high one is a surrogate. The next test does the same for overlong forms
        // after 0xF0 and for values above U+10FFFF.
        if (n == 3 && ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0))) return i;
        if (n == 4 && ((c == 0xF0 && d < 0x90) || c > 0xF4 || (c == 0xF4 && d >= 0x90))) return i;
        i += n;
    }
    return std::string_view::npos;
}

// Stripping the carriage return as well lets files with CRLF line ends parse like the others.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A quoted PO string, its escapes undone; false with the reason.
bool unquote(std::string_view s, std::string& out, std::string& why) {
    if (s.empty() || s.front() != '"') {
        why = "expected a text in double quotes";
        return false;
    }
    // Counts the backslashes just before the last character. An odd number means the final quote
    // is itself escaped: "a\" is unclosed, while "a\\" ends in an escaped backslash and is closed.
    std::size_t escapes = 0;
    while (s.size() >= 2 + escapes && s[s.size() - 2 - escapes] == '\\') ++escapes;
    if (s.size() < 2 || s.back() != '"' || escapes % 2 == 1) {
        why = "the text has no closing double quote";
        return false;
    }
    s = s.substr(1, s.size() - 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            why = "a double quote inside a text must be written \\\"";
            return false;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A character always follows the backslash here, because the parity test above refused a
        // text whose last backslash would escape the closing quote.
        ++i;
        switch (s[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default: why = std::string("unknown escape \\") + s[i]; return false;
        }
    }
    return true;
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// "de_DE.UTF-8@euro" -> "de_DE"; "" for C and POSIX, which ask for no language.
std::string codeOf(std::string_view locale) {
    // A missing separator gives npos, so the smaller position is the first one present, or the
    // whole text when there is none. Cutting comes before the test for C, so "C.UTF-8" counts as C
    // too.
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    if (locale == "C" || locale == "POSIX") return {};
    std::string code(locale);
    std::replace(code.begin(), code.end(), '-', '_');
    return code;
}

struct Current {
    std::string language = "en";
    Catalogue catalogue;
};

// The state shared by all the Texts methods, built at the first call.
Current& current() {
    static Current c;
    return c;
}

}  // namespace

bool Catalogue::parse(std::string_view po, const std::string& name, std::string& error) {
    m_entries.clear();
    m_index.clear();
    m_language.clear();
    // Empties the catalogue as well as setting the error, so a file that breaks halfway leaves no
    // part of itself behind. It returns false so that callers can return its result directly.
    auto fail = [&](int line, const std::string& why) {
        error = name + ":" + std::to_string(line) + ": " + why;
        m_entries.clear();
        m_index.clear();
        m_language.clear();
        return false;
    };
    if (auto bad = firstNotUtf8(po); bad != std::string_view::npos)
        return fail(1 + int(std::count(po.begin(), po.begin() + std::ptrdiff_t(bad), '\n')),
                    "the file is not UTF-8 text");

    enum class Part { None, Context, Id, Text };
    // The entry being gathered. The has flags are needed beside the strings because an empty msgid
    // or msgstr is valid and differs from a missing one.
    struct Pending {
        bool open = false, hasId = false, hasText = false, fuzzy = false;
        std::string context, id, text;
        bool hasContext = false;
        int line = 0;
    } e;
    bool fuzzyNext = false, headerSeen = false;
    Part part = Part::None;

    // Closes the pending entry, checks it and stores it if it is usable. It runs when the next
    // entry begins, at a comment after a msgstr, and at the end of the text; with nothing pending
    // it does nothing.
    auto finish = [&](int line) -> bool {
        if (!e.open) return true;
        if (!e.hasId) return fail(line, "an entry without msgid");
        if (!e.hasText) return fail(e.line, "msgid \"" + e.id + "\" has no msgstr");
        // An empty msgid without msgctxt is the header: its text holds "Key: value" lines and is
        // never stored as a translation, so looking up an empty text finds nothing.
        if (e.id.empty() && !e.hasContext) {
            if (headerSeen) return fail(e.line, "a second header entry (msgid \"\")");
            headerSeen = true;
            std::size_t at = 0;
            while (at < e.text.size()) {
                std::size_t end = std::min(e.text.find('\n', at), e.text.size());
                std::string_view field = std::string_view(e.text).substr(at, end - at);
                at = end + 1;
                auto colon = field.find(':');
                if (colon == std::string_view::npos) continue;
                std::string key = lower(trimmed(field.substr(0, colon)));
                std::string_view value = trimmed(field.substr(colon + 1));
                if (key == "language") m_language = std::string(value);
                if (key == "content-type") {
                    // Lowering keeps every byte's position, so the offset fits the original value:
                    // in "text/plain; charset=UTF-8" the match is at 12 and the name starts at 20.
                    auto cs = lower(value).find("charset=");
                    if (cs != std::string::npos && lower(trimmed(value.substr(cs + 8))) != "utf-8")
                        return fail(e.line, "the header names charset " + std::string(value.substr(cs + 8)) +
                                                ": only UTF-8 is read");
                }
            }
        } else if (!e.fuzzy && !e.text.empty()) {
            // Only entries that are kept reach the duplicate check, so a fuzzy or empty entry may
            // share its key with a good one. A missing msgctxt and an empty one make the same key.
            auto key = std::make_pair(e.context, e.id);
            if (m_index.count(key))
                return fail(e.line, "msgid \"" + e.id + "\"" +
                                        (e.hasContext ? " (msgctxt \"" + e.context + "\")" : std::string()) +
                                        " is given twice");
            // The size before the push is the position the new entry will get.
            m_index.emplace(std::move(key), m_entries.size());
            m_entries.push_back({e.context, e.id, e.text, e.line});
        }
        e = Pending{};
        part = Part::None;
        return true;
    };

    int lineNo = 0;
    std::size_t at = 0;
    // The bound includes the end, so an empty text still makes one pass, and a final newline is
    // followed by one empty line.
    while (at <= po.size()) {
        std::size_t end = std::min(po.find('\n', at), po.size());
        std::string_view line = trimmed(po.substr(at, end - at));
        ++lineNo;
        at = end + 1;
        // A byte order mark is dropped before the emptiness and keyword tests, which would
        // otherwise take it for part of the first keyword.
        if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        if (line.empty()) {
            if (end == po.size()) break;
            continue;
        }
        if (line.front() == '#') {
            // A comment after a msgstr belongs to the next entry, so the pending one is closed
            // before a fuzzy mark is read. A comment between msgid and msgstr closes nothing.
            if (e.open && part == Part::Text && !finish(lineNo)) return false;
            // Obsolete entries, which gettext keeps behind "#~", are passed over unread.
            if (line.substr(0, 2) == "#~") {
                if (end == po.size()) break;
                continue;
            }
            if (line.substr(0, 2) == "#," && line.find("fuzzy") != std::string_view::npos) fuzzyNext = true;
            if (end == po.size()) break;
            continue;
        }
        std::string why, text;
        // A bare quoted line continues the part last begun: msgid "" followed by "Hello " and
        // "world" gives the id "Hello world".
        if (line.front() == '"') {
            if (part == Part::None) return fail(lineNo, "a text that continues no msgctxt, msgid or msgstr");
            if (!unquote(line, text, why)) return fail(lineNo, why);
            (part == Part::Context ? e.context : part == Part::Id ? e.id : e.text) += text;
        } else {
            auto space = line.find_first_of(" \t");
            std::string_view keyword = line.substr(0, space);
            std::string_view rest = space == std::string_view::npos ? std::string_view() : trimmed(line.substr(space));
            if (keyword == "msgid_plural" || keyword.substr(0, 7) == "msgstr[")
                return fail(lineNo, "plural forms are not used by the game; give one msgstr");
            if (keyword != "msgctxt" && keyword != "msgid" && keyword != "msgstr")
                return fail(lineNo, "unknown keyword '" + std::string(keyword) + "'");
            if (!unquote(rest, text, why)) return fail(lineNo, why);
            if (keyword == "msgctxt") {
                // A msgctxt can only start an entry, so whatever is pending must be complete by
                // now.
                if (e.open && !finish(lineNo)) return false;
                e.open = true;
                e.hasContext = true;
                e.context = text;
                e.line = lineNo;
                part = Part::Context;
            } else if (keyword == "msgid") {
                // A msgid joins the pending entry only when that has a msgctxt and no msgid yet;
                // otherwise it starts a new one. When it joins, the entry's line stays that of the
                // msgctxt.
                if (e.open && (e.hasId || !e.hasContext) && !finish(lineNo)) return false;
                if (!e.open) e.line = lineNo;
                e.open = true;
                e.hasId = true;
                e.id = text;
                part = Part::Id;
            } else {
                if (!e.open || !e.hasId) return fail(lineNo, "msgstr without a msgid before it");
                if (e.hasText) return fail(lineNo, "a second msgstr for msgid \"" + e.id + "\"");
                e.hasText = true;
                e.text = text;
                part = Part::Text;
            }
            // The mark is applied after any closing above, so it lands on the new entry and not on
            // the one before. Clearing it keeps it from reaching the entry after.
            if (fuzzyNext && keyword != "msgstr") {
                e.fuzzy = true;
                fuzzyNext = false;
            }
        }
        if (end == po.size()) break;
    }
    // No later keyword closes the last entry, so it is checked and stored here.
    return finish(lineNo);
}

// Keeps the order of the remaining entries and rebuilds the index, since positions shift: dropping
// the first of three moves the others from 1 and 2 to 0 and 1.
void Catalogue::dropIf(const std::function<bool(const Entry&)>& drop) {
    std::vector<Entry> kept;
    m_index.clear();
    for (auto& e : m_entries)
        if (!drop(e)) {
            // The key is copied before the entry is moved away on the next line.
            m_index.emplace(std::make_pair(e.context, e.id), kept.size());
            kept.push_back(std::move(e));
        }
    m_entries = std::move(kept);
}

// The pointer leads into the entry list and holds only until the catalogue is parsed again,
// filtered, replaced or destroyed.
const std::string* Catalogue::find(std::string_view context, std::string_view english) const {
    auto it = m_index.find(std::make_pair(std::string(context), std::string(english)));
    return it == m_index.end() ? nullptr : &m_entries[it->second].text;
}

std::vector<std::string> placeholders(std::string_view text) {
    std::set<std::string> names;
    // The search resumes one past each opening brace, not past the closing one, so "{{n}" still
    // yields n after "{n" is refused as a name.
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        std::string_view name = text.substr(open + 1, close - open - 1);
        if (!name.empty() && std::all_of(name.begin(), name.end(),
                                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
            names.emplace(name);
    }
    return {names.begin(), names.end()};
}

// Works in one pass over the original text, so a value that itself contains "{name}" is inserted
// as it is and not filled in again.
std::string fillIn(std::string_view text, const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        bool done = false;
        if (text[i] == '{')
            for (auto& [name, value] : values)
                if (text.substr(i + 1, name.size()) == name && text.substr(i + 1 + name.size(), 1) == "}") {
                    out += value;
                    // Skips the name and its two braces: 6 characters for "{item}". The closing
                    // brace was part of the match, so a value named "it" does not fill "{item}".
                    i += name.size() + 2;
                    done = true;
                    break;
                }
        if (!done) out += text[i++];
    }
    return out;
}

std::string Texts::tr(std::string_view context, std::string_view english) {
    const std::string* t = translation(context, english);
    return t ? *t : std::string(english);
}

// The pointer is into the current catalogue, so it must not be kept across a call of use or reset;
// tr returns a copy instead.
const std::string* Texts::translation(std::string_view context, std::string_view english) {
    return current().catalogue.find(context, english);
}

// Every failure goes through reset, so a language that was in use before does not stay on after a
// failed change.
bool Texts::use(const std::string& code, const std::string& folder) {
    if (code == "en") {
        reset();
        return true;
    }
    const std::string path = folder + "/" + code + ".po";
    std::string po, why;
    if (readRegularFile(path, kMaxDataFileBytes, po, why) != ReadStatus::Ok) {
        Log::error("Texts: " + path + ": cannot be read: " + why + "; the game speaks English");
        reset();
        return false;
    }
    Catalogue c;
    if (!c.parse(po, path, why)) {
        Log::error("Texts: " + why + "; the game speaks English");
        reset();
        return false;
    }
    use(code, std::move(c));
    return true;
}

void Texts::use(const std::string& code, Catalogue catalogue) {
    // A translation that drops or adds a {name} would show a hole or a stray brace: English instead.
    catalogue.dropIf([&code](const Catalogue::Entry& e) {
        // Both lists are sorted and free of repeats, so a translation may reorder or repeat names.
        // "{count} left" against "{cont} left" differs and is dropped.
        if (placeholders(e.id) == placeholders(e.text)) return false;
        Log::warning("Texts: " + code + ": the translation of \"" + e.id +
                     "\" has other {names} than the English text; the English one is shown");
        return true;
    });
    current().catalogue = std::move(catalogue);
    current().language = code;
}

void Texts::reset() {
    current().catalogue = Catalogue();
    current().language = "en";
}

const std::string& Texts::language() { return current().language; }

std::vector<std::string> systemLanguages(const char* languageList, const char* lcAll, const char* lcMessages,
                                         const char* lang) {
    // A variable that is set but empty counts as unset, so an empty LC_ALL lets LC_MESSAGES
    // decide.
    auto set = [](const char* v) { return v && *v; };
    const char* locale = set(lcAll) ? lcAll : set(lcMessages) ? lcMessages : set(lang) ? lang : nullptr;
    std::vector<std::string> wanted;
    const std::string main = locale ? codeOf(locale) : std::string();
    // Without a locale, or with C, the result is empty and the language list is not looked at.
    // With LANG "de_AT.UTF-8" and the list "pt_BR:fr" the result is pt_BR, fr, de_AT.
    if (main.empty()) return wanted;
    if (set(languageList)) {
        std::string_view list(languageList);
        while (!list.empty()) {
            std::size_t colon = std::min(list.find(':'), list.size());
            std::string code = codeOf(list.substr(0, colon));
            if (!code.empty()) wanted.push_back(code);
            // The last item has no colon after it, so the amount removed is held to what is left.
            list.remove_prefix(std::min(colon + 1, list.size()));
        }
    }
    wanted.push_back(main);
    return wanted;
}

std::string chooseLanguage(const std::vector<std::string>& wanted, const std::vector<std::string>& available) {
    auto has = [&](const std::string& code) {
        return std::find(available.begin(), available.end(), code) != available.end();
    };
    for (const std::string& w : wanted) {
        std::string bare = w.substr(0, w.find('_'));
        // English needs no catalogue, so it ends the search without being among the available
        // codes: "en_GB" before "de" gives "en".
        if (bare == "en") return "en";
        if (has(w)) return w;
        // The bare language is tried before the next wish: for ja_JP then pt_BR, with only "pt"
        // available, ja_JP and ja fail, pt_BR fails, and "pt" is returned.
        if (has(bare)) return bare;
    }
    return "en";
}

std::vector<std::string> availableLanguages(const std::string& folder) {
    std::vector<std::string> codes;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields an empty range instead of
    // an exception, and so no codes.
    for (const auto& f : std::filesystem::directory_iterator(folder, ec))
        if (f.path().extension() == ".po") codes.push_back(f.path().stem().string());
    std::sort(codes.begin(), codes.end());
    return codes;
}

}  // namespace scrub
