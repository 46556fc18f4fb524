// The home page's views on their own: the function buttons' places and badges, the member
// header's balance text, the exchange record and the text ticker.
#include "home/ButtonsGroupView.h"
#include "home/ExchangeADModel.h"
#include "home/FuctionButton.h"
#include "home/MarqueeListCell.h"
#include "home/MarqueeListView.h"
#include "home/TopViewForLoginUser.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/CountingLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "support/ScreenDriver.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds count ticker records whose advertisingStr carries its index, so a row's title shows which
// record it came from; a count of 0 gives an empty list.
std::vector<ExchangeADModel> items(int count) {
    std::vector<ExchangeADModel> list;
    for (int i = 0; i < count; ++i) {
        ExchangeADModel item;
        item.advertisingStr = QStringLiteral("第%1条“奖品”").arg(i);
        list.push_back(item);
    }
    return list;
}

// A ticker on a shown screen, laid out as the visitor header places it.
class Ticker : public ::testing::Test {
protected:
    // Shows the screen, then creates the 320 by 60 pt ticker at y 172 and adds it to the screen's
    // view. It lays the ticker out once before any titles are set; each test then calls fill.
    void SetUp() override {
        screen = std::make_shared<ui::ViewController>();
        driver.show(screen);
        ticker = MarqueeListView::cycleScrollViewWithFrame({0, 172, 320, 60});
        screen->view()->addSubview(ticker);
        ticker->layoutIfNeeded();
    }
    // setNeedsLayout marks the ticker for layout so that layoutIfNeeded builds the rows for the
    // new titles now, before the test reads rows, offsets or cells.
    void fill(int count) {
        ticker->setTitlesGroup(items(count));
        ticker->setNeedsLayout();
        ticker->layoutIfNeeded();
    }

    support::ScreenDriver driver;
    std::shared_ptr<ui::ViewController> screen;
    // Not owned by the fixture; the last test takes it from its superview into a unique_ptr.
    MarqueeListView* ticker = nullptr;
};

} // namespace

// With four 50 by 75 pt faces at y 30, the expected x values split the spare width into five equal
// gaps of (width − 200) / 5, and each step is one gap plus 50. For 320 that is 24 with a step of
// 74, for 375 it is 35 with a step of 85, and for 414 it is 42.8 with a step of 92.8.
TEST(FunctionButtons, StandEvenlyAcrossTheScreenWidth) {
    const std::vector<std::pair<double, std::vector<double>>> cases = {
        {320, {24, 98, 172, 246}}, {375, {35, 120, 205, 290}}, {414, {42.8, 135.6, 228.4, 321.2}}};
    for (const auto& [width, xs] : cases) {
        ButtonsGroupView view({0, 265, width, 135});
        std::vector<FuctionButton*> buttons;
        // Only the FuctionButton subviews are collected, and exactly four must be found in subview
        // order.
        for (ui::View* v : view.subviews())
            if (auto* button = qobject_cast<FuctionButton*>(v))
                buttons.push_back(button);
        ASSERT_EQ(buttons.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            // Compared with a 1e-9 tolerance because the 414 pt positions, such as 42.8, are not
            // exact binary values.
            EXPECT_TRUE(ui::nearlyEqual(buttons[i]->faceFrame(), ui::Rect{xs[i], 30, 50, 75}, 1e-9))
                << width << " " << i << " " << buttons[i]->faceFrame();
            // The title, 5 pt wider than the image on each side, lies inside the button.
            buttons[i]->layoutIfNeeded();
            const ui::Rect title = buttons[i]->titleLabel()->frame();
            // The title's screen x is the button's x plus the title's own x. It must equal the
            // face x minus 5, and its width must be 60, which is 50 plus 5 on each side.
            EXPECT_NEAR(buttons[i]->frame().x() + title.x(), xs[i] - 5, 1e-9) << width << " " << i;
            EXPECT_EQ(title.width(), 60);
            EXPECT_GE(title.x(), 0);
            EXPECT_LE(title.maxX(), buttons[i]->bounds().width());
        }
    }
    // Only the first and last buttons' badges are checked, at the 320 pt width: x = face x + 42
    // (that is 50 − 8), and y = 30 − 4.
    ButtonsGroupView view({0, 265, 320, 135});
    // Each badge over its button's top right corner: 8 pt in from its right edge, 4 pt above it.
    EXPECT_EQ(view.countForActivityCenter()->frame(), (ui::Rect{24 + 42, 30 - 4, 18, 19}));
    EXPECT_EQ(view.countForDiscussionGroup()->frame(), (ui::Rect{246 + 42, 30 - 4, 18, 19}));
}

