/*
 * Turns a page's table rows into calls on the layout kit. RunPageSteps sets up the frame and block
 * address, then RunStep maps each row to one kit call, with no state kept between rows.
 */
#include "editor/PageBuilder.h"

namespace rw {

namespace {

void RunStep(const PageStep& s, PageLayout& kit, int16_t wideLabels) {
    switch (s.kind) {
    // FindPage leaves the Page row out of the steps, and its fields are used by RunPageSteps.
    case StepKind::Page:
        break;
    case StepKind::Knob:
        kit.PlaceKnob(s.index, s.left, s.top, s.colour, s.position,
                      s.label == WideByModel ? wideLabels : s.label);
        break;
    case StepKind::Slider:
        kit.PlaceSlider(s.index, s.left, s.top, s.label, s.position);
        break;
    case StepKind::Group:
        kit.PlaceCheck(s.index, s.left, s.top, s.position);
        break;
    case StepKind::Heading:
        // A null text becomes an empty one, because a string_view cannot be made from a null
        // pointer.
        kit.PlaceSectionLabel(s.index, s.left, s.width, s.top, s.text ? s.text : "");
        break;
    case StepKind::HRule:
        kit.PlaceHLine(s.width, s.left, s.top);
        break;
    case StepKind::VRule:
        kit.PlaceVLine(s.index, s.left);
        break;
    case StepKind::ValueSign:
        kit.UpdateValueSign();
        break;
    case StepKind::Chain:
        kit.ShowChain();
        break;
    }
}

} // namespace

void RunPageSteps(const PageView& page, PageLayout& kit, int16_t wideLabels) {
    kit.SetupPage(page.Width(), page.Height(), page.Title() ? page.Title() : "");
    // Comes before the steps, so they run with the page's own address set; without one the kit's
    // address is left alone.
    if (page.BlockAddress() != NoBlockAddress) kit.SetBlockAddress(page.BlockAddress());
    for (const PageStep& s : page.steps) RunStep(s, kit, wideLabels);
}

} // namespace rw
