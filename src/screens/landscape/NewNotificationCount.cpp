/*
 * Keeps one plain pointer to the count in use; each lookup tests it afresh, so a reference kept
 * across an install would still name the earlier count.
 */
#include "screens/landscape/NewNotificationCount.h"

namespace {

class NoNotifications : public NewNotificationCount {
  public:
    unsigned newNotificationCount() const override { return 0; }
};

NewNotificationCount* installed = nullptr;

}  // namespace

NewNotificationCount& newNotificationCount() {
    static NoNotifications none;
    return installed != nullptr ? *installed : none;
}

NewNotificationCount* setNewNotificationCount(NewNotificationCount* count) {
    NewNotificationCount* before = installed;
    installed = count;
    return before;
}
