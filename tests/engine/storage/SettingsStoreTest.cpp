/*
 * Exercises SettingsStore against real SQLite files: round trips, transactions, damaged files, and
 * faults of the machine. StoreTest gives each test its own scratch folder and captures the "store"
 * log, so a test can check the data, the files on disk and the warnings together. DamagedStoreTest
 * and MachineFaultTest build on it for two opposite outcomes: a bad file is moved aside and
 * replaced, while a healthy file behind a failing disk stays put. Most checks reopen the path with
 * a second store, because the first could answer from memory. DefaultDirectoryTest stands apart
 * and touches only environment variables.
 */
#include "engine/storage/SettingsStore.h"

#include "FaultyDisk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;
using Kind = SettingsStore::Kind;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Reads to the end of the stream; the empty braces are the end iterator. A file that is missing or
// cannot be opened gives an empty string, so an empty result does not prove that the file exists.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The standard fixes the sequence mt19937 yields for a seed, so the same size and seed give the
// same bytes on every run. DamageTwiceKeepsBothCopies relies on this: it rebuilds the expected
// bytes instead of keeping them. Each character takes the low 8 bits of one draw.
std::string garbage(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Runs SQL on a file with a plain connection, as another program (or an older game) would.
void rawSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // The message is copied before sqlite3_free releases it, and the connection is closed before
    // the final assertion, which returns from this function on failure. A failed statement
    // therefore leaves no handle open on the file.
    const std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// A scratch folder per test and the "store" log captured, so each test sees what it logged.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "settings-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer,
        // and tmpl holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "settings.db";
        // spdlog throws when a name is registered twice, so a "store" logger left from elsewhere
        // in the process has to go before the capturing one is registered.
        spdlog::drop("store");
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(logText);
        // The level comes first on each line, as in "warning: text". problems() recognises lines
        // by that prefix, so the two must change together.
        sink->set_pattern("%l: %v");
        spdlog::register_logger(std::make_shared<spdlog::logger>("store", sink));
    }
    void TearDown() override {
        // The sink refers to logText, a member of this fixture. Dropping the logger here keeps the
        // registry from holding a sink whose stream dies with the fixture.
        spdlog::drop("store");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Log lines at warning level or above.
    std::vector<std::string> problems() const {
        // A message that spans several lines counts once, since only its first line carries the
        // level prefix. Tests that expect an exact number of problems depend on this.
        std::vector<std::string> out;
        std::istringstream in(logText.str());
        for (std::string line; std::getline(in, line);)
            if (line.rfind("warning:", 0) == 0 || line.rfind("error:", 0) == 0 ||
                line.rfind("critical:", 0) == 0)
                out.push_back(line);
        return out;
    }

    // Files in the scratch folder other than the live database and its companions.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                out.push_back(e.path());
        // Directory iteration has no fixed order, so sorting makes the result repeatable. A moved
        // "-wal" or "-shm" would be listed as well, because its name also contains ".damaged-".
        std::sort(out.begin(), out.end());
        return out;
    }

    // The fresh store at the original path works and keeps what it is given.
    void expectFreshWorkingStore(const SettingsStore& recovered) {
        // The recovered store must be seen empty before anything else writes to the file. It stays
        // open while a second store writes the coins and closes, and a third must then read 42
        // without meeting damage again.
        EXPECT_TRUE(recovered.persistent());
        EXPECT_TRUE(recovered.keys().empty());
        {
            SettingsStore again(file);
            again.setInt("coins", 42);
        }
        SettingsStore reopened(file);
        EXPECT_FALSE(reopened.recoveredFromDamage());
        EXPECT_EQ(reopened.getInt("coins"), 42);
    }

    fs::path dir;
    fs::path file;
    // Receives everything the "store" logger writes during one test. Tests that loop over several
    // cases clear it on each turn, so that one case's problems are not counted in the next.
    std::ostringstream logText;
};

