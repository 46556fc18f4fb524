/*
 * Checks the catalogue's slot list and grid geometry without a screen. PrizeSlots::append adds
 * prizes to a flat slot list, and each group of seven prizes opens with a band slot followed by
 * its first prize twice. PrizeSlots::kindAt tells a band by position alone.
 * CustomLayout::frameForItem places a slot by position on a given width, and contentHeight follows
 * from the last slot. The rest covers how PrizeTile cuts titles and colours prices, and how
 * JiangPingModel reads loose JSON.
 */
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "rewards/CustomLayout.h"
#include "rewards/JiangPingModel.h"
#include "rewards/PrizeTile.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Defaults the title to P followed by the id, so every record has a distinct title.
JiangPingModel prize(int id, const QString& title = {}) {
    return JiangPingModel::modelWithDic(
        {{"prize_id", id}, {"title", title.isEmpty() ? QStringLiteral("P%1").arg(id) : title}});
}

// The slot list of `count` prizes 1..count as "-" (band) and prize ids.
QString slotsOf(int count) {
    // kindAt takes only the position, so bands fall at fixed slots whatever the records hold.
    std::vector<JiangPingModel> list;
    for (int i = 1; i <= count; ++i)
        PrizeSlots::append(list, prize(i));
    QStringList shown;
    for (std::size_t p = 0; p < list.size(); ++p)
        shown << (PrizeSlots::kindAt(int(p)) == PrizeSlots::Kind::Band
                      ? QStringLiteral("-")
                      : QString::number(list[p].prize_id));
    return shown.join(QLatin1Char(' '));
}

} // namespace

TEST(PrizeGrid, SlotListsOfOneToTwelvePrizesOpenEachGroupWithABandAndAFeaturedPrize) {
    // Each group holds seven prizes in nine slots: a band, its first prize twice, then the other
    // six. Eight prizes therefore open a second group at slot 9.
    const std::vector<std::pair<int, QString>> cases = {
        {1, "- 1 1"},
        {2, "- 1 1 2"},
        {7, "- 1 1 2 3 4 5 6 7"},
        {8, "- 1 1 2 3 4 5 6 7 - 8 8"},
        {12, "- 1 1 2 3 4 5 6 7 - 8 8 9 10 11 12"},
    };
    for (const auto& [count, expected] : cases)
        EXPECT_EQ(slotsOf(count), expected) << count;
}

TEST(PrizeGrid, ASecondPageContinuesTheGroupTheFirstLeftOpen) {
    std::vector<JiangPingModel> list;
    for (int i = 1; i <= 5; ++i)
        PrizeSlots::append(list, prize(i));
    // Five prizes make seven slots: the band, prize 1 twice, then prizes 2 to 5.
    ASSERT_EQ(list.size(), 7u);
    for (int i = 6; i <= 8; ++i)
        PrizeSlots::append(list, prize(i));
    // Three more prizes fill the first group to nine slots and open the second group, with its
    // band at slot 9 and prize 8 twice.
    ASSERT_EQ(list.size(), 12u);
    EXPECT_EQ(list[7].prize_id, 6);
    EXPECT_EQ(list[8].prize_id, 7);
    EXPECT_EQ(list[9].prize_id, 0); // the band's empty record
    EXPECT_EQ(list[10].prize_id, 8);
    EXPECT_EQ(list[11].prize_id, 8);
}

TEST(PrizeGrid, FramesOfEverySlotOnA320PointScreen) {
    // Three columns and two half-point gaps fill the width: 3 × 106.333 + 1 = 320.
    const double w = 319.0 / 3; // 106.333
    struct Case {
        int position;
        ui::Rect frame;
    };
    // Small tiles are 105 high with 0.5 gaps, and the featured tile spans two rows, 2 × 105 + 0.5
    // = 210.5. A 15-high band starts each group, and the second group begins at 331.5, right under
    // the third row (226.5 + 105).
    const std::vector<Case> cases = {
        {0, {0, 0, 320, 15}},
        {1, {0, 15.5, w, 210.5}},
        {2, {w + 0.5, 15.5, w, 105}},
        {3, {2 * w + 1, 15.5, w, 105}},
        {4, {w + 0.5, 121, w, 105}},
        {5, {2 * w + 1, 121, w, 105}},
        {6, {0, 226.5, w, 105}},
        {7, {w + 0.5, 226.5, w, 105}},
        {8, {2 * w + 1, 226.5, w, 105}},
        {9, {0, 331.5, 320, 15}},
        {10, {0, 347, w, 210.5}},
    };
    for (const auto& c : cases) {
        const ui::Rect f = CustomLayout::frameForItem(c.position, 320);
        EXPECT_DOUBLE_EQ(f.x(), c.frame.x()) << c.position;
        EXPECT_DOUBLE_EQ(f.y(), c.frame.y()) << c.position;
        EXPECT_DOUBLE_EQ(f.width(), c.frame.width()) << c.position;
        EXPECT_DOUBLE_EQ(f.height(), c.frame.height()) << c.position;
    }
    // The third column starts at 2 × 106.333 + 1.
    EXPECT_NEAR(CustomLayout::frameForItem(3, 320).x(), 213.667, 0.001);
}

