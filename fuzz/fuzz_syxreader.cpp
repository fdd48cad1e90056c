// The patch-set reader on arbitrary bytes: it must never crash, read out of bounds
// or hang, and what it gives back must be well formed.
#include "patchdata/SyxReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> buffer(data, size);
    std::vector<rw::PatchPtr> patches;
    rw::SysDataImage sysData = rw::EmptySysData();
    rw::SysInfo sysInfo;
    const rw::SyxReadReport report = rw::ParseSysExBuffer(buffer, patches, sysData, sysInfo);
    // The report counts what was kept and what was left out, and no more messages than
    // the buffer holds.
    if (report.wholePatches != static_cast<int>(patches.size()) || report.incompletePatches < 0 ||
        report.badChecksums + report.otherModels > report.messages)
        std::abort();

    for (std::size_t k = 0; k < patches.size(); ++k) {
        const rw::cPatch& p = *patches[k];
        if (!rw::IsKnownModel(p.PatchFormat()) || p.PatchFormat() != p.OriginalPatchFormat())
            std::abort();
        if (p.Bank() != rw::TempBank &&
            (p.Bank() < 0 || p.Bank() >= rw::UserBanks(p.PatchFormat())))
            std::abort();
        if (k > 0) {
            const rw::cPatch& q = *patches[k - 1];
            if (q.Bank() > p.Bank() || (q.Bank() == p.Bank() && q.Num() > p.Num())) std::abort();
        }
    }
    if (size > 0 && rw::FindSysExEnd(buffer, size / 2) >= size) std::abort();
    return 0;
}