TEST_F(StoreTest, EveryKindSurvivesCloseAndReopen) {
    // The explicit length 3 keeps all of the bytes a, NUL, b. Without it the string would end at
    // the NUL and hold only "a", and the test would no longer cover embedded NULs in values and
    // keys.
    const std::string withNul("a\0b", 3);
    const std::string big(100000, 'x');
    {
        SettingsStore store(file);
        EXPECT_TRUE(store.persistent());
        store.setInt("zero", 0);
        store.setInt("max", INT_MAX);
        store.setInt("min", INT_MIN);
        store.setFloat("fifth", 0.2f);
        store.setFloat("negZero", -0.0f);
        store.setFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.setFloat("inf", -std::numeric_limits<float>::infinity());
        store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.setString("empty", "");
        store.setString("name", "Ryder \xc3\xa9\xe2\x82\xac");
        store.setString("nul", withNul);
        store.setString("big", big);
        store.setString(withNul, "key with a nul");
    }
    SettingsStore store(file);
    // The default 9 differs from the stored 0, so a lost key would show up as 9. The defaults for
    // "negZero" and "empty" below do the same job.
    EXPECT_EQ(store.getInt("zero", 9), 0);
    EXPECT_EQ(store.getInt("max"), INT_MAX);
    EXPECT_EQ(store.getInt("min"), INT_MIN);
    EXPECT_EQ(store.getFloat("fifth"), 0.2f);
    // Negative zero compares equal to zero, so only the sign bit shows that it survived. NaN
    // equals nothing, itself included, and is checked with isnan for that reason.
    EXPECT_TRUE(std::signbit(store.getFloat("negZero", 1.0f)));
    EXPECT_EQ(store.getFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.getFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(store.getFloat("nan")));
    EXPECT_EQ(store.getString("empty", "def"), "");
    EXPECT_EQ(store.getString("name"), "Ryder \xc3\xa9\xe2\x82\xac");
    EXPECT_EQ(store.getString("nul"), withNul);
    EXPECT_EQ(store.getString("big"), big);
    EXPECT_EQ(store.getString(withNul), "key with a nul");
    EXPECT_EQ(store.kindOf("max"), Kind::Int);
    EXPECT_EQ(store.kindOf("nan"), Kind::Float);
    EXPECT_EQ(store.kindOf("empty"), Kind::Text);
    // Three ints, five floats, four strings and the one entry whose key contains a NUL make 13. A
    // key cut short at its NUL would still be counted here, but the lookup by the full key above
    // would miss it.
    EXPECT_EQ(store.keys().size(), 13u);
    EXPECT_TRUE(problems().empty()) << logText.str();
}

TEST_F(StoreTest, MissingKeysAndOtherKindsGiveTheDefault) {
    {
        SettingsStore store(file);
        store.setInt("coins", 5);
        store.setFloat("volume", 0.5f);
        store.setString("bike", "red");
    }
    SettingsStore store(file);
    EXPECT_EQ(store.getInt("nothing"), 0);
    EXPECT_EQ(store.getFloat("nothing"), 0.0f);
    EXPECT_EQ(store.getString("nothing"), "");
    EXPECT_EQ(store.getInt("nothing", -3), -3);
    EXPECT_EQ(store.kindOf("nothing"), std::nullopt);

    // Each of the three kinds is read as the two others, and each read must give the caller's
    // default. No conversion takes place: the int 5 read as a float gives 1.5, not 5.0.
    EXPECT_EQ(store.getFloat("coins", 1.5f), 1.5f);
    EXPECT_EQ(store.getString("coins", "d"), "d");
    EXPECT_EQ(store.getInt("volume", 7), 7);
    EXPECT_EQ(store.getString("volume", "d"), "d");
    EXPECT_EQ(store.getInt("bike", 7), 7);
    EXPECT_EQ(store.getFloat("bike", 1.5f), 1.5f);

    // A key written as another kind takes that kind, in the file too.
    store.setString("coins", "many");
    EXPECT_EQ(store.kindOf("coins"), Kind::Text);
    EXPECT_EQ(store.getInt("coins", -1), -1);
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getString("coins"), "many");
}

