/*
 * Turns patches and the system data image into one run of data-set messages in a growing byte
 * buffer. BuildSyxImage drives it: the information records first, then each patch through
 * WritePatchMessages while AreasNeeded collects which system areas the patches refer to, and last
 * WriteSystemAreas, once for the collected set. Patch and system messages alike pass through
 * WriteDT1ToFile, which checks the range before anything is appended. System bytes go out only
 * after Present has found no absent marker among them, so a gap in the image leaves a message or a
 * whole area out.
 */
#include "patchdata/SyxWriter.h"

#include "patchdata/AddressMap.h"
#include "patchdata/BlockTables.h"
#include "patchdata/Models.h"

#include <algorithm>

namespace rw {
namespace {

// Both ends are inclusive, hence the + 1 for the end iterator. The range is not checked here, so
// callers must keep it inside the image.
bool Present(const SysDataImage& s, int first, int last) {
    return std::none_of(s.begin() + first, s.begin() + last + 1,
                        [](uint8_t b) { return b == SysDataAbsent; });
}

// Messages of `bytes` each, the k-th at base + k x a3Step x 100h, from SysData `first` on.
void WriteParts(const SysDataImage& s, uint32_t base, int a3Step, int first, int bytes, int count,
                int model, uint8_t deviceId, Bytes& file) {
    // The image is packed while the addresses may have gaps. With a3Step 2 and 96 bytes, part 3 is
    // read from first + 288 and addressed at base + 600h.
    for (int k = 0; k < count; ++k) {
        const auto address = base + static_cast<uint32_t>(k * a3Step) * 0x100;
        const auto from = static_cast<std::size_t>(first + k * bytes);
        WriteDT1ToFile(address, s, from, from + bytes - 1, file, model, deviceId);
    }
}

// A range written as consecutive parts, when every byte of it is present.
void WriteArea(const SysDataImage& s, uint32_t base, int first, int bytes, int count, int model,
               uint8_t deviceId, Bytes& file) {
    // All parts or none: three parts of 9 bytes need all 27 present, and one absent byte holds
    // back all three.
    if (Present(s, first, first + bytes * count - 1))
        WriteParts(s, base, 1, first, bytes, count, model, deviceId, file);
}

void WriteGlobals(const SysDataImage& s, int model, uint8_t deviceId, Bytes& file) {
    // A missing byte would go out as 00h, a real setting: each message is written only
    // when all of its own bytes are present.
    auto global = [&](uint32_t address, int first, int last) {
        if (Present(s, first, last)) WriteDT1ToFile(address, s, first, last, file, model, deviceId);
    };
    switch (model) {
    case FormatGT3:
        global(0x01000000, 1, 5);
        break;
    case FormatGT5:
        global(0x01000000, 1, 6);
        break;
    case FormatGT6:
        // These bytes lie in two address areas and so take two messages, each checked on its own:
        // an absent byte 3 holds back the second but not the first.
        global(0x01000000, 1, 1);
        global(0x02000000, 2, 5);
        break;
    default:
        break;
    }
}

void WriteScales(const SysDataImage& s, int model, uint8_t deviceId, Bytes& file) {
    using namespace sysdata;
    // An inclusive index. The scales are checked as one block, so one absent byte leaves out all
    // of them, whichever branch below applies.
    const int last = ScaleFirst + ScaleBytes * ScaleCount - 1;
    if (!Present(s, ScaleFirst, last)) return;
    if (model == FormatGT5) {
        // This model takes the scales as one run cut into messages, not one message a scale.
        // Address bytes hold seven bits, so 128 bytes fill one step of 100h, and the third message
        // carries what is left after 256.
        WriteDT1ToFile(0x01030000, s, ScaleFirst, ScaleFirst + 127, file, model, deviceId);
        WriteDT1ToFile(0x01030100, s, ScaleFirst + 128, ScaleFirst + 255, file, model, deviceId);
        WriteDT1ToFile(0x01030200, s, ScaleFirst + 256, last, file, model, deviceId);
        return;
    }
    // The area byte becomes the top address byte: 02h would give 02040000h. The cast comes before
    // the shift so that it is done unsigned.
    const uint32_t base = static_cast<uint32_t>(SystemAreaA1(model)) << 24 | 0x040000;
    WriteParts(s, base, 1, ScaleFirst, ScaleBytes, ScaleCount, model, deviceId, file);
}

void WritePhrases(const SysDataImage& s, int model, uint8_t deviceId, Bytes& file) {
    using namespace sysdata;
    // AreasNeeded never sets phrases for this model either.
    if (model == FormatGT5) return;
    if (!Present(s, PhraseFirst, PhraseFirst + PhraseBytes * PhraseCount - 1)) return;
    // Phrases are addressed in 96-byte steps: phrase p goes at a3 = 2p.
    const uint32_t base = static_cast<uint32_t>(SystemAreaA1(model)) << 24 | 0x050000;
    WriteParts(s, base, 2, PhraseFirst, PhraseBytes, PhraseCount, model, deviceId, file);
}

} // namespace

bool WriteDT1ToFile(uint32_t address, std::span<const uint8_t> data, std::size_t first,
                    std::size_t last, Bytes& file, int model, uint8_t deviceId) {
    // The first test also keeps the unsigned length below from wrapping round. An empty span fails
    // the second test for any last, since its size is 0.
    if (first > last || last >= data.size()) return false;
    return AppendDataSetMessage(file, deviceId, model, address,
                                data.subspan(first, last - first + 1));
}

// Flags are only ever added, so the order in which patches are merged does not matter.
SystemAreas& SystemAreas::operator|=(const SystemAreas& o) {
    scales |= o.scales;
    phrases |= o.phrases;
    preamp |= o.preamp;
    odDs |= o.odDs;
    wah |= o.wah;
    return *this;
}

// Each flag needs the effect switched on, the right type where one is tested, and a value in the
// user range. For scales, 29 is the value at which HarmonyText goes over from interval names to
// user scales. An unknown model needs nothing.
SystemAreas AreasNeeded(const cPatch& patch, int model) {
    auto D = [&](int n) { return patch.Data(n); };
    SystemAreas a;
    switch (model) {
    case FormatGT3:
        a.scales = D(77) == 1 && D(78) == 0 && (D(83) >= 29 || D(91) >= 29);
        a.phrases = D(77) == 1 && D(78) == 3 && D(111) >= 30;
        break;
    case FormatGT5:
        a.scales = (D(1) & 1) && D(81) == 0 && (D(86) == 1 || D(95) == 1);
        // Two switches share byte 2, bit 1 for the preamp and bit 0 for OD/DS. With D(2) = 3,
        // D(59) = 12 and D(54) = 10, only the preamp is needed.
        a.preamp = (D(2) & 2) == 2 && D(59) >= 12;
        a.odDs = (D(2) & 1) && D(54) >= 11;
        break;
    case FormatGT6:
        a.scales = D(93) == 1 && D(95) == 2 && (D(113) >= 29 || D(118) >= 29);
        a.phrases = D(93) == 1 && D(95) == 13 && D(182) >= 30;
        a.preamp = D(66) == 1 && D(68) >= 30;
        a.odDs = D(59) == 1 && (D(61) == 15 || D(61) == 16);
        // The type in D(44) decides which position holds the setting: type 2 reads D(56), type 0
        // reads D(45). A high value left in the position of the unselected type does not count.
        a.wah = D(42) == 1 && ((D(44) == 2 && D(56) >= 5) || (D(44) == 0 && D(45) >= 5));
        break;
    default:
        break;
    }
    return a;
}

void WritePatchMessages(const cPatch& patch, int model, uint8_t deviceId, Bytes& file) {
    const uint32_t base = PatchBase(model, patch.Bank(), patch.Num());
    const auto bytes = patch.Patch();
    const auto blocks = MessageBlocks(model);
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const auto first = static_cast<std::size_t>(blocks[k].start);
        // The block's index gives the address and its start gives the data offset, so the order of
        // the block table matters. A block with start 20 and length 10 sends bytes 20 to 29.
        WriteDT1ToFile(base + static_cast<uint32_t>(k) * 0x100, bytes, first,
                       first + blocks[k].length - 1, file, model, deviceId);
    }
}

