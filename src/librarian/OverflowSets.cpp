/*
 * Sorts patches without a cell into further sets, in one of two ways. GroupOnOwnSlots keeps the
 * slots and opens another set when one is taken; PackFromFirstSlot gives new slots in sequence.
 */
#include "librarian/OverflowSets.h"

#include <algorithm>
#include <set>

#include "patchdata/Models.h"

namespace rw {

namespace {

bool SlotLess(const PatchPtr& a, const PatchPtr& b) {
    return a->Bank() < b->Bank() || (a->Bank() == b->Bank() && a->Num() < b->Num());
}

} // namespace

std::vector<OverflowGroup> GroupOnOwnSlots(const std::vector<PatchPtr>& patches) {
    std::vector<OverflowGroup> groups;
    // Runs parallel to groups: taken[k] holds the slots used in groups[k], so both grow together.
    std::vector<std::set<std::pair<int, int>>> taken;
    for (const PatchPtr& p : patches) {
        const std::pair<int, int> slot{p->Bank(), p->Num()};
        std::size_t k = 0;
        // Three patches of one model on slots A, A and B go to sets 0, 1 and 0.
        while (k < groups.size() &&
               (groups[k].model != p->PatchFormat() || taken[k].contains(slot)))
            ++k;
        if (k == groups.size()) {
            groups.push_back({p->PatchFormat(), {}});
            taken.emplace_back();
        }
        groups[k].patches.push_back(p);
        taken[k].insert(slot);
    }
    for (OverflowGroup& g : groups) std::stable_sort(g.patches.begin(), g.patches.end(), SlotLess);
    return groups;
}

std::vector<OverflowGroup> PackFromFirstSlot(const std::vector<PatchPtr>& patches, int16_t model) {
    const int per = PatchesPerBank(model);
    const std::size_t capacity = std::size_t(UserBanks(model) * per);
    std::vector<OverflowGroup> groups;
    for (std::size_t k = 0; k < patches.size(); ++k) {
        if (k % capacity == 0) groups.push_back({model, {}});
        const int place = int(k % capacity);
        // Changes the patch objects themselves, which the caller's pointers share. With 4 patches
        // a bank, place 6 becomes bank 1, number 2.
        patches[k]->Bank(int16_t(place / per));
        patches[k]->Num(int16_t(place % per));
        groups.back().patches.push_back(patches[k]);
    }
    return groups;
}

} // namespace rw
