/*
 * Paints the row of rating stars and builds the links behind the rate and mail buttons. Start
 * collects the star objects, a tapped star's name becomes a count, and Enable repaints the row
 * from it; the count lives on only in the pictures. The link builders are static and check the
 * settings they use, so other panels can call them without this popup, and an empty result means
 * there is nothing to open.
 */
#include "finale/rate_script.hpp"

#include <charconv>

#include "base/locale.hpp"
#include "base/log.hpp"
#include "base/settings.hpp"
#include "consent/constants.hpp"
#include "consent/google_analytics.hpp"
#include "core/game_manager.hpp"
#include "core/grown_up_gate.hpp"
#include "core/managers.hpp"
#include "core/sound_manager.hpp"
#include "engine/world_services.hpp"
#include "ui/widgets.hpp"

namespace scrub {

namespace {

void playButtonSound(World& w) {
    if (auto* s = managers(w).sound()) s->PlayButtonSound();
}

// At least one character, and only letters, digits, dots and underscores: an & or # would end the
// id inside the link.
bool isPackageIdentifier(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_')) return false;
    return true;
}

// A plain address: one @, no characters that would open another part of the mail link.
bool isMailAddress(const std::string& a) {
    // Text is needed on both sides of the @: in "a@" it stands at 1 and the size is 2, so 1 + 1 >=
    // 2 refuses it. The search from at + 1 refuses a second one.
    auto at = a.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= a.size() || a.find('@', at + 1) != std::string::npos)
        return false;
    for (char c : a)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-' || c == '+' || c == '@'))
            return false;
    return true;
}

}  // namespace

// The link is built once, at construction; btnRate opens this stored copy and does not read the
// setting again.
RateScript::RateScript() : m_rateUsURL(StoreLink()) {}

std::string RateScript::StoreLink() {
    // The identifier comes from a setting; one that could bend the link is not used.
    std::string id = Constants::GAME_BUNDLE_ID();
    if (isPackageIdentifier(id)) return "market://details?id=" + id;
    Log::error("RateScript: the package identifier setting '" + id + "' is not a package name; no store link");
    return {};
}

std::string RateScript::SentFromLine() {
    return fillIn(Texts::tr("Sent from {platform}"), {{"platform", Texts::tr("platform", runningOn())}});
}

std::string RateScript::FeedbackMailLink() {
    const std::vector<std::pair<std::string, std::string>> game{{"game", Constants::GAME_NAME}};
    std::string subject = fillIn(Texts::tr("Deficiencies in {game}"), game);
    std::string body = fillIn(Texts::tr("Hello! Following is what I think can improve the game {game}"), game) + "\n" +
                       SentFromLine();
    std::string address = Settings::get("feedbackEmail");
    if (!isMailAddress(address)) {
        Log::error("RateScript: the feedback address setting '" + address + "' is not a plain mail address");
        return {};
    }
    // Subject and body are escaped, so an & or a line break in a translation stays inside its
    // part. The address goes in as it is, which is why it is checked first.
    return "mailto:" + address + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL(body);
}

void RateScript::Start() {
    // Cleared first, so a repeated run does not list stars twice. The children's order matters,
    // because Enable fills by index.
    m_stars.clear();
    if (GameObject* root = starsRoot.get())
        for (auto& c : root->children()) m_stars.emplace_back(c.get());
}

void RateScript::DisableAll() {
    for (auto& s : m_stars)
        if (GameObject* o = s.get())
            if (auto* t = o->GetComponent<UITexture>()) t->setPicture(emptyStar.name);
}

void RateScript::Enable(std::int32_t count) {
    // Emptying the row first lets a lower count follow a higher one: after 5, a tap on 2 leaves
    // two full. A count above the number of stars fills them all; zero or less fills none.
    DisableAll();
    for (std::int32_t i = 0; i < count && i < static_cast<std::int32_t>(m_stars.size()); ++i)
        if (GameObject* o = m_stars[i].get())
            if (auto* t = o->GetComponent<UITexture>()) t->setPicture(fullStar.name);
}

void RateScript::btnStarClicked(GameObject& star) {
    playButtonSound(world());
    const std::string& name = star.name();
    std::int32_t n = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // The whole name has to be a number that fits: "3" gives 3, while "3a" stops before its end
    // and "" gives an error. The row then stays as it was.
    if (ec != std::errc{} || end != name.data() + name.size()) {
        Log::error("RateScript: star '" + name + "' is not named by a number");
        return;
    }
    Enable(n);
}

void RateScript::btnNotNow() {
    playButtonSound(world());
    GoogleAnalytics::LogEvent(world(), Constants::GA_CATEGORY_FEEDBACK, Constants::GA_ACTION_NOTNOW, "Button Clicked", 0);
    if (auto* n = managers(world()).navigation()) n->PopMenu();
}

void RateScript::btnRate() {
    GrownUpGate::Ask(*this, "btnRate", [this] {
        playButtonSound(world());
        if (auto* n = managers(world()).navigation()) n->PopMenu();
        if (auto* gm = managers(world()).game()) gm->setGame_Rated(true);
        if (!m_rateUsURL.empty()) Application(world()).OpenURL(m_rateUsURL);
    });
}

void RateScript::SendEmail() {
    GrownUpGate::Ask(*this, "SendEmail", [this] {
        std::string link = FeedbackMailLink();
        if (!link.empty()) Application(world()).OpenURL(link);
    });
}

std::string RateScript::MyEscapeURL(const std::string& url) {
    // The + is in this list, so a real one becomes %2b in the first pass, and each + left for the
    // second pass stands for a space. "a b+c" turns into "a+b%2bc" and then "a%20b%2bc".
    static constexpr std::string_view reserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
    static constexpr char hex[] = "0123456789abcdef";
    std::string formEscaped;
    for (char ch : url) {
        auto b = static_cast<unsigned char>(ch);
        if (b == ' ') {
            formEscaped += '+';
        } else if (b < 0x20 || b > 0x7E || reserved.find(ch) != std::string_view::npos) {
            formEscaped += '%';
            // The high half of the byte comes first: 0xC3 gives 12 and 3, written "%c3".
            formEscaped += hex[b >> 4];
            formEscaped += hex[b & 15];
        } else {
            formEscaped += ch;
        }
    }
    std::string out;
    for (char ch : formEscaped) {
        if (ch == '+') out += "%20";
        else out += ch;
    }
    return out;
}

}  // namespace scrub
