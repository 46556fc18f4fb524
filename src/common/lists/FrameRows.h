#pragma once

#include "platform/ui/IndexPath.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <vector>

// The rows of a list screen: one frame per record, in reply order, each frame holding its
// record and the rectangles and height it computed. The screen's data source answers from it
// (count, the frame of a row, the row's height); a page reply adds to it through take.
template <class Frame> class FrameRows {
public:
    // Takes a page of records: a replacing page starts the rows over; each element that is an
    // object becomes a frame through `make(object)`, any other element is skipped.
    template <class Make> void take(const QJsonArray& items, bool replace, Make&& make) {
        if (replace) {
            rows_.clear();
            rows_.reserve(std::size_t(items.size()));
        }
        for (const QJsonValue& item : items)
            if (item.isObject())
                rows_.push_back(make(item.toObject()));
    }
    void append(Frame frame) { rows_.push_back(std::move(frame)); }
    void clear() { rows_.clear(); }
    // Room for `rows` frames in all, for a list whose size is known before it is filled.
    void reserve(int rows) { rows_.reserve(std::size_t(std::max(rows, 0))); }

    int count() const { return int(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    bool has(int row) const { return row >= 0 && row < count(); }
    const Frame& at(int row) const { return rows_.at(std::size_t(row)); }
    Frame& at(int row) { return rows_.at(std::size_t(row)); }
    const Frame& at(const ui::IndexPath& path) const { return at(path.row); }
    double height(const ui::IndexPath& path) const { return at(path).cellHeight(); }
    const std::vector<Frame>& all() const { return rows_; }

private:
    std::vector<Frame> rows_;
};
