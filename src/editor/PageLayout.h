#pragma once
// What the page builder asks of the window: the layout kit's operations and the two
// special steps. The editor window implements it over its controls; tests record it.

#include <cstdint>
#include <string_view>

namespace rw {

class PageLayout {
  public:
    virtual ~PageLayout() = default;

    virtual void SetupPage(int16_t width, int16_t height, std::string_view title) = 0;
    virtual void PlaceKnob(int16_t index, int16_t left, int16_t top, int16_t colour,
                           int16_t position, int16_t labelWidth) = 0;
    virtual void PlaceSlider(int16_t index, int16_t left, int16_t top, int16_t labelWidth,
                             int16_t position) = 0;
    // group: a SwitchGroup (G1a ... G5b).
    virtual void PlaceCheck(int group, int16_t left, int16_t top, int16_t position) = 0;
    virtual void PlaceSectionLabel(int16_t index, int16_t left, int16_t width, int16_t top,
                                   std::string_view text) = 0;
    virtual void PlaceHLine(int16_t rightInset, int16_t left, int16_t top) = 0;
    virtual void PlaceVLine(int16_t index, int16_t x) = 0;
    virtual void SetBlockAddress(int32_t offset) = 0;
    virtual void UpdateValueSign() = 0;
    // The master page's chain display; ends with the master frame shown.
    virtual void ShowChain() = 0;
};

} // namespace rw
