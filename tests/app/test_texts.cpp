// The catalogues against the game: every text a grown-up reads has a translation in every
// language, and every translation fits where the game draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "backends/sdl/sdl_renderer.hpp"
#include "base/locale.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"
#include "rewards/item_unlocker.hpp"
#include "rewards/store_panel.hpp"
#include "support/test_world.hpp"
#include "ui/widgets.hpp"

using namespace scrub;
namespace fs = std::filesystem;
using GameState = GameNavigationController::GameState;

namespace {

// The catalogues, scenes and sources are read straight from the source tree, so a run needs that
// tree in place and not just the built binary.
const fs::path kSource = SCRUB_SOURCE_DIR;
const fs::path kLocale = kSource / "assets" / "locale";

using Key = std::pair<std::string, std::string>;  // context, English

// Binary mode hands the bytes on unchanged. A file that cannot be opened gives an empty string and
// no error here, so the complaint comes from whoever parses the result.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string describe(const Key& k) { return (k.first.empty() ? "" : "[" + k.first + "] ") + "\"" + k.second + "\""; }

// Keyed by language code. all[code] creates the entry before parse() runs, so a file that is
// refused is still in the map, but as an empty catalogue: besides the parse error, the tests that
// look texts up then report them as missing for that language.
std::map<std::string, Catalogue> shippedCatalogues() {
    std::map<std::string, Catalogue> all;
    for (const std::string& code : availableLanguages(kLocale.string())) {
        std::string error;
        const fs::path file = kLocale / (code + ".po");
        EXPECT_TRUE(all[code].parse(read(file), file.string(), error)) << error;
    }
    return all;
}

// Label texts and item names of the scene files, each under the context its label reads it with.
void sceneTexts(const nlohmann::json& j, std::set<Key>& out) {
    // Arrays and objects are walked down to any depth. Plain values end the walk below, so a
    // string counts only when one of the known fields holds it.
    if (j.is_array()) {
        for (const auto& e : j) sceneTexts(e, out);
        return;
    }
    if (!j.is_object()) return;
    // contains() has to come before j["text"]: on a const json, operator[] with an absent key is
    // undefined behaviour.
    if (j.value("type", "") == "UILabel" && j.contains("text") && j["text"].is_string() &&
        !j["text"].get<std::string>().empty())
        out.emplace(j.value("context", ""), j["text"].get<std::string>());
    // These names go under the context "item" whatever object holds them. An entry that is not a
    // string makes get() throw, which fails the test instead of dropping the name.
    for (const char* names : {"itemsName", "categoriesText"})
        if (j.contains(names) && j[names].is_array())
            for (const auto& n : j[names]) out.emplace("item", n.get<std::string>());
    // Overrides in "set" are keyed by a path ending in the component and field, so only the ending
    // is compared. "UILabel.text" is 12 characters long; the size check comes first because a
    // shorter key would make size() - 12 wrap round and compare() throw.
    if (j.contains("set") && j["set"].is_object())
        for (const auto& [field, value] : j["set"].items())
            if (field.size() >= 12 && field.compare(field.size() - 12, 12, "UILabel.text") == 0 && value.is_string())
                out.emplace("", value.get<std::string>());
    // This visits the fields handled above once more. That does no harm, as their strings end the
    // walk and the set keeps one copy of each key.
    for (const auto& [k, v] : j.items()) sceneTexts(v, out);
}

std::string unescaped(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            out += s[i] == 'n' ? '\n' : s[i] == 't' ? '\t' : s[i];
        } else {
            out += s[i];
        }
    }
    return out;
}