TEST_F(StoreTest, DeleteKeyAndDeleteAllReachTheFile) {
    {
        SettingsStore store(file);
        store.setInt("a", 1);
        store.setInt("b", 2);
        store.setInt("c", 3);
        store.deleteKey("b");
        // Deleting a key that does not exist is allowed and must leave the other keys alone.
        store.deleteKey("never there");
        EXPECT_FALSE(store.hasKey("b"));
        EXPECT_TRUE(store.hasKey("a"));
    }
    {
        SettingsStore store(file);
        // ElementsAre also checks the order, so keys() has to return the names sorted.
        EXPECT_THAT(store.keys(), ElementsAre("a", "c"));
        store.deleteAll();
        EXPECT_TRUE(store.keys().empty());
        store.setInt("after", 1);
    }
    SettingsStore store(file);
    EXPECT_THAT(store.keys(), ElementsAre("after"));
}

TEST_F(StoreTest, EachWriteIsInTheFileAtOnce) {
    SettingsStore writer(file);
    writer.setInt("coins", 10);
    writer.setInt("coins", 10);  // unchanged: may be skipped, must not be lost
    writer.setFloat("volume", 0.25f);
    SettingsStore reader(file);  // a second connection sees only what is committed
    EXPECT_EQ(reader.getInt("coins"), 10);
    EXPECT_EQ(reader.getFloat("volume"), 0.25f);
}

TEST_F(StoreTest, WritesSurviveAKilledProcess) {
    // The fork comes before any store is opened, because an SQLite connection must not be carried
    // into a child process. Parent and child share only the path.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SettingsStore store(file);
        store.setInt("coins", 77);
        store.transaction([&] {
            store.setInt("coins", 70);
            store.setInt("bike.blue", 1);
        });
        // The kill ends the child before any destructor can save something late, so whatever the
        // parent finds was written by the calls themselves. _exit is reached only if the signal
        // fails to end the child; it keeps the child from running on into the remaining tests, and
        // WIFSIGNALED in the parent would then be false.
        raise(SIGKILL);  // no destructor, no checkpoint
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    SettingsStore store(file);
    EXPECT_FALSE(store.recoveredFromDamage());
    // 77 was written on its own and 70 inside the transaction, so 70 shows that the later commit
    // reached the file as well.
    EXPECT_EQ(store.getInt("coins"), 70);
    EXPECT_EQ(store.getInt("bike.blue"), 1);
}

TEST_F(StoreTest, TransactionCommitsAllWritesTogether) {
    SettingsStore store(file);
    store.setInt("coins", 100);
    const bool committed = store.transaction([&] {
        // A read inside the transaction sees the store's own current value: 100 - 60 gives 40. The
        // other connection must still read 100 until the commit.
        store.setInt("coins", store.getInt("coins") - 60);
        store.setInt("bike.blue", 1);
        store.deleteKey("offer");
        // Another connection sees none of it until the commit.
        SettingsStore other(file);
        EXPECT_EQ(other.getInt("coins"), 100);
        EXPECT_FALSE(other.hasKey("bike.blue"));
    });
    EXPECT_TRUE(committed);
    SettingsStore other(file);
    EXPECT_EQ(other.getInt("coins"), 40);
    EXPECT_EQ(other.getInt("bike.blue"), 1);
}

TEST_F(StoreTest, ThrowingTransactionUndoesEverythingAndRethrows) {
    {
        SettingsStore store(file);
        store.setInt("coins", 100);
        store.setString("bike", "red");
        // The steps undo one another on purpose: a change of value, a new key, one delete, a
        // delete of everything, and last a change of kind. Rollback must restore the int 100; had
        // "coins" stayed a float, getInt would return its default 0.
        EXPECT_THROW(store.transaction([&] {
            store.setInt("coins", 40);
            store.setInt("bike.blue", 1);
            store.deleteKey("bike");
            store.deleteAll();
            store.setFloat("coins", 2.0f);
            throw std::runtime_error("payment refused");
        }),
                     std::runtime_error);
        EXPECT_EQ(store.getInt("coins"), 100);
        EXPECT_EQ(store.getString("bike"), "red");
        EXPECT_FALSE(store.hasKey("bike.blue"));
        store.setInt("later", 1);  // the store goes on committing after a rollback
    }
    SettingsStore store(file);
    // "coins" was written before "bike", yet "bike" comes first, because the order is by name and
    // not by time of writing.
    EXPECT_THAT(store.keys(), ElementsAre("bike", "coins", "later"));
    EXPECT_EQ(store.getInt("coins"), 100);
}

