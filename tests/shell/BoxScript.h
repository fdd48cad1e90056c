#pragma once
// Answers the real boxes and dialogs a command runs, as the user does, one step each in
// the order given: the program's own QMessageBox and QFileDialog, not a handler in their
// place. A box the script does not expect is recorded and left with Escape, so that a
// test that meets one fails instead of waiting.

#include <functional>
#include <vector>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace rw::test {

class BoxScript {
  public:
    struct Step {
        QString text; // how the box's text starts; empty for a file dialog
        std::function<void(QWidget&)> act;
    };

    explicit BoxScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(5);
    }

    // The steps taken, and the texts of the boxes the script did not expect.
    std::size_t Taken() const { return next_; }
    const QStringList& Unexpected() const { return unexpected_; }

    // What the user does in a step.
    static std::function<void(QWidget&)> Press(QMessageBox::StandardButton button) {
        return [button](QWidget& w) { static_cast<QMessageBox&>(w).button(button)->click(); };
    }
    static void Escape(QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }
    // The title bar's close button: the window manager asks the window to close.
    static void CloseButton(QWidget& w) { w.close(); }
    static std::function<void(QWidget&)> Choose(const QString& path) {
        return [path](QWidget& w) {
            // Typed into the name box, as the user does: the dialog takes a typed path
            // over what it proposed.
            w.findChild<QLineEdit*>("fileNameEdit")->setText(path);
            static_cast<QDialog&>(w).accept();
        };
    }

  private:
    // A widget is acted on only from a call of its own: a dialog's own loop must not
    // hold up this timer, which Qt does not run again while its call is under way. And
    // only while it is still the one the user faces: a dialog whose box was just
    // answered may be on its way out.
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_ || pending_) return;
        pending_ = true;
        QTimer::singleShot(0, &timer_, [this, shown = QPointer<QWidget>(modal)] {
            pending_ = false;
            if (shown && shown == QApplication::activeModalWidget() && shown->isVisible())
                Act(*shown);
        });
    }
    void Act(QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (!box && !qobject_cast<QFileDialog*>(&modal)) return;
        const bool expected =
            next_ < steps_.size() &&
            (box ? !steps_[next_].text.isEmpty() && box->text().startsWith(steps_[next_].text)
                 : steps_[next_].text.isEmpty());
        last_ = &modal;
        if (!expected) {
            unexpected_ << (box ? box->text() : "a file dialog");
            return Escape(modal);
        }
        steps_[next_++].act(modal);
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QStringList unexpected_;
    QPointer<QWidget> last_;
    bool pending_ = false;
    QTimer timer_;
};

} // namespace rw::test
