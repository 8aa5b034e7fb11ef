// The one coin credit of the game (the end screen's reward, the 3D coins, the reward credited
// without a UI manager all use it): the balance is held to [0, max], a save is asked for, and
// without a loaded record nothing changes.

#include "core/Coins.h"
#include "core/SaveManager.h"
#include "engine/scene/Engine.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using Vorrel::Coins;
using Vorrel::SaveManager;

TEST(Coins, CreditChangesTheSavedBalanceWithinItsRangeAndReportsBothSides) {
    TempDir dir;
    engine::Engine e;
    e.app().SetPersistentDataPath(dir.path.string());
    struct Case {
        const char* what;
        int64_t balance, amount, after;
    } cases[] = {
        {"a reward", 40, 57, 97},
        {"nothing", 12, 0, 12},
        {"past the top stays at the top", Coins::kMax - 3, 10, Coins::kMax},
        {"a debit below zero stops at zero", 5, -9, 0},
    };
    for (const Case& c : cases) {
        SaveManager::NewContainer();
        SaveManager::saveContainer->progression.coins = c.balance;
        const Coins::Credited credited = Coins::Credit(c.amount);
        EXPECT_EQ(credited.before, c.balance) << c.what;
        EXPECT_EQ(credited.after, c.after) << c.what;
        EXPECT_EQ(SaveManager::saveContainer->progression.coins, c.after) << c.what;
    }
    SaveManager::saveContainer.reset();
    const Coins::Credited none = Coins::Credit(30);
    EXPECT_EQ(none.before, 0);
    EXPECT_EQ(none.after, 0);
}
