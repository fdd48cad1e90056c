/*
 * Checks both ends of the string a second start sends to the running program: HandOverString
 * builds it from file names, ParseLinkExecute turns it back into a command kind and a list of
 * names. A table fixes what the parser makes of given strings, and a round trip shows that the two
 * agree.
 */
#include "shell/LinkExecute.h"

#include <gtest/gtest.h>

#include "TestPrint.h"

using namespace rw;

TEST(LinkExecute, WhatASecondStartAsksFor) {
    // The separator is a QChar joined on as a QString, because a "\0" inside a plain literal would
    // end the text there.
    const QChar nul(u'\0');
    struct Case {
        QString text;
        LinkCommand::Kind kind;
        QStringList fileNames;
    };
    // The marker counts in either case and with text before it. Empty pieces between separators
    // are dropped: a separator, "/a.syx" and two more separators give one name. A LOAD without
    // names is still a Load, not Refused.
    const Case cases[] = {
        {"[LOAD] /home/a/set.syx", LinkCommand::Load, {"/home/a/set.syx"}},
        {"[load] /home/a/set.syx", LinkCommand::Load, {"/home/a/set.syx"}},
        {"[LOAD] /home/a/My Patches/set 1.syx",
         LinkCommand::Load,
         {"/home/a/My Patches/set 1.syx"}},
        // A name is never trimmed: only the blank that parts it from the marker goes.
        {"[LOAD] /a/ends in a blank.syx ", LinkCommand::Load, {"/a/ends in a blank.syx "}},
        {"[LOAD]   padded.syx  ", LinkCommand::Load, {"  padded.syx  "}},
        {"[LOAD]/no/blank.syx", LinkCommand::Load, {"/no/blank.syx"}},
        {"[LOAD] /a.syx" + QString(nul) + "/b c.syx", LinkCommand::Load, {"/a.syx", "/b c.syx"}},
        {"[LOAD] " + QString(nul) + "/a.syx" + nul + nul, LinkCommand::Load, {"/a.syx"}},
        {"xx[LOAD] /late/marker.syx", LinkCommand::Load, {"/late/marker.syx"}},
        {"[LOAD]", LinkCommand::Load, {}},
        {"[LOAD] ", LinkCommand::Load, {}},
        {"[LOAD] [ACTIVATE]", LinkCommand::Load, {"[ACTIVATE]"}},
        {"[ACTIVATE]", LinkCommand::Activate, {}},
        {"please [activate]", LinkCommand::Activate, {}},
        {"", LinkCommand::Refused, {}},
        {"LOAD /x.syx", LinkCommand::Refused, {}},
    };
    for (const Case& c : cases) {
        const LinkCommand got = ParseLinkExecute(c.text);
        EXPECT_EQ(got.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(got.fileNames, c.fileNames) << c.text.toStdString();
    }
}

TEST(LinkExecute, TheSecondStartsString) {
    EXPECT_EQ(HandOverString({}), "[ACTIVATE]");
    // One name travels as it always has.
    EXPECT_EQ(HandOverString({"/a b/c.syx"}), "[LOAD] /a b/c.syx");
    // Names with a blank at the front or the end must come back unchanged and in order.
    for (const QStringList& names : {QStringList{"/a b/c.syx"}, QStringList{"/a.syx", "/b.syx "},
                                     QStringList{" /lead", "/x.txt", "/y.zip"}})
        EXPECT_EQ(ParseLinkExecute(HandOverString(names)).fileNames, names);
}