void WriteSystemAreas(const SysDataImage& s, const SystemAreas& needed, int model, uint8_t deviceId,
                      Bytes& file) {
    using namespace sysdata;
    // Globals do not depend on what the patches need.
    WriteGlobals(s, model, deviceId, file);
    if (needed.scales) WriteScales(s, model, deviceId, file);
    if (needed.phrases) WritePhrases(s, model, deviceId, file);
    if (needed.preamp) {
        // Address, part size and part count differ by model: two parts of 10 bytes here, three of
        // 9 below. A model without a branch writes nothing even if the flag is set.
        if (model == FormatGT5)
            WriteArea(s, 0x01050000, GT5PreampFirst, 10, 2, model, deviceId, file);
        if (model == FormatGT6)
            WriteArea(s, 0x02060000, GT6PreampFirst, 9, 3, model, deviceId, file);
    }
    if (needed.odDs) {
        if (model == FormatGT5) WriteArea(s, 0x01040000, GT5OdDsFirst, 7, 2, model, deviceId, file);
        if (model == FormatGT6) WriteArea(s, 0x02070000, GT6OdDsFirst, 5, 2, model, deviceId, file);
    }
    if (needed.wah && model == FormatGT6)
        WriteArea(s, 0x02080000, GT6WahFirst, 5, 3, model, deviceId, file);
}

Bytes BuildSyxImage(std::span<const PatchPtr> patches, const SysDataImage& sysData, SysInfo& info,
                    bool setCreator, InfoDate now, const std::string& userName, int model,
                    uint8_t deviceId) {
    Bytes file;
    const auto blocks = MessageBlocks(model);
    std::size_t patchBytes = 0;
    for (const auto& b : blocks) patchBytes += DataSetOverhead + b.length;
    // One buffer for the whole file: the records (a text takes at most four bytes a
    // character), the patches and the largest set of system messages.
    std::size_t infoBytes = 512;
    // Texts of 300 characters in all make this 512 + 1200 = 1712. The sum only sizes the
    // reservation; a longer file would still grow the buffer.
    for (const auto& t : info.texts) infoBytes += 4 * t.size();
    constexpr std::size_t kSystemMessages = 64;
    file.reserve(infoBytes + patches.size() * patchBytes + SysDataLast +
                 kSystemMessages * DataSetOverhead);

    WriteFileInfo(info, file, setCreator, now, userName);
    SystemAreas needed;
    // Merging the needs here writes an area once, however many patches share it. The pointers are
    // dereferenced untested, so none may be null.
    for (const auto& p : patches) {
        WritePatchMessages(*p, model, deviceId, file);
        needed |= AreasNeeded(*p, model);
    }
    WriteSystemAreas(sysData, needed, model, deviceId, file);
    return file;
}

} // namespace rw