TEST_F(StoreTest, NestedTransactionUndoesOnlyItsOwnPart) {
    {
        SettingsStore store(file);
        // The outer level sets "outer" to 1, the inner one sets it to 2 and throws. Catching the
        // exception inside the outer function lets the outer level go on, with "outer" back at 1
        // and "inner" gone. A further inner level then succeeds and is committed with the outer
        // one.
        store.transaction([&] {
            store.setInt("outer", 1);
            try {
                store.transaction([&] {
                    store.setInt("inner", 1);
                    store.setInt("outer", 2);
                    throw std::runtime_error("inner fails");
                });
            } catch (const std::runtime_error&) {
            }
            EXPECT_EQ(store.getInt("outer"), 1);
            EXPECT_FALSE(store.hasKey("inner"));
            store.transaction([&] { store.setInt("second", 2); });
        });
        // An outer failure also undoes inner levels that had finished.
        EXPECT_ANY_THROW(store.transaction([&] {
            store.transaction([&] { store.setInt("second", 3); });
            // Throwing a plain int shows that rollback does not depend on std::exception. The
            // inner level had already set "second" to 3, and the value must return to the 2
            // committed before.
            throw 1;
        }));
        EXPECT_EQ(store.getInt("second"), 2);
    }
    SettingsStore store(file);
    EXPECT_THAT(store.keys(), ElementsAre("outer", "second"));
    EXPECT_EQ(store.getInt("outer"), 1);
    EXPECT_EQ(store.getInt("second"), 2);
}

TEST_F(StoreTest, InMemoryStoreWorksAndForgets) {
    SettingsStore store = SettingsStore::inMemory();
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.file().empty());
    store.setInt("a", 1);
    EXPECT_ANY_THROW(store.transaction([&] {
        store.setInt("a", 2);
        throw 1;
    }));
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_TRUE(store.transaction([&] { store.setInt("b", 2); }));
    EXPECT_THAT(store.keys(), ElementsAre("a", "b"));
    // Each in-memory store has its own contents; this second one must not see the keys of the
    // first, which is still alive.
    EXPECT_TRUE(SettingsStore::inMemory().keys().empty());
}

TEST_F(StoreTest, CreatesMissingFolders) {
    const fs::path deep = dir / "a" / "b" / "settings.db";
    {
        SettingsStore store(deep);
        store.setInt("x", 1);
    }
    EXPECT_TRUE(fs::exists(deep));
    EXPECT_EQ(SettingsStore(deep).getInt("x"), 1);
}

// A damaged file: a problem line naming it, moved aside untouched, a fresh store in its place.
class DamagedStoreTest : public StoreTest {
  protected:
    // 300 values of 100 characters make 30,000 bytes of text, enough to spread over several pages,
    // so there is a middle to cut or overwrite. The letters repeat every 26 keys: key27 holds
    // "bbb...". The store is closed on return, before the tests alter the file.
    void makeRealDatabase() {
        SettingsStore store(file);
        for (int i = 0; i < 300; ++i)
            store.setString("key" + std::to_string(i),
                            std::string(100, static_cast<char>('a' + i % 26)));
    }

    // Call this straight after the store has opened: it accepts exactly one problem line in the
    // whole log of the test. A failed ASSERT leaves only this helper, not the calling test, but it
    // does protect the steps after it, such as indexing lines[0].
    void expectMovedAside(const SettingsStore& store, const std::string& originalBytes,
                          const std::string& reasonWords) {
        EXPECT_TRUE(store.recoveredFromDamage());
        ASSERT_FALSE(store.damagedFile().empty());
        EXPECT_EQ(store.damagedFile().parent_path(), dir);
        // The expected name is the original one, then ".damaged-", eight digits, six digits and an
        // optional further number that keeps names apart.
        EXPECT_TRUE(std::regex_match(store.damagedFile().filename().string(),
                                     std::regex(R"(settings\.db\.damaged-\d{8}-\d{6}(-\d+)?)")))
            << store.damagedFile();
        // Comparing inside EXPECT_TRUE keeps a failure from printing kilobytes of binary data.
        EXPECT_TRUE(readBytes(store.damagedFile()) == originalBytes) << "moved file changed";
        const auto lines = problems();
        ASSERT_EQ(lines.size(), 1u) << logText.str();
        EXPECT_THAT(lines[0], HasSubstr(file.string()));
        EXPECT_THAT(lines[0], HasSubstr(store.damagedFile().string()));
        EXPECT_THAT(lines[0], HasSubstr(reasonWords));
    }
};

