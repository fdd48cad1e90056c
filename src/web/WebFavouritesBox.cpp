// The favourites box of the web window and its add dialog.

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

#include "controls/CheckRadio.h"
#include "controls/SkinButton.h"
#include "web/WebForm.h"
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
    favText_->setFocus();
}

void WebForm::FavOkClicked() {
    const QString name = favText_->text();
    if (name.isEmpty()) return;
    // A favourite is a page that was shown: without one there is nothing to keep.
    if (currentUrl_.empty()) {
        ShowStatus("Open a page before adding it to the favourites");
        return;
    }
    cWebFav favourite;
    favourite.Filter = (filterImage_->Value() ? FilterImage : 0) |
                       (filterOther_->Value() ? FilterOther : 0) |
                       (filterStrong_->Value() ? FilterStrong : 0);
    favourite.Name = name.toStdString();
    favourite.URL = currentUrl_;
    favFrame_->hide();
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
