/*
 * Plays the game with random input drawn from a seeded generator. Each call of beforeFrame does
 * one small thing: it counts down a pause, moves a drag under way on, or makes one new action and
 * draws the next pause; it returns false once the actions are used up. Touch points come mostly
 * from touchTargets, which turns the live colliders into screen boxes. Both drivers also steer the
 * panel stack themselves, Monkey to the next panel in turn and Tapper back to the final scene. All
 * chances come from one number stream, so an added, dropped or reordered draw changes the rest of
 * a run with the same seed.
 */
#include "app/monkey.hpp"

#include <algorithm>
#include <vector>

#include "core/grown_up_gate.hpp"
#include "core/managers.hpp"
#include "core/navigation.hpp"
#include "engine/input.hpp"
#include "engine/physics.hpp"
#include "engine/world.hpp"
#include "ui/ui_system.hpp"

namespace scrub {

namespace {

// Screen boxes of every collider that would take a touch now.
std::vector<std::pair<Vec2, Vec2>> touchTargets(World& w) {
    std::vector<std::pair<Vec2, Vec2>> out;
    // A depth-first walk with its own stack, last child first. Callers pick a target by index, so
    // the order decides what a given seed taps.
    std::vector<GameObject*> todo{&w.root()};
    while (!todo.empty()) {
        GameObject* o = todo.back();
        todo.pop_back();
        // Skipping an inactive object leaves out its whole subtree, as its children are not
        // pushed.
        if (!o->activeInHierarchy() && o != &w.root()) continue;
        if (auto* c = o->GetComponent<BoxCollider>(); c && c->enabled() && c->touchable) {
            auto b = c->worldBox();
            // World y grows upward and screen y downward, so the box's highest y goes with p, the
            // top left corner.
            Vec2 p = worldToScreen(w, {b.min.x, b.max.y}), q = worldToScreen(w, {b.max.x, b.min.y});
            if (q.x > p.x && q.y > p.y) out.emplace_back(p, q);
        }
        for (std::size_t i = 0; i < o->childCount(); ++i) todo.push_back(o->child(i));
    }
    return out;
}

}  // namespace

void Monkey::nextScreen(World& w) {
    auto* nav = managers(w).navigation();
    if (!nav || nav->panels.empty() || nav->stack().empty()) return;
    std::vector<GameState> states;
    for (auto& p : nav->panels)
        if (BasePanel* b = p.get()) states.push_back(b->state);
    // Noted here so that report can name the screens that were never on top.
    for (GameState s : states) m_known.insert(gameStateName(s));
    // m_screen runs on between calls: with 5 states the turns go 0, 1, 2, 3, 4, 0.
    GameState target = states[m_screen++ % states.size()];
    // As a player's road: the main menu under every screen, back to it before the next one.
    const auto& st = nav->stack();
    // Each push or pop happens only if the stack needs it. When the target is MainMenu itself, the
    // last push is skipped because it is already there.
    if (std::find(st.begin(), st.end(), GameState::MainMenu) == st.end()) nav->PushPanel(GameState::MainMenu);
    if (nav->stack().back() != GameState::MainMenu) nav->PopMenuToState(GameState::MainMenu);
    if (std::find(nav->stack().begin(), nav->stack().end(), target) == nav->stack().end()) nav->PushPanel(target);
}

void Monkey::act(World& w) {
    auto point = [&] { return Vec2{float(uniform() * w.screenWidth()), float(uniform() * w.screenHeight())}; };
    auto targetPoint = [&] {
        auto targets = touchTargets(w);
        if (targets.empty()) return point();
        auto& [p, q] = targets[std::size_t(between(0, int(targets.size()) - 1))];
        return Vec2{p.x + float(uniform()) * (q.x - p.x), p.y + float(uniform()) * (q.y - p.y)};
    };
    // One draw picks the action: below 0.55 a tap on a target, to 0.7 a tap anywhere, to 0.95 a
    // drag, above that the back key. With fewer than two stack entries a 0.97 becomes a target
    // tap.
    double r = uniform();
    auto* nav = managers(w).navigation();
    if (r < 0.55 || r >= 0.95) {
        if (r >= 0.95 && nav && nav->stack().size() >= 2) {
            // The back key at the bottom quits, which would end the run.
            w.pushInput({InputEvent::Kind::Back, {}});
        } else {
            Vec2 p = targetPoint();
            w.pushInput({InputEvent::Kind::PointerDown, p});
            w.pushInput({InputEvent::Kind::PointerUp, p});
        }
    } else if (r < 0.7) {
        Vec2 p = point();
        w.pushInput({InputEvent::Kind::PointerDown, p});
        w.pushInput({InputEvent::Kind::PointerUp, p});
    } else {
        // Only the press goes out now; beforeFrame does the rest. With 4 frames it moves to 1/4,
        // 2/4 and 3/4 of the way, and lets go at the end on the fourth call.
        m_dragging = true;
        m_a = targetPoint();
        m_b = uniform() < 0.5 ? targetPoint() : point();
        m_dragFrame = 0;
        m_dragFrames = between(2, 40);
        w.pushInput({InputEvent::Kind::PointerDown, m_a});
    }
}

bool Monkey::beforeFrame(World& w) {
    if (auto* nav = managers(w).navigation(); nav && !nav->stack().empty())
        m_reached.insert(gameStateName(nav->stack().back()));
    // This comes before the step count is tested, so a drag begun as the last step still gets its
    // release.
    if (m_dragging) {
        if (++m_dragFrame < m_dragFrames) {
            w.pushInput({InputEvent::Kind::PointerMove, m_a + (m_b - m_a) * (float(m_dragFrame) / float(m_dragFrames))});
        } else {
            w.pushInput({InputEvent::Kind::PointerMove, m_b});
            w.pushInput({InputEvent::Kind::PointerUp, m_b});
            m_dragging = false;
        }
        return true;
    }
    if (m_wait-- > 0) return true;
    if (m_done >= m_steps) return false;
    // Each screen gets a turn about four times over the run.
    int perScreen = std::max(10, m_steps / std::max<int>(1, 4 * int(std::max<std::size_t>(m_known.size(), 1))));
    if (m_done % perScreen == 0) nextScreen(w);
    act(w);
    ++m_done;
    m_wait = between(0, 12);
    return true;
}

std::string Monkey::report() const {
    std::string list;
    for (auto& s : m_reached) list += (list.empty() ? "" : ", ") + s;
    std::string missed;
    for (auto& s : m_known)
        if (!m_reached.count(s)) missed += (missed.empty() ? "" : ", ") + s;
    return "Monkey: " + std::to_string(m_done) + " steps, " + std::to_string(m_reached.size()) + " of " +
           std::to_string(m_known.size()) + " screens reached: " + list +
           (missed.empty() ? "" : "; not reached: " + missed);
}

namespace {
// The road a player takes to the final scene, laid again when the scene has gone.
void backToFinalScene(World& w) {
    auto* nav = managers(w).navigation();
    if (!nav || nav->stack().empty()) return;
    const auto& st = nav->stack();
    // Anywhere in the stack will do, so popups above the final scene stay open and get tapped too.
    if (std::find(st.begin(), st.end(), GameState::FinalScene) != st.end()) return;
    if (std::find(st.begin(), st.end(), GameState::MainMenu) == st.end()) nav->PushPanel(GameState::MainMenu);
    if (nav->stack().back() != GameState::MainMenu) nav->PopMenuToState(GameState::MainMenu);
    nav->PushPanel(GameState::CleaningScene);
    nav->PushPanel(GameState::FinalScene);
}
}  // namespace

bool Tapper::beforeFrame(World& w) {
    if (m_wait-- > 0) return true;
    if (m_done >= m_taps) return false;
    backToFinalScene(w);
    auto* nav = managers(w).navigation();
    const double r = uniform();
    if (r < 0.05 && nav && nav->stack().size() >= 2) {
        w.pushInput({InputEvent::Kind::Back, {}});
    } else {
        // This point stands when r is 0.85 or more, or when nothing takes touches.
        Vec2 p{float(uniform() * w.screenWidth()), float(uniform() * w.screenHeight())};
        if (r < 0.85) {
            auto targets = touchTargets(w);
            if (!targets.empty()) {
                auto& [a, b] = targets[std::size_t(between(0, int(targets.size()) - 1))];
                p = {a.x + float(uniform()) * (b.x - a.x), a.y + float(uniform()) * (b.y - a.y)};
            }
        }
        w.pushInput({InputEvent::Kind::PointerDown, p});
        w.pushInput({InputEvent::Kind::PointerUp, p});
    }
    ++m_done;
    // At 60 frames a second, 24 to 72 frames are 0.4 to 1.2 s.
    m_wait = between(24, 72);
    return true;
}

std::string Tapper::report(World& w) const {
    const GrownUpGate* gate = managers(w).gate();
    return "Tapper: " + std::to_string(m_done) + " taps, " + std::to_string(gate ? gate->opened() : 0) +
           " gates opened, " + std::to_string(gate ? gate->passed() : 0) + " passed";
}

}  // namespace scrub
