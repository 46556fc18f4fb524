/*
 * Reads a catalogue prize from its JSON and lays prizes out in the grid's slot groups of nine,
 * where a slot's position alone tells its kind.
 */
#include "rewards/JiangPingModel.h"

namespace {
constexpr int kGroupSize = 9;
}

JiangPingModel JiangPingModel::modelWithDic(const QJsonObject& dic) {
    JiangPingModel model;
    model.initWithDic(dic);
    return model;
}

void JiangPingModel::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("prize_id"), prize_id);
    fill(dic, QStringLiteral("title"), title);
    fill(dic, QStringLiteral("picture"), picture);
    fill(dic, QStringLiteral("point"), point);
    fill(dic, QStringLiteral("price"), price);
    fill(dic, QStringLiteral("total"), total);
    fill(dic, QStringLiteral("exchange_num"), exchange_num);
    fill(dic, QStringLiteral("type"), type);
    fill(dic, QStringLiteral("description"), description);
    fill(dic, QStringLiteral("remark"), remark);
    fill(dic, QStringLiteral("add_datetime"), add_datetime);
}

namespace PrizeSlots {

Kind kindAt(int position) {
    switch (position % kGroupSize) {
    case 0:
        return Kind::Band;
    case 1:
        return Kind::Featured;
    default:
        return Kind::Small;
    }
}

// A group starts whenever the count is a multiple of nine, empty included: appending A to [] gives
// [band, A, A], six more prizes bring it to nine, and the next one adds a band and itself twice
// again.
void append(std::vector<JiangPingModel>& list, const JiangPingModel& prize) {
    if (list.size() % kGroupSize == 0) {
        list.push_back(JiangPingModel());
        list.push_back(prize);
    }
    list.push_back(prize);
}

} // namespace PrizeSlots
