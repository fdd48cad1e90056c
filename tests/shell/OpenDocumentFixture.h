/*
 * Replaces the three window makers and the message handler with recorders, so that opening a
 * document can be tested without real windows. A test writes its input with File, Sparse or Pipe,
 * fills answers and, if needed, onBox, runs the code under test, then reads made and boxes. The
 * recorders capture the fixture, so TearDown takes them out of the globals before it is destroyed.
 */
#pragma once
// The fixture of the tests of opening documents: the window makers record what they were
// asked to make, and the message boxes are answered as a test scripts them.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <sys/stat.h>

#include "platform/MessageBox.h"
#include "shell/DocumentWindows.h"
#include "shell/FileBuffer.h"

namespace rw::test {

// Filled by position, so the field order must match the braces in SetUp. hadData tells a null
// pointer from an empty vector, and stateWhileMaking is BufferState at the moment of the call.
struct Made {
    QString kind, key, fileName, tempPath;
    bool hadData = false;
    std::vector<uint8_t> data;
    bool setCreator = false, inMemory = false;
    int32_t stateWhileMaking = -1;
};

class OpenDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ReleaseFileBuffer();
        DocumentWindows() = {
            [this](const QString& key, const QString& name, const std::vector<uint8_t>* data,
                   bool inMemory, bool setCreator) {
                made.push_back({"syx",
                                key,
                                name,
                                {},
                                data != nullptr,
                                data ? *data : std::vector<uint8_t>{},
                                setCreator,
                                inMemory,
                                BufferState});
            },
            [this](const QString& name, const QString& temp) {
                made.push_back({"zip", {}, name, temp, false, {}, false, false, BufferState});
            },
            [this](const QString& name, const std::vector<uint8_t>& text, bool inMemory) {
                made.push_back({"txt", {}, name, {}, true, text, false, inMemory, BufferState});
            }};
        previous = SetMessageHandler([this](const Message& m) {
            boxes.push_back(m);
            // Gets the count from 1, before the answer is picked, so a hook can still change
            // answers.
            if (onBox) onBox(int(boxes.size()));
            return answers.empty() ? MsgAnswer::Ok : Next();
        });
    }
    void TearDown() override {
        SetMessageHandler(previous);
        DocumentWindows() = {};
        ReleaseFileBuffer();
    }
    // answers must not be empty; the handler checks that first.
    MsgAnswer Next() {
        const MsgAnswer a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    QString File(const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

    QString Sparse(const char* name, qint64 size) {
        const QString path = File(name, {});
        // Growing the file writes no data, so a large size costs little where the file system
        // supports holes.
        QFile(path).resize(size);
        return path;
    }
    QString Pipe(const char* name) {
        const QString path = dir.filePath(name);
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }

    QTemporaryDir dir;
    std::vector<Made> made;
    std::vector<Message> boxes;
    std::vector<MsgAnswer> answers;
    std::function<void(int)> onBox;
    MessageHandler previous;
};

} // namespace rw::test
