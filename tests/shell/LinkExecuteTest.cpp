#include "shell/LinkExecute.h"

#include <gtest/gtest.h>

using namespace rw;

TEST(LinkExecute, WhatASecondStartAsksFor) {
    struct Case {
        QString text;
        LinkCommand::Kind kind;
        QString fileName;
    };
    const Case cases[] = {
        {"[LOAD] /home/a/set.syx", LinkCommand::Load, "/home/a/set.syx"},
        {"[load] /home/a/set.syx", LinkCommand::Load, "/home/a/set.syx"},
        {"[LOAD] /home/a/My Patches/set 1.syx", LinkCommand::Load, "/home/a/My Patches/set 1.syx"},
        {"[LOAD]   padded.syx  ", LinkCommand::Load, "padded.syx"},
        {"xx[LOAD] /late/marker.syx", LinkCommand::Load, "/late/marker.syx"},
        {"[LOAD]", LinkCommand::Load, ""},
        {"[LOAD] [ACTIVATE]", LinkCommand::Load, "[ACTIVATE]"},
        {"[ACTIVATE]", LinkCommand::Activate, ""},
        {"please [activate]", LinkCommand::Activate, ""},
        {"", LinkCommand::Refused, ""},
        {"LOAD /x.syx", LinkCommand::Refused, ""},
    };
    for (const Case& c : cases) {
        const LinkCommand got = ParseLinkExecute(c.text);
        EXPECT_EQ(got.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(got.fileName, c.fileName) << c.text.toStdString();
    }
}

TEST(LinkExecute, TheSecondStartsString) {
    EXPECT_EQ(HandOverString(""), "[ACTIVATE]");
    EXPECT_EQ(HandOverString("/a b/c.syx"), "[LOAD] /a b/c.syx");
    EXPECT_EQ(ParseLinkExecute(HandOverString("/a b/c.syx")).fileName, "/a b/c.syx");
}