// The literal texts the code hands to Texts::tr or marks as translatable.
void codeTexts(const std::string& source, std::set<Key>& out) {
    // Group 1 is the first literal, group 2 an optional second one, and group 3 the first
    // character after them that is not a space. The inner pattern takes a backslash together with
    // the character behind it, so an escaped quote does not end the literal. Being static, the
    // expression is compiled once and not for each source file.
    static const std::regex call(
        R"re((?:Texts::tr|translatable)\(\s*"((?:[^"\\]|\\.)*)"\s*(?:,\s*"((?:[^"\\]|\\.)*)")?\s*(.))re");
    for (auto it = std::sregex_iterator(source.begin(), source.end(), call); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // With two literals the first is the context: tr("number", "one") gives {number, one}.
        // With one literal group 3 decides: tr("Rate") is followed by ")" and gives {"", Rate},
        // while tr("number", n) is followed by a comma, so "number" is not mistaken for a text.
        if (m[2].matched) out.emplace(unescaped(m[1]), unescaped(m[2]));
        else if (m[3] == ")") out.emplace("", unescaped(m[1]));
        // Otherwise a context with a text from elsewhere: its texts are marked where they are written.
    }
}

// Every text the game can show or send in English, with the context it is looked up under.
std::set<Key> gameTexts() {
    std::set<Key> texts;
    for (const auto& f : fs::recursive_directory_iterator(kSource / "assets" / "scene")) {
        // The toolkit's demo and the washing tools' stage are for developers, no screens of the game.
        static const std::set<std::string> notShown{"demo.json", "tools.json", "tool_stage.json"};
        if (f.path().extension() != ".json" || notShown.count(f.path().filename().string())) continue;
        // A scene file that is not valid JSON makes parse() throw, which ends the calling test as
        // failed; it is not skipped quietly.
        sceneTexts(nlohmann::json::parse(read(f.path())), texts);
    }
    for (const auto& f : fs::recursive_directory_iterator(kSource / "src"))
        if (f.path().extension() == ".cpp" || f.path().extension() == ".hpp") codeTexts(read(f.path()), texts);
    // The browser page's own texts and its manifest's description.
    const std::string page = read(kSource / "src" / "app" / "web" / "index.html");
    // The page's script writes its texts in single quotes and without a context. The \b keeps a
    // longer name that merely ends in "tr" from matching.
    static const std::regex pageCall(R"re(\btr\('((?:[^'\\]|\\.)*)'\))re");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), pageCall); it != std::sregex_iterator(); ++it)
        texts.emplace("web", unescaped((*it)[1]));
    // at() throws when the manifest has no description, so removing it fails the test.
    texts.emplace("web", nlohmann::json::parse(read(kSource / "src" / "app" / "web" / "manifest.webmanifest"))
                             .at("description")
                             .get<std::string>());
    // Names the catalogue of items gives, which the reward popups and reminders show.
    test::TestWorld t;
    // Item names are taken from the loaded game and not from a file, so a world has to be loaded
    // and run for two frames before they are asked for.
    EXPECT_TRUE(t.loadGame());
    t.frames(2);
    // Without a game manager no names are added and nothing fails at this point. Empty slots in a
    // dictionary are passed over.
    if (GameManager* gm = managers(t.world).game())
        for (const ItemDictionary* dictionary : gm->catalogue())
            for (const auto& [key, item] : *dictionary)
                if (item) texts.emplace("item", item->itemName);
    texts.emplace("item", StorePanel::categoryName(0));
    return texts;
}

// The texts to look for are the union of all catalogues' entries, so one that German has and
// French lacks is reported against fr.po. A text absent from all of them cannot show up here; the
// comparison with the game's own texts finds that.
TEST(ShippedTexts, EveryCatalogueTranslatesEveryTextWithTheSamePlaceholders) {
    const auto catalogues = shippedCatalogues();
    // shippedCatalogues() lists only the files it finds, so a deleted catalogue would go unnoticed
    // without this fixed list. Further languages may be added without touching it.
    for (const char* code : {"de", "fr", "es", "it", "pt", "nl", "pl", "tr", "ru", "uk"})
        EXPECT_TRUE(catalogues.count(code)) << "no catalogue assets/locale/" << code << ".po";
    std::set<Key> keys;
    for (const auto& [code, c] : catalogues)
        for (const auto& e : c.entries()) keys.emplace(e.context, e.id);
    for (const auto& [code, c] : catalogues) {
        EXPECT_EQ(c.language(), code) << code << ".po names another language in its header";
        for (const Key& k : keys) {
            const std::string* t = c.find(k.first, k.second);
            // find() also gives null for an entry that is marked fuzzy or has an empty msgstr, so
            // an unfinished translation counts as none.
            if (!t) {
                ADD_FAILURE() << code << ".po has no translation of " << describe(k);
                continue;
            }
            // A translation whose names differ, such as {a} and {c} for {a} and {b}, would not be
            // shown: Texts::tr falls back to the English text.
            EXPECT_EQ(placeholders(*t), placeholders(k.second))
                << code << ".po: " << describe(k) << " -> \"" << *t << "\"";
        }
    }
}