TEST_F(DamagedStoreTest, GarbageFileAndItsCompanionsAreMovedAside) {
    const std::string bytes = garbage(8192, 1);
    writeBytes(file, bytes);
    writeBytes(fs::path(file.string() + "-wal"), "old log");
    writeBytes(fs::path(file.string() + "-shm"), "old index");
    SettingsStore store(file);
    expectMovedAside(store, bytes, "not a database");
    EXPECT_EQ(readBytes(store.damagedFile().string() + "-wal"), "old log");
    // The -shm is SQLite's scratch index, rebuilt from the log: it moves, its bytes may not stay.
    EXPECT_TRUE(fs::exists(store.damagedFile().string() + "-shm"));
    EXPECT_NE(readBytes(file.string() + "-wal"), "old log");  // nothing stale left behind
    expectFreshWorkingStore(store);
}

TEST_F(DamagedStoreTest, TruncatedDatabaseIsMovedAside) {
    makeRealDatabase();
    // The first half survives, header included, so the file still starts like an SQLite database,
    // unlike the pure garbage above.
    fs::resize_file(file, fs::file_size(file) / 2);
    const std::string bytes = readBytes(file);
    SettingsStore store(file);
    expectMovedAside(store, bytes, "damaged");
    expectFreshWorkingStore(store);
}

TEST_F(DamagedStoreTest, CorruptPageIsFoundAndMovedAside) {
    makeRealDatabase();
    std::string bytes = readBytes(file);
    // The replacement covers bytes 12288 to 16383, the fourth block of 4096. Requiring more than
    // 16384 bytes ensures the block is wholly inside the file, so its size stays the same and the
    // header is untouched.
    ASSERT_GT(bytes.size(), 4u * 4096u);
    bytes.replace(3 * 4096, 4096, garbage(4096, 2));
    writeBytes(file, bytes);
    SettingsStore store(file);
    expectMovedAside(store, bytes, "damaged");
    expectFreshWorkingStore(store);
}

