#pragma once
// Shared set-up of the progress tests: a fresh in-memory store made current, a frame host with a
// wallet on a label, and the class-wide values put back as a new process would have them.

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/storage/SettingsStore.h"
#include "game/garage/BIKESelection.h"
#include "game/progress/TotalCoins.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace game::progresstest {

// Every key of the store with its value as text, to show that an operation wrote nothing.
inline std::map<std::string, std::string> snapshot(const eng::SettingsStore& store) {
    std::map<std::string, std::string> out;
    for (const auto& key : store.keys()) {
        switch (*store.kindOf(key)) {
            case eng::SettingsStore::Kind::Int:
                out[key] = "int " + std::to_string(store.getInt(key));
                break;
            case eng::SettingsStore::Kind::Float:
                out[key] = "float " + std::to_string(store.getFloat(key));
                break;
            case eng::SettingsStore::Kind::Text:
                out[key] = "text " + store.getString(key);
                break;
        }
    }
    return out;
}

// Puts the class-wide progress values back to their process-start state.
inline void resetClassWideValues() {
    TotalCoins::staticInstance.reset();
    TotalCoins::devKeysEnabled = false;
    TotalCoins::setLabelText = nullptr;
    BIKESelection::BIKEIndex = 0;
}

// A fresh in-memory store, current for the test.
class StoreTest : public ::testing::Test {
  protected:
    StoreTest() { eng::setCurrent(&store); }
    ~StoreTest() override { eng::setCurrent<eng::SettingsStore>(nullptr); }

    eng::SettingsStore store = eng::SettingsStore::inMemory();
};

// A store plus a frame host with one active wallet whose label is `label`.
class WalletTest : public StoreTest {
  protected:
    WalletTest() {
        resetClassWideValues();
        label = &host.createObject("CoinsLabel");
        wallet = &host.createObject("Wallet").addComponent<TotalCoins>();
        wallet->coinsTxt = label;
    }
    ~WalletTest() override { resetClassWideValues(); }

    // Runs one frame (the wallet's first frame registers it and shows the balance).
    void frame() { host.runFrame(1.0 / 60.0); }

    eng::FrameHost host;
    eng::GameObject* label = nullptr;
    TotalCoins* wallet = nullptr;
};

}  // namespace game::progresstest