TEST(ShippedTexts, TheGamesFontDrawsEveryCharacterOfEveryTranslation) {
    std::string error;
    auto r = SdlRenderer::createOffscreen((kSource / "assets").string(), &error);
    // This has to be an ASSERT, as r is dereferenced from here on.
    ASSERT_TRUE(r) << error;
    for (const auto& [code, c] : shippedCatalogues())
        for (const auto& e : c.entries()) {
            // The characters are gathered first, so one failure names all that the text lacks.
            std::string codes;
            for (char32_t cp : r->missingGlyphs(e.text)) {
                // Room for " U+", up to eight hex digits and the closing zero, which is 12 of the
                // 16 bytes.
                char hex[16];
                std::snprintf(hex, sizeof hex, " U+%04X", unsigned(cp));
                codes += hex;
            }
            EXPECT_TRUE(codes.empty()) << code << ".po:" << e.line << " \"" << e.text << "\": no glyph for" << codes;
        }
    // Guards the check: a character the font lacks is found.
    EXPECT_EQ(r->missingGlyphs("a\xE4\xB8\xAD"), std::u32string(1, U'\u4E2D'));
}

// Compares in both directions: a text the game shows must be in each catalogue, and an entry no
// collected text matches is reported as left over. The second half depends on gameTexts() being
// complete, since a text it misses makes a needed entry look obsolete.
TEST(ShippedTexts, EveryTextTheGameShowsIsInTheCataloguesAndNothingElse) {
    const auto catalogues = shippedCatalogues();
    // With no catalogues the loops below would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(catalogues.empty());
    const std::set<Key> shown = gameTexts();
    // Guards the collection itself: texts of each kind are found.
    for (const Key& k :
         {Key{"", "I agree"}, Key{"", "Deficiencies in {game}"}, Key{"number", "seven"},
          Key{"", "Play Scrubtopia now!"}, Key{"item", "Mop"}, Key{"item", "Lilac Brush"}, Key{"web", "Loading…"}})
        EXPECT_TRUE(shown.count(k)) << describe(k) << " was not found among the game's texts";
    for (const auto& [code, c] : catalogues) {
        for (const Key& k : shown)
            EXPECT_TRUE(c.find(k.first, k.second)) << code << ".po has no entry for " << describe(k);
        for (const auto& e : c.entries())
            EXPECT_TRUE(shown.count({e.context, e.id}))
                << code << ".po:" << e.line << " translates " << describe({e.context, e.id})
                << ", which the game no longer shows";
    }
}

// --- fit

struct Misfit {
    std::string what;
};

// A test world that measures with the game's real font, so sizes are those a player sees. Use it
// after Texts::use(), since check() names the language in use at that moment.
struct FitWorld : test::TestWorld {
    std::unique_ptr<SdlRenderer> renderer;
    FitWorld() {
        std::string error;
        renderer = SdlRenderer::createOffscreen((kSource / "assets").string(), &error);
        EXPECT_TRUE(renderer) << error;
        // The world gets a bare pointer; the renderer member stays the owner.
        world.services.renderer = renderer.get();
        // The echo is a global setting, so the log is quiet for as long as a FitWorld exists. The
        // destructor turns it on whatever it was before.
        Log::setEcho(false);
    }
    ~FitWorld() { Log::setEcho(true); }

    // Builds the name from the object upwards. The loop stops at the object without a parent, so
    // the root is left out and a result reads like "/Menu/Title".
    static std::string path(const GameObject& o) {
        std::string p;
        for (const GameObject* at = &o; at && at->parent(); at = at->parent()) p = "/" + at->name() + p;
        return p;
    }

