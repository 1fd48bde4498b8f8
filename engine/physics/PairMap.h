#pragma once
// Engine-internal: values kept per pair of ids (the trigger overlaps), in one flat table with open
// addressing. The trigger pass looks up every touching pair each step; a node-based map spent most of its
// time on cache misses there.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class Value> class PairMap {
public:
    /// A pair of nonzero ids, the smaller first.
    using Key = std::pair<uint64_t, uint64_t>;
    struct Item {
        Key key;
        Value value;
    };

    size_t size() const { return items_.size(); }
    /// The items in no particular order; positions change as items are erased.
    Item& at(size_t index) { return items_[index]; }

    Value* Find(const Key& key) {
        if (items_.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.key.first == 0) return nullptr;
            if (s.key == key) return &items_[s.item].value;
        }
    }

    /// The value for `key`, made (default) when there was none; `made` says which.
    Value& Insert(const Key& key, bool& made) {
        if (Value* v = Find(key)) {
            made = false;
            return *v;
        }
        if ((items_.size() + 1) * 2 > slots_.size()) Grow();
        size_t i = Home(key);
        while (slots_[i].key.first != 0) i = (i + 1) & mask_;
        slots_[i] = {key, static_cast<uint32_t>(items_.size())};
        items_.push_back({key, Value{}});
        made = true;
        return items_.back().value;
    }

    /// Erases the item at `index`; the last item takes its place.
    void EraseAt(size_t index) {
        EraseSlot(SlotOf(items_[index].key));
        if (index + 1 != items_.size()) {
            items_[index] = std::move(items_.back());
            slots_[SlotOf(items_[index].key)].item = static_cast<uint32_t>(index);
        }
        items_.pop_back();
    }

private:
    struct Slot {
        Key key{0, 0}; ///< first == 0: empty
        uint32_t item = 0;
    };

    size_t Home(const Key& key) const {
        uint64_t h = key.first * 0x9E3779B97F4A7C15ull ^ key.second * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        return static_cast<size_t>(h) & mask_;
    }

    size_t SlotOf(const Key& key) const {
        size_t i = Home(key);
        while (slots_[i].key != key) i = (i + 1) & mask_;
        return i;
    }

    /// Empties slot `i`, moving later slots of the same run back so every key stays reachable from home.
    void EraseSlot(size_t i) {
        for (size_t j = (i + 1) & mask_; slots_[j].key.first != 0; j = (j + 1) & mask_) {
            const size_t home = Home(slots_[j].key);
            // The slot at j may move to i unless its home lies cyclically in (i, j].
            const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (stays) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i] = Slot{};
    }

    void Grow() {
        const size_t capacity = slots_.empty() ? 64 : slots_.size() * 2;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        for (size_t n = 0; n < items_.size(); ++n) {
            size_t i = Home(items_[n].key);
            while (slots_[i].key.first != 0) i = (i + 1) & mask_;
            slots_[i] = {items_[n].key, static_cast<uint32_t>(n)};
        }
    }

    std::vector<Slot> slots_;
    std::vector<Item> items_;
    size_t mask_ = 0;
};

} // namespace engine
