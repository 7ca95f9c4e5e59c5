#include "engine/storage/SettingsStore.h"

#include "engine/platform/Platform.h"

#include <pwd.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <set>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "tarmac-comet";
constexpr const char* kFileName = "settings.db";
// Long enough to ride out another connection's short write, short enough not to stall a frame
// for long when the file is held.
constexpr int kBusyTimeoutMs = 250;
// What SQLite may keep next to the database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::shared_ptr<spdlog::logger> storeLog() {
    // Shares the "store" logger with the rest of the engine when it is already made.
    if (auto existing = spdlog::get("store")) return existing;
    auto made = std::make_shared<spdlog::logger>(
        "store", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    made->set_pattern("[%n] %l: %v");
    try {
        spdlog::register_logger(made);
    } catch (const spdlog::spdlog_ex&) {
        if (auto existing = spdlog::get("store")) return existing;
    }
    return made;
}

fs::path withSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames the file and its companions to <name>.damaged-<time>[-N]; never overwrites anything.
bool moveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
    const std::string base = file.string() + ".damaged-" + timestamp();
    fs::path target = base;
    auto taken = [](const fs::path& t) {
        if (pathExists(t)) return true;
        for (const char* c : kCompanions)
            if (pathExists(withSuffix(t, c))) return true;
        return false;
    };
    for (int n = 2; taken(target); ++n)
        target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    movedTo = target;
    for (const char* c : kCompanions) {
        const fs::path companion = withSuffix(file, c);
        if (!pathExists(companion)) continue;
        fs::rename(companion, withSuffix(target, c), ec);
        if (ec) {
            // A stale log left at the original path would be replayed into the fresh store.
            error = "moved the file but not its " + std::string(c) + " file: " + ec.message();
            return false;
        }
    }
    return true;
}

using Value = std::variant<int, float, std::string>;  // index == Kind

struct Entry {
    Value value;
    bool stored = true;  // false when the last write of it did not reach the file
};

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

using Mirror = std::unordered_map<std::string, Entry, StringHash, std::equal_to<>>;

// Equal for storing purposes: floats compare by their bits, so -0 replaces 0 and NaN is NaN.
bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<1>(&a)) {
        const float fb = std::get<1>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

// One change made inside a transaction, with what the key held before it.
struct Undo {
    std::string key;
    std::optional<Entry> previous;
};

enum class Outcome { Ok, Damaged, Busy, Unavailable };

struct Attempt {
    sqlite3* db = nullptr;
    Outcome outcome = Outcome::Ok;
    std::string problem;
};

class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }
    bool prepare(sqlite3* db, const char* sql, bool persistent) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, persistent ? SQLITE_PREPARE_PERSISTENT : 0, &stmt_,
                                  nullptr) == SQLITE_OK;
    }
    sqlite3_stmt* get() const { return stmt_; }
    void release() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Only what SQLite read and found wrong makes a file damaged. Everything else (the file cannot
// be opened, read or written, the disk is full, out of memory) is a condition of the machine:
// the file may well be healthy, so it is never moved aside for it.
Outcome classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Outcome::Busy;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // SQL on the file's own schema fails: it holds something else
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
        case SQLITE_TOOBIG:
            return Outcome::Damaged;
        default:
            return Outcome::Unavailable;
    }
}

std::string describe(sqlite3* db, int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
            return "it is not a database";
        case SQLITE_CORRUPT:
            return std::string("it is corrupt: ") + sqlite3_errmsg(db);
        default:
            return sqlite3_errmsg(db);
    }
}

// What the system said about the last failure on db, if anything.
std::string systemReason(sqlite3* db) {
    const int err = db ? sqlite3_system_errno(db) : 0;
    return err ? std::string(std::strerror(err)) : std::string();
}

// A condition of the machine that keeps the file from being used, in words for the player: what
// is wrong with which file, and what to do about it.
std::string machineProblem(sqlite3* db, int rc, const std::string& file) {
    const int err = db ? sqlite3_system_errno(db) : 0;
    // A connection that failed nothing itself (say it only opened read-only) says "not an error".
    std::string reason =
        db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (const std::string sys = systemReason(db); !sys.empty()) reason += ": " + sys;
    if ((rc & 0xff) == SQLITE_FULL || err == ENOSPC || err == EDQUOT)
        return "the disk holding " + file + " is full; free some disk space";
    switch (rc & 0xff) {
        case SQLITE_READONLY:
            return file + " is read-only (" + reason +
                   "); give your user write access to it and to its folder";
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "cannot open " + file + " (" + reason +
                   "); give your user read and write access to it and to its folder";
        case SQLITE_IOERR:
            return "cannot read or write " + file + " (" + reason + "); check the disk";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return file + " is held by another process (" + reason +
                   "); close the other copy of the game";
        default:
            return "cannot use " + file + " (" + reason + ")";
    }
}

