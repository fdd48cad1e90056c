/*
 * Checks how a main window's place gets from its stored form to the screen. PlaceInPixels turns
 * stored twips into pixels, with a design value for each field that is not stored, and
 * PlaceInTwips goes the other way. KeepOnScreen brings back a place that is off every screen, and
 * FirstRunPlace enlarges the design place to the size needed, within the screen.
 */
#include "shell/WindowPlace.h"

#include <gtest/gtest.h>

using namespace rw;

TEST(WindowPlace, EachStoredValueOnItsOwn) {
    EXPECT_EQ(PlaceInPixels({}, 15, 15), QRect(11, 30, 723, 384)) << "the design place";
    WindowPlace some;
    some.Top = 1500;
    some.Width = 15000;
    EXPECT_EQ(PlaceInPixels(some, 15, 15), QRect(11, 100, 1000, 384));
    // Both divisions cut off the fraction: 1499 / 15 is 99.9 and becomes 99, which goes back as
    // 1485, so a place that is not a multiple of 15 changes when stored again.
    WindowPlace all{-150, 0, 3000, 1499};
    EXPECT_EQ(PlaceInPixels(all, 15, 15), QRect(-10, 0, 200, 99)) << "truncated";
    EXPECT_EQ(PlaceInTwips(QRect(-10, 0, 200, 99), 15, 15), QRect(-150, 0, 3000, 1485));
}

TEST(WindowPlace, APlaceOffEveryScreenComesBack) {
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    struct Case {
        QRect place, kept;
    };
    // In each place that is kept, the middle of the top edge lies on a screen. The one 19000 wide
    // has it at -9000 + 9500 = 500, on the first screen, though its centre at height 4500 is on
    // none.
    const Case cases[] = {
        {QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        {QRect(2000, 50, 800, 600), QRect(2000, 50, 800, 600)},       // on the second screen
        {QRect(-300, 10, 800, 600), QRect(-300, 10, 800, 600)},       // its middle still on one
        {QRect(5000, 3000, 800, 600), QRect(0, 0, 800, 600)},         // where a screen used to be
        {QRect(100, -400, 800, 600), QRect(0, 0, 800, 600)},          // title bar above the top
        {QRect(-9000, 0, 19000, 9000), QRect(-9000, 0, 19000, 9000)}, // grip on screen
        {QRect(4000, 0, 3000, 2000), QRect(0, 0, 1920, 1080)},        // made to fit
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeepOnScreen(c.place, screens), c.kept) << c.place.x() << "," << c.place.y();
}

TEST(WindowPlace, TheFirstRunShowsTheLargestSetWindowWholeWithinTheScreen) {
    const QRect design(11, 30, 723, 384);
    const QRect screen(0, 0, 1600, 1000);
    WindowPlace widthOnly;
    // 10845 / 15 is 723, the design width. Being stored, it stays although 830 is needed, while
    // the height, which is not stored, still grows to 420.
    widthOnly.Width = 10845;
    struct Case {
        const char* what;
        WindowPlace stored;
        QSize needed;
        QRect screen, place;
    };
    const Case cases[] = {
        {"grows to show a GT-6 set", {}, {830, 420}, screen, {11, 30, 830, 420}},
        {"the design size when that is larger", {}, {600, 300}, screen, design},
        {"within the screen, moved back onto it",
         {},
         {830, 420},
         {0, 0, 800, 400},
         {0, 0, 800, 400}},
        {"a stored width is kept", widthOnly, {830, 420}, screen, {11, 30, 723, 420}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstRunPlace(c.stored, design, c.needed, c.screen), c.place) << c.what;
}
