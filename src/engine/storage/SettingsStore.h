#pragma once
// The game's persistent key-value store (settings, progress, unlocks) kept in one SQLite file.
// Reads come from a copy in memory loaded at open; every write goes to the file at once and is on
// the disk when it returns, so a killed process or a power cut loses at most the write in flight.
// A damaged file (one SQLite reads and finds corrupt) is moved aside (never deleted) and the game
// starts with a fresh store. A file the machine keeps from being used (it cannot be opened, read
// or written, or the disk is full) is left where it is and the store keeps to memory, saying why
// in problem(). A write that fails later is kept and goes with the next write and at the end.
// Nothing here throws to the caller. Use from one thread.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SettingsStore {
  public:
    // What a key holds; the numbers are the ones stored in the file.
    enum class Kind { Int = 0, Float = 1, Text = 2 };

    // $XDG_DATA_HOME/tarmac-comet, else $HOME/.local/share/tarmac-comet.
    static std::filesystem::path defaultDirectory();

    // The game's database file inside defaultDirectory().
    static std::filesystem::path defaultFile();

    // Opens or creates the database file, making its folders, and checks that it takes a write;
    // falls back to memory if it must (see problem()).
    explicit SettingsStore(std::filesystem::path dbFile);

    // A store that lives only as long as this object (tests, or no usable disk).
    static SettingsStore inMemory();

    // Closes the file, trying once more to save changes that could not be written.
    ~SettingsStore();
    // Takes over other's file; other may then only be destroyed or assigned to.
    SettingsStore(SettingsStore&& other) noexcept;
    // Closes this store's file and takes over other's.
    SettingsStore& operator=(SettingsStore&& other) noexcept;
    // One owner per open file.
    SettingsStore(const SettingsStore&) = delete;
    // One owner per open file.
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The int under key; def when it is missing or holds another kind.
    int getInt(std::string_view key, int def = 0) const;
    // The float under key; def when it is missing or holds another kind.
    float getFloat(std::string_view key, float def = 0.0f) const;
    // The text under key; def when it is missing or holds another kind.
    std::string getString(std::string_view key, std::string def = "") const;

    // Stores an int under key, replacing whatever it held.
    void setInt(std::string_view key, int value);
    // Stores a float under key, replacing whatever it held.
    void setFloat(std::string_view key, float value);
    // Stores a text under key, replacing whatever it held.
    void setString(std::string_view key, std::string_view value);

    // Whether key holds a value of any kind.
    bool hasKey(std::string_view key) const;
    // The kind key holds, or nullopt when it is missing.
    std::optional<Kind> kindOf(std::string_view key) const;
    // Every key, sorted.
    std::vector<std::string> keys() const;

    // Removes key (nothing happens when it is missing).
    void deleteKey(std::string_view key);
    // Removes every key.
    void deleteAll();

    // Runs writes so that the file gets all of them or none. If writes throws, its changes are
    // undone (in memory too) and the exception goes on to the caller. Nested calls undo only
    // their own part. Returns whether the changes reached the file.
    bool transaction(const std::function<void()>& writes);

    // Whether values outlive this run (false for memory-only stores and fallbacks).
    bool persistent() const;
    // The database file asked for (empty for inMemory()).
    const std::filesystem::path& file() const;
    // What keeps the file from being used or written, in words for the player: the condition,
    // the file and what to do. Empty while all is well (and for inMemory()).
    const std::string& problem() const;
    // Writes the changes kept from failed writes; whether the file now holds every change.
    bool flush();
    // Whether some changes of this run are not in the file.
    bool unsavedChanges() const;
    // Whether a write that carried changes kept from an earlier failure failed too: progress is
    // not being saved. Clears once they reach the file.
    bool savingFails() const;
    // Whether the file was found damaged at open and moved aside.
    bool recoveredFromDamage() const;
    // Where the damaged file was moved to (empty when nothing was moved).
    const std::filesystem::path& damagedFile() const;

  private:
    struct Impl;
    SettingsStore();
    // After a write outside a transaction, or a transaction's end: hands what was committed on
    // to the platform's storage (the browser's; nothing to do on the desktop).
    void committed();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
