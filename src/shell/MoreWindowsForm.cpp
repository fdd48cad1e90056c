/*
 * Lists the document windows of an MDI area and remembers which one the user picked. The
 * constructor takes a snapshot of the area's child windows and gives each row its window's place
 * in it, counted from 1. A double click or OK stores that number through Choose and accepts the
 * dialog, and ChosenForm turns it back into a window. Windows opened later are not in the list.
 */
#include "shell/MoreWindowsForm.h"

#include <algorithm>

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "controls/SkinButton.h"
#include "shell/ScreenTwips.h"
#include "shell/WindowList.h"

namespace rw {

namespace {

constexpr int FormWidth = 3015, FormHeight = 4140;
// In twips; the two add up to FormHeight (3630 + 510 = 4140), so resizeEvent keeps the list at the
// height set in the constructor.
constexpr int ListHeight = 3630, BelowList = 510;
constexpr int ButtonTop = 3720, OkLeft = 690, CancelLeft = 1935;

} // namespace

MoreWindowsForm::MoreWindowsForm(const QMdiArea& area, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      list_(new QListWidget(this)), ok_(new Button65x25(this)), cancel_(new Button65x25(this)) {
    setWindowTitle("More windows...");
    setObjectName("MoreWindowsForm");
    resize(TwipsToPixelsX(FormWidth), TwipsToPixelsY(FormHeight));
    list_->setObjectName("List1");
    list_->setGeometry(TwipsRect(0, 0, FormWidth, ListHeight));
    QPalette colours = list_->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    list_->setPalette(colours);
    ok_->setObjectName("OK");
    ok_->SetButtonText("OK");
    ok_->move(TwipsToPixelsX(OkLeft), TwipsToPixelsY(ButtonTop));
    cancel_->setObjectName("Cancel");
    cancel_->SetButtonText("Cancel");
    cancel_->move(TwipsToPixelsX(CancelLeft), TwipsToPixelsY(ButtonTop));

    // Places are counted among all child windows, not only the documents listed: with children A,
    // B, C where B is no document, C's row holds 3.
    const QList<QMdiSubWindow*> children = area.subWindowList(QMdiArea::CreationOrder);
    const QList<QMdiSubWindow*> documents = DocumentFrames(area);
    // Guarded pointers, which turn null when a window is destroyed while the dialog still holds
    // them.
    for (QMdiSubWindow* frame : children) loaded_.append(frame);
    for (QMdiSubWindow* frame : documents) {
        // Given list_ as its parent, the item adds itself to the list, which then owns it.
        auto* entry = new QListWidgetItem(WindowPrefix(*frame) + frame->windowTitle(), list_);
        entry->setData(Qt::UserRole, int(children.indexOf(frame)) + 1);
        if (frame == area.currentSubWindow()) list_->setCurrentItem(entry);
    }
    loading_ = false;

    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* entry) {
        if (!loading_) Choose(entry);
    });
    connect(ok_, &SkinButton::Click, this, [this] {
        // With nothing selected OK is Cancel.
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        if (selected.isEmpty()) {
            chosenWindow_ = 0;
            return reject();
        }
        Choose(selected.first());
    });
    // Sets 0 before the reject, since a reject from the close box leaves the -1 it started with.
    connect(cancel_, &SkinButton::Click, this, [this] {
        chosenWindow_ = 0;
        reject();
    });
    if (owner) move(owner->geometry().center() - rect().center());
}

QMdiSubWindow* MoreWindowsForm::ChosenForm() const {
    // Both -1 and 0 give a negative index and so null; 3 gives loaded_[2], itself null if that
    // window is gone.
    const qsizetype at = chosenWindow_ - 1;
    return at >= 0 && at < loaded_.size() ? loaded_[at].data() : nullptr;
}

void MoreWindowsForm::Choose(const QListWidgetItem* entry) {
    chosenWindow_ = entry->data(Qt::UserRole).toInt();
    accept();
}

void MoreWindowsForm::resizeEvent(QResizeEvent*) {
    // The floor of 0 keeps the height from going negative when the form is lower than the strip
    // below the list.
    list_->setGeometry(0, 0, width(), std::max(0, height() - TwipsToPixelsY(BelowList)));
}

} // namespace rw
