#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>

// Names of the messages that screens leave for the screen that follows them.
namespace message_names {
inline constexpr char kReactionElements[] = "REACTION_ELEMENTS";
inline constexpr char kReactionResult[] = "REACTION_RESULT";
inline constexpr char kEndReaction[] = "END_REACTION";
inline constexpr char kSelectElement[] = "SELECT_ELEMENT";
inline constexpr char kHintElement[] = "HINT_ELEMENT";
inline constexpr char kGroupsInitial[] = "GROUPS_INITIAL";
inline constexpr char kPlayMenu[] = "PLAY_MENU";
inline constexpr char kPlayMenuRight[] = "PLAY_MENU_RIGHT";
}  // namespace message_names

// A message board: named first-in, first-out lists of texts. Main thread only.
class SimpleMessageQueue {
  public:
    // Appends the text to the name's list. "REACTION_RESULT" holds one text: an unread one is
    // replaced and the loss is reported as a statistics event.
    void addMessage(const std::string& name, const std::string& text);
    // The oldest text of the name, removed from the board; empty when there is none.
    std::string popMessage(const std::string& name);
    // The oldest text of the name that wanted accepts, removed from the board; the others stay in
    // their order. Nothing when no text is accepted.
    std::optional<std::string> takeMessage(const std::string& name,
                                           const std::function<bool(const std::string&)>& wanted);
    void clearMessages(const std::string& name);
    bool hasMessage(const std::string& name) const;

  private:
    std::map<std::string, std::deque<std::string>, std::less<>> messages_;
};
