// Configuration files of the services: remote-config.json and config.json keep their defaults
// for whatever they cannot read, and say so in one log line naming the file and the key.

#include "ServicesTestSupport.h"

#include "engine/services/FileRemoteConfig.h"
#include "engine/services/ServiceConfig.h"

using namespace eng;
using namespace eng::test;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Checks two kinds of configuration file by writing small JSON texts into scratch folders and
// comparing what is read with the built-in defaults. The remote-config tests go through
// setDefaults, fetch and, where the case asks for it, activate, and step frames in between because
// the answers arrive on the service clock. The ServiceConfig tests call load directly and need no
// clock. Where log lines matter, a LogCapture is created before the file is read, so a warning
// from any stage of reading is caught.
const RemoteConfig::Values kDefaults = {{"BanPerSession", 100},
                                        {"IntPerSession", 100},
                                        {"RewPerSession", 100},
                                        {"InterstitialSkip", 0}};

// One file text and what must follow from it. `expected` is the complete table after the fetch and
// not only the keys that change, so a stray key or a lost default fails the comparison.
struct RemoteCase {
    const char* name;
    const char* text;
    bool fetchCompletes;
    RemoteConfig::Values expected;
    const char* loggedKey;  // a key the log must name; "" for a line about the whole file
    // An exact count of the captured lines that contain the file's path. With 0, loggedKey is not
    // looked at.
    int warnings;
};

// WithParamInterface adds the parameter to ServiceTest, which already derives from
// ::testing::Test; TestWithParam would bring in a second copy of that base.
class RemoteConfigFile : public ServiceTest, public ::testing::WithParamInterface<RemoteCase> {};

}  // namespace

TEST_P(RemoteConfigFile, KeepsDefaultsForWhatItCannotRead) {
    const auto& c = GetParam();
    ScratchDir dir;
    auto file = dir.write(FileRemoteConfig::kFileName, c.text);
    LogCapture log;
    FileRemoteConfig config(clock, file);
    config.setDefaults(kDefaults);
    int answers = 0;
    bool completed = false;
    // Counting the answers separately from their value tells "answered false" from "never
    // answered", and shows a callback that runs twice.
    config.fetch(0, [&](bool ok) {
        ++answers;
        completed = ok;
    });
    EXPECT_EQ(config.lastFetchStatus(), FetchStatus::Pending);
    EXPECT_EQ(answers, 0) << "answers come on the frame clock, not at once";
    // run() rounds to whole frames of 0.25 s, so the extra quarter second makes sure the clock
    // gets past the delay. A delay of 0.3 s, for example, would give 2 frames, or 0.5 s.
    run(FileRemoteConfig::kAnswerDelay + 0.25);
    // Fatal on purpose: `completed` starts as false, so without an answer the failing cases would
    // seem to pass the next check.
    ASSERT_EQ(answers, 1);
    EXPECT_EQ(completed, c.fetchCompletes);
    // After a failed fetch nothing is activated, and the comparison below must then find the plain
    // defaults.
    if (completed) {
        int activated = 0;
        config.activate([&] { ++activated; });
        frames(1);
        EXPECT_EQ(activated, 1);
    }
    EXPECT_EQ(config.values(), c.expected);

    std::vector<std::string> warnings;
    // Only lines with this file's path count, so a warning of the module about something else does
    // not disturb the number. Lines below warning level never reach the capture.
    for (const auto& line : log.lines())
        if (line.find(file.string()) != std::string::npos) warnings.push_back(line);
    EXPECT_EQ(static_cast<int>(warnings.size()), c.warnings);
    if (c.warnings > 0) {
        EXPECT_THAT(warnings.front(), HasSubstr(c.loggedKey));
    }
}

