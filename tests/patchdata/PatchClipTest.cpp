// The dragged patch record: built as the other windows read it, and refused unless it
// is exactly the record this program builds.

#include <gtest/gtest.h>

#include "patchdata/PatchClip.h"

namespace rw {
namespace {

// Multiplying by 7 gives neighbouring bytes different values and repeats only after 256, so
// shifted or swapped bytes are noticed.
cPatch::Bytes Counting() {
    cPatch::Bytes data{};
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
    return data;
}

TEST(PatchClip, CarriesTheTextTheBytesAndTheModel) {
    // The record is nine characters of text without a closing zero, 394 patch bytes from 9 to 402,
    // and the model at 403.
    const PatchClip clip = BuildPatchClip(Counting(), FormatGT5);
    EXPECT_EQ(std::string(clip.begin(), clip.begin() + 9), "DO356clip");
    EXPECT_EQ(clip[9], 0);
    EXPECT_EQ(clip[9 + 393], uint8_t(393 * 7));
    EXPECT_EQ(clip[403], 5);
    // The model byte keeps seven bits, as the record defines it.
    EXPECT_EQ(BuildPatchClip(Counting(), int16_t(0x86))[403], 6);

    const auto read = ReadPatchClip(clip);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->data, Counting());
    EXPECT_EQ(read->model, FormatGT5);
}

TEST(PatchClip, RefusesEveryOtherRecord) {
    const PatchClip good = BuildPatchClip(Counting(), FormatGT3);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Changes one byte of a good record, so a refusal can only come from that byte.
    auto with = [&](std::size_t at, uint8_t b) {
        std::vector<uint8_t> v(good.begin(), good.end());
        v[at] = b;
        return v;
    };
    std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    std::vector<uint8_t> longer(good.begin(), good.end());
    longer.push_back(3);
    // Model 83h would be 3 if the reader dropped the top bit, as the builder does; the reader has
    // to judge the whole byte.
    const Case cases[] = {
        {"empty", {}},
        {"the text alone", std::vector<uint8_t>(good.begin(), good.begin() + 9)},
        {"one byte short", shorter},
        {"one byte long", longer},
        {"lower-case text", with(0, 'd')},
        {"last letter changed", with(8, 'q')},
        {"model 0", with(403, 0)},
        {"model 7", with(403, 7)},
        {"model 4", with(403, 4)},
        {"model 83h", with(403, 0x83)},
    };
    for (const Case& c : cases) EXPECT_FALSE(ReadPatchClip(c.bytes)) << c.what;
    // The counterpart to the refusals: records altered the same way are accepted once the model is
    // a known one.
    for (int model : {3, 5, 6}) EXPECT_TRUE(ReadPatchClip(with(403, uint8_t(model)))) << model;
}

} // namespace
} // namespace rw
