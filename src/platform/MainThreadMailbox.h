#pragma once

#include <deque>
#include <mutex>
#include <optional>

// Messages that other threads hand to the main thread; the main thread takes them one at a time.
template <typename Message>
class MainThreadMailbox {
  public:
    void post(Message message) {
        std::lock_guard<std::mutex> guard(lock);
        messages.push_back(std::move(message));
    }

    // The oldest message, if any.
    std::optional<Message> take() {
        std::lock_guard<std::mutex> guard(lock);
        if (messages.empty()) return std::nullopt;
        Message message = std::move(messages.front());
        messages.pop_front();
        return message;
    }

    size_t size() const {
        std::lock_guard<std::mutex> guard(lock);
        return messages.size();
    }

  private:
    mutable std::mutex lock;
    std::deque<Message> messages;
};