TEST_F(DamagedStoreTest, WrongSchemaIsMovedAsideWithItsDataIntact) {
    // The table has the expected name but other columns, so finding a table called "settings" is
    // not enough for the store to accept the file.
    rawSql(file,
           "CREATE TABLE settings (name TEXT, data BLOB); INSERT INTO settings VALUES "
           "('coins', 'kept');");
    const std::string bytes = readBytes(file);
    SettingsStore store(file);
    expectMovedAside(store, bytes, "wrong schema");
    sqlite3* db = nullptr;
    // Opened only after expectMovedAside has compared the bytes. The plain connection shows that
    // the moved file is still a usable database from which the old value can be read.
    ASSERT_EQ(sqlite3_open(store.damagedFile().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT data FROM settings", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "kept");
    sqlite3_finalize(st);
    sqlite3_close(db);
    expectFreshWorkingStore(store);
}

TEST_F(DamagedStoreTest, ForeignDatabaseIsMovedAside) {
    rawSql(file, "CREATE TABLE scores (who TEXT, points INTEGER);");
    const std::string bytes = readBytes(file);
    SettingsStore store(file);
    expectMovedAside(store, bytes, "wrong schema");
    expectFreshWorkingStore(store);
}

// SQLite opens a file whose header asks for a newer format read-only; on a writable disk that is
// the file's fault, so it must not leave the player's progress unsaved in memory.
TEST_F(DamagedStoreTest, AHeaderAskingForANewerFormatIsMovedAside) {
    makeRealDatabase();
    std::string bytes = readBytes(file);
    ASSERT_GT(bytes.size(), 100u);
    bytes[18] = 7;  // the file format write version
    writeBytes(file, bytes);
    // A log or index left beside the file would belong to the unedited database. fs::remove simply
    // returns false when there is none.
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
    SettingsStore store(file);
    expectMovedAside(store, bytes, "write version 7");
    expectFreshWorkingStore(store);
}

TEST_F(DamagedStoreTest, DamageTwiceKeepsBothCopies) {
    writeBytes(file, garbage(1000, 3));
    // The temporary store is closed at the end of this statement, while the path lives on as a
    // copy. The next writeBytes then overwrites the fresh database that this recovery put in
    // place. Both recoveries may fall within the same second, and the names must still differ.
    const fs::path first = SettingsStore(file).damagedFile();
    writeBytes(file, garbage(1000, 4));
    const fs::path second = SettingsStore(file).damagedFile();
    EXPECT_NE(first, second);
    EXPECT_TRUE(readBytes(first) == garbage(1000, 3));
    EXPECT_TRUE(readBytes(second) == garbage(1000, 4));
    EXPECT_EQ(asideFiles().size(), 2u);
}

TEST_F(StoreTest, UnusablePathFallsBackToMemory) {
    // A plain file stands where a parent folder is needed, so neither the folder nor the database
    // can be created. This works for root too, unlike file modes.
    const fs::path blocker = dir / "blocker";
    writeBytes(blocker, "a file, not a folder");
    const fs::path inside = blocker / "settings.db";
    SettingsStore store(inside);
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.recoveredFromDamage());
    store.setInt("coins", 3);
    EXPECT_EQ(store.getInt("coins"), 3);
    EXPECT_TRUE(store.transaction([&] { store.setInt("coins", 4); }));
    EXPECT_EQ(store.getInt("coins"), 4);
    EXPECT_EQ(readBytes(blocker), "a file, not a folder");
    const auto lines = problems();
    ASSERT_EQ(lines.size(), 1u) << logText.str();
    EXPECT_THAT(lines[0], HasSubstr(inside.string()));
    EXPECT_THAT(lines[0], HasSubstr("memory"));

    // The braces matter: with parentheses this line would declare a function instead of a store.
    // It comes after the log check above, which accepts only one problem line.
    SettingsStore unnamed{fs::path()};
    EXPECT_FALSE(unnamed.persistent());
    unnamed.setInt("coins", 1);
    EXPECT_EQ(unnamed.getInt("coins"), 1);
}

TEST_F(StoreTest, AFailedWriteIsKeptAndGoesWithTheNextOne) {
    SettingsStore holder(file);
    SettingsStore blocked(file);
    // Both stores must have the file open before the lock is taken. A store that had fallen back
    // to memory would make the rest of the test meaningless.
    ASSERT_TRUE(blocked.persistent());
    holder.transaction([&] {
        holder.setInt("held", 1);  // holds the file's write lock until the end
        blocked.setInt("coins", 5);
        EXPECT_TRUE(blocked.unsavedChanges());
        EXPECT_FALSE(blocked.savingFails());  // once may be a passing lock: retried first
        blocked.setInt("gems", 6);            // carries the coins and fails as well
        EXPECT_TRUE(blocked.savingFails());
        EXPECT_THAT(blocked.problem(), HasSubstr(file.string()));
        EXPECT_THAT(blocked.problem(), HasSubstr("another process"));
        // False means the commit did not reach the file, not that the change was undone: "bike"
        // still reads 1 below and is saved later with the rest.
        EXPECT_FALSE(blocked.transaction([&] { blocked.setInt("bike", 1); }));
    });
    EXPECT_EQ(blocked.getInt("coins"), 5);
    EXPECT_EQ(blocked.getInt("gems"), 6);
    EXPECT_EQ(blocked.getInt("bike"), 1);
    const auto lines = problems();
    // Three saves failed here, for "coins", "gems" and "bike", but only two lines may be logged. A
    // long outage must not add a line for each write.
    ASSERT_EQ(lines.size(), 2u) << logText.str();  // the first failure, then that it persists
    EXPECT_THAT(lines[0], HasSubstr("coins"));
    EXPECT_THAT(lines[0], HasSubstr(file.string()));
    EXPECT_THAT(lines[1], HasSubstr("not being saved"));

    // Once the file is free again, the next write takes everything kept along.
    blocked.setInt("later", 1);
    EXPECT_FALSE(blocked.unsavedChanges());
    EXPECT_FALSE(blocked.savingFails());
    EXPECT_TRUE(blocked.problem().empty());
    SettingsStore reader(file);
    EXPECT_THAT(reader.keys(), ElementsAre("bike", "coins", "gems", "held", "later"));
    EXPECT_EQ(reader.getInt("coins"), 5);
    EXPECT_EQ(reader.getInt("gems"), 6);
}

TEST_F(StoreTest, ChangesKeptFromFailedWritesAreSavedAtTheEnd) {
    {
        SettingsStore holder(file);
        // Held by pointer so that the test can destroy it at a chosen moment, once the holder's
        // transaction has released the lock.
        auto blocked = std::make_unique<SettingsStore>(file);
        blocked->setInt("old", 1);
        blocked->setInt("bike", 1);
        holder.transaction([&] {
            holder.setInt("held", 1);
            blocked->deleteAll();  // fails, kept: it must still erase what the file holds
            blocked->setInt("coins", 5);
            blocked->transaction([&] {
                blocked->setInt("bike", 2);
                blocked->deleteKey("coins");
                blocked->setInt("gems", 6);
            });
        });
        EXPECT_TRUE(blocked->unsavedChanges());
        blocked.reset();  // closing saves what it kept
    }
    SettingsStore reader(file);
    // What was kept is applied in order. deleteAll removes "old" and the first "bike", and also
    // "held", which the holder committed in the meantime. "coins" is then set and deleted, leaving
    // "bike" at 2 and "gems" at 6.
    EXPECT_THAT(reader.keys(), ElementsAre("bike", "gems"));
    EXPECT_EQ(reader.getInt("bike"), 2);

    // flush() does the same on demand.
    SettingsStore holder(file);
    SettingsStore blocked(file);
    holder.transaction([&] { blocked.setInt("coins", 7); });
    EXPECT_TRUE(blocked.flush());
    EXPECT_FALSE(blocked.unsavedChanges());
    EXPECT_EQ(SettingsStore(file).getInt("coins"), 7);
}

// The machine, not the file, at fault: the file stays where it is, untouched, and the store
// says what is wrong with which file instead of starting afresh.
class MachineFaultTest : public StoreTest {
  protected:
    // A healthy store holding some progress, closed; returns its bytes.
    std::string makeHealthyStore() {
        {
            SettingsStore store(file);
            store.setInt("coins", 42);
            store.setString("bike", "red");
        }
        return readBytes(file);
    }

    // Needs a log with no earlier problems and the bytes read before the fault began. The same
    // words must appear in problem() and in the single log line, both naming the file.
    void expectLeftAlone(const SettingsStore& store, const std::string& bytes,
                         const std::string& words) {
        EXPECT_FALSE(store.persistent());
        EXPECT_FALSE(store.recoveredFromDamage());
        EXPECT_TRUE(asideFiles().empty());
        EXPECT_TRUE(readBytes(file) == bytes) << "the file changed";
        EXPECT_THAT(store.problem(), HasSubstr(file.string()));
        EXPECT_THAT(store.problem(), HasSubstr(words));
        const auto lines = problems();
        ASSERT_EQ(lines.size(), 1u) << logText.str();
        EXPECT_THAT(lines[0], HasSubstr(file.string()));
        EXPECT_THAT(lines[0], HasSubstr(words));
        EXPECT_THAT(lines[0], ::testing::Not(HasSubstr("damaged")));
    }

    void expectProgressBack() {
        SettingsStore store(file);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.getInt("coins"), 42);
        EXPECT_EQ(store.getString("bike"), "red");
    }
};

