#pragma once

#include "home/MarqueeListView.h"
#include "platform/kit/CountingLabel.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace kit {
class CountingLabel;
}
class MarqueeListView;

// The home page's 250-pt header for a visitor: the number of members (shows "加载中" until the
// figures arrive) and the ticker of recent prize exchanges, which takes no touches.
class TopViewForAnonymous : public ui::View {
    Q_OBJECT

public:
    explicit TopViewForAnonymous(const ui::Rect& frame);

    kit::CountingLabel* numLabel() const { return numLabel_; }
    MarqueeListView* prizeExchangeADView() const { return prizeExchangeADView_; }

private:
    void setupSubViews();

    QPointer<kit::CountingLabel> numLabel_;
    QPointer<MarqueeListView> prizeExchangeADView_;
};