    // The picture the label is written on: the nearest one above it in the tree that holds the
    // label's centre (a caption under a button is written on the card the button is on).
    static const UIWidget* card(const UILabel& label) {
        const Quad box = label.screenQuad();
        // The search starts at the label's parent, so widgets on the label's own object are not
        // considered. Other labels are passed over too, as text is no picture to write on.
        for (const GameObject* at = label.gameObject().parent(); at; at = at->parent())
            for (const auto& c : at->components())
                if (auto* w = dynamic_cast<const UIWidget*>(c.get()); w && !dynamic_cast<const UILabel*>(w)) {
                    const Quad q = w->screenQuad();
                    // Only the centre is tested. A widget with centre 100 and width 80 reaches
                    // from 60 to 140, so a label centred at 150 is not on it and the search goes
                    // on upwards. fabs() allows for negative sizes.
                    if (std::fabs(box.cx - q.cx) <= std::fabs(q.w) / 2 && std::fabs(box.cy - q.cy) <= std::fabs(q.h) / 2)
                        return w;
                }
        // Null means nothing is drawn behind the label, and check() then leaves out the card test.
        return nullptr;
    }

    // Every way the label's text fails to fit, as lines naming the language and the label.
    void check(const UILabel& l, const std::string& where, std::vector<std::string>& faults) {
        const std::string& text = l.shownText();
        if (text.empty() || !l.isLive()) return;
        // The measurements below use the size the label has shrunk itself to, not its nominal
        // fontSize; otherwise texts that fit after shrinking would be reported.
        const int points = l.fittedSize(*renderer);
        const std::string who = Texts::language() + " " + where + " " + path(l.gameObject()) + " \"" + text + "\"";
        const float width = std::fabs(l.width), height = std::fabs(l.height);
        int w = 0, h = 0;
        if (!renderer->textSize(text, points, width, TextAlign::Center, w, h)) {
            faults.push_back(who + ": cannot be measured");
            // w and h hold nothing usable after a failed measurement, so the remaining checks are
            // left out.
            return;
        }
        if (float(h) > height)
            faults.push_back(who + ": " + std::to_string(h) + " px of lines in a box " + std::to_string(int(height)) +
                             " high");
        // Goes through the words, as one that is too wide cannot be helped by breaking lines. In
        // "Play now" the words span 0 to 4 and 5 to 8; at then becomes 9, past the end, and the
        // loop stops. Two separators in a row give end == at, an empty word that is not measured.
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
            int ww = 0, wh = 0;
            if (end > at && renderer->textSize(text.substr(at, end - at), points, 0, TextAlign::Center, ww, wh) &&
                float(ww) > width)
                faults.push_back(who + ": the word \"" + text.substr(at, end - at) + "\" is " + std::to_string(ww) +
                                 " px wide in a box " + std::to_string(int(width)) + " wide");
            at = end + 1;
        }
        // Smaller than this is no longer the label's own look; a shorter translation is wanted.
        if (points * 4 < l.fontSize * 3)
            faults.push_back(who + ": shrunk to " + std::to_string(points) + " pt of " + std::to_string(l.fontSize));
        if (const UIWidget* c = card(l)) {
            const Quad box = l.screenQuad(), back = c->screenQuad();
            // The text's left edge follows from the alignment. For a box centred at 100 and 80
            // wide with 50 of text, it is 60 when aligned left, 90 when aligned right and 75 when
            // centred.
            const float left = l.alignment == UILabel::Alignment::Left    ? box.cx - box.w / 2
                               : l.alignment == UILabel::Alignment::Right ? box.cx + box.w / 2 - float(w)
                                                                          : box.cx - float(w) / 2;
            // The text itself is compared with the card, not the label's box, so a box may stick
            // out as long as its text does not. Half a pixel is allowed on each side for rounding.
            // Vertically the text is taken as centred in its box.
            const bool inside = left >= back.cx - std::fabs(back.w) / 2 - 0.5f &&
                                left + float(w) <= back.cx + std::fabs(back.w) / 2 + 0.5f &&
                                box.cy - float(h) / 2 >= back.cy - std::fabs(back.h) / 2 - 0.5f &&
                                box.cy + float(h) / 2 <= back.cy + std::fabs(back.h) / 2 + 0.5f;
            if (!inside) faults.push_back(who + ": runs past " + path(c->gameObject()));
        }
    }

    void checkAll(const std::string& where, std::vector<std::string>& faults) {
        for (UILabel* l : world.root().GetComponentsInChildren<UILabel>())
            if (l->gameObject().activeInHierarchy()) check(*l, where, faults);
    }
};

