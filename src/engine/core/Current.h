#pragma once
// The program's one instance of each engine service (settings store, input, audio, ...), set by
// the app at start-up so that game code can reach them without knowing the app.

namespace eng {

template <class T>
struct CurrentSlot {
    static T*& slot() {
        static T* instance = nullptr;
        return instance;
    }
};

// The current instance of T, or null when none is set.
template <class T>
T* current() {
    return CurrentSlot<T>::slot();
}

// Makes `instance` the current T (null clears it).
template <class T>
void setCurrent(T* instance) {
    CurrentSlot<T>::slot() = instance;
}

}  // namespace eng
