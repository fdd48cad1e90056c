#pragma once
// The program's help: one HTML page per topic (2000.html up) and a contents page
// (contents.html) in the help folder beside the program, shown in the program's own
// help window.

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace rw {

// Start-up names the folder once; until then it is "help" beside the program.
void SetHelpFolder(const QString& folder);
QString HelpFolder();
QString HelpTopicPage(int topic);
QString HelpContentsPage();

class HelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // False when the page does not exist; the window then shows nothing new.
    bool ShowPage(const QString& path);
    QString CurrentPage() const;

  private:
    QTextBrowser* browser_;
};

// The topic's page in a window of its own, run until the user closes it (a message box
// waits behind it).
void ShowHelpTopic(int topic, QWidget* owner);

// The contents page in the one help window, left open beside the program's windows.
// False when the contents page is missing.
bool ShowHelpContents(QWidget* owner);

} // namespace rw
