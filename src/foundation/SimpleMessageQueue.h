#pragma once

#include <deque>
#include <map>
#include <string>
#include <string_view>

// Names of the messages that screens leave for the screen that follows them.
inline constexpr std::string_view MSG_REACTION_ELEMENTS = "REACTION_ELEMENTS";
inline constexpr std::string_view MSG_REACTION_RESULT = "REACTION_RESULT";
inline constexpr std::string_view MSG_END_REACTION = "END_REACTION";
inline constexpr std::string_view MSG_SELECT_ELEMENT = "SELECT_ELEMENT";
inline constexpr std::string_view MSG_HINT_ELEMENT = "HINT_ELEMENT";
inline constexpr std::string_view MSG_GROUPS_INITIAL = "GROUPS_INITIAL";
inline constexpr std::string_view MSG_PLAY_MENU = "PLAY_MENU";
inline constexpr std::string_view MSG_PLAY_MENU_RIGHT = "PLAY_MENU_RIGHT";

// A message board: named first-in, first-out lists of texts. Main thread only.
class SimpleMessageQueue {
  public:
    // Appends the text to the name's list. "REACTION_RESULT" holds one text: an unread one is
    // replaced and the loss is reported as a statistics event.
    void addMessage(const std::string& name, const std::string& text);
    // The oldest text of the name, removed from the board; empty when there is none.
    std::string popMessage(const std::string& name);
    void clearMessages(const std::string& name);
    bool hasMessage(const std::string& name) const;

  private:
    std::map<std::string, std::deque<std::string>, std::less<>> messages_;
};