// A count of 9 shows its digit on the BadgeBG image, and 10 shows no title on the three-point
// image. The counts 0 and −1, an empty string and non-numeric text all hide the badge.
TEST(FunctionButtons, BadgeRule) {
    struct Case {
        QString count;
        bool shown;
        QString title;
        const char* image;
    };
    const std::vector<Case> cases = {{QStringLiteral("0"), false, {}, nullptr},
                                     {QStringLiteral("9"), true, QStringLiteral("9"), "BadgeBG"},
                                     {QStringLiteral("10"), true, {}, "Home_RedBadgeThreePoints"},
                                     {QStringLiteral("-1"), false, {}, nullptr},
                                     {QString(), false, {}, nullptr},
                                     {QStringLiteral("abc"), false, {}, nullptr}};
    ButtonsGroupView view({0, 265, 320, 135});
    // The same badge is reused for every case, so each case also checks that the previous case's
    // state is replaced.
    for (const auto& c : cases) {
        ui::Button* badge = view.countForSurveyForPhone();
        ButtonsGroupView::setNummberForBadgeBtn(badge, c.count);
        EXPECT_EQ(!badge->isHidden(), c.shown) << c.count.toStdString();
        if (c.shown) {
            EXPECT_EQ(badge->currentTitle(), c.title);
            EXPECT_EQ(badge->currentBackgroundImage(),
                      ui::Image::imageNamed(QString::fromLatin1(c.image)));
        }
    }
}

// Writes four counts to the shared user defaults, then reads them through updateCountNummber
// before and after a token is set.
TEST(FunctionButtons, BadgesFollowTheStoredCountsOnlyForAMember) {
    auto& store = ns::UserDefaults::standardUserDefaults();
    store.setObject(QStringLiteral("2"), keys::survey_num);
    store.setObject(QStringLiteral("1"), keys::activity_num);
    store.setObject(QStringLiteral("0"), keys::bbs_num);
    store.setObject(QStringLiteral("15"), keys::survey_pc_num);
    ButtonsGroupView view({0, 265, 320, 135});

    // Before this test sets a token, every badge stays hidden whatever the stored counts.
    view.updateCountNummber();
    for (ui::Button* badge : {view.countForSurveyForPhone(), view.countForActivityCenter(),
                              view.countForDiscussionGroup(), view.countForSurveyForComputer()})
        EXPECT_TRUE(badge->isHidden());

    // With a token set, the stored counts show as the badge rule gives them: 2 and 1 as digits, 0
    // hidden, and 15, being above 9, shown with no title.
    Config::setToken(QStringLiteral("t"));
    view.updateCountNummber();
    EXPECT_EQ(view.countForSurveyForPhone()->currentTitle(), QStringLiteral("2"));
    EXPECT_EQ(view.countForActivityCenter()->currentTitle(), QStringLiteral("1"));
    EXPECT_TRUE(view.countForDiscussionGroup()->isHidden());
    EXPECT_FALSE(view.countForSurveyForComputer()->isHidden());
    EXPECT_EQ(view.countForSurveyForComputer()->currentTitle(), QString());
}

