#pragma once

#include "community/VoteHeaderModel.h"
#include "platform/ui/View.h"

#include <vector>

namespace kit {
class StripedProgressBar;
}

// The results of a finished vote: per option its text and a bar of its share of all votes, the
// member's own options in the application red, the others green. A total of 0 gives empty bars.
class VoteResultView : public ui::View {
    Q_OBJECT

public:
    explicit VoteResultView(const ui::Rect& frame = {});

    void setHeaderModel(const VoteHeaderModel& model);
    // The bar of the option at `index`.
    kit::StripedProgressBar* barAt(int index) const { return bars_.at(std::size_t(index)); }
    int rowCount() const { return int(bars_.size()); }

    // The share of one option: its votes over the total, 0 when there are none.
    static double share(double votes, int count);

private:
    std::vector<kit::StripedProgressBar*> bars_;
};
