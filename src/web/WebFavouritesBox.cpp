// The favourites box of the web window and its add dialog.

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include "controls/CheckRadio.h"
#include "controls/SkinButton.h"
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
    cWebFav favourite;
    favourite.Filter = (filterImage_->Value() ? FilterImage : 0) |
                       (filterOther_->Value() ? FilterOther : 0) |
                       (filterStrong_->Value() ? FilterStrong : 0);
    favourite.Name = name.toStdString();
    favourite.URL = CompleteAddress(address);
    favFrame_->hide();
    // One past the caps would have the next start read the whole file as damaged.
    if (!WebLinksHoldOneMore(WebFavourites, favourite)) {
        ShowStatus("The favourites list is full: remove one before adding another");
        return;
    }
    WebFavourites.push_back(std::move(favourite));
    FillFavourites(true);
    WebLinksChanged = true;
}

void WebForm::RemoveClicked() {
    const int index = favourites_->currentIndex();
    if (index < 0 || std::size_t(index) >= WebFavourites.size()) return;
    WebFavourites.erase(WebFavourites.begin() + index);
    FillFavourites(false);
    WebLinksChanged = true;
}

} // namespace rw
