/*
 * Reads a photo's filename and aid from a dictionary with BaseModel's fill.
 */
#include "community/ReplyPhoto.h"

ReplyPhoto ReplyPhoto::modelWithDic(const QJsonObject& dic) {
    ReplyPhoto photo;
    photo.initWithDic(dic);
    return photo;
}

void ReplyPhoto::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("filename"), filename);
    fill(dic, QStringLiteral("aid"), aid);
}
