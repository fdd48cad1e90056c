#pragma once
// The one web window of the program, made by Web > Open Page.

class QMdiArea;

namespace rw {

class WebForm;

// The web window while it exists, else none.
WebForm* WebWindow();

// From now on Web > Open Page and Web > Disconnect reach the web window, which opens
// in area (the main window's when none is given).
void InstallWebWindow(QMdiArea* area = nullptr);

// Web > Open Page: makes the window when there is none, shows it and gives it the focus.
WebForm* OpenWebWindow(QMdiArea& area);

} // namespace rw
