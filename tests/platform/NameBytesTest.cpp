#include "platform/NameBytes.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(NameBytes, EveryNameComesBackAsTheBytesItWas) {
    const struct {
        QByteArray bytes;
        QString text; // what valid UTF-8 reads as; empty where bytes are kept
    } cases[] = {
        {"plain.syx", "plain.syx"},
        {"caf\xc3\xa9.syx", QString::fromUtf8("caf\xc3\xa9.syx")},
        {"\xf0\x9f\x8e\xb8 riff.syx", QString::fromUtf8("\xf0\x9f\x8e\xb8 riff.syx")},
        {"caf\xe9.syx", {}},                // Latin-1
        {"\xc3", {}},                       // cut short
        {"\xc0\xaf", {}},                   // overlong "/"
        {"\xed\xb2\x80", {}},               // a surrogate spelt in UTF-8
        {"\xf4\x90\x80\x80", {}},           // past U+10FFFF
        {"\xff\xfe/\x80x\xe9\xc3\xa9", {}}, // mixed
    };
    for (const auto& c : cases) {
        const QString name = NameFromBytes(c.bytes);
        EXPECT_EQ(NameBytes(name), c.bytes) << c.bytes.toHex().constData();
        if (!c.text.isEmpty()) {
            EXPECT_EQ(name, c.text) << c.bytes.toHex().constData();
        }
    }
    EXPECT_NE(NameFromBytes("caf\xe9"), NameFromBytes("caf\xef\xbf\xbd")) << "no byte is lost";
}

} // namespace
} // namespace rw
