#pragma once

#include "common/records/BaseModel.h"
#include "platform/ui/Color.h"

#include <QJsonObject>
#include <QString>

// One task of an activity ("getActivityTasks"), with its review result and whether it is open,
// which the device works out from its dates against ns::Clock (a reply's "expired" is ignored).
class PMActivityTask : public BaseModel {
public:
    enum Expired { Open = 0, Ended = 1, NotBegun = 2 };
    enum Type { Photo = 1, Code = 2, Video = 3, Text = 4 };

    static PMActivityTask pmActivityTaskWithDic(const QJsonObject& dic);
    void initWithDic(const QJsonObject& dic);

    // Each keeps the text; a start day still to come makes the task NotBegun, an end day that
    // is over (its midnight more than a day ago) makes it Ended. Neither clears the other.
    void setStart_date(const QString& date);
    void setEnd_date(const QString& date);
    // Also sets auditStr ("驳回原因：" and the reason) when the reason is not empty.
    void setAudit(const QString& reason);

    int typeValue() const;
    int resultValue() const; // a missing result counts as 0

    // The row's status: its text (empty for a result outside 0 to 4), its button colour and
    // whether the arrow shows under the text.
    QString statusText() const;
    ui::Color statusColor() const;
    bool showsArrow() const;
    // A tap on the row opens the panel (every open task but a "合格" one).
    bool opensPanel() const { return expired == Open && resultValue() != 4; }
    // The panel's controls take no input ("不合格").
    bool controlsDisabled() const { return result == QStringLiteral("3"); }

    QString tid;
    QString subject;
    QString info;
    QString type; // "1" photo, "2" code, "3" video, "4" text
    QString start_date;
    QString end_date;
    int expired = Open;
    QString result;
    QString audit;
    QString auditStr;
    QString data;
};