TEST_F(MachineFaultTest, AtStartUpTheFileIsLeftAsItIsAndTheFaultNamed) {
    using faultydisk::Fault;
    struct Case {
        const char* situation;
        Fault fault;
        const char* words;
    };
    const Case cases[] = {
        {"a full disk", Fault::Full, "full"},
        {"reads failing", Fault::ReadsFail, "cannot read or write"},
        {"a file the user may not open (mode 000, another owner)", Fault::NoAccess, "cannot open"},
        {"a file the user may only read (mode 444, another owner)", Fault::ReadOnly, "read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        // expectLeftAlone wants exactly one problem line, so the lines of the previous case are
        // cleared first.
        logText.str("");
        const std::string bytes = makeHealthyStore();
        {
            // The disk becomes SQLite's default file system on construction, so it must exist
            // before the store opens. It must also outlive the store, whose open file uses the
            // disk's method table; declaring it first gives that order of destruction. The healthy
            // store is made before this block and read back after it, both on the real file
            // system.
            faultydisk::FaultyDisk disk;
            disk.fault = c.fault;
            SettingsStore store(file);
            // The fault is lifted while the store is still open. The store must nevertheless go on
            // reporting that it is not persistent, and closing it on a working disk must not
            // disturb the file.
            disk.fault = Fault::None;
            expectLeftAlone(store, bytes, c.words);
        }
        expectProgressBack();
    }
}

TEST_F(MachineFaultTest, AFolderInPlaceOfTheFileIsLeftWhereItIs) {
    fs::create_directory(file);
    writeBytes(file / "inside", "keep me");
    SettingsStore store(file);
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.recoveredFromDamage());
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(readBytes(file / "inside"), "keep me");
    EXPECT_THAT(store.problem(), HasSubstr(file.string()));
    EXPECT_THAT(store.problem(), HasSubstr("cannot open"));
    EXPECT_EQ(problems().size(), 1u) << logText.str();
}

