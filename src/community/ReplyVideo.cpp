/*
 * Reads a video: the filename and aid through ReplyPhoto's reading, then the snapshot.
 */
#include "community/ReplyVideo.h"

ReplyVideo ReplyVideo::modelWithDic(const QJsonObject& dic) {
    ReplyVideo video;
    video.initWithDic(dic);
    return video;
}

void ReplyVideo::initWithDic(const QJsonObject& dic) {
    ReplyPhoto::initWithDic(dic);
    fill(dic, QStringLiteral("snapshot"), snapshot);
}
