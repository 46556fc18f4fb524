#pragma once

#include "community/ReplyPhoto.h"

// A video of a reply or comment: `filename` is the video's object name, `snapshot` its still.
class ReplyVideo : public ReplyPhoto {
public:
    static ReplyVideo modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    QString snapshot;
};
