/*
 * Exercises ExchangedPrizeCell and ExchangedPrizeFrame directly, with no server. record() turns a
 * fixed exchange dictionary into a PrizeModel with a chosen review state, comment and date.
 * frameOf() lays that model out for a 320-point width, either open or closed. Each test then hands
 * the frame to a cell and reads the cell's subviews, taking heights from the frame and appearance
 * from the cell.
 */
#include "platform/services/Telephone.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "rewards/ExchangedPrizeCell.h"
#include "rewards/ExchangedPrizeFrame.h"
#include "support/ScreenDriver.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A reply left Undefined is not inserted at all, which differs from a stored null; the no-comment
// test relies on both forms.
PrizeModel record(const QJsonValue& pass, const QJsonValue& reply = QJsonValue::Undefined,
                  const QString& datetime = QStringLiteral("2015-06-12 14:32:08")) {
    QJsonObject dic{{"title", "蓝牙音箱"}, {"picture", "goods-1.png"}, {"point", "1800"},
                    {"prize_id", 107},     {"add_datetime", datetime}, {"pass", pass}};
    if (!reply.isUndefined())
        dic.insert(QStringLiteral("reply"), reply);
    return PrizeModel::modelWithDic(dic);
}

// The layout is computed for 320 points; open=true selects the expanded layout that shows the
// comment and the button.
ExchangedPrizeFrame frameOf(const PrizeModel& model, bool open = false) {
    ExchangedPrizeFrame frame;
    frame.setExchangedPrizeM(model, 320);
    frame.setExpendOrNot(open);
    return frame;
}

// Records only the title of each shared model, so a test can count the shares.
struct ShareSpy : QObject, ExchangedPrizeCellDelegate {
    void onClickedToShare(const PrizeModel& model, const ui::Image&) override {
        shared << model.title;
    }
    QStringList shared;
};

} // namespace

TEST(HistoryRows, ReviewStatesDressTheBadgeAndTheButton) {
    struct Case {
        const char* pass;
        QString status;
        QString badgeImage; // empty: none
        ui::Color color;
        QString button;
        double buttonWidth;
    };
    // The unknown state X has no title, no badge image and a grey border, and it falls back to the
    // customer-service button like U and N.
    const std::vector<Case> cases = {
        {"Y", "已完成", "PrizeExchange_Done", ui::Color::rgb(143, 195, 31), "分享", 60},
        {"U", "待审核", "PrizeExchange_reviewing", ui::Color::rgb(79, 141, 255), "联系客服", 80},
        {"N", "未通过", "PrizeExchange_Reject", ui::Color::rgb(243, 74, 81), "联系客服", 80},
        {"X", "", "", ui::Color::rgb(226, 226, 226), "联系客服", 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pass);
        ExchangedPrizeCell cell;
        // An open frame is used so the share button is laid out and its width can be read.
        cell.setExchangedPrizeFrame(frameOf(record(QString::fromLatin1(c.pass)), true));
        EXPECT_EQ(cell.circleBtn()->currentTitle(), c.status);
        // Compares image nullness with expected emptiness, so an unknown state that shows any
        // image fails.
        EXPECT_EQ(cell.circleBtn()->currentImage().isNull(), c.badgeImage.isEmpty());
        if (!c.badgeImage.isEmpty()) {
            EXPECT_EQ(cell.circleBtn()->currentImage(), ui::Image::imageNamed(c.badgeImage));
        }
        EXPECT_EQ(cell.circleBtn()->borderColor(), c.color);
        EXPECT_EQ(cell.shareBtn()->currentTitle(), c.button);
        EXPECT_DOUBLE_EQ(cell.shareBtn()->frame().width(), c.buttonWidth);
        // Every state, known or not, keeps the same 27.5 corner radius.
        EXPECT_DOUBLE_EQ(cell.circleBtn()->cornerRadius(), 27.5);
    }
}

TEST(HistoryRows, AClosedRowHidesTheCommentAndTheButtonAndEndsAtTheLowerLine) {
    const ExchangedPrizeFrame closed = frameOf(record("U", "正在审核"));
    ExchangedPrizeCell cell;
    cell.setExchangedPrizeFrame(closed);
    EXPECT_TRUE(cell.tipsLabel1()->isHidden());
    EXPECT_TRUE(cell.shareBtn()->isHidden());
    EXPECT_TRUE(cell.downSepLineLabel()->isHidden());
    // A closed row is exactly its upper part, and that part ends at the lower separator's bottom
    // edge.
    EXPECT_DOUBLE_EQ(closed.cellHeight(), closed.cellHeightUp());
    EXPECT_DOUBLE_EQ(closed.cellHeightUp(), closed.downSepLineLabelF().maxY());
    EXPECT_EQ(cell.arrowImage()->image(), ui::Image::imageNamed("ExchangedPrizeCellArrowDown"));
    EXPECT_EQ(cell.contentView()->backgroundColor(), ui::Color::whiteColor());

    cell.setExchangedPrizeFrame(frameOf(record("U", "正在审核"), true));
    EXPECT_FALSE(cell.tipsLabel1()->isHidden());
    // The open comment gets a bullet prefix.
    EXPECT_EQ(cell.tipsLabel1()->text(), QStringLiteral("● 正在审核"));
    EXPECT_EQ(cell.arrowImage()->image(), ui::Image::imageNamed("ExchangedPrizeCellArrowUp"));
    EXPECT_EQ(cell.contentView()->backgroundColor(), ui::Color::rgb(243, 244, 249));
}

