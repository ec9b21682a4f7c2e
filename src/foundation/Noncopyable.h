#pragma once

// Base of classes that must be neither copied nor assigned. No data, no virtual operations.
class Noncopyable {
  public:
    Noncopyable(const Noncopyable&) = delete;
    Noncopyable& operator=(const Noncopyable&) = delete;

  protected:
    Noncopyable() = default;
    ~Noncopyable() = default;
};