TEST(PrizeGrid, ContentHeightFollowsTheLastSlotOfCataloguesOfOneToTwelve) {
    for (int count = 0; count <= 12; ++count) {
        std::vector<JiangPingModel> list;
        for (int i = 1; i <= count; ++i)
            PrizeSlots::append(list, prize(i));
        const int slotTotal = int(list.size());
        const double height = CustomLayout::contentHeight(slotTotal, 320);
        // No prizes means no slots and a height of zero.
        if (count == 0) {
            EXPECT_EQ(height, 0);
            continue;
        }
        // The height ends exactly at the last slot's bottom edge.
        EXPECT_DOUBLE_EQ(height, CustomLayout::frameForItem(slotTotal - 1, 320).maxY()) << count;
        // Tiles never overlap one another.
        for (int a = 0; a < slotTotal; ++a)
            for (int b = a + 1; b < slotTotal; ++b)
                EXPECT_FALSE(CustomLayout::frameForItem(a, 320).intersects(
                    CustomLayout::frameForItem(b, 320)))
                    << count << ": " << a << " and " << b;
    }
    // Two groups measure 2 × 331.5 = 663.
    EXPECT_DOUBLE_EQ(CustomLayout::contentHeight(18, 320), 663); // 14 prizes: two whole groups
}

TEST(PrizeGrid, TitlesAreCutToEightWholeCharacters) {
    // Eight characters are kept as they are; the ninth character of a longer title is dropped.
    EXPECT_EQ(PrizeTile::shownTitle(QStringLiteral("八个字的奖品名称")),
              QStringLiteral("八个字的奖品名称"));
    EXPECT_EQ(PrizeTile::shownTitle(QStringLiteral("九个字的奖品名称啊")),
              QStringLiteral("九个字的奖品名称"));
    // Characters outside the basic plane count once and are never split.
    const QString wide = QString::fromUcs4(U"😀😀😀😀😀😀😀😀😀");
    EXPECT_EQ(PrizeTile::shownTitle(wide), QString::fromUcs4(U"😀😀😀😀😀😀😀😀"));
}

TEST(PrizeGrid, ThePriceIsGreyOnlyForAMemberWhoCannotAffordIt) {
    struct Case {
        bool member;
        const char* balance; // nullptr: nothing stored
        int point;
        bool grey;
    };
    // The price is grey only when a member's stored balance is below it. A non-member never greys,
    // an equal balance can afford it, and a missing or non-numeric balance counts as 0, so prices
    // of 1 and 10 grey but 0 does not.
    const std::vector<Case> cases = {
        {true, "50", 80, true},   {false, "50", 80, false},  {true, "80", 80, false},
        {true, nullptr, 1, true}, {true, nullptr, 0, false}, {true, "abc", 10, true},
    };
    auto& store = ns::UserDefaults::standardUserDefaults();
    // The token and balance are set before each call, since the result depends on both at the
    // moment of the call.
    for (const auto& c : cases) {
        if (c.member)
            Config::setToken(QStringLiteral("tok"));
        else
            Config::removeToken();
        if (c.balance)
            store.setObject(QString::fromLatin1(c.balance), keys::survey_point);
        else
            store.removeObjectForKey(keys::survey_point);
        EXPECT_EQ(PrizeTile::priceGreyed(c.point), c.grey)
            << c.member << " " << (c.balance ? c.balance : "-") << " " << c.point;
    }
}

TEST(PrizeGrid, RecordsReadNullsAndWrongTypesAsZeroOrEmpty) {
    const JiangPingModel model = JiangPingModel::modelWithDic({{"prize_id", QJsonValue::Null},
                                                               {"title", 12},
                                                               {"point", "300"},
                                                               {"total", QJsonObject()},
                                                               {"exchange_num", "x"},
                                                               {"type", "5"}});
    // A null id reads as 0, and a numeric title reads as its text.
    EXPECT_EQ(model.prize_id, 0);
    EXPECT_EQ(model.title, QStringLiteral("12"));
    // Numeric strings convert: a point of 300 and a type of 5.
    EXPECT_EQ(model.point, 300);
    // With total an object and exchange_num not a number, remaining() is 0.
    EXPECT_EQ(model.remaining(), 0);
    EXPECT_EQ(model.type, 5);
}
