#pragma once
// The rows of a long list held a few pages at a time: a grid asks for any
// row, the page holding it is read when it is not held, and the page read
// longest ago is dropped. What is held stays the same however far the user
// scrolls, and a page deep in the list costs what the first one does when
// the reader reads by position.

#include <QString>
#include <QtGlobal>
#include <functional>
#include <list>
#include <optional>
#include <utility>
#include <vector>

namespace db {

template <class Row>
class PageCache {
public:
    // Rows `first` (from 0) to `first + count` (not included) in the list's
    // order; nullopt when they cannot be read.
    using Reader = std::function<std::optional<std::vector<Row>>(qint64 first, qint64 count)>;

    explicit PageCache(int pageSize = 200, int pagesHeld = 3)
        : pageSize_(pageSize > 0 ? pageSize : 1), pagesHeld_(pagesHeld > 0 ? pagesHeld : 1)
    {
    }

    // A list of `rows` rows read through `reader`.
    void reset(Reader reader, qint64 rows)
    {
        reader_ = std::move(reader);
        rows_ = reader_ ? rows : 0;
        pages_.clear();
    }
    void clear() { reset({}, 0); }
    // The list now has `rows` rows, more than before: a page read short
    // before is read again when asked for.
    void grow(qint64 rows)
    {
        rows_ = reader_ ? rows : 0;
        pages_.remove_if([this](const auto &p) { return qint64(p.second.size()) < pageSize_; });
    }
    qint64 rows() const { return rows_; }
    int pageSize() const { return pageSize_; }

    // Row `i`; null when there is no such row or its page cannot be read
    // (then it is asked for again next time).
    const Row *row(qint64 i)
    {
        if (i < 0 || i >= rows_)
            return nullptr;
        const qint64 first = i - i % pageSize_;
        auto it = pages_.begin();
        while (it != pages_.end() && it->first != first)
            ++it;
        if (it == pages_.end()) {
            auto read = reader_(first, pageSize_);
            if (!read)
                return nullptr;
            if (int(pages_.size()) >= pagesHeld_)
                pages_.pop_back();
            pages_.emplace_front(first, std::move(*read));
            it = pages_.begin();
        } else if (it != pages_.begin()) {
            pages_.splice(pages_.begin(), pages_, it);
            it = pages_.begin();
        }
        const qint64 at = i - first;
        return at < qint64(it->second.size()) ? &it->second[std::size_t(at)] : nullptr;
    }

private:
    int pageSize_;
    int pagesHeld_;
    Reader reader_;
    qint64 rows_ = 0;
    // The pages held, the one used last first.
    std::list<std::pair<qint64, std::vector<Row>>> pages_;
};

}  // namespace db
