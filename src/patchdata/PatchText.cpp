/*
 * Writes a patch as a plain text listing in Windows-1252. WritePatchText creates a Listing, which
 * keeps a copy of the patch bytes and collects UTF-8 text, and passes it through the helpers in
 * output order: information, effect blocks, effect order, then the controllers. The text is
 * converted once, at the end. Positions, names and value formats are the GT-3's, and names come
 * from ModelData, so without loaded tables they appear as question marks.
 */
#include "patchdata/PatchText.h"

#include "patchdata/AssignTargets.h"
#include "patchdata/Cp1252.h"
#include "patchdata/LayoutRules.h"
#include "patchdata/ModelData.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace rw {
namespace {

constexpr int kValueColumn = 31; // characters before the value: it begins at column 32

// The listing's effect blocks. A typed block lists the range its type selects; the
// others every position from the switch (or the first position) to the last.
struct ListedBlock {
    int switchPos; // -1: no switch, always on
    int typePos;   // -1: no type
    int first, last;
    // Inclusive position ranges, indexed by the value of the type byte.
    std::vector<std::pair<int, int>> typeRanges;
};

// The array index is the block number used throughout: it selects the name in BlockNamesGT3, is
// compared with BlockOfTarget and is what the effect order bytes hold, so the order of the rows
// matters. In block 0, type 2 selects positions 7 to 9.
const std::array<ListedBlock, 11>& ListedBlocks() {
    static const std::array<ListedBlock, 11> blocks{{
        {0, 1, 0, 25, {{2, 4}, {5, 6}, {7, 9}, {10, 18}, {19, 21}, {22, 25}}},
        {26, 27, 26, 35, {{28, 31}, {32, 35}}},
        {36, 37, 36, 47, {{38, 39}, {40, 47}}},
        {48, -1, 48, 53, {}},
        {54, -1, 54, 66, {}},
        {67, -1, 67, 76, {}},
        {77,
         78,
         77,
         177,
         {{79, 96},
          {97, 102},
          {103, 110},
          {111, 119},
          {120, 128},
          {129, 137},
          {138, 141},
          {142, 149},
          {150, 153},
          {154, 170},
          {171, 174},
          {175, 177}}},
        {178, -1, 178, 185, {}},
        {186, -1, 186, 192, {}},
        {193, -1, 193, 200, {}},
        {-1, -1, 201, 207, {}},
    }};
    return blocks;
}

// The high halves of the 14-bit values; the low half follows each.
constexpr std::array<int, 4> kWidePositions{84, 92, 138, 202};

bool IsWide(int pos) {
    return std::find(kWidePositions.begin(), kWidePositions.end(), pos) != kWidePositions.end();
}

// Collects the output text and reads values for it. The patch and the context are held by
// reference and must outlive the listing, while bytes_ is a copy taken at construction.
class Listing {
  public:
    Listing(const cPatch& patch, const ValueTextContext& context)
        : patch_(patch), bytes_(patch.Patch()), context_(context) {}

    void Line(const std::string& text = {}) { out_ += text + "\r\n"; }

    void Param(const std::string& name, const std::string& value) {
        out_ += PatchTextParamLine(name, value);
    }

    int D(int pos) const { return bytes_[pos]; }
    // Each half carries seven bits, high half first: 1 and 5 make 1 * 128 + 5 = 133.
    int Pair(int pos) const { return D(pos) * 128 + D(pos + 1); }
    bool InUse(int pos) const { return ParamInUse(bytes_, pos, patch_.PatchFormat()); }

    // The caption of a position's name: option groups carry "Caption!Option!...".
    std::string Name(int pos) const {
        const auto name = ModelData().Entry(ParamNamesGT3, pos);
        if (!name) return "?";
        // Without an exclamation mark find returns npos, and substr then keeps the whole name.
        return name->substr(0, name->find('!'));
    }
    std::string Value(int value, int pos) const {
        return ValueText(value, pos, FormatGT3, 0, context_);
    }
    std::string TargetValue(int target, int pos) const {
        return TargetBlockText(target, FormatGT3) + " : " + Value(target, pos);
    }
    // A range value in the format of the targeted parameter; "?" without a target or
    // when the target has no format.
    std::string RangeValue(int value, std::optional<int> target) const {
        if (!target) return "?";
        const auto format = TargetFormat(*target, FormatGT3);
        if (!format) return "?";
        return ValueText(value, std::nullopt, FormatGT3, *format, context_);
    }

