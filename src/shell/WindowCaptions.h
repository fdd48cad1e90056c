#pragma once
// Where two open document windows show files of one name, each caption names the file's
// folder too, so that neither the captions nor the Window menu leave the user to guess
// which file a window holds.

#include <QString>

class QMdiArea;
class QWidget;

namespace rw {

// What a caption calls the file of window self: name's title, and where another of the
// main window's document windows shows another file of that title, the folder of
// diskFile (self's file on disk) too.
QString CaptionTitle(const QString& name, const QString& diskFile, const QWidget* self);

// Every document window of the main window sets its caption afresh.
void UpdateCaptions();

// From now on the captions are set afresh whenever a window comes into area or leaves it.
void KeepCaptionsApart(QMdiArea& area);

} // namespace rw
