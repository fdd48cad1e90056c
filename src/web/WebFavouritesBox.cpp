// The favourites box of the web window and its add dialog.

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include "controls/CheckRadio.h"
#include "controls/SkinButton.h"
#include "platform/MessageBox.h"
#include "web/WebForm.h"
#include "webcore/WebAddress.h"
#include "webcore/WebLinksFile.h"

namespace rw {

void WebForm::FillFavourites(bool selectLast) {
    // Filling by code raises no choice, so nothing navigates.
    favourites_->clear();
    for (const cWebFav& favourite : WebFavourites)
        favourites_->addItem(QString::fromStdString(favourite.Name));
    if (favourites_->count() > 0)
        favourites_->setCurrentIndex(selectLast ? favourites_->count() - 1 : 0);
}

void WebForm::AddClicked() {
    favFrame_->show();
    favFrame_->raise();
    for (CheckRadio* box : {filterImage_, filterOther_, filterStrong_}) box->SetValue(true);
    // The box keeps the last name given; selected, what the user types replaces it.
    favText_->setFocus();
    favText_->selectAll();
}

void WebForm::FavOkClicked() {
    const QString name = favText_->text();
    if (name.isEmpty()) return;
    // A favourite is the page in the address box, which a file's download leaves as it
    // was; before any page was shown there is nothing to keep.
    const std::string address = internetAddress_->text().trimmed().toStdString();
    if (history_.Index() == 0 || address.empty()) {
        ShowStatus("Open a page before adding it to the favourites");
        return;
    }
    // The file holds names in Windows-1252 alone: a name it can't hold is said, and
    // the dialog stays for the user to change it, rather than another name stored.
    const std::string unstorable = UnstorableNameCharacters(name.toStdString());
    if (!unstorable.empty()) {
        ShowMessage({"The name can't be stored as typed: the favourites file holds names in "
                     "Windows-1252 (Western European) characters only, and these are not "
                     "among them:\r\n" +
                         QString::fromStdString(unstorable) +
                         "\r\nChange the name and press OK again.",
                     MsgIcon::Exclamation, MsgButtons::Ok, 0});
        favText_->setFocus();
        return;
    }
    cWebFav favourite;
    favourite.Filter = (filterImage_->Value() ? FilterImage : 0) |
                       (filterOther_->Value() ? FilterOther : 0) |
                       (filterStrong_->Value() ? FilterStrong : 0);
    favourite.Name = name.toStdString();
    favourite.URL = CompleteAddress(address);
    favFrame_->hide();
    // One past the caps would have the next launch read the whole file as damaged.
    if (!WebLinksHoldOneMore(WebFavourites, favourite)) {
        ShowStatus("The favourites list is full: remove one before adding another");
        return;
    }
    WebFavourites.push_back(std::move(favourite));
    FillFavourites(true);
    WebLinksChanged = true;
    TellIfNotKept();
}

// Said while the user can still act (free the file, copy the address), rather than at
// the program's end.
void WebForm::TellIfNotKept() {
    if (WebLinksPath.empty()) return;
    const std::string why = WhyWebLinksCantBeSaved(WebLinksPath);
    if (why.empty()) return;
    ShowMessage({"The favourites can't be saved when the program ends: the file\r\n" +
                     QString::fromStdString(WebLinksPath) + "\r\ncan't be written (" +
                     QString::fromStdString(why) + ").\r\nThe change lasts for this session only.",
                 MsgIcon::Exclamation, MsgButtons::Ok, 0});
}

void WebForm::RemoveClicked() {
    const int index = favourites_->currentIndex();
    if (index < 0 || std::size_t(index) >= WebFavourites.size()) return;
    WebFavourites.erase(WebFavourites.begin() + index);
    FillFavourites(false);
    WebLinksChanged = true;
    TellIfNotKept();
}

} // namespace rw
