#pragma once
// Coins: the coin balance of the save record. Every credit goes through Credit (and its sum
// through Add), so a balance pushed to the top of the 64-bit range by a tester (or a long run of
// rewards) stays at the largest value instead of wrapping round to a negative number.

#include <cstdint>
#include <limits>

namespace Vorrel {

struct Coins {
    static constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

    /// The balance around one credit.
    struct Credited {
        int64_t before = 0;
        int64_t after = 0;
    };
    /// Adds `amount` to the loaded save record's balance (with Add) and asks for a save (forced
    /// with `forceSave`, else throttled). Without a loaded record nothing changes and both
    /// numbers are 0.
    static Credited Credit(int64_t amount, bool forceSave = false);

    /// `balance` + `amount`, held to [0, kMax]: an overflow gives kMax, a debit below 0 gives 0.
    static constexpr int64_t Add(int64_t balance, int64_t amount) {
        int64_t sum = 0;
        if (__builtin_add_overflow(balance, amount, &sum)) return amount > 0 ? kMax : 0;
        return sum < 0 ? 0 : sum;
    }
};

}  // namespace Vorrel
