// Taking over the data folder left by the game's former name: a real store written there by a
// process that was killed (so its write-ahead log still holds the latest progress), with a
// damaged file kept beside it, arrives whole under the new name, once; a failed move leaves
// everything where it was and says to use it there.

#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;
using Outcome = DataFolderMove::Outcome;

constexpr const char* kDamaged = "settings.db.damaged-20240101-120000";

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "data-folder-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        home = tmpl;
        folder = home / "tarmac-comet";
        former = formerDataFolder(folder);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    // The progress of a player of the old build: written by a process that is then killed
    // before it could fold its log into the file, and a damaged file the store kept aside.
    void playedUnderTheFormerName() {
        fs::create_directories(former);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            SettingsStore store(former / "settings.db");
            store.transaction([&] {
                store.setInt("TotalCoins", 1234);
                store.setInt("BestScore", 5678);
                store.setString("bikeUnlocks", "1|1|0|0|0|0");
            });
            raise(SIGKILL);  // no destructor, no checkpoint: the writes are in the -wal file
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_GT(fs::file_size(former / "settings.db-wal"), 0u);
        std::ofstream(former / kDamaged) << "what a crash left";
    }

    static void expectProgress(const fs::path& dir) {
        SettingsStore store(dir / "settings.db");
        EXPECT_FALSE(store.recoveredFromDamage());
        EXPECT_EQ(store.getInt("TotalCoins"), 1234);
        EXPECT_EQ(store.getInt("BestScore"), 5678);
        EXPECT_EQ(store.getString("bikeUnlocks"), "1|1|0|0|0|0");
    }

    fs::path home, folder, former;
};

TEST_F(DataFolderTest, TheFormerFolderIsBesideTheNewOne) {
    EXPECT_EQ(formerDataFolder("/data/xdg/tarmac-comet"), fs::path("/data/xdg/highway-rider"));
    EXPECT_EQ(formerDataFolder("tarmac-comet"), fs::path("highway-rider"));
}

TEST_F(DataFolderTest, TheFormerStoreMovesWholeWithItsLogAndDamagedFiles) {
    playedUnderTheFormerName();
    const DataFolderMove m = adoptFormerDataFolder(folder, former);
    EXPECT_EQ(m.outcome, Outcome::Moved);
    EXPECT_EQ(m.folder, folder);
    EXPECT_EQ(m.from, former);
    EXPECT_FALSE(fs::exists(former));
    EXPECT_TRUE(fs::exists(folder / "settings.db-wal"));
    EXPECT_TRUE(fs::exists(folder / kDamaged));
    expectProgress(folder);

    // Once only: an old build started again makes a folder of the former name, which is left
    // alone now that the new one exists.
    fs::create_directories(former);
    const DataFolderMove again = adoptFormerDataFolder(folder, former);
    EXPECT_EQ(again.outcome, Outcome::Nothing);
    EXPECT_EQ(again.folder, folder);
    EXPECT_TRUE(fs::exists(former));
    expectProgress(folder);
}

TEST_F(DataFolderTest, AFailedMoveKeepsUsingTheFormerFolderAsItIs) {
    playedUnderTheFormerName();
    const DataFolderMove m =
        adoptFormerDataFolder(folder, former, [](const fs::path&, const fs::path&, auto& ec) {
            ec = std::make_error_code(std::errc::permission_denied);
        });
    EXPECT_EQ(m.outcome, Outcome::Failed);
    EXPECT_EQ(m.folder, former);
    EXPECT_EQ(m.from, former);
    EXPECT_EQ(m.error, std::make_error_code(std::errc::permission_denied).message());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(former / kDamaged));
    expectProgress(m.folder);
}

TEST_F(DataFolderTest, NothingMovesWhenTheNewNameIsTakenOrThereIsNoFormerFolder) {
    struct Case {
        const char* name;
        bool formerFolder;       // a folder of the former name, with a store in it
        const char* newName;     // what is at the new name: "", "folder", "file" or "link"
        const char* formerFile;  // the former name is a plain file instead
    };
    const std::vector<Case> cases = {
        {"a first start", false, "", nullptr},
        {"both folders", true, "folder", nullptr},
        {"a file at the new name", true, "file", nullptr},
        {"a dangling link at the new name", true, "link", nullptr},
        {"a file at the former name", false, "", "not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::remove_all(former);
        if (c.formerFolder) {
            fs::create_directories(former);
            SettingsStore(former / "settings.db").setInt("TotalCoins", 7);
        }
        if (c.formerFile) std::ofstream(former) << c.formerFile;
        const std::string what = c.newName;
        if (what == "folder") fs::create_directories(folder);
        if (what == "file") std::ofstream(folder) << "mine";
        if (what == "link") fs::create_symlink(home / "elsewhere", folder);

        const DataFolderMove m = adoptFormerDataFolder(folder, former);
        EXPECT_EQ(m.outcome, Outcome::Nothing);
        EXPECT_EQ(m.folder, folder);
        EXPECT_TRUE(m.from.empty());
        if (c.formerFolder) {
            EXPECT_EQ(SettingsStore(former / "settings.db").getInt("TotalCoins"), 7);
        }
        if (c.formerFile) {
            EXPECT_TRUE(fs::is_regular_file(former));
        }
        if (what.empty()) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(folder)));
        } else if (what == "file") {
            EXPECT_TRUE(fs::is_regular_file(folder));
        } else if (what == "link") {
            EXPECT_TRUE(fs::is_symlink(folder));
        }
    }
}

}  // namespace
}  // namespace eng