    std::string Text() const { return out_; }

  private:
    const cPatch& patch_;
    const cPatch::Bytes bytes_;
    const ValueTextContext& context_;
    std::string out_;
};

void ListInfo(Listing& l, const SysInfo& info, const InfoDateFormatter& formatDate) {
    const auto stamp = [&](const char* lead, int date, int by) {
        // A date of 0 means there is nothing to report, so the line is left out even when a name
        // is present.
        if (info.dates[date] == 0) return;
        std::string line = lead + formatDate(info.dates[date]);
        if (!info.texts[by].empty()) line += " by " + info.texts[by];
        l.Line(line);
    };
    stamp("Patch created on ", InfoCreatedOn, InfoCreatedBy);
    stamp("Patch last saved on ", InfoLastSavedOn, InfoLastSavedBy);
    const std::string& other = info.texts[InfoOther];
    if (other.empty()) return;
    l.Line("Patch information :");
    // The text goes out as it stands, each of its lines ended CR LF.
    std::size_t start = 0;
    // "a", CR LF, CR LF, "b" gives the lines "a", an empty one and "b". A line end at the very end
    // of the text adds no further empty line.
    while (start <= other.size()) {
        const std::size_t end = other.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            if (start < other.size()) l.Line(other.substr(start));
            break;
        }
        l.Line(other.substr(start, end - start));
        // CR LF is skipped as one line end, a lone CR or LF as one character. At the last
        // character compare sees just that one, so it cannot match the pair.
        start = end + (other.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

void ListPositions(Listing& l, int first, int last) {
    for (int pos = first; pos <= last; ++pos) {
        const bool wide = IsWide(pos);
        if (l.InUse(pos)) l.Param(l.Name(pos), l.Value(wide ? l.Pair(pos) : l.D(pos), pos));
        // The low half is stepped over even when the value is not in use; otherwise it would be
        // listed as a parameter of its own. Position 84 is shown as the pair 84 and 85, and the
        // loop goes on at 86.
        if (wide) ++pos;
    }
}

bool BlockOn(const Listing& l, int block) {
    const ListedBlock& b = ListedBlocks()[block];
    return b.switchPos < 0 || l.D(b.switchPos) == 1;
}

// Lists the heading and then one of three selections: the switch alone, the whole range of an
// untyped block, or switch and type followed by the range for the current type. An empty line
// closes the block in each case.
void ListBlock(Listing& l, const cPatch& patch, int block, int unit) {
    const ListedBlock& b = ListedBlocks()[block];
    l.Line(ModelData().Entry(BlockNamesGT3, block).value_or("?"));
    // An off block shows its switch alone, unless a controller can switch it on.
    if (!BlockOn(l, block) && AssignOfBlock(patch, block, unit) == -1) {
        // A block without a switch counts as on, so switchPos is a real position here.
        ListPositions(l, b.switchPos, b.switchPos);
    } else if (b.typePos < 0) {
        ListPositions(l, b.first, b.last);
    } else {
        ListPositions(l, b.switchPos, b.typePos);
        const int type = l.D(b.typePos);
        // A type beyond the table lists nothing more: block 1 has two ranges, so type 2 shows only
        // positions 26 and 27.
        if (type < static_cast<int>(b.typeRanges.size()))
            ListPositions(l, b.typeRanges[type].first, b.typeRanges[type].second);
    }
    l.Line();
}

void ListEffectOrder(Listing& l) {
    l.Line("Effect Order");
    std::string order = " In > ";
    for (int pos = 208; pos <= 219; ++pos) {
        const int entry = l.D(pos);
        // Entries from 11 up have no row in ListedBlocks. Testing that first keeps BlockOn from
        // indexing past the array, and such entries count as on. Blocks that are off are written
        // in lower case.
        const bool on = entry >= static_cast<int>(ListedBlocks().size()) || BlockOn(l, entry);
        const std::string name = ChainBlockName(entry, on, FormatGT3);
        order += (name.empty() ? "?" : name) + " > ";
    }
    l.Line(order + "Out");
}

// One controller's fields from first to last; pairs at the offsets given hold a
// target or a range value. Each line takes its own position's name; `shift` formats an
// assign's values as assign 1's, whose positions carry the formats.
void ListController(Listing& l, int first, int last, int shift, bool guardUnreadable) {
    // Kept across the loop because the range values at offsets 3 and 5 are formatted by the target
    // read at offset 1. It stays empty when the target is unreadable, and the ranges then show a
    // question mark as well.
    std::optional<int> target;
    for (int pos = first; pos <= last;) {
        // For assign 2 the shift is 16, so position 263 takes the value format of position 247.
        const int named = pos - shift;
        const int offset = pos - first;
        const bool inUse = l.InUse(pos);
        const bool targetPair = offset == 1;
        const bool rangePair = offset == 3 || offset == 5;
        if (targetPair || rangePair) {
            // A half of 255 cannot belong to a seven-bit pair. The test is made only when the
            // caller asks for it, which WritePatchText does for the eight assigns.
            const bool unreadable = guardUnreadable && (l.D(pos) == 255 || l.D(pos + 1) == 255);
            std::string value = "?";
            if (!unreadable && targetPair) {
                // The target is stored even if its own line is not in use, since the ranges still
                // need it.
                target = l.Pair(pos);
                value = l.TargetValue(*target, named);
            } else if (!unreadable) {
                value = l.RangeValue(l.Pair(pos), target);
            }
            if (inUse) l.Param(l.Name(pos), value);
            pos += 2;
        } else {
            if (inUse) l.Param(l.Name(pos), l.Value(l.D(pos), named));
            ++pos;
        }
    }
}

bool TargetIn(const cPatch& p, int hi, int block, int unit) {
    return BlockOfTarget(p.Data(hi) * 128 + p.Data(hi + 1), unit) == block;
}

// The GT-5 holds its targets in one byte.
bool ByteTargetIn(const cPatch& p, int pos, int block, int unit) {
    return BlockOfTarget(p.Data(pos), unit) == block;
}

} // namespace

PatchTextWriter PatchTextWriterFor(InfoDateFormatter formatDate, ValueTextContext context) {
    // The lambda owns the formatter and the context, so the writer stays usable after this
    // function has returned.
    return [formatDate = std::move(formatDate),
            context = std::move(context)](const cPatch& patch, const SysDataImage& sysData,
                                          const SysInfo& sysInfo, int16_t unit) {
        return WritePatchText(patch, sysData, sysInfo, unit, formatDate, context);
    };
}

std::string PatchTextParamLine(const std::string& name, const std::string& value) {
    std::string line = "  " + name;
    // The width counts code points, not bytes, so accented letters, which take two bytes in UTF-8,
    // do not shift the value column.
    std::size_t width = Utf8ToCodePoints(line).size();
    // A longer name pushes the value to the next line at the same column, and resetting the width
    // keeps the subtraction below from wrapping. "Level" gives a width of 7 and 24 spaces of
    // padding; a width of exactly 31 gets none.
    if (width > kValueColumn) {
        line += "\r\n";
        width = 0;
    }
    line.append(kValueColumn - width, ' ');
    return line + value + "\r\n";
}

std::string ChainBlockName(int Index, bool KeepCase, int Unit) {
    int table = 0;
    switch (Unit) {
    case FormatGT3:
        table = BlockNamesGT3;
        break;
    case FormatGT5:
        table = BlockNamesGT5;
        break;
    case FormatGT6:
        table = BlockNamesGT6;
        break;
    default:
        return {};
    }
    std::string name = ModelData().Entry(table, Index).value_or("");
    if (!KeepCase) {
        std::u32string points = Utf8ToCodePoints(name);
        name.clear();
        for (char32_t c : points) {
            // Covers ASCII capitals and the accented Latin-1 capitals, whose small forms lie 0x20
            // higher: U+00C9 becomes U+00E9. U+00D7 is the multiplication sign and stays as it is.
            if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
            AppendUtf8(name, c);
        }
    }
    return name;
}

// Finds the first active controller whose target lies in the block. Results 0 to 7 are the
// assigns, 9 to 11 the other controllers and -1 means none. The other controllers are tested
// first, so they win over an assign with the same target. On the GT-3, 9 and 10 are the pedal and
// CTL assigns.
int AssignOfBlock(const cPatch& Patch, int Block, int Unit) {
    const auto on = [&](int pos) { return Patch.Data(pos) == 1; };
    const auto bit = [&](int pos, int k) { return (Patch.Data(pos) >> k) & 1; };
    switch (Unit) {
    case FormatGT3:
        if (on(231) && TargetIn(Patch, 232, Block, Unit)) return 9;
        if (on(238) && TargetIn(Patch, 239, Block, Unit)) return 10;
        // Assign k = 2 has its switch at 278 and its target in 279 and 280.
        for (int k = 0; k < 8; ++k)
            if (on(246 + 16 * k) && TargetIn(Patch, 247 + 16 * k, Block, Unit)) return k;
        return -1;
    case FormatGT5:
        // The GT-5 keeps these switches as single bits, not as whole bytes.
        if (bit(7, 0) && ByteTargetIn(Patch, 200, Block, Unit)) return 9;
        if (bit(7, 1) && ByteTargetIn(Patch, 206, Block, Unit)) return 10;
        for (int k = 0; k < 4; ++k)
            if (bit(5, k) && ByteTargetIn(Patch, 214 + 16 * k, Block, Unit)) return k;
        // The second four assigns have their bits in byte 4 and their records from 278, which is
        // 214 + 4 * 16. Bit 1 goes with the target at 294 and returns 5.
        for (int k = 0; k < 4; ++k)
            if (bit(4, k) && ByteTargetIn(Patch, 278 + 16 * k, Block, Unit)) return k + 4;
        return -1;
    case FormatGT6:
        // This controller has no target to look up: it counts for block 9 alone.
        if (on(277) && Block == 9) return 9;
        if (on(280) && TargetIn(Patch, 282, Block, Unit)) return 11;
        if (on(289) && TargetIn(Patch, 291, Block, Unit)) return 10;
        for (int k = 0; k < 8; ++k)
            if (on(298 + 12 * k) && TargetIn(Patch, 300 + 12 * k, Block, Unit)) return k;
        return -1;
    default:
        return -1;
    }
}

Bytes WritePatchText(const cPatch& Patch, const SysDataImage& /*SysData*/, const SysInfo& SysInfo,
                     int16_t Unit, const InfoDateFormatter& formatDate,
                     const ValueTextContext& context) {
    Listing l(Patch, context);
    l.Line("GT-3 Patch Information (listed by Rigwright)");
    l.Line();
    l.Line("Patch  " + Patch.Number() + ": " + Patch.Name());
    l.Line();
    ListInfo(l, SysInfo, formatDate);
    l.Line();
    for (int block = 0; block < static_cast<int>(ListedBlocks().size()); ++block)
        ListBlock(l, Patch, block, Unit);
    ListEffectOrder(l);

    l.Line();
    l.Line("Pedal Assign");
    // The pedal and CTL fields are formatted by their own positions, hence the shift of 0.
    ListController(l, 231, 237, 0, false);
    l.Line();
    l.Line("CTL Assign");
    ListController(l, 238, 245, 0, false);
    l.Line();

    // Assign 1 covers positions 246 to 261, and assign 8, with a shift of 112, ends at 373, the
    // last GT-3 position.
    for (int n = 1; n <= 8; ++n) {
        const int shift = 16 * (n - 1);
        l.Line("Assign " + std::to_string(n));
        ListController(l, 246 + shift, 261 + shift, shift, true);
        l.Line();
    }
    // The column widths were worked out on the UTF-8 text, so the conversion comes last.
    return Utf8ToCp1252(l.Text());
}

} // namespace rw
