/*
 * Sends scripted mouse events, with positions in twips, to real button widgets and checks the
 * Click signal and the pressed look. One table covers which event sequences click; the other tests
 * cover dragging across the face's edge and the text form of the back colour.
 */
#include "WidgetTesting.h"
#include "controls/SkinButton.h"

#include <gtest/gtest.h>
#include <vector>

namespace rw {
namespace {

using test::Mouse;

struct ClickCase {
    const char* what;
    bool enabled;
    int width; // twips; 0 for the face width
    std::vector<Mouse> events;
    int clicks;
    bool downAtEnd;
};

// Every case ends with its buttons released, so that no held button leaks into the next.

TEST(SkinButton, ClickNeedsLeftPressAndReleaseOnTheFace) {
    const auto L = Qt::LeftButton;
    const auto R = Qt::RightButton;
    // The face is 735 x 315 twips, so y = 600 and x = 900 are off it, and x = 750 is beside it
    // even on a control 765 wide. Only a move tests the face: a press and release at 750 clicks,
    // while a move to 750 in between lifts the button and loses the click.
    const ClickCase cases[] = {
        {"press, off, back, release",
         true,
         0,
         {{Mouse::Press, L, 300, 150},
          {Mouse::Move, L, 300, 600},
          {Mouse::Move, L, 300, 150},
          {Mouse::Release, L, 300, 150}},
         1,
         false},
        {"press, off, release off",
         true,
         0,
         {{Mouse::Press, L, 300, 150}, {Mouse::Move, L, 900, 150}, {Mouse::Release, L, 900, 150}},
         0,
         false},
        {"right button",
         true,
         0,
         {{Mouse::Press, R, 300, 150}, {Mouse::Release, R, 300, 150}},
         0,
         false},
        {"disabled",
         false,
         0,
         {{Mouse::Press, L, 300, 150}, {Mouse::Release, L, 300, 150}},
         0,
         false},
        {"host made it wider: a press and release beside the face",
         true,
         765,
         {{Mouse::Press, L, 750, 150}, {Mouse::Release, L, 750, 150}},
         1,
         false},
        {"host made it wider: a move beyond the face",
         true,
         765,
         {{Mouse::Press, L, 300, 150}, {Mouse::Move, L, 750, 150}, {Mouse::Release, L, 750, 150}},
         0,
         false},
    };
    for (const auto& c : cases) {
        auto host = test::Host();
        auto* button = new Button49x21(host.get());
        // Twips to pixels: 765 / 15 = 51, two more than the face's 49.
        if (c.width) button->resize(c.width / 15, button->height());
        button->SetEnabled(c.enabled);
        int clicks = 0;
        QObject::connect(button, &SkinButton::Click, [&] { ++clicks; });
        for (const Mouse& m : c.events) {
            test::Send(button, m);
            // Only a left press on an enabled button must show down at once; for the other presses
            // just the end state is checked.
            if (m.kind == Mouse::Press && c.enabled && m.button == L) {
                EXPECT_TRUE(button->ShowsDown()) << c.what;
            }
        }
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(button->ShowsDown(), c.downAtEnd) << c.what;
    }
}

TEST(SkinButton, DraggingOffShowsItUpAndBackShowsItDown) {
    auto host = test::Host();
    auto* button = new Button65x25(host.get());
    test::Send(button, {Mouse::Press, Qt::LeftButton, 500, 200});
    test::Send(button, {Mouse::Move, Qt::LeftButton, 1200, 200});
    EXPECT_FALSE(button->ShowsDown());
    test::Send(button, {Mouse::Move, Qt::LeftButton, 975, 375});
    EXPECT_TRUE(button->ShowsDown()) << "the face's far corner is on the face";
}

TEST(SkinButton, BackColourTextForm) {
    Button49x21 button;
    EXPECT_EQ(button.BackColour(), "&HFFFFFF&") << "-1";
    // Text is read as &H hex or as decimal and written back as six hex digits, so "255" returns as
    // &H0000FF&. Text that is no number leaves the old colour.
    button.SetBackColour("&HD0C0C0&");
    EXPECT_EQ(button.BackColourValue(), 0xD0C0C0);
    button.SetBackColour("255");
    EXPECT_EQ(button.BackColour(), "&H0000FF&");
    button.SetBackColour("nonsense");
    EXPECT_EQ(button.BackColourValue(), 255);
}

} // namespace
} // namespace rw