TEST_F(MachineFaultTest, AFileOfModeNoneOrReadOnlyIsLeftAsItIs) {
    if (geteuid() == 0) GTEST_SKIP() << "file modes do not stop root (the faulty disk covers it)";
    for (const auto& [mode, words] :
         {std::pair{0000, "cannot open"}, std::pair{0444, "read-only"}}) {
        // The trace prints the mode in decimal, so a failure for 0444 shows 292.
        SCOPED_TRACE(mode);
        logText.str("");
        const std::string bytes = makeHealthyStore();
        ASSERT_EQ(chmod(file.c_str(), static_cast<mode_t>(mode)), 0);
        {
            SettingsStore store(file);
            expectLeftAlone(store, bytes, words);
        }
        // Write permission has to return before the next turn, where makeHealthyStore opens the
        // same file again.
        ASSERT_EQ(chmod(file.c_str(), 0644), 0);
        expectProgressBack();
    }
}

TEST_F(MachineFaultTest, ADiskFillingMidSessionKeepsTheChangesUntilThereIsRoom) {
    makeHealthyStore();
    faultydisk::FaultyDisk disk;
    // Opened while the disk still works, so the store is persistent and the fault meets later
    // writes only. The lone setInt is the first failure and the transaction the second, which is
    // what makes savingFails() true.
    SettingsStore store(file);
    ASSERT_TRUE(store.persistent());
    disk.fault = faultydisk::Fault::Full;
    store.setInt("coins", 50);
    store.transaction([&] {
        store.setInt("coins", 40);
        store.setInt("bike.blue", 1);
    });
    EXPECT_TRUE(store.savingFails());
    EXPECT_THAT(store.problem(), HasSubstr("full"));
    EXPECT_FALSE(store.flush());
    disk.fault = faultydisk::Fault::None;
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.savingFails());
    SettingsStore reader(file);
    // The file gets the last value, 40, and not the 50 from the first failed write.
    EXPECT_EQ(reader.getInt("coins"), 40);
    EXPECT_EQ(reader.getInt("bike.blue"), 1);
    EXPECT_EQ(asideFiles().size(), 0u);
}

class DefaultDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // The optional separates a variable that was unset from one that was empty, so
            // TearDown can restore either exactly. The environment belongs to the whole process,
            // and other tests would see a leftover.
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

TEST_F(DefaultDirectoryTest, PrefersXdgDataHomeThenHome) {
    setenv("HOME", "/home/rider", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(SettingsStore::defaultDirectory(), fs::path("/data/xdg/tarmac-comet"));
    EXPECT_EQ(SettingsStore::defaultFile().parent_path(), fs::path("/data/xdg/tarmac-comet"));
    // An empty variable counts as unset, so the path falls back to HOME.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(SettingsStore::defaultDirectory(), fs::path("/home/rider/.local/share/tarmac-comet"));
    setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored
    EXPECT_EQ(SettingsStore::defaultDirectory(), fs::path("/home/rider/.local/share/tarmac-comet"));
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    // With neither variable set only the last folder name is checked; where that folder lies is
    // left open.
    EXPECT_EQ(SettingsStore::defaultDirectory().filename(), "tarmac-comet");
}

}  // namespace
}  // namespace eng