// A text that cannot be used as a whole fails the fetch: "[1, 2]" is valid JSON but still no
// object. A single bad entry costs only its own key: with "five" for IntPerSession that key stays
// 100, while RewPerSession becomes 7 and the fetch completes. In the valid case 100.9 keeps its
// fraction, true turns into 1, and the absent RewPerSession stays at 100 without a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigFile,
    ::testing::Values(
        RemoteCase{"Valid",
                   R"({"BanPerSession": 3, "IntPerSession": 100.9, "InterstitialSkip": true})",
                   true,
                   {{"BanPerSession", 3},
                    {"IntPerSession", 100.9},
                    {"RewPerSession", 100},
                    {"InterstitialSkip", 1}},
                   "",
                   0},
        RemoteCase{"NotJson", "BanPerSession = 3", false, kDefaults, "not valid JSON", 1},
        RemoteCase{"NotAnObject", "[1, 2]", false, kDefaults, "not a JSON object", 1},
        RemoteCase{"StringForNumber",
                   R"({"IntPerSession": "five", "RewPerSession": 7})",
                   true,
                   {{"BanPerSession", 100},
                    {"IntPerSession", 100},
                    {"RewPerSession", 7},
                    {"InterstitialSkip", 0}},
                   "'IntPerSession'",
                   1},
        RemoteCase{"UnknownKey",
                   R"({"BanPerSessions": 2, "BanPerSession": 1})",
                   true,
                   {{"BanPerSession", 1},
                    {"IntPerSession", 100},
                    {"RewPerSession", 100},
                    {"InterstitialSkip", 0}},
                   "'BanPerSessions'",
                   1},
        RemoteCase{"NullValue", R"({"RewPerSession": null})", true, kDefaults, "'RewPerSession'",
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

// An absent file still gets exactly one answer, false, and leaves the defaults in place.
TEST_F(ServiceTest, MissingRemoteConfigFileFailsTheFetchQuietly) {
    ScratchDir dir;
    LogCapture log;
    FileRemoteConfig config(clock, dir.path() / FileRemoteConfig::kFileName);
    config.setDefaults(kDefaults);
    int answers = 0;
    config.fetch(0, [&](bool ok) {
        ++answers;
        EXPECT_FALSE(ok);
    });
    run(1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(config.lastFetchStatus(), FetchStatus::Failure);
    EXPECT_EQ(config.values(), kDefaults);
    // An absent file must not be reported as one that failed to parse. The loop also passes when
    // nothing was logged.
    for (const auto& line : log.lines())
        EXPECT_THAT(line, ::testing::Not(HasSubstr("JSON")));
}

TEST(ServiceConfigFile, DefaultsAreTheShippedValues) {
    ScratchDir dir;
    // The scratch folder is empty, so load has no file to read and must return the same values as
    // defaults().
    auto c = ServiceConfig::load(dir.path() / ServiceConfig::kFileName);
    auto d = ServiceConfig::defaults();
    EXPECT_EQ(c.productionUnits.interstitial, d.productionUnits.interstitial);
    EXPECT_EQ(c.leaderboardId, d.leaderboardId);
    EXPECT_FALSE(c.testModeEnabled);
    EXPECT_FALSE(d.leaderboardId.empty());
    EXPECT_FALSE(d.developerPage.empty());
    for (const auto* units : {&d.productionUnits, &d.testUnits}) {
        EXPECT_FALSE(units->appOpen.empty());
        EXPECT_FALSE(units->banner.empty());
        EXPECT_FALSE(units->interstitial.empty());
        EXPECT_FALSE(units->rewarded.empty());
    }
    // Compares addresses, not contents: units() has to refer to the member of this very object,
    // and to the production set while test mode is off.
    EXPECT_EQ(&c.units(), &c.productionUnits);
}

// One unusable value and one unknown key must not stop the keys around them from being read.
TEST(ServiceConfigFile, ReadsWhatItCanAndLogsTheRest) {
    ScratchDir dir;
    // The key names are matched as spelled here, "interestitialId_Test" included; a respelling has
    // to be made in the loader and in this text together.
    auto file = dir.write(ServiceConfig::kFileName, R"({
        "TestModeEnabled": true,
        "interestitialId_Test": "test/int",
        "leaderboardId": 42,
        "developerPage": "https://example.org/dev",
        "colour": "red"
    })");
    LogCapture log;
    auto c = ServiceConfig::load(file);
    EXPECT_TRUE(c.testModeEnabled);
    // The value was given for the test units, and units() returns those because the same file
    // turned test mode on.
    EXPECT_EQ(c.units().interstitial, "test/int");
    EXPECT_EQ(c.developerPage, "https://example.org/dev");
    EXPECT_EQ(c.leaderboardId, ServiceConfig::defaults().leaderboardId);
    const auto lines = log.lines();
    EXPECT_THAT(lines, Contains(AllOf(HasSubstr(file.string()), HasSubstr("'leaderboardId'"))));
    EXPECT_THAT(lines, Contains(AllOf(HasSubstr(file.string()), HasSubstr("'colour'"))));
    // One line for each of the two bad entries and none for the three good ones.
    EXPECT_EQ(lines.size(), 2u);
}

TEST(ServiceConfigFile, UnparsableFileKeepsEveryDefault) {
    ScratchDir dir;
    // Cut off in the middle of `true`: the key is already complete, yet nothing of a broken text
    // may be applied.
    auto file = dir.write(ServiceConfig::kFileName, "{\"TestModeEnabled\": tru");
    LogCapture log;
    auto c = ServiceConfig::load(file);
    EXPECT_FALSE(c.testModeEnabled);
    EXPECT_EQ(c.productionUnits.banner, ServiceConfig::defaults().productionUnits.banner);
    // Fatal, because the next line indexes the first element.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr(file.string()));
}

namespace {

// The publisher's values shipped with the game, and the player's file in the data folder.
constexpr const char* kShipped =
    R"({"BanPerSession": 100, "IntPerSession": 3, "RewPerSession": 100})";

// One combination of the two files and the two caps that must result from it.
struct LayerCase {
    const char* name;
    const char* shipped;   // nullptr: no shipped file
    // `override` is special only after a member function's declarator, so it is a legal field name
    // here.
    const char* override;  // nullptr: no file in the data folder
    bool fetchCompletes;
    double interstitialCap;
    double bannerCap;
    const char* warnedFile;  // "shipped", "override" or "" for no warning
};

class RemoteConfigLayers : public ServiceTest, public ::testing::WithParamInterface<LayerCase> {};

}  // namespace

TEST_P(RemoteConfigLayers, PublisherValuesUnderThePlayersFile) {
    const auto& c = GetParam();
    // Both files have the same name, so each needs a folder of its own.
    ScratchDir shippedDir;
    ScratchDir dataDir;
    // The paths are built even when no file is written: the config is given both in any case, and
    // a warning about an absent shipped file has to name its path.
    const auto shipped = shippedDir.path() / FileRemoteConfig::kFileName;
    const auto overrides = dataDir.path() / FileRemoteConfig::kFileName;
    if (c.shipped) shippedDir.write(FileRemoteConfig::kFileName, c.shipped);
    if (c.override) dataDir.write(FileRemoteConfig::kFileName, c.override);
    LogCapture log;
    FileRemoteConfig config(clock, overrides, shipped);
    config.setDefaults(kDefaults);
    bool completed = false;
    config.fetch(0, [&](bool ok) { completed = ok; });
    run(FileRemoteConfig::kAnswerDelay + 0.25);
    EXPECT_EQ(completed, c.fetchCompletes);
    // Unlike the single-file test, this activates after a failed fetch too; the caps must then
    // still be the defaults of 100.
    config.activate([] {});
    frames(1);
    EXPECT_EQ(config.values().at("IntPerSession"), c.interstitialCap);
    EXPECT_EQ(config.values().at("BanPerSession"), c.bannerCap);

    // The labels are turned into std::string because == on two const char* would compare pointers,
    // not text.
    const std::string warned = std::string(c.warnedFile) == "shipped"    ? shipped.string()
                               : std::string(c.warnedFile) == "override" ? overrides.string()
                                                                         : std::string();
    if (warned.empty()) {
        // An absent player's file is normal and must stay silent, while an absent shipped file
        // earns a warning. Here every captured line counts, not only those naming a file.
        EXPECT_THAT(log.lines(), IsEmpty());
    } else {
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines().front(), HasSubstr(warned));
    }
}

// Values are laid over each other key by key: defaults, then the shipped file, then the player's.
// With 3 shipped and 100 from the player the cap is 100, so the later file replaces the value and
// the smaller one does not win. The fetch completes if at least one of the files can be read: with
// "[3]" shipped and a player's BanPerSession of 5, it completes with 5 for banners and the default
// 100 for interstitials.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigLayers,
    ::testing::Values(
        LayerCase{"ShippedAlone", kShipped, nullptr, true, 3, 100, ""},
        LayerCase{"PlayersFileWinsKeyByKey", kShipped, R"({"IntPerSession": 7})", true, 7, 100, ""},
        LayerCase{"PlayersFileCanLiftTheCap", kShipped,
                  R"({"IntPerSession": 100, "BanPerSession": 2})", true, 100, 2, ""},
        LayerCase{"ShippedMissing", nullptr, nullptr, false, 100, 100, "shipped"},
        LayerCase{"ShippedMissingPlayersFileRead", nullptr, R"({"IntPerSession": 4})", true, 4, 100,
                  "shipped"},
        LayerCase{"ShippedDamaged", "{\"IntPerSession\": 3", nullptr, false, 100, 100, "shipped"},
        LayerCase{"ShippedNotAnObject", "[3]", R"({"BanPerSession": 5})", true, 100, 5, "shipped"},
        LayerCase{"PlayersFileDamagedKeepsShipped", kShipped, "IntPerSession: 50", true, 3, 100,
                  "override"}),
    [](const auto& info) { return std::string(info.param.name); });