// The first case stores nothing, so it reads whatever survey_point already holds and expects 0.
// The other cases expect 1234567 with comma thousands separators and 86 unchanged.
TEST(MemberHeader, BalanceTextAndTheTapOnIt) {
    // Counts the calls made to the delegate hook.
    struct Tapper : QObject, TopViewForLoginUserDelegate {
        int taps = 0;
        void onClickedNumOfGoldCoin() override { ++taps; }
    };
    const std::vector<std::pair<std::optional<QString>, QString>> cases = {
        {std::nullopt, QStringLiteral("0")},
        {QStringLiteral("1234567"), QStringLiteral("1,234,567")},
        {QStringLiteral("86"), QStringLiteral("86")}};
    for (const auto& [stored, shown] : cases) {
        if (stored)
            ns::UserDefaults::standardUserDefaults().setObject(*stored, keys::survey_point);
        // A fresh header is built after each value is stored, and its text is read straight after
        // construction.
        TopViewForLoginUser header({0, 0, 320, 250});
        EXPECT_EQ(header.numLabel()->text(), shown);
        // The three frames are expected to be the same whatever the balance text.
        EXPECT_EQ(header.numLabel()->frame(), (ui::Rect{0, 100, 320, 50}));
        EXPECT_EQ(header.inviteBtn()->frame(), (ui::Rect{100, 165, 120, 30}));
        EXPECT_EQ(header.addLabel()->frame(), (ui::Rect{200, 65, 100, 20}));
    }
    TopViewForLoginUser header({0, 0, 320, 250});
    header.onClickedNumLabel(); // no delegate: nothing
    Tapper tapper;
    header.setDelegate(&tapper);
    // Only this call reaches the delegate, so exactly one tap is counted.
    header.onClickedNumLabel();
    EXPECT_EQ(tapper.taps, 1);
}

// Of the four JSON keys, only nickname, point and prize are read; express has no field to land in.
TEST(ExchangeRecord, TakesItsThreeKeysAndIgnoresOthers) {
    const ExchangeADModel record(QJsonObject{
        {"nickname", "晴天"}, {"point", 3000}, {"prize", "京东购物卡"}, {"express", "顺丰"}});
    EXPECT_EQ(record.nickname, QStringLiteral("晴天"));
    // The point arrives as the JSON number 3000 and is kept as the text "3000".
    EXPECT_EQ(record.point, QStringLiteral("3000"));
    EXPECT_EQ(record.prize, QStringLiteral("京东购物卡"));
}

TEST(TickerLine, PrizeNameInQuotesIsRed) {
    const QString text = QStringLiteral("小鱼儿用户,刚使用了500金币兑换了“50元话费”");
    const auto styled = MarqueeListCell::attributedStringFromNString(text);
    ASSERT_TRUE(styled);
    // Index of the opening curly quote; the text before it is light gray, and the text from it to
    // the end is red.
    const int quote = int(text.indexOf(QStringLiteral("“")));
    EXPECT_EQ(styled->foregroundColorAt(0), ui::Color::lightGrayColor());
    EXPECT_EQ(styled->foregroundColorAt(quote - 1), ui::Color::lightGrayColor());
    EXPECT_EQ(styled->foregroundColorAt(quote), ui::Color::rgb(243, 74, 81));
    // The last character, the closing quote, is red as well.
    EXPECT_EQ(styled->foregroundColorAt(int(text.size()) - 1), ui::Color::rgb(243, 74, 81));

    const auto plain = MarqueeListCell::attributedStringFromNString(QStringLiteral("没有引号"));
    ASSERT_TRUE(plain);
    // Text with no opening quote comes back with no styled runs, and an empty string gives no
    // result at all.
    EXPECT_TRUE(plain->runs().empty());
    EXPECT_FALSE(MarqueeListCell::attributedStringFromNString(QString()));
}

// With zero items there are no rows, yet the ticker still reports stepping. A step leaves the
// offset at 0, and there is no cell for row 0.
TEST_F(Ticker, WithoutItemsHasNoRowsAndStepsOnNothing) {
    fill(0);
    EXPECT_EQ(ticker->totalItemsCount(), 0);
    EXPECT_TRUE(ticker->isStepping());
    ticker->automaticScroll();
    EXPECT_EQ(ticker->mainView()->contentOffset().y, 0);
    EXPECT_EQ(ticker->cellForRow(0), nullptr);
}

// One item still gives 100 rows, but scrolling and stepping are off.
TEST_F(Ticker, OneItemStandsStill) {
    fill(1);
    EXPECT_EQ(ticker->totalItemsCount(), 100);
    EXPECT_FALSE(ticker->mainView()->isScrollEnabled());
    EXPECT_FALSE(ticker->isStepping());
    // The three rows from the current one fill the 60 pt view at 20 pt per row, and all of them
    // show item 0.
    const int row = ticker->currentRow();
    for (int r = row; r < row + 3; ++r) {
        ASSERT_TRUE(ticker->cellForRow(r)) << r;
        EXPECT_EQ(ticker->cellForRow(r)->title(), QStringLiteral("第0条“奖品”"));
    }
}