// Texts the code puts into a label, by the label's object name, in the language in use.
std::map<std::string, std::vector<std::string>> codeLabelTexts() {
    // A question is widest with its widest number word three times.
    std::vector<std::string> questions;
    static const char* numbers[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    for (const char* n : numbers) {
        // Texts::tr answers in the current language, so this function has to be called anew after
        // each Texts::use().
        const std::string word = Texts::tr("number", n);
        // Which number word is widest depends on language and font, so all ten are tried, as in
        // "Tap seven, seven, seven".
        questions.push_back(fillIn(Texts::tr("Tap {a}, {b}, {c}"), {{"a", word}, {"b", word}, {"c", word}}));
    }
    return {{"Question", questions},
            {"State",
             {Texts::tr("Ads and play counting: allowed"), Texts::tr("Ads and play counting: off"),
              Texts::tr("Reminders to play: on"), Texts::tr("Reminders to play: off")}}};
}

// For each language a fresh world opens one panel after another, checks its labels as they stand
// and then with each text they may be given later. Misfits are collected and reported together at
// the end, so one run lists those of all languages.
TEST(ShippedTexts, EveryTextFitsItsBoxAndCardInEveryLanguage) {
    // English is added by hand: its texts are the keys themselves, and Texts::use("en") needs no
    // catalogue.
    std::vector<std::string> languages{"en"};
    for (const auto& code : availableLanguages(kLocale.string())) languages.push_back(code);
    std::vector<std::string> items;
    for (const Key& k : gameTexts())
        if (k.first == "item") items.push_back(k.second);
    std::vector<std::string> faults;
    for (const std::string& code : languages) {
        // The language is chosen before the world is built, so the game loads in it.
        ASSERT_TRUE(Texts::use(code, kLocale.string()));
        FitWorld t;
        t.settingOverrides["grownUpGate"] = "on";
        ASSERT_TRUE(t.loadGame());
        t.prefs.SetInt("ADS_ENABLED", 1);
        t.seconds(1);
        const auto dynamic = codeLabelTexts();
        // Going through the enum's own member list means a newly added state is checked without a
        // change here.
        for (const auto& [name, value] : EnumTraits<GameState>::info().members) {
            const auto state = static_cast<GameState>(value);
            auto* nav = t.nav();
            ASSERT_TRUE(nav);
            // A state without a menu has nothing to draw. The main menu is what the panels open
            // over, so it is checked last, once they are gone.
            if (!nav->GetMenuForState(state) || state == GameState::MainMenu) continue;
            // Set before the panel is pushed, so that a panel showing the unlocked item has a real
            // name to draw.
            if (ItemUnlocker* holder = managers(t.world).unlocker()) holder->itemToUnlockText = "Mop";
            nav->PushPanel(state);
            // Past every popup's growing in.
            t.seconds(1.5);
            t.checkAll(name, faults);
            for (UILabel* l : t.world.root().GetComponentsInChildren<UILabel>()) {
                if (!l->gameObject().activeInHierarchy()) continue;
                const std::vector<std::string>* texts = nullptr;
                // The context is tried before the object's name. Item labels receive the English
                // names, while the texts in dynamic are already translated.
                if (l->context == "item") texts = &items;
                else if (auto it = dynamic.find(l->gameObject().name()); it != dynamic.end()) texts = &it->second;
                if (!texts) continue;
                // No frame runs between setting a text and checking it, so the game has no chance
                // to overwrite it. The original is put back before anything else looks at the
                // label.
                const std::string kept = l->text;
                for (const std::string& s : *texts) {
                    l->text = s;
                    t.check(*l, name, faults);
                }
                l->text = kept;
            }
            // Returns to the same starting point before the next state, so panels do not pile up
            // and get checked again under another state's name.
            nav->PopMenuToState(GameState::MainMenu);
            t.seconds(0.5);
        }
        t.checkAll("MainMenu", faults);
    }
    // The chosen language is global and would otherwise carry over into tests that run later in
    // the same process.
    Texts::reset();
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts do not fit:" << all;
}

}  // namespace
