/*
 * Checks how controls load and save their settings through a PropertyBag. A generic reader and
 * writer runs a table of control types through a round trip, and the tests after it pin down the
 * special cases: missing keys, unreadable values, and loads that bypass the side effects of the
 * ordinary setters.
 */
#include "WidgetTesting.h"
#include "controls/CheckRadio.h"
#include "controls/DblVSlider.h"
#include "controls/HSlider.h"
#include "controls/RKnob.h"
#include "controls/SkinButton.h"
#include "controls/VSlider.h"

#include <functional>
#include <gtest/gtest.h>

namespace rw {
namespace {

struct Kind {
    const char* name;
    std::function<PropertyBag(const PropertyBag&)> readWrite; // read into a new control
    PropertyBag changed;                                      // every key off its default
};

// Each call builds a fresh control, so nothing carries over between bags. C needs a default
// constructor as well as ReadProperties and WriteProperties.
template <typename C> std::function<PropertyBag(const PropertyBag&)> ReadWrite() {
    return [](const PropertyBag& bag) {
        C control;
        control.ReadProperties(bag);
        return control.WriteProperties();
    };
}

TEST(Properties, DefaultsAreLeftOutAndEveryKeyRoundTrips) {
    // Each value must differ from the property default, or it would be left out on writing and the
    // key lists would not match. That default may differ from a new control's value: Max 31 is
    // what a new VSlider has, yet it is written because the default is 100.
    const Kind kinds[] = {
        {"Button49x21",
         ReadWrite<Button49x21>(),
         {{"ButtonText", "Exit"}, {"Enabled", false}, {"BackColour", 0xD0C0C0}}},
        {"Button65x25", ReadWrite<Button65x25>(), {{"ButtonText", "OK"}, {"Enabled", false}}},
        {"HSlider",
         ReadWrite<HSlider>(),
         {{"Max", 31}, {"Value", 7}, {"TFormat", -5}, {"TickColour", 0}, {"BackColour", 0xD0C0C0}}},
        {"CheckRadio",
         ReadWrite<CheckRadio>(),
         {{"Value", true}, {"OptionGroup", true}, {"Enabled", false}}},
        {"RKnob",
         ReadWrite<RKnob>(),
         {{"Max", 127},
          {"TFormat", 40},
          {"Color", 3},
          {"LabelWidth", 1},
          {"Value", 64},
          {"Quantize", true},
          {"PType", 6}}},
        {"VSlider",
         ReadWrite<VSlider>(),
         {{"Max", 31},
          {"Value", 9},
          {"TFormat", 1},
          {"Enabled", false},
          {"LabelWidth", 2},
          {"PType", 5}}},
        {"DblVSlider",
         ReadWrite<DblVSlider>(),
         {{"Max", 100},
          {"MinValue", 10},
          {"MaxValue", 90},
          {"TFormat", -30},
          {"Enabled", false},
          {"LabelWidth", 0},
          {"PType", 6},
          {"NOverlap", true}}},
    };
    for (const Kind& k : kinds) {
        EXPECT_TRUE(k.readWrite({}).isEmpty()) << k.name;
        const PropertyBag written = k.readWrite(k.changed);
        EXPECT_EQ(written.keys(), k.changed.keys()) << k.name;
        // Compared as text, so a number matches even if the control writes it back as another
        // integer type.
        for (auto it = k.changed.begin(); it != k.changed.end(); ++it)
            EXPECT_EQ(written.value(it.key()).toString(), it.value().toString())
                << k.name << " " << it.key().toStdString();
    }
}

TEST(Properties, MissingKeysTakeTheirDefaultsNotTheNewControlValues) {
    VSlider slider;
    EXPECT_EQ(slider.Max(), 31);
    slider.ReadProperties({});
    EXPECT_EQ(slider.Max(), 100);
    EXPECT_EQ(slider.TFormat(), 2);
    DblVSlider range;
    EXPECT_EQ(range.TFormat(), 0);
    range.ReadProperties({});
    EXPECT_EQ(range.TFormat(), 2);
}

TEST(Properties, AKeyThatCannotBeReadIsSkipped) {
    VSlider slider;
    // An unreadable key leaves the current value, whereas a missing one sets the default: Max
    // stays 31 here but becomes 100 with an empty bag, and TFormat stays 1 rather than 2.
    slider.ReadProperties({{"Max", 70000}, {"Value", 5}, {"TFormat", "wide"}, {"LabelWidth", 2}});
    EXPECT_EQ(slider.Max(), 31) << "70000 does not fit the 16-bit Max";
    EXPECT_EQ(slider.Value(), 5);
    EXPECT_EQ(slider.TFormat(), 1);
    EXPECT_EQ(slider.LabelWidth(), 2);
}

TEST(Properties, KnobValueGoesStraightIntoTheField) {
    RKnob knob;
    // SetValue brings pointer and label in line with 10; the load below then changes the value
    // alone, so both still show 10 while Value() is 90.
    knob.SetValue(10);
    const TwipPoint pointer = knob.Model().Pointer();
    const std::string label = knob.Model().Label();
    knob.ReadProperties({{"Value", 90}});
    EXPECT_EQ(knob.Value(), 90);
    EXPECT_EQ(knob.Model().Pointer(), pointer);
    EXPECT_EQ(knob.Model().Label(), label);
}

// Loading stores the tick without the clearing that SetValue does, so two members of one group can
// both be ticked afterwards.
TEST(Properties, LoadingARadioButtonNeverClearsItsGroup) {
    auto host = test::Host();
    auto* first = new CheckRadio(host.get());
    auto* second = new CheckRadio(host.get());
    for (CheckRadio* box : {first, second}) box->setObjectName("Speed");
    second->SetIndex(1);
    first->ReadProperties({{"Value", true}, {"OptionGroup", true}});
    second->ReadProperties({{"Value", true}, {"OptionGroup", true}});
    EXPECT_TRUE(first->Value());
    EXPECT_TRUE(second->Value());
}

} // namespace
} // namespace rw
