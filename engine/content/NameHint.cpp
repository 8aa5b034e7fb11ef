/*
 * Suggests a known name for a misspelt one by computing the edit distance to each candidate and
 * keeping the closest.
 */
#include "engine/content/NameHint.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Edits (insert, delete, replace, swap of neighbours) from a to b, ignoring letter case.
size_t Distance(std::string_view a, std::string_view b) {
    auto same = [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); };
    // Three rows of the distance table are enough: a swap of neighbours looks two rows back, other
    // edits one.
    std::vector<size_t> prev2(b.size() + 1), prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            // "nmae" against "name" costs 1 here instead of 2 replacements.
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                cur[j] = std::min(cur[j], prev2[j - 2] + 1);
        }
        prev2.swap(prev);
        prev.swap(cur);
    }
    return prev[b.size()];
}

}  // namespace

std::string NameHint::DidYouMean(std::string_view wrong, const std::vector<std::string_view>& names) {
    std::string_view best;
    size_t bestDistance = 3;
    for (std::string_view n : names) {
        size_t d = Distance(wrong, n);
        // Starting at 3 admits distances up to 2, and a tie keeps the earlier name. The length
        // test rejects a name whose letters would all be replaced, such as "id" for "xy".
        if (d < bestDistance && d < n.size()) {
            best = n;
            bestDistance = d;
        }
    }
    return best.empty() ? std::string() : " (did you mean \"" + std::string(best) + "\"?)";
}

}  // namespace engine
