#include "shell/WhatsThisHelp.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWhatsThis>
#include <QWidget>

#include "platform/HelpWindow.h"

namespace rw {

namespace {

// Answers the question events a click in What's This mode sends to the control under
// the pointer and, unanswered, to each part around it in turn.
class HelpTopicFilter : public QObject {
  public:
    HelpTopicFilter(QWidget& widget, int topic) : QObject(&widget), topic_(topic) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::QueryWhatsThis) {
            event->accept();
            return true;
        }
        if (event->type() != QEvent::WhatsThis) return false;
        event->accept();
        // The mode ends, and the topic opens, once the click that chose it is over.
        QTimer::singleShot(
            0, this, [topic = topic_, owner = QPointer<QWidget>(static_cast<QWidget*>(watched))] {
                QWhatsThis::leaveWhatsThisMode();
                ShowHelpTopic(topic, owner ? owner->window() : nullptr);
            });
        return true;
    }

  private:
    int topic_;
};

} // namespace

void SetHelpTopic(QWidget& widget, int topic) {
    widget.installEventFilter(new HelpTopicFilter(widget, topic));
}

} // namespace rw
