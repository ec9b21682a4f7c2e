#pragma once

#include <map>
#include <set>
#include <string>

class JMessageBox;

// The pool of message boxes, by layout file name (compared exactly; the empty name is the default
// layout's own key). A box handed out stays in use until it is released; released boxes wait idle
// for the next request of their name. Owns every box it made. Main thread only.
class MessageBoxRegistry {
  public:
    using Boxes = std::map<std::string, std::set<JMessageBox*>>;

    MessageBoxRegistry() = default;
    ~MessageBoxRegistry();
    MessageBoxRegistry(const MessageBoxRegistry&) = delete;
    MessageBoxRegistry& operator=(const MessageBoxRegistry&) = delete;

    // An idle box of that layout, else a new one; either way it is in use from now on.
    JMessageBox* getBox(const std::string& layoutFile);
    // Makes a box in use idle again; nothing for a box that is not in use here.
    void release(JMessageBox* box);
    // Deletes every idle box.
    void clear();

    const Boxes& getIdle() const { return idle_; }
    const Boxes& getInUse() const { return inUse_; }

  private:
    Boxes idle_;
    Boxes inUse_;
};
