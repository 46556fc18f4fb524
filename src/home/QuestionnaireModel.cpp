/*
 * Builds a questionnaire record from one entry of a list reply: plain fields are copied by the
 * reply's key names, while id, start and end times go through setters that also derive display
 * texts. Each setter runs only when the reply gives a number, text or bool for its key, so a
 * missing or null key leaves both the value and its text at their defaults.
 */
#include "home/QuestionnaireModel.h"

#include "net/MyMD5.h"

#include <QDateTime>

namespace {

// Whether the reply gives the key a value that fills a field (not null, not a list).
bool gives(const QJsonObject& dic, const QString& key) {
    // Null, arrays, objects and absent keys (undefined) all give false.
    const QJsonValue v = dic.value(key);
    return v.isDouble() || v.isString() || v.isBool();
}

} // namespace

QuestionnaireModel QuestionnaireModel::modelWithDic(const QJsonObject& dic) {
    QuestionnaireModel model;
    model.initWithDic(dic);
    return model;
}

void QuestionnaireModel::initWithDic(const QJsonObject& dic) {
    // Guarding keeps project_idStr empty when the id is not given, rather than deriving "P0000000"
    // from the default 0.
    if (gives(dic, QStringLiteral("project_id"))) {
        int id = 0;
        fill(dic, QStringLiteral("project_id"), id);
        setProject_id(id);
    }
    fill(dic, QStringLiteral("my_uid"), my_uid);
    fill(dic, QStringLiteral("project_name"), project_name);
    fill(dic, QStringLiteral("manual_reward"), manual_reward);
    fill(dic, QStringLiteral("client"), client);
    fill(dic, QStringLiteral("point_c"), point_c);
    fill(dic, QStringLiteral("point_q"), point_q);
    fill(dic, QStringLiteral("point_s"), point_s);
    fill(dic, QStringLiteral("point_t"), point_t);
    if (gives(dic, QStringLiteral("start_time"))) {
        int seconds = 0;
        fill(dic, QStringLiteral("start_time"), seconds);
        setStart_time(seconds);
    }
    if (gives(dic, QStringLiteral("end_time"))) {
        int seconds = 0;
        fill(dic, QStringLiteral("end_time"), seconds);
        setEnd_time(seconds);
    }
    fill(dic, QStringLiteral("welcome_info"), welcome_info);
}

void QuestionnaireModel::setProject_id(int projectId) {
    project_id = projectId;
    // "%7d" pads to at least seven characters with spaces, which become zeros: 42 gives "     42",
    // then "0000042", then "P0000042"; an id of eight digits keeps all of them and gets no
    // padding.
    project_idStr = QStringLiteral("P") +
                    QString::asprintf("%7d", projectId).replace(QLatin1Char(' '), QLatin1Char('0'));
}

void QuestionnaireModel::setStart_time(int seconds) {
    start_time = seconds;
    startTimeStr = MyMD5::dateStrFromTimeStamp(seconds);
}

void QuestionnaireModel::setEnd_time(int seconds) {
    end_time = seconds;
    // fromSecsSinceEpoch reads the seconds in local time, so the same stamp can show a different
    // day in another time zone.
    endTimeStr = QStringLiteral("预计截止日期 ") +
                 QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd"));
}
