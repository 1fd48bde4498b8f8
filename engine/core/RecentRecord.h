#pragma once
// A record of what a service did (sounds, haptics, feedbacks, analytics calls), for tests, dumps and the
// game's own followers, that keeps only the newest entries: a long session would otherwise grow it with
// every hit. Entries are numbered from the first ever added, so a follower can go on from where it was
// even after old ones were let go or the record was cleared.
#include <cstddef>
#include <vector>

namespace engine {

template <class T> class RecentRecord {
public:
    /// At least the newest `keep` entries stay.
    explicit RecentRecord(size_t keep = 4096) : keep_(keep > 0 ? keep : 1) {}

    void Add(T entry) {
        // Dropped in halves, so adding stays cheap on average.
        if (items_.size() >= 2 * keep_) {
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(keep_));
            dropped_ += keep_;
        }
        items_.push_back(std::move(entry));
    }
    /// The kept entries, oldest first; the first is entry number firstKept().
    const std::vector<T>& items() const { return items_; }
    size_t firstKept() const { return dropped_; }
    /// How many entries were ever added (the number the next one gets).
    size_t total() const { return dropped_ + items_.size(); }
    void Clear() {
        dropped_ += items_.size();
        items_.clear();
    }

private:
    size_t keep_;
    size_t dropped_ = 0;
    std::vector<T> items_;
};

} // namespace engine
