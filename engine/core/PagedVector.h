#pragma once
// A vector that grows by whole pages and never moves what it holds: growing it costs one page, however
// large it has become, so a frame that adds an object never copies the whole table.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class T, std::size_t PageSize = 1024> class PagedVector {
public:
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return pages_[i / PageSize][i % PageSize]; }
    const T& operator[](std::size_t i) const { return pages_[i / PageSize][i % PageSize]; }

    T& emplace_back() {
        if (size_ == pages_.size() * PageSize) pages_.push_back(std::make_unique<T[]>(PageSize));
        return (*this)[size_++];
    }
    void push_back(T value) { emplace_back() = std::move(value); }

private:
    std::vector<std::unique_ptr<T[]>> pages_;
    std::size_t size_ = 0;
};

} // namespace engine
