#pragma once

// How many entries of the notification log the player has not seen yet, as the groups screens'
// log badge shows it. The notification log answers once it exists; until then a stand-in answers 0.
class NewNotificationCount {
  public:
    virtual ~NewNotificationCount() = default;
    virtual unsigned newNotificationCount() const = 0;
};

// The count in use: the one installed last, else the stand-in.
NewNotificationCount& newNotificationCount();
// Installs a count (null puts back the stand-in); returns the one installed before. Not owned.
NewNotificationCount* setNewNotificationCount(NewNotificationCount* count);
