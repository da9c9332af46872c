#pragma once
// Messages by method name. A component class declares once, in a table, which
// method names it answers and with which argument; SendMessage on an object
// reaches every component of it that has the name. No receiver: dropped silently.

#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace core {

class Component;

// No argument, one int, one float or one string.
using MessageArg = std::variant<std::monostate, int, float, std::string_view>;

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

class MessageTable {
 public:
  // Returns false when the argument does not fit the method (the call is dropped).
  using Thunk = bool (*)(Component&, const MessageArg&, const void* method);

  struct Handler {
    Thunk thunk = nullptr;
    // Storage for the member function pointer the thunk casts back.
    alignas(std::max_align_t) unsigned char method[sizeof(void (Component::*)()) * 2] = {};
  };

  // One entry of a table: a method name and a member function taking no
  // argument, an int, a float or a string.
  template <class T>
  struct Binding {
    std::string_view name;
    Handler handler;

    Binding(std::string_view n, void (T::*f)()) : name(n) { Store(f, &CallNone); }
    Binding(std::string_view n, void (T::*f)(int)) : name(n) { Store(f, &CallInt); }
    Binding(std::string_view n, void (T::*f)(float)) : name(n) { Store(f, &CallFloat); }
    Binding(std::string_view n, void (T::*f)(std::string_view)) : name(n) { Store(f, &CallString); }

   private:
    template <class F>
    void Store(F f, Thunk thunk) {
      static_assert(sizeof(F) <= sizeof(Handler::method));
      handler.thunk = thunk;
      std::memcpy(handler.method, &f, sizeof(F));
    }
    template <class F>
    static F Load(const void* method) {
      F f;
      std::memcpy(&f, method, sizeof(F));
      return f;
    }
    // An argument the method cannot take drops the call; a method without
    // parameters ignores whatever was sent; an int widens to a float.
    static bool CallNone(Component& c, const MessageArg&, const void* m) {
      (static_cast<T&>(c).*Load<void (T::*)()>(m))();
      return true;
    }
    static bool CallInt(Component& c, const MessageArg& a, const void* m) {
      auto* v = std::get_if<int>(&a);
      if (v) (static_cast<T&>(c).*Load<void (T::*)(int)>(m))(*v);
      return v != nullptr;
    }
    static bool CallFloat(Component& c, const MessageArg& a, const void* m) {
      auto f = Load<void (T::*)(float)>(m);
      if (auto* v = std::get_if<float>(&a)) (static_cast<T&>(c).*f)(*v);
      else if (auto* i = std::get_if<int>(&a)) (static_cast<T&>(c).*f)(static_cast<float>(*i));
      else return false;
      return true;
    }
    static bool CallString(Component& c, const MessageArg& a, const void* m) {
      auto* v = std::get_if<std::string_view>(&a);
      if (v) (static_cast<T&>(c).*Load<void (T::*)(std::string_view)>(m))(*v);
      return v != nullptr;
    }
  };

  MessageTable() = default;
  template <class T>
  MessageTable(std::initializer_list<Binding<T>> bindings) {
    for (const auto& b : bindings) handlers_.emplace(std::string(b.name), b.handler);
  }

  // One hash lookup, no allocation.
  const Handler* Find(std::string_view name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
  }
  bool Invoke(Component& target, std::string_view name, const MessageArg& arg) const {
    const Handler* h = Find(name);
    return h && h->thunk(target, arg, h->method);
  }

 private:
  std::unordered_map<std::string, Handler, StringHash, std::equal_to<>> handlers_;
};

}  // namespace core

// Declares the message table of a component class, inside the class body
// (public section). A message is named by its handler, so each name is spelled
// once, as the method's own:
//   TESSERA_MESSAGES(MakeCube, TESSERA_ON(MakeCube, Start0), TESSERA_ON(MakeCube, SetHint))
// and a sender names the receiver's method, which the compiler checks:
//   board->SendMessage(TESSERA_MESSAGE(MakeCube, SetHint), 0);
#define TESSERA_ON(Class, method) ::core::MessageTable::Binding<Class>(#method, &Class::method)
#define TESSERA_MESSAGE(Class, method) (static_cast<void>(&Class::method), #method)

#define TESSERA_MESSAGES(Class, ...)                                                  \
  const ::core::MessageTable* Messages() const override {                             \
    static const ::core::MessageTable table(                                          \
        std::initializer_list<::core::MessageTable::Binding<Class>>{__VA_ARGS__});   \
    return &table;                                                                    \
  }