// Rows are 100 times the item count (200 here). The ticker steps once a second, 20 pt per row.
TEST_F(Ticker, TwoItemsAlternateAndStepOneRowASecond) {
    fill(2);
    EXPECT_EQ(ticker->totalItemsCount(), 200);
    EXPECT_TRUE(ticker->mainView()->isScrollEnabled());
    EXPECT_TRUE(ticker->isStepping());
    EXPECT_EQ(ticker->steppingInterval(), 1.0);
    EXPECT_EQ(ticker->itemHeight(), 20);
    // Laid out around the middle of the rows, row 100 in view.
    const int start = ticker->currentRow();
    // The start row is within two rows of 100, the middle of 200, so row 100 is one of the three
    // rows in view.
    EXPECT_TRUE(start <= 100 && start + 2 >= 100) << start;
    for (int r = start; r < start + 3; ++r) {
        // Row r shows item r mod 2, so neighbouring rows alternate between the two items.
        EXPECT_EQ(ticker->cellForRow(r)->title(), QStringLiteral("第%1条“奖品”").arg(r % 2));
    }

    // One step moves one row, and the offset is the row times 20; for example, a start of 99 moves
    // to row 100 at y 2000.
    ticker->automaticScroll();
    EXPECT_EQ(ticker->currentRow(), start + 1);
    EXPECT_EQ(ticker->mainView()->contentOffset().y, (start + 1) * 20.0);
    MarqueeListCell* top = ticker->cellForRow(start + 1);
    ASSERT_TRUE(top);
    ticker->layoutIfNeeded();
    top->layoutIfNeeded();
    // The 30-pt strip keeps to its 20-pt row, 10 pt in from each side, its line whole.
    EXPECT_EQ(top->titleLabel()->frame(), (ui::Rect{10, 0, 300, 20}));
    EXPECT_FALSE(top->titleLabel()->isHidden());
}

TEST_F(Ticker, NearTheEndOfTheRowsItGoesBackByHalfAndKeepsTheLines) {
    fill(5);
    ASSERT_EQ(ticker->totalItemsCount(), 500);
    // Puts row 497 of 500 at the top, at y 9940, three rows before the end.
    ticker->mainView()->setContentOffset({0, 497 * 20.0});
    const QString shown = ticker->cellForRow(497)->title();

    ticker->automaticScroll();

    // The next row would be 498. The ticker goes back 250 rows, half of 500, to row 248. Because
    // 250 is a multiple of 5, row 248 shows item 3, the same item row 498 would show.
    EXPECT_EQ(ticker->currentRow(), 248);
    EXPECT_EQ(ticker->cellForRow(248)->title(),
              ticker->titlesGroup()[(497 + 1) % 5].advertisingStr);
    EXPECT_EQ(ticker->titlesGroup()[497 % 5].advertisingStr, shown);
    // After 300 more steps the current row has still never passed 497.
    for (int i = 0; i < 300; ++i)
        ticker->automaticScroll();
    EXPECT_LE(ticker->currentRow(), 497) << "the rows never run out";
}

TEST_F(Ticker, WithoutTheLoopItReturnsToTheFirstRow) {
    // Set before fill, so the rows are built without the loop: just one row per item.
    ticker->setInfiniteLoop(false);
    fill(4);
    EXPECT_EQ(ticker->totalItemsCount(), 4);
    EXPECT_EQ(ticker->currentRow(), 0);
    // Four 20 pt rows in a 60 pt view: one step goes to row 1, and the next returns to row 0
    // rather than going on to row 2.
    ticker->automaticScroll();
    EXPECT_EQ(ticker->currentRow(), 1);
    ticker->automaticScroll();
    EXPECT_EQ(ticker->currentRow(), 0);
}

TEST_F(Ticker, StopsSteppingWhenTakenOffItsSuperviewOrDragged) {
    fill(3);
    ASSERT_TRUE(ticker->isStepping());
    // Dragging pauses stepping, and ending the drag resumes it.
    ticker->mainView()->beginDragging();
    EXPECT_FALSE(ticker->isStepping());
    ticker->mainView()->endDragging();
    EXPECT_TRUE(ticker->isStepping());

    // Held in taken so the removed ticker still exists for the check that follows.
    std::unique_ptr<ui::View> taken = ticker->takeFromSuperview();
    EXPECT_FALSE(ticker->isStepping());
}
