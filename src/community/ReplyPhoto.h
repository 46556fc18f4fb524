#pragma once

#include "common/records/BaseModel.h"

#include <QJsonObject>
#include <QString>

// A photo of a reply or comment: its object name inside the topic's folder of the object store.
class ReplyPhoto : public BaseModel {
public:
    static ReplyPhoto modelWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    QString filename;
    int aid = 0;
};
