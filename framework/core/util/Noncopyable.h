#pragma once

template <typename Tag = void>
class Noncopyable {
 protected:
  Noncopyable() = default;
  ~Noncopyable() = default;

 public:
  Noncopyable(const Noncopyable&) = delete;
  Noncopyable& operator=(const Noncopyable&) = delete;
};

// One instance per process, made on first use and destroyed at exit.
template <typename T>
class Singleton : private Noncopyable<void> {
 public:
  static T& Instance() {
    static T instance;
    return instance;
  }

 protected:
  Singleton() = default;
};
