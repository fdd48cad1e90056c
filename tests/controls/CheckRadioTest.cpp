/*
 * Clicks real CheckRadio widgets and records their Click signals to tell user clicks from values
 * set by code. It covers both modes, a radio group that keeps one member ticked and a box that
 * toggles, and then how disabling affects the drawn tick as opposed to the value.
 */
#include "controls/CheckRadio.h"
#include "WidgetTesting.h"

#include <gtest/gtest.h>
#include <vector>

namespace rw {
namespace {

void ClickOn(CheckRadio* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, 6));
}

// The connection captures this, so a Recorder must stay in place for as long as the box can emit.
struct Recorder {
    std::vector<bool> states;
    void Listen(CheckRadio* box) {
        QObject::connect(box, &CheckRadio::Click, [this](bool s) { states.push_back(s); });
    }
};

// Members of a group share an object name within one window, so the name set here is what ties the
// buttons together. The host owns the box.
CheckRadio* Radio(QWidget* host, int index) {
    auto* box = new CheckRadio(host);
    box->setObjectName("Speed");
    box->SetIndex(index);
    box->SetOptionGroup(true);
    return box;
}

TEST(CheckRadio, RadioGroupTicksOneAndClearsTheOthersWithOneEvent) {
    auto host = test::Host();
    CheckRadio* first = Radio(host.get(), 0);
    CheckRadio* second = Radio(host.get(), 1);
    auto elsewhere = test::Host(); // same name on another window: not in the group
    CheckRadio* stranger = Radio(elsewhere.get(), 2);
    // Ticked before second, so that ticking second would expose any clearing across windows.
    stranger->SetValue(true);
    second->SetValue(true);
    Recorder one, two;
    one.Listen(first);
    two.Listen(second);

    // Only the clicked button reports; second loses its tick without a Click of its own.
    ClickOn(first);
    EXPECT_TRUE(first->Value());
    EXPECT_FALSE(second->Value());
    EXPECT_FALSE(second->ShowsTicked());
    EXPECT_TRUE(stranger->Value());
    EXPECT_EQ(one.states, std::vector<bool>{true});
    EXPECT_TRUE(two.states.empty());

    ClickOn(first);
    EXPECT_TRUE(first->Value());
    EXPECT_EQ(one.states.size(), 1u) << "a ticked radio button takes no click";

    second->SetValue(true); // by code: clears the group, no events
    EXPECT_FALSE(first->Value());
    EXPECT_EQ(one.states.size(), 1u);
    EXPECT_TRUE(two.states.empty());
}

TEST(CheckRadio, CheckBoxToggles) {
    auto host = test::Host();
    auto* box = new CheckRadio(host.get());
    Recorder r;
    r.Listen(box);
    ClickOn(box);
    ClickOn(box);
    EXPECT_EQ(r.states, (std::vector<bool>{true, false}));
    QTest::mouseClick(box, Qt::RightButton, {}, QPoint(6, 6));
    EXPECT_EQ(r.states.size(), 2u) << "only the left button clicks";
}

TEST(CheckRadio, EnabledRulesForThePicture) {
    auto host = test::Host();
    auto* box = new CheckRadio(host.get());
    Recorder r;
    r.Listen(box);
    box->SetValue(true);
    box->SetEnabled(false);
    EXPECT_FALSE(box->ShowsTicked());
    ClickOn(box);
    EXPECT_TRUE(r.states.empty()) << "a disabled box ignores clicks";
    EXPECT_TRUE(box->Value());
    box->SetEnabled(true);
    EXPECT_TRUE(box->ShowsTicked());
    box->SetEnabled(false);
    // The value is already true here, so setting an equal value must still refresh the picture.
    box->SetValue(true);
    EXPECT_TRUE(box->ShowsTicked()) << "a value set by code shows, enabled or not";
}

} // namespace
} // namespace rw
