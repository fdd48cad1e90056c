#pragma once
// Help > What's this? in the document windows: the pointer turns into a question mark
// over every part of a window that has a help topic, and the next click on one opens
// the topic of the control clicked, or of the nearest part around it that has one.

class QWidget;

namespace rw {

// The topics of the document windows.
constexpr int WebWindowTopic = 2015;
constexpr int SetWindowTopic = 2019;
constexpr int ArchiveWindowTopic = 2020;
constexpr int TextWindowTopic = 2021;

// Gives widget (a window or one of its controls) its help topic, once.
void SetHelpTopic(QWidget& widget, int topic);

} // namespace rw
