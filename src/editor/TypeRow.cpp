/*
 * Works out which row of type buttons goes with a page and which page and type byte a button
 * stands for. ChooseTypeRow goes from page to family and button, ChooseType goes back from button
 * to page. Families with more types than buttons show a window of ten that starts at offset, which
 * the caller keeps and both directions must share.
 */
#include "editor/TypeRow.h"

#include "patchdata/Models.h"

namespace rw {

namespace {

const std::vector<const char*> NoCaptions;
// Entries 0 and 1 are EXP and CTL, so the numbered assigns begin at entry 2; ChooseTypeRow adds
// that 2 to assignNo.
const std::vector<const char*> AssignCaptions = {"EXP", "CTL", "1", "2", "3",
                                                 "4",   "5",   "6", "7", "8"};

// Rows are found by position: the family numbers in ChooseTypeRow index this table, so moving a
// row means changing them too.
const TypeFamily Families[] = {
    {6, {"AC", "SG", "AFB", "FB", "PIC", "TR"}, 4785, FormatGT3, 1, 0, false},
    {2, {"FB", "SG"}, 1905, FormatGT5, 24, 500, false},
    {9, {"CS", "LM", "AC", "PIC", "TR", "SG", "FB", "AFB", "FRT"}, 6945, FormatGT6, 2, 600, false},
    {2, {"CS", "LM"}, 1905, FormatGT3, 27, 6, false},
    {2, {"CS", "LM"}, 1905, FormatGT5, 33, 502, false},
    {2, {"WAH", "AW"}, 1905, FormatGT3, 37, 8, false},
    {2, {"WAH", "AW"}, 1905, FormatGT5, 42, 504, false},
    {3, {"WAH", "AW", "FW"}, 2625, FormatGT6, 44, 609, false},
    {10, NoCaptions, 7875, FormatGT3, 78, 13, true},
    {10, NoCaptions, 7875, FormatGT5, 81, 511, false},
    {10, NoCaptions, 7875, FormatGT6, 95, 615, true},
    {10, AssignCaptions, 7875, 0, -1, -1, false},
};

bool In(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// These ranges hold 12, 10 and 16 pages for ten buttons, so the GT-5 row needs no scrolling and
// the other two can move by 2 and by 6.
bool ManyTypePage(int p) {
    return In(p, 13, 24) || In(p, 511, 520) || In(p, 615, 630);
}
bool AssignPage(int p) {
    return In(p, 29, 31) || In(p, 526, 528) || In(p, 635, 637);
}
bool MasterPage(int p) {
    return p == 28 || p == 525 || p == 634;
}

// The window rule of the many-type pages.
void ApplyWindowRule(int16_t page, int16_t& offset) {
    // The order of the tests matters, as each later one relies on the earlier ones having failed.
    // Pages 621 to 624 match none and keep the offset: they lie in both GT-6 windows, 615 to 624
    // and 621 to 630.
    if (page < 15)
        offset = 0;
    else if (page == 23 || page == 24)
        offset = 2;
    else if (page < 621)
        offset = 0;
    else if (page > 624)
        offset = 6;
}

} // namespace

const TypeFamily* TypeFamilyOf(int16_t family) {
    return family >= 0 && family <= AssignFamily ? &Families[family] : nullptr;
}

// Changes offset only for a many-type page. A page outside all the ranges keeps the default family
// and button.
RowChoice ChooseTypeRow(int16_t p, int16_t assignNo, int16_t& offset) {
    RowChoice c;
    if (In(p, 0, 5))
        c = {0, p};
    else if (In(p, 500, 501))
        c = {1, int16_t(p - 500)};
    else if (In(p, 600, 608))
        c = {2, int16_t(p - 600)};
    else if (In(p, 6, 7))
        c = {3, int16_t(p - 6)};
    else if (In(p, 502, 503))
        c = {4, int16_t(p - 502)};
    else if (In(p, 8, 9))
        c = {5, int16_t(p - 8)};
    else if (In(p, 504, 505))
        c = {6, int16_t(p - 504)};
    else if (In(p, 609, 611))
        c = {7, int16_t(p - 609)};
    else if (ManyTypePage(p)) {
        ApplyWindowRule(p, offset);
        // The button is left open because it depends on the offset: page 621 is button 6 at offset
        // 0 and button 0 at offset 6.
        c = {int16_t(p < 500 ? 8 : p < 600 ? 9 : 10), SelectByWindow};
    } else if (AssignPage(p)) {
        const bool exp = p == 29 || p == 526 || p == 635;
        const bool ctl = p == 30 || p == 527 || p == 636;
        c = {AssignFamily, int16_t(exp ? 0 : ctl ? 1 : assignNo + 2)};
    }
    c.shift = int16_t(ManyTypePage(p) || AssignPage(p) ? 150 : MasterPage(p) ? 780 : 0);
    return c;
}

int16_t ScrolledOffset(int16_t model) {
    return model == FormatGT3 ? 2 : 6;
}

int16_t WindowBase(int16_t model) {
    return model == FormatGT3 ? 13 : model == FormatGT5 ? 511 : 615;
}

// Gives -1 when the page is scrolled out of view. GT-3 page 24 at offset 2 gives 22 - 13 = 9, the
// last button; at offset 0 it lies past the window.
int16_t WindowSelection(int16_t pageCode, int16_t offset, int16_t model) {
    const int base = WindowBase(model);
    const int t = pageCode - offset;
    return In(t, base, base + 9) ? int16_t(t - base) : int16_t(-1);
}

std::optional<TypeChoice> ChooseType(int16_t family, int16_t item, int16_t offset) {
    // The assign row picks an assign, not a type, and has neither a type position nor a first
    // page.
    if (family < 0 || family >= AssignFamily) return std::nullopt;
    const TypeFamily& f = Families[family];
    // Only a scrolling family counts the offset: GT-6 button 3 at offset 6 is type 9, hence page
    // 615 + 9 = 624.
    const int16_t type = int16_t(f.scrolls ? offset + item : item);
    return TypeChoice{int16_t(f.firstPage + type), f.typePos, uint8_t(type), f.model};
}

} // namespace rw
