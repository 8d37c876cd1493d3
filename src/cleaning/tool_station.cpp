/*
 * Answers the end messages tools send upwards. The three handlers share answer(), which counts,
 * logs and shows the done mark; ActiveFlowers then shows the flowers too. The handlers are bound
 * under the exact message strings the tools send.
 */
#include "cleaning/tool_station.hpp"

#include <string>

#include "base/log.hpp"
#include "core/game_manager.hpp"
#include "core/managers.hpp"

namespace scrub {

namespace {
void bindToolStation(ClassBuilder<ToolStation>& b) {
    b.field("clearsBacteria", &ToolStation::clearsBacteria)
        .field("doneMark", &ToolStation::doneMark)
        .field("flowers", &ToolStation::flowers)
        .method("EnablewashingItem", &ToolStation::EnablewashingItem)
        .method("ActiveFlowers", &ToolStation::ActiveFlowers)
        .method("ActiveChain", &ToolStation::ActiveChain);
}
}  // namespace

SCRUB_DEFINE_COMPONENT(ToolStation, Component, bindToolStation)

void ToolStation::Start() {
    // A station without the flag leaves the game's shared bacteria state as it found it.
    if (!clearsBacteria) return;
    if (GameManager* gm = managers(world()).game()) {
        gm->becteriaNumber = 0;
        gm->isBecteriaCOMPLETED = false;
    }
}

// The caller passes its own counter by reference, while m_messages totals them all: two
// "EnablewashingItem" and one "ActiveFlowers" log 1, 2 and 1, and messages() gives 3.
void ToolStation::answer(const char* message, int& count) {
    ++count;
    ++m_messages;
    Log::info(gameObject().name() + ": " + message + " " + std::to_string(count));
    if (GameObject* mark = doneMark.get()) mark->SetActive(true);
}

void ToolStation::EnablewashingItem() { answer("EnablewashingItem", m_washing); }

void ToolStation::ActiveFlowers() {
    answer("ActiveFlowers", m_flowers);
    if (GameObject* f = flowers.get()) f->SetActive(true);
}

void ToolStation::ActiveChain() { answer("ActiveChain", m_chain); }

}  // namespace scrub
