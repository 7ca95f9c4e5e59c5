#pragma once
// What a component class lets be reached by name: its methods (for timers, tween callbacks and
// named messages) and its values (for the console and scripts), both instance fields and
// class-wide ones, and the instance it publishes ("Static", "Instance"). Each class fills its
// table once in a static `bind(Binder<T>&)` function.

#include "engine/core/Ref.h"
#include "engine/core/ValueText.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class Component;

// A method reachable by name; `arg` is passed to methods that take a float.
struct BoundMethod {
    std::function<void(Component&, float arg)> call;
    bool takesFloat = false;
};

// A value reachable by name. `self` is null for class-wide values.
struct BoundValue {
    std::function<std::string(Component* self)> get;
    std::function<bool(Component* self, std::string_view text)> set;
    bool classWide = false;
};

// The name table of one component class.
class ClassInfo {
  public:
    explicit ClassInfo(std::string name) : name_(std::move(name)) {}

    // The class's name as scripts use it (the C++ name without namespaces).
    const std::string& name() const { return name_; }
    // The method bound under `name`, or null.
    const BoundMethod* method(std::string_view name) const;
    // The value bound under `name`, or null.
    const BoundValue* value(std::string_view name) const;
    // The published instance under `name` ("Static", "Instance", ...), or null when none is bound.
    const std::function<Component*()>* instance(std::string_view name) const;
    // Every value name, sorted (for the console's listing).
    std::vector<std::string> valueNames() const;

    // The table of class T, built from T::bind on first use and registered by name.
    template <class T>
    static ClassInfo& of();
    // The table registered under a class name, or null.
    static ClassInfo* find(std::string_view className);

    // What componentCast learnt: where an instance of this class keeps its part of the queried
    // type number `type` (kCastNone: it has none; kCastUnknown: not asked yet).
    static constexpr std::ptrdiff_t kCastUnknown = PTRDIFF_MIN;
    static constexpr std::ptrdiff_t kCastNone = PTRDIFF_MIN + 1;
    std::ptrdiff_t knownCast(std::size_t type) const {
        return type < casts_.size() ? casts_[type] : kCastUnknown;
    }
    void learnCast(std::size_t type, std::ptrdiff_t offset) const {
        if (casts_.size() <= type) casts_.resize(type + 1, kCastUnknown);
        casts_[type] = offset;
    }

    // Used by Binder.
    void addMethod(std::string name, BoundMethod m) { methods_[std::move(name)] = std::move(m); }
    void addValue(std::string name, BoundValue v) { values_[std::move(name)] = std::move(v); }
    void addInstance(std::string name, std::function<Component*()> f) {
        instances_[std::move(name)] = std::move(f);
    }

  private:
    static void registerInfo(ClassInfo* info);
    static std::string nameFromType(const char* mangled);

    std::string name_;
    std::map<std::string, BoundMethod, std::less<>> methods_;
    std::map<std::string, BoundValue, std::less<>> values_;
    std::map<std::string, std::function<Component*()>, std::less<>> instances_;
    mutable std::vector<std::ptrdiff_t> casts_;
};

// Fills a class's table; handed to T::bind.
template <class T>
class Binder {
  public:
    explicit Binder(ClassInfo& info) : info_(info) {}

    // A method with no arguments.
    void method(std::string name, void (T::*fn)()) {
        info_.addMethod(std::move(name),
                        {[fn](Component& c, float) { (static_cast<T&>(c).*fn)(); }, false});
    }
    // A method that takes a float (value-tween update callbacks).
    void method(std::string name, void (T::*fn)(float)) {
        info_.addMethod(std::move(name),
                        {[fn](Component& c, float a) { (static_cast<T&>(c).*fn)(a); }, true});
    }
    // An instance field.
    template <class V>
    void value(std::string name, V T::*field) {
        BoundValue v;
        v.get = [field](Component* c) { return ValueText<V>::print(static_cast<T*>(c)->*field); };
        v.set = [field](Component* c, std::string_view t) {
            return ValueText<V>::parse(t, static_cast<T*>(c)->*field);
        };
        info_.addValue(std::move(name), std::move(v));
    }
    // A class-wide value.
    template <class V>
    void value(std::string name, V* field) {
        BoundValue v;
        v.classWide = true;
        v.get = [field](Component*) { return ValueText<V>::print(*field); };
        v.set = [field](Component*, std::string_view t) { return ValueText<V>::parse(t, *field); };
        info_.addValue(std::move(name), std::move(v));
    }
    // A read-only value computed from the instance.
    template <class F>
    void getter(std::string name, F f) {
        BoundValue v;
        v.get = [f](Component* c) {
            using R = std::decay_t<decltype(f(*static_cast<T*>(c)))>;
            return ValueText<R>::print(f(*static_cast<T*>(c)));
        };
        v.set = [](Component*, std::string_view) { return false; };
        info_.addValue(std::move(name), std::move(v));
    }
    // The instance the class publishes in a class-wide reference.
    template <class R>
    void instance(std::string name, Ref<R>* published) {
        info_.addInstance(std::move(name),
                          [published]() -> Component* { return published->get(); });
    }

  private:
    ClassInfo& info_;
};

namespace detail {
template <class T>
concept HasBind = requires(Binder<T>& b) {
    T::bind(b);
};
}  // namespace detail

template <class T>
ClassInfo& ClassInfo::of() {
    static ClassInfo* info = [] {
        auto* made = new ClassInfo(nameFromType(typeid(T).name()));
        if constexpr (detail::HasBind<T>) {
            Binder<T> binder(*made);
            T::bind(binder);
        }
        registerInfo(made);
        return made;
    }();
    return *info;
}

// Registers class T's names so scripts reach its class-wide values before any instance exists.
template <class T>
void registerClass() {
    (void)ClassInfo::of<T>();
}

}  // namespace eng
