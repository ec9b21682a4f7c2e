/*
 * Keeps texts in per-name lists inside messages_, appended at the back and taken from the front or
 * by a predicate. A name may be absent or mapped to an empty list, and the readers treat both as
 * no message. Adding a reaction result first posts a statistics event and drops whatever is still
 * unread under that name.
 */
#include "foundation/SimpleMessageQueue.h"

#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"

void SimpleMessageQueue::addMessage(const std::string& name, const std::string& text) {
    if (name == message_names::kReactionResult && hasMessage(name)) {
        static const char* const statName = "STAT_ERROR";
        static char statText[] = "addMessage(REACTION_RESULT)";
        EventDispatcher::instance()->post(event_names::kEventCommonSendStatCstring, statName, statText);
        // Looked up again: a listener may have used the board meanwhile.
        clearMessages(name);
    }
    messages_[name].push_back(text);
}

std::string SimpleMessageQueue::popMessage(const std::string& name) {
    auto it = messages_.find(name);
    if (it == messages_.end() || it->second.empty()) {
        return std::string();
    }
    // Moved out before pop_front destroys the element.
    std::string text = std::move(it->second.front());
    it->second.pop_front();
    if (it->second.empty()) {
        messages_.erase(it);
    }
    return text;
}

std::optional<std::string> SimpleMessageQueue::takeMessage(
    const std::string& name, const std::function<bool(const std::string&)>& wanted) {
    auto it = messages_.find(name);
    if (it == messages_.end()) return std::nullopt;
    std::deque<std::string>& texts = it->second;
    for (auto text = texts.begin(); text != texts.end(); ++text) {
        if (!wanted(*text)) continue;
        // Taken out before erase ends the element's life; erase also invalidates the loop
        // iterator, so the method returns without another round.
        std::string taken = std::move(*text);
        texts.erase(text);
        if (texts.empty()) messages_.erase(it);
        return taken;
    }
    return std::nullopt;
}

void SimpleMessageQueue::clearMessages(const std::string& name) {
    auto it = messages_.find(name);
    if (it != messages_.end()) {
        // The emptied list keeps its map entry, which is why the lookups test for an empty list as
        // well as a missing name.
        it->second.clear();
    }
}

bool SimpleMessageQueue::hasMessage(const std::string& name) const {
    auto it = messages_.find(name);
    return it != messages_.end() && !it->second.empty();
}
