/*
 * Reads a task from a reply object and derives its state from it. The date setters compare the
 * days with ns::Clock and set expired, setAudit builds the rejection text, and the status methods
 * map the trimmed result and expired to a text, a colour and the arrow.
 */
#include "home/PMActivityTask.h"

#include "common/widgets/AppColors.h"
#include "platform/foundation/Clock.h"

#include <array>

namespace {

constexpr qint64 kDaySeconds = 86400;
constexpr ui::Color kBlue = ui::Color::rgb(79, 141, 255);
constexpr ui::Color kGrey = ui::Color::rgb(146, 146, 146);

// Midnight of the "yyyy-MM-dd" day in the device's time zone; invalid when it is no such day.
QDateTime dayStart(const QString& date) {
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    // An unreadable date yields an invalid time, which both date setters treat as leaving expired
    // unchanged.
    return day.isValid() ? day.startOfDay() : QDateTime();
}

} // namespace

PMActivityTask PMActivityTask::pmActivityTaskWithDic(const QJsonObject& dic) {
    PMActivityTask task;
    task.initWithDic(dic);
    return task;
}

void PMActivityTask::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("tid"), tid);
    fill(dic, QStringLiteral("subject"), subject);
    fill(dic, QStringLiteral("info"), info);
    fill(dic, QStringLiteral("type"), type);
    fill(dic, QStringLiteral("result"), result);
    fill(dic, QStringLiteral("data"), data);
    QString reason;
    fill(dic, QStringLiteral("audit"), reason);
    setAudit(reason);
    QString start;
    fill(dic, QStringLiteral("start_date"), start);
    // Start is set before end, so a task with both a future start and a long-past end ends up
    // Ended.
    setStart_date(start);
    QString end;
    fill(dic, QStringLiteral("end_date"), end);
    setEnd_date(end);
}

void PMActivityTask::setStart_date(const QString& date) {
    start_date = date;
    const QDateTime start = dayStart(date);
    if (start.isValid() && ns::Clock::now() < start)
        expired = NotBegun;
}

void PMActivityTask::setEnd_date(const QString& date) {
    end_date = date;
    const QDateTime end = dayStart(date);
    // Example: with the end day's midnight at T, the task is still open at T plus 23 hours and
    // Ended from just past T plus 24 hours.
    if (end.isValid() && end.secsTo(ns::Clock::now()) > kDaySeconds)
        expired = Ended;
}

void PMActivityTask::setAudit(const QString& reason) {
    audit = reason;
    if (!reason.isEmpty())
        auditStr = QStringLiteral("驳回原因：%1").arg(reason);
}

int PMActivityTask::typeValue() const {
    return type.toInt();
}

int PMActivityTask::resultValue() const {
    // Surrounding spaces are removed, and text that is not a number also gives 0.
    return result.trimmed().toInt();
}

QString PMActivityTask::statusText() const {
    if (expired == Ended)
        return QStringLiteral("过期");
    if (expired == NotBegun)
        return QStringLiteral("未开始");
    static const std::array<QString, 5> texts = {QStringLiteral("待做"), QStringLiteral("驳回"),
                                                 QStringLiteral("待审核"), QStringLiteral("不合格"),
                                                 QStringLiteral("合格")};
    const int value = resultValue();
    return value >= 0 && value < int(texts.size()) ? texts[std::size_t(value)] : QString();
}

ui::Color PMActivityTask::statusColor() const {
    // The colour is grey for any task that is not open; for an open task it is red for 0 and 1,
    // blue for 2 and grey for the rest.
    if (expired != Open)
        return kGrey;
    switch (resultValue()) {
    case 0:
    case 1:
        return AppColors::red;
    case 2:
        return kBlue;
    default:
        return kGrey;
    }
}

bool PMActivityTask::showsArrow() const {
    const int value = resultValue();
    return expired == Open && value >= 0 && value <= 2;
}