TEST(HistoryRows, ALongCommentGrowsTheOpenRowAndCentresTheButtonOnIt) {
    // Eight repeats make a comment taller than the button.
    const QString longComment = QStringLiteral("收货地址不完整，").repeated(8);
    const ExchangedPrizeFrame frame = frameOf(record("N", longComment), true);
    EXPECT_GT(frame.tipsLabel1F().maxY(), frame.shareBtnF().maxY());
    // The lower part ends 10 points under the comment when the comment reaches below the button.
    EXPECT_DOUBLE_EQ(frame.cellHeightDown(), frame.tipsLabel1F().maxY() + 10);
    ExchangedPrizeCell cell;
    cell.setExchangedPrizeFrame(frame);
    // The button's vertical centre follows the comment's centre.
    EXPECT_DOUBLE_EQ(cell.shareBtn()->frame().midY(), frame.tipsLabel1F().midY());

    const ExchangedPrizeFrame shortOne = frameOf(record("N", "短"), true);
    // With a short comment the button is lowest, so the lower part ends 10 points under the
    // button.
    EXPECT_DOUBLE_EQ(shortOne.cellHeightDown(), shortOne.shareBtnF().maxY() + 10);
}

TEST(HistoryRows, NoCommentShowsNoCommentLineAndNullFieldsReadEmpty) {
    // An absent reply, a null one and an object one all read as no comment, and the open row then
    // shows no text at all, not even the bullet.
    for (const QJsonValue& reply : {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null),
                                    QJsonValue(QJsonObject())}) {
        const PrizeModel model = record("Y", reply);
        EXPECT_EQ(model.reply(), QString());
        ExchangedPrizeCell cell;
        cell.setExchangedPrizeFrame(frameOf(model, true));
        EXPECT_EQ(cell.tipsLabel1()->text(), QString());
    }
    // Nulls read as an empty title, a zero point and an empty review status.
    const PrizeModel empty = PrizeModel::modelWithDic(
        {{"title", QJsonValue::Null}, {"point", QJsonValue::Null}, {"pass", QJsonValue::Null}});
    EXPECT_EQ(empty.title, QString());
    EXPECT_EQ(empty.point, 0);
    EXPECT_EQ(empty.reviewStatus, QString());
}

TEST(HistoryRows, TheDateShowsItsFirstTenCharacters) {
    ExchangedPrizeCell cell;
    // A full date-time is cut to its first ten characters.
    cell.setExchangedPrizeFrame(frameOf(record("Y", "ok", "2015-06-12 14:32:08")));
    EXPECT_EQ(cell.timeLabel()->text(), QStringLiteral("2015-06-12"));
    // This value has eight characters, fewer than ten, so it is shown unchanged.
    cell.setExchangedPrizeFrame(frameOf(record("Y", "ok", "06-12 14")));
    EXPECT_EQ(cell.timeLabel()->text(), QStringLiteral("06-12 14"));
}

TEST(HistoryRows, AReceivedPrizeSharesAndEveryOtherStateCallsCustomerService) {
    auto phone = std::make_shared<svc::RecordingTelephone>();
    svc::Telephone::install(phone);
    support::ScreenDriver driver;
    ShareSpy spy;
    struct Case {
        const char* pass;
        bool shares;
    };
    // Only Y shares; U, N and the unknown Z each place one call.
    for (const Case c : {Case{"Y", true}, Case{"U", false}, Case{"N", false}, Case{"Z", false}}) {
        SCOPED_TRACE(c.pass);
        phone->clearCalls();
        spy.shared.clear();
        auto* cell = new ExchangedPrizeCell;
        cell->setFrame({0, 0, 320, 200});
        driver.window()->addSubview(cell);
        cell->setDelegate(&spy);
        cell->setExchangedPrizeFrame(frameOf(record(QString::fromLatin1(c.pass), "说明"), true));
        // Counts the window's widgets before the tap, so a tap that adds any view, such as an
        // alert, fails the check below.
        const int viewsBefore = int(driver.window()->findChildren<QWidget*>().size());
        cell->onClickedShare();
        EXPECT_EQ(spy.shared.size(), c.shares ? 1 : 0);
        EXPECT_EQ(phone->calls(QStringLiteral("call")).size(), c.shares ? 0 : 1);
        if (!c.shares) {
            // The call carries a single tel: address as its only argument.
            EXPECT_EQ(phone->calls(QStringLiteral("call")).first().arguments,
                      QStringList{QStringLiteral("tel:4008001234")});
        }
        EXPECT_EQ(int(driver.window()->findChildren<QWidget*>().size()), viewsBefore);
        delete cell;
    }
    // Removes the recording telephone so that no later test places calls through it.
    svc::Telephone::install(nullptr);
}
