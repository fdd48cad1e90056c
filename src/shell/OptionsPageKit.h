#pragma once
// What the options dialog and the building of its pages share: where the pages sit in
// the dialog, in twips, and the making of a skinned push button at a place in twips.
// Internal to the options dialog's own files.

#include <QString>
#include <QWidget>

#include "shell/ScreenTwips.h"

namespace rw {

inline constexpr int PageLeft = 90, PageTop = 600, PageWidth = 5895, PageHeight = 3720;

template <typename Button> Button* Push(QWidget* parent, const QString& text, int left, int top) {
    auto* button = new Button(parent);
    button->SetButtonText(text);
    button->move(TwipsToPixelsX(left), TwipsToPixelsY(top));
    return button;
}

} // namespace rw
