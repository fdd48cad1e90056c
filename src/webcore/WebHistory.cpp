/*
 * Keeps the shown addresses in a list with a current index that always lies within it.
 */
#include "webcore/WebHistory.h"

namespace rw {

void WebHistory::Add(int step, const std::string& address) {
    // A step back past the start stops at entry 0, where the unsigned index would otherwise wrap.
    if (step < 0 && index_ < std::size_t(-step))
        index_ = 0;
    else
        index_ = std::size_t(std::ptrdiff_t(index_) + step);
    if (index_ >= entries_.size()) entries_.resize(index_ + 1);
    entries_[index_] = address;
}

void WebHistory::CutAfterCurrent() {
    entries_.resize(index_ + 1);
}

std::string WebHistory::Before() const {
    return index_ > 0 ? entries_[index_ - 1] : std::string();
}

std::string WebHistory::After() const {
    return CanGoForward() ? entries_[index_ + 1] : std::string();
}

} // namespace rw