// SQLite's check reports span lines and start with a banner; the log wants one line.
std::string oneLine(std::string text) {
    const std::string banner = "*** in database main ***";
    if (text.rfind(banner, 0) == 0) text.erase(0, banner.size());
    std::string out;
    for (char c : text) {
        const bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (space) {
            if (!out.empty() && out.back() != ' ') out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The "file format write version" in the header of the database file on disk, or 0 when the
// file is too short to have one. SQLite opens a file read-only when it is above 2, the highest
// it writes; the game never writes one, so such a header is damage, not a read-only disk.
int headerWriteVersion(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return 0;
    unsigned char header[19] = {};
    const std::size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    return got == sizeof header ? header[18] : 0;
}

// Runs a statement that returns at most one text row; the text lands in out.
int querySingleText(sqlite3* db, const char* sql, std::string* out) {
    Statement st;
    if (!st.prepare(db, sql, false)) return sqlite3_errcode(db);
    const int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        if (out) {
            const auto* text = sqlite3_column_text(st.get(), 0);
            *out = text ? reinterpret_cast<const char*>(text) : "";
        }
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Checks that an existing table has the layout this store writes.
bool schemaMatches(sqlite3* db, std::string& problem) {
    Statement st;
    if (!st.prepare(db, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", false))
        return problem = sqlite3_errmsg(db), false;
    std::vector<std::pair<std::string, int>> columns;
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        columns.emplace_back(name ? name : "", sqlite3_column_int(st.get(), 1));
    }
    if (rc != SQLITE_DONE) return problem = sqlite3_errmsg(db), false;
    const std::vector<std::pair<std::string, int>> expected = {
        {"key", 1}, {"kind", 0}, {"value", 0}};
    if (columns != expected) {
        problem = "wrong schema: its settings table has other columns";
        return false;
    }
    return true;
}

// Reads every row into the mirror; rows of an unknown kind are counted and left alone.
int loadRows(sqlite3* db, Mirror& mirror, int& ignored) {
    Statement st;
    if (!st.prepare(db, "SELECT key, kind, value FROM settings", false)) return sqlite3_errcode(db);
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = st.get();
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        const int type = sqlite3_column_type(s, 2);
        switch (sqlite3_column_int(s, 1)) {
            case static_cast<int>(SettingsStore::Kind::Int):
                if (type != SQLITE_INTEGER) break;
                mirror[std::move(key)] =
                    Entry{Value(std::in_place_index<0>,
                                static_cast<int>(std::clamp<sqlite3_int64>(
                                    sqlite3_column_int64(s, 2), std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max())))};
                continue;
            case static_cast<int>(SettingsStore::Kind::Float):
                // SQLite keeps a NaN as NULL.
                if (type == SQLITE_NULL) {
                    mirror[std::move(key)] = Entry{
                        Value(std::in_place_index<1>, std::numeric_limits<float>::quiet_NaN())};
                    continue;
                }
                if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) break;
                mirror[std::move(key)] = Entry{
                    Value(std::in_place_index<1>, static_cast<float>(sqlite3_column_double(s, 2)))};
                continue;
            case static_cast<int>(SettingsStore::Kind::Text): {
                if (type != SQLITE_TEXT) break;
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                mirror[std::move(key)] =
                    Entry{Value(std::in_place_index<2>,
                                std::string(text ? text : "",
                                            static_cast<size_t>(sqlite3_column_bytes(s, 2))))};
                continue;
            }
            default:
                break;
        }
        ++ignored;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether the file takes a write now: a commit that changes nothing but reaches the disk. A lock
// held by another connection is no answer either way; later writes wait for it and retry.
int probeWrite(sqlite3* db) {
    sqlite3_busy_timeout(db, 0);
    std::string version;
    int rc = querySingleText(db, "PRAGMA user_version", &version);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        // Setting the header's number, even to what it holds, rewrites the first page.
        const std::string same = "PRAGMA user_version = " + (version.empty() ? "0" : version);
        rc = sqlite3_exec(db, same.c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) {
            const int failed = rc;
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            rc = failed;
        }
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return classify(rc) == Outcome::Busy ? SQLITE_OK : rc;
}

// Opens the file, checks it and loads it. On anything but Ok the connection is closed again
// without writing to the file; `problem` says what was found (for Damaged) or, for the other
// outcomes, what is wrong with the machine and what to do, in words for the player.
Attempt tryOpen(const std::string& name, bool memory, Mirror& mirror, int& ignored) {
    Attempt a;
    auto fail = [&](Outcome outcome, std::string problem) {
        sqlite3_close_v2(a.db);
        a.db = nullptr;
        a.outcome = outcome;
        a.problem = std::move(problem);
        mirror.clear();
        return a;
    };
    // A failure of rc: damage found in an existing file, or a condition of the machine.
    auto failWith = [&](int rc) {
        const Outcome outcome = classify(rc);
        if (outcome == Outcome::Damaged) return fail(outcome, describe(a.db, rc));
        return fail(outcome, machineProblem(a.db, rc, name));
    };

    const bool existed = !memory && pathExists(name);
    int rc =
        sqlite3_open_v2(name.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failWith(rc);
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, kBusyTimeoutMs);
    // Closing a damaged file must not fold its log into it: what is moved aside stays as found.
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string check;
    rc = querySingleText(a.db, "PRAGMA quick_check(1)", &check);
    if (rc != SQLITE_OK) {
        // A file that was not there cannot be damaged: whatever failed is the machine's.
        if (!existed && classify(rc) == Outcome::Damaged)
            return fail(Outcome::Unavailable, machineProblem(a.db, rc, name));
        return failWith(rc);
    }
    if (check != "ok")
        return fail(Outcome::Damaged, "its integrity check fails: " + oneLine(check));

    std::string tables;
    rc = querySingleText(
        a.db, "SELECT group_concat(name, ', ') FROM sqlite_schema WHERE type = 'table'", &tables);
    if (rc != SQLITE_OK) return failWith(rc);
    std::string problem;
    if (!tables.empty()) {
        std::string hasSettings;
        rc = querySingleText(a.db,
                             "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                             "name = 'settings'",
                             &hasSettings);
        if (rc != SQLITE_OK) return failWith(rc);
        if (hasSettings != "1")
            return fail(Outcome::Damaged,
                        "wrong schema: it holds other tables (" + tables + ") but no settings");
        if (!schemaMatches(a.db, problem)) return fail(Outcome::Damaged, problem);
    }

    if (!memory) {
        if (sqlite3_db_readonly(a.db, "main") == 1) {
            if (const int version = headerWriteVersion(name); version > 2)
                return fail(Outcome::Damaged,
                            "its header asks for a file format this game cannot write (write "
                            "version " +
                                std::to_string(version) + ")");
            return fail(Outcome::Unavailable, machineProblem(a.db, SQLITE_READONLY, name));
        }
        std::string mode;
        rc = querySingleText(a.db, "PRAGMA journal_mode = WAL", &mode);
        if (rc != SQLITE_OK) {
            if (!existed && classify(rc) == Outcome::Damaged)
                return fail(Outcome::Unavailable, machineProblem(a.db, rc, name));
            return failWith(rc);
        }
        if (mode != "wal")
            storeLog()->warn("settings database {} keeps journal mode '{}' instead of wal", name,
                             mode);
        // Each commit reaches the disk before it returns: a power cut loses at most the write
        // in flight. Progress writes are rare, so the wait is cheap.
        sqlite3_exec(a.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    }
    if (tables.empty()) {
        // Only a new file gets a table, so opening never needs the write lock another
        // connection may hold.
        rc = sqlite3_exec(a.db,
                          "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, "
                          "kind INTEGER NOT NULL, value)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if (!existed) return fail(Outcome::Unavailable, machineProblem(a.db, rc, name));
            return failWith(rc);
        }
    }

    rc = loadRows(a.db, mirror, ignored);
    if (rc != SQLITE_OK) return failWith(rc);

    // A store that cannot be written would lose the whole session: find out now, not at the
    // first coin.
    if (!memory) {
        rc = probeWrite(a.db);
        if (rc != SQLITE_OK) return failWith(rc);
    }

    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return a;
}

}  // namespace

struct SettingsStore::Impl {
    sqlite3* db = nullptr;
    Statement upsert, remove, removeAll, begin, commit, rollback;
    fs::path file;
    fs::path damaged;
    std::string label = "in memory";  // names the store in log lines
    bool persistent = false;
    bool recovered = false;
    Mirror mirror;
    std::vector<std::vector<Undo>> undo;  // one list per open transaction level
    std::vector<char> wiped;              // per level: whether it erased every key
    bool txBroken = false;                // a write inside the open transaction failed
    bool writeFailing = false;            // writes fail; logged once until they work again
    // Changes the file has not received (keys written or deleted since, and whether every key
    // was erased); they go with the next write and at the end.
    std::set<std::string, std::less<>> pending;
    bool wipePending = false;
    bool failing = false;     // a write carrying kept changes failed too
    std::string problem;      // why the file cannot be used or written, for the player
    std::string lastProblem;  // what the last failed write met

    ~Impl() {
        if (hasPending() && !retry())
            storeLog()->error("settings database {}: changes of this run could not be saved ({})",
                              label, lastProblem);
        closeDb();
    }

    void closeDb() {
        for (Statement* s : {&upsert, &remove, &removeAll, &begin, &commit, &rollback})
            s->release();
        sqlite3_close_v2(db);
        db = nullptr;
    }

    bool adopt(sqlite3* opened) {
        db = opened;
        const bool ok =
            upsert.prepare(db,
                           "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, "
                           "value = excluded.value",
                           true) &&
            remove.prepare(db, "DELETE FROM settings WHERE key = ?1", true) &&
            removeAll.prepare(db, "DELETE FROM settings", true) &&
            begin.prepare(db, "BEGIN IMMEDIATE", true) && commit.prepare(db, "COMMIT", true) &&
            rollback.prepare(db, "ROLLBACK", true);
        if (!ok) closeDb();
        return ok;
    }

    void openMemory() {
        Mirror scratch;
        int ignored = 0;
        Attempt a = tryOpen(":memory:", true, scratch, ignored);
        persistent = false;
        // Without even an in-memory database the mirror alone still serves this run.
        if (a.outcome == Outcome::Ok) adopt(a.db);
    }

    // Falls back to memory for a file that cannot be used; the file stays as it is.
    void refuse(std::string why) {
        problem = std::move(why);
        storeLog()->error("{}; nothing was changed on the disk and settings are kept in memory",
                          problem);
        openMemory();
    }

    void open(const fs::path& path) {
        file = path;
        label = path.string();
        auto log = storeLog();
        if (path.empty()) {
            // SQLite would make an unnamed temporary file that looks persistent but is not.
            problem = "no settings database file given";
            log->error("no settings database file given; keeping settings in memory for this run");
            openMemory();
            return;
        }
        std::error_code ec;
        if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
        if (ec) {
            refuse("cannot make the folder of settings database " + label + " (" + ec.message() +
                   "); give your user write access to where it goes");
            return;
        }

        int ignored = 0;
        Attempt a = tryOpen(label, false, mirror, ignored);
        if (a.outcome == Outcome::Damaged) {
            const std::string reason = a.problem;
            std::string moveError;
            if (!moveAside(path, damaged, moveError)) {
                refuse("settings database " + label + " is damaged (" + reason +
                       ") and cannot be moved aside (" + moveError + ")");
                return;
            }
            recovered = true;
            ignored = 0;
            a = tryOpen(label, false, mirror, ignored);
            if (a.outcome != Outcome::Ok) {
                problem = a.problem;
                log->error(
                    "settings database {} is damaged ({}); moved it to {} but cannot start a "
                    "fresh one ({}); keeping settings in memory for this run",
                    label, reason, damaged.string(), a.problem);
                openMemory();
                return;
            }
            log->error(
                "settings database {} is damaged ({}); moved it to {} and started a fresh store",
                label, reason, damaged.string());
        } else if (a.outcome != Outcome::Ok) {
            refuse(a.problem);
            return;
        }
        if (!adopt(a.db)) {
            mirror.clear();
            refuse("cannot prepare settings database " + label);
            return;
        }
        persistent = true;
        if (ignored > 0)
            log->warn("settings database {}: ignored {} entries of an unknown kind", label,
                      ignored);
    }

    // Notes the outcome of a write: the first failure in a row is logged, as is the recovery.
    bool wrote(int rc, std::string_view what, std::string_view key) {
        if (rc == SQLITE_DONE || rc == SQLITE_OK) return true;
        lastProblem = machineProblem(db, rc, label);
        if (!writeFailing) {
            writeFailing = true;
            storeLog()->error(
                "cannot {}{}settings database {} ({}); keeping the change and trying again "
                "with the next write",
                what, key.empty() ? std::string(" ") : " '" + std::string(key) + "' in ", label,
                sqlite3_errmsg(db));
        }
        if (!undo.empty()) txBroken = true;
        return false;
    }

    // The file received every change: the pending ones are saved.
    void saved() {
        for (const std::string& key : pending) {
            auto it = mirror.find(key);
            if (it != mirror.end()) it->second.stored = true;
        }
        pending.clear();
        wipePending = false;
        if (writeFailing || failing)
            storeLog()->info("writes to settings database {} work again", label);
        writeFailing = false;
        failing = false;
        problem.clear();
    }

    // A write that carried changes kept from before failed again: progress is not being saved.
    void stillFailing() {
        if (!failing) storeLog()->error("progress is not being saved: {}", lastProblem);
        failing = true;
        problem = lastProblem;
    }

    int bindAndStep(std::string_view key) {
        auto it = mirror.find(key);
        if (it == mirror.end()) {
            sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_TRANSIENT);
            const int rc = sqlite3_step(remove.get());
            sqlite3_reset(remove.get());
            sqlite3_clear_bindings(remove.get());
            return rc;
        }
        sqlite3_stmt* s = upsert.get();
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, static_cast<int>(it->second.value.index()));
        const Value& v = it->second.value;
        if (const int* i = std::get_if<0>(&v)) {
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<1>(&v)) {
            sqlite3_bind_double(s, 3, static_cast<double>(*f));
        } else {
            const std::string& t = std::get<2>(v);
            sqlite3_bind_text(s, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc;
    }

    // Writes the changes the file has not received, inside the open transaction.
    int writePending() {
        if (wipePending) {
            const int rc = sqlite3_step(removeAll.get());
            sqlite3_reset(removeAll.get());
            if (rc != SQLITE_DONE) return rc;
        }
        for (const std::string& key : pending) {
            const int rc = bindAndStep(key);
            if (rc != SQLITE_DONE) return rc;
        }
        return SQLITE_OK;
    }

    bool hasPending() const { return wipePending || !pending.empty(); }

    // Writes every kept change in one transaction; whether the file now holds them all.
    bool retry() {
        if (!hasPending()) return true;
        if (db == nullptr || !persistent || !undo.empty()) return false;
        int rc = sqlite3_step(begin.get());
        sqlite3_reset(begin.get());
        if (rc == SQLITE_DONE) rc = writePending();
        if (rc == SQLITE_OK || rc == SQLITE_DONE) {
            rc = sqlite3_step(commit.get());
            sqlite3_reset(commit.get());
        }
        if (wrote(rc, "save the kept changes to", "")) {
            saved();
            return true;
        }
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_step(rollback.get());
            sqlite3_reset(rollback.get());
        }
        stillFailing();
        return false;
    }

    // Whether writes should reach the database now; inside a failed transaction they must
    // not, or they would land one by one instead of all together.
    bool writable() const { return db != nullptr && !txBroken; }

    void remember(std::string_view key) {
        if (undo.empty()) return;
        auto it = mirror.find(key);
        undo.back().push_back(
            Undo{std::string(key), it == mirror.end() ? std::nullopt : std::optional(it->second)});
    }

    void put(std::string_view key, Value value) {
        auto it = mirror.find(key);
        // Settings are often written every frame with the same value: skip what the file has.
        if (it != mirror.end() && it->second.stored && sameValue(it->second.value, value)) return;
        remember(key);
        if (it == mirror.end()) it = mirror.emplace(std::string(key), Entry{}).first;
        it->second.value = std::move(value);
        it->second.stored = false;
        if (!writable()) {
            it->second.stored = db == nullptr;
            return;
        }
        if (undo.empty() && hasPending()) {
            // Goes with the changes kept from before, so they land together.
            pending.emplace(key);
            retry();
            return;
        }
        it->second.stored = wrote(bindAndStep(key), "write", key);
        if (!it->second.stored && undo.empty()) pending.emplace(key);
    }

    void erase(std::string_view key) {
        auto it = mirror.find(key);
        if (it != mirror.end()) {
            remember(key);
            mirror.erase(it);
        }
        if (!writable()) return;
        if (undo.empty() && hasPending()) {
            pending.emplace(key);
            retry();
            return;
        }
        if (!wrote(bindAndStep(key), "delete", key) && undo.empty()) pending.emplace(key);
    }

    void eraseAll() {
        if (!undo.empty()) {
            for (auto& [key, entry] : mirror)
                undo.back().push_back(Undo{key, entry});
            wiped.back() = true;
        }
        mirror.clear();
        if (!writable()) return;
        if (undo.empty() && hasPending()) {
            pending.clear();
            wipePending = true;
            retry();
            return;
        }
        const int rc = sqlite3_step(removeAll.get());
        sqlite3_reset(removeAll.get());
        if (!wrote(rc, "delete", "every key") && undo.empty()) {
            pending.clear();
            wipePending = true;
        }
    }

    void restore(const std::vector<Undo>& log) {
        for (auto it = log.rbegin(); it != log.rend(); ++it) {
            if (it->previous) {
                mirror.insert_or_assign(it->key, *it->previous);
            } else {
                mirror.erase(it->key);
            }
        }
    }

    int exec(const std::string& sql) {
        return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }

    bool run(const std::function<void()>& writes) {
        const bool outer = undo.empty();
        const std::string savepoint = "settings_" + std::to_string(undo.size());
        const bool carried = outer && hasPending();  // kept changes go along with these
        bool began = false;
        if (writable()) {
            int rc;
            if (outer) {
                rc = sqlite3_step(begin.get());
                sqlite3_reset(begin.get());
            } else {
                rc = exec("SAVEPOINT " + savepoint);
            }
            undo.emplace_back();  // so that a failure to begin marks the transaction broken
            wiped.push_back(0);
            began = wrote(rc, "begin a transaction for", "");
            if (began && carried) wrote(writePending(), "save the kept changes to", "");
        } else {
            undo.emplace_back();
            wiped.push_back(0);
        }

        try {
            writes();
        } catch (...) {
            restore(undo.back());
            undo.pop_back();
            wiped.pop_back();
            if (began && db && !sqlite3_get_autocommit(db)) {
                if (outer) {
                    sqlite3_step(rollback.get());
                    sqlite3_reset(rollback.get());
                } else {
                    exec("ROLLBACK TO " + savepoint + "; RELEASE " + savepoint);
                }
            }
            if (outer) txBroken = false;
            throw;
        }

        std::vector<Undo> log = std::move(undo.back());
        undo.pop_back();
        const bool wipedHere = wiped.back() != 0;
        wiped.pop_back();
        if (!outer) {
            // The enclosing level may still be undone; it needs these changes' old values too.
            if (began && !txBroken)
                wrote(exec("RELEASE " + savepoint), "finish a transaction for", "");
            auto& parent = undo.back();
            parent.insert(parent.end(), std::make_move_iterator(log.begin()),
                          std::make_move_iterator(log.end()));
            if (wipedHere) wiped.back() = 1;
            return db == nullptr || !txBroken;
        }

        if (db == nullptr) return true;  // memory only: nothing more to reach
        bool committed = false;
        if (began && !txBroken) {
            const int rc = sqlite3_step(commit.get());
            sqlite3_reset(commit.get());
            committed = wrote(rc, "commit a transaction for", "");
        }
        txBroken = false;
        if (committed) {
            if (carried) saved();
            return true;
        }
        if (!sqlite3_get_autocommit(db)) {
            sqlite3_step(rollback.get());
            sqlite3_reset(rollback.get());
        }
        // The file lost these changes; the mirror keeps them and the next write carries them.
        if (wipedHere) {
            wipePending = true;
            pending.clear();
            for (auto& [key, entry] : mirror)
                pending.insert(key);
        }
        for (const Undo& u : log) {
            auto it = mirror.find(u.key);
            if (it != mirror.end()) it->second.stored = false;
            if (!wipedHere || it != mirror.end()) pending.insert(u.key);
        }
        if (carried) stillFailing();
        return false;
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}

SettingsStore::SettingsStore(fs::path dbFile) : SettingsStore() {
    impl_->open(dbFile);
}

SettingsStore SettingsStore::inMemory() {
    SettingsStore store;
    store.impl_->openMemory();
    return store;
}

SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&& other) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept = default;

fs::path SettingsStore::defaultDirectory() {
    // XDG asks to ignore an empty or relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / kAppFolder;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / kAppFolder;
    passwd pw{};
    passwd* found = nullptr;
    char buf[4096];
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return fs::path(found->pw_dir) / ".local" / "share" / kAppFolder;
    return fs::path(kAppFolder);  // nowhere better: the working folder
}

fs::path SettingsStore::defaultFile() {
    return defaultDirectory() / kFileName;
}

int SettingsStore::getInt(std::string_view key, int def) const {
    assert(impl_);
    auto it = impl_->mirror.find(key);
    if (it == impl_->mirror.end()) return def;
    const int* v = std::get_if<0>(&it->second.value);
    return v ? *v : def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
    assert(impl_);
    auto it = impl_->mirror.find(key);
    if (it == impl_->mirror.end()) return def;
    const float* v = std::get_if<1>(&it->second.value);
    return v ? *v : def;
}

std::string SettingsStore::getString(std::string_view key, std::string def) const {
    assert(impl_);
    auto it = impl_->mirror.find(key);
    if (it == impl_->mirror.end()) return def;
    const std::string* v = std::get_if<2>(&it->second.value);
    return v ? *v : def;
}

void SettingsStore::setInt(std::string_view key, int value) {
    assert(impl_);
    impl_->put(key, Value(std::in_place_index<0>, value));
    committed();
}

void SettingsStore::setFloat(std::string_view key, float value) {
    assert(impl_);
    impl_->put(key, Value(std::in_place_index<1>, value));
    committed();
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    assert(impl_);
    impl_->put(key, Value(std::in_place_index<2>, std::string(value)));
    committed();
}

bool SettingsStore::hasKey(std::string_view key) const {
    assert(impl_);
    return impl_->mirror.find(key) != impl_->mirror.end();
}

std::optional<SettingsStore::Kind> SettingsStore::kindOf(std::string_view key) const {
    assert(impl_);
    auto it = impl_->mirror.find(key);
    if (it == impl_->mirror.end()) return std::nullopt;
    return static_cast<Kind>(it->second.value.index());
}

std::vector<std::string> SettingsStore::keys() const {
    assert(impl_);
    std::vector<std::string> out;
    out.reserve(impl_->mirror.size());
    for (const auto& [key, entry] : impl_->mirror)
        out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}

void SettingsStore::deleteKey(std::string_view key) {
    assert(impl_);
    impl_->erase(key);
    committed();
}

void SettingsStore::deleteAll() {
    assert(impl_);
    impl_->eraseAll();
    committed();
}

bool SettingsStore::transaction(const std::function<void()>& writes) {
    assert(impl_);
    const bool ok = impl_->run(writes);
    committed();
    return ok;
}

void SettingsStore::committed() {
    // Outside a transaction every write that reached the file is committed: where the file
    // system is the page's memory (the browser), it is handed to the browser's storage now.
    if (impl_->undo.empty() && impl_->db != nullptr && impl_->persistent) platform::persistWrites();
}

bool SettingsStore::persistent() const {
    assert(impl_);
    return impl_->persistent;
}

const fs::path& SettingsStore::file() const {
    assert(impl_);
    return impl_->file;
}

bool SettingsStore::recoveredFromDamage() const {
    assert(impl_);
    return impl_->recovered;
}

const std::string& SettingsStore::problem() const {
    assert(impl_);
    return impl_->problem;
}

bool SettingsStore::flush() {
    assert(impl_);
    const bool ok = impl_->retry();
    committed();
    return ok;
}

bool SettingsStore::unsavedChanges() const {
    assert(impl_);
    return impl_->hasPending();
}

bool SettingsStore::savingFails() const {
    assert(impl_);
    return impl_->failing;
}

const fs::path& SettingsStore::damagedFile() const {
    assert(impl_);
    return impl_->damaged;
}

}  // namespace eng
