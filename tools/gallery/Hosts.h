#pragma once
// The gallery's host windows, standing in for the program's: an editor-like window with a
// back picture and a top picture, a dialog with a window picture, and a plain dialog.

#include <QWidget>

namespace gallery {

QWidget* MakeEditorHost();
QWidget* MakePictureDialogHost();
QWidget* MakePlainDialogHost();

} // namespace gallery
