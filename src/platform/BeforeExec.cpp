#include "platform/BeforeExec.h"

#include <mutex>
#include <utility>
#include <vector>

namespace rw {
namespace {

using Close = std::pair<const void*, std::function<void()>>;

struct Closes {
    // Recursive: a close may end an object of its own that removes its close in turn.
    std::recursive_mutex mutex;
    std::vector<Close> list;
    std::vector<Close> running; // those RunBeforeExec has still to run
};

Closes& BeforeExecCloses() {
    static Closes closes;
    return closes;
}

} // namespace

void AddBeforeExec(const void* owner, std::function<void()> close) {
    Closes& closes = BeforeExecCloses();
    const std::lock_guard lock(closes.mutex);
    closes.list.emplace_back(owner, std::move(close));
}

void RemoveBeforeExec(const void* owner) {
    Closes& closes = BeforeExecCloses();
    const std::lock_guard lock(closes.mutex);
    const auto its = [owner](const Close& c) { return c.first == owner; };
    std::erase_if(closes.list, its);
    std::erase_if(closes.running, its);
}

void RunBeforeExec() {
    Closes& closes = BeforeExecCloses();
    const std::lock_guard lock(closes.mutex);
    closes.running = std::move(closes.list);
    closes.list.clear();
    // The last added first, as the owners' destructors would run.
    while (!closes.running.empty()) {
        const Close close = std::move(closes.running.back());
        closes.running.pop_back();
        close.second();
    }
}

} // namespace rw
