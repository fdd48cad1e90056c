#pragma once
// The web window's history: the pages shown, entry 0 left empty and the first page at
// 1, a current place that back and forward move, and entries beyond it that a new
// page overwrites one at a time.

#include <string>
#include <vector>

namespace rw {

class WebHistory {
  public:
    // A page was shown after moving step places (1 forward, -1 back): the entry there
    // becomes address, growing the list when it passes the end.
    void Add(int step, const std::string& address);
    // Drops the entries after the current one.
    void CutAfterCurrent();

    bool CanGoBack() const { return index_ > 1; }
    bool CanGoForward() const { return index_ + 1 < entries_.size(); }
    // The address one step back or forward; empty at either end.
    std::string Before() const;
    std::string After() const;

    std::size_t Index() const { return index_; }
    const std::vector<std::string>& Entries() const { return entries_; }

  private:
    std::vector<std::string> entries_{std::string()};
    std::size_t index_ = 0;
};

} // namespace rw
