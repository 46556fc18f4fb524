/*
 * Converts personal-information answers between the display texts in bundle property lists and the
 * codes the server exchanges. Most list answers travel as 1-based positions, with 0 for unset. The
 * car answer uses its 0-based index, with -1 for "没有". Gender travels as M or F, and house and
 * baby as 1 or 2 with opposite meanings. decode turns a "getBasic" model into texts, encode builds
 * the "updateBasic" values in updateBasicKeys order, and saveCheck returns the first failed
 * check's message. Each call to list reads its property list from the bundle again.
 */
#include "personal/PersonalAnswerCodes.h"

#include "common/records/GetSelfBasicInfoModel.h"
#include "common/records/RegisterManager.h"
#include "platform/foundation/Bundle.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

const QString kMale = QStringLiteral("男");
const QString kFemale = QStringLiteral("女");
const QString kNone = QStringLiteral("无");
const QString kHas = QStringLiteral("有");
const QString kNoCar = QStringLiteral("没有");
const QString kStudent = QStringLiteral("学生");

// The entry at a 1-based position; empty for 0 and for a position the list does not have.
QString entryAt(const QStringList& list, qint64 position) {
    // With list [a, b, c], position 1 gives a and 3 gives c, while 0, 4 and -1 give an empty
    // string.
    return position >= 1 && position <= list.size() ? list.at(position - 1) : QString();
}

// The 1-based position of the text; "0" when absent, empty when the list is empty.
QString positionCode(const QStringList& list, const std::optional<QString>& text) {
    if (list.isEmpty())
        return {};
    // With list [a, b, c], "b" gives "2", while a text not in the list (indexOf -1, plus 1) or an
    // absent text gives "0".
    return QString::number(text ? list.indexOf(*text) + 1 : 0);
}

bool isEmpty(const std::optional<QString>& text) {
    return !text || text->isEmpty();
}

int position(const QStringList& list, const std::optional<QString>& text) {
    // Like positionCode but as an int and without the empty-list case, so saveCheck can compare
    // positions numerically.
    return text ? int(list.indexOf(*text)) + 1 : 0;
}

} // namespace

QStringList PersonalAnswerCodes::list(const QString& name) {
    QStringList texts;
    // A missing or non-list property list gives an empty list, and each entry is taken through
    // toString.
    for (const QVariant& entry : ns::Bundle::propertyList(name).toList())
        texts.append(entry.toString());
    return texts;
}

PersonalAnswerCodes::Decoded PersonalAnswerCodes::decode(const GetSelfBasicInfoModel& model) {
    Decoded d;
    // Any gender other than "M" or "F" decodes as empty.
    d.sex = model.gender == QLatin1String("M")   ? kMale
            : model.gender == QLatin1String("F") ? kFemale
                                                 : QString();
    if (!model.birthday.isEmpty())
        d.birthday = model.birthday;
    d.marriage = entryAt(list(QStringLiteral("marry")), model.marriage);
    d.education = entryAt(list(QStringLiteral("education")), model.education);
    d.job = entryAt(list(QStringLiteral("work")), model.job);
    d.salary = entryAt(list(QStringLiteral("salary")), model.salary);
    d.family_income = entryAt(list(QStringLiteral("monthmoney")), model.family_income);
    // The car code is the 0-based position, with -1 for the first entry "没有" and 0 for unset.
    if (model.car == -1)
        d.car = kNoCar;
    else if (model.car != 0)
        d.car = entryAt(list(QStringLiteral("car")), qint64(model.car) + 1);
    // The two fields map 1 and 2 in opposite ways: house 1 is "无" and baby 1 is "有"; any other
    // code leaves the text empty.
    d.house = model.house == 1 ? kNone : model.house == 2 ? kHas : QString();
    d.baby = model.baby == 1 ? kHas : model.baby == 2 ? kNone : QString();
    if (!model.baby_birthday.isEmpty())
        d.baby_birthday = model.baby_birthday;
    return d;
}

std::optional<PersonalAnswerCodes::Place> PersonalAnswerCodes::place(int provinceCode,
                                                                     int cityCode) {
    // A zero code returns nothing before any list is read.
    if (provinceCode == 0 || cityCode == 0)
        return std::nullopt;
    // Provinces and cities share the one list "citycity", and both codes index it 1-based.
    const QStringList names = list(QStringLiteral("citycity"));
    Place p;
    p.provinceName = entryAt(names, provinceCode);
    p.cityName = entryAt(names, cityCode);
    if (p.provinceName.isEmpty() || p.cityName.isEmpty())
        return std::nullopt;
    p.provinceCode = provinceCode;
    p.cityCode = cityCode;
    p.text =
        provinceCode == cityCode ? p.provinceName : p.provinceName + QLatin1Char(' ') + p.cityName;
    return p;
}

QString PersonalAnswerCodes::placeText(const QString& provinceName, const QString& cityName) {
    // Compares names, not codes, and shows the city alone when they match.
    return cityName == provinceName ? cityName : provinceName + QLatin1Char(' ') + cityName;
}

QStringList PersonalAnswerCodes::updateBasicKeys() {
    // Fourteen keys, in the same order as the fourteen values that encode returns.
    return {QStringLiteral("gender"),        QStringLiteral("birthday"),
            QStringLiteral("marriage"),      QStringLiteral("education"),
            QStringLiteral("job"),           QStringLiteral("salary"),
            QStringLiteral("family_income"), QStringLiteral("house"),
            QStringLiteral("car"),           QStringLiteral("car_model"),
            QStringLiteral("baby"),          QStringLiteral("baby_birthday"),
            QStringLiteral("province"),      QStringLiteral("city")};
}

QStringList PersonalAnswerCodes::encode(const RegisterManager& a, const QString& provinceCode,
                                        const QString& cityCode) {
    // The inverse of decode's gender mapping; an unset sex sends an empty value.
    const QString gender = a.sex == kMale     ? QStringLiteral("M")
                           : a.sex == kFemale ? QStringLiteral("F")
                                              : QString();
    const QString house = a.house == kNone  ? QStringLiteral("1")
                          : a.house == kHas ? QStringLiteral("2")
                                            : QString();
    QString car;
    if (a.car == kNoCar) {
        car = QStringLiteral("-1");
    } else if (a.car) {
        // A car text found in the list sends its 0-based index; a text not found leaves car empty.
        const qsizetype index = list(QStringLiteral("car")).indexOf(*a.car);
        if (index >= 0)
            car = QString::number(index);
    }
    // Any baby answer other than "有", unset included, sends "2".
    const QString baby = a.baby == kHas ? QStringLiteral("1") : QStringLiteral("2");
    const QString babyBirthday =
        baby == QLatin1String("1") ? a.baby_birthday.value_or(QString()) : QString();
    return {gender,
            a.birthday.value_or(QString()),
            positionCode(list(QStringLiteral("marry")), a.marriage),
            positionCode(list(QStringLiteral("education")), a.education),
            positionCode(list(QStringLiteral("work")), a.job),
            positionCode(list(QStringLiteral("salary")), a.salary),
            positionCode(list(QStringLiteral("monthmoney")), a.family_income),
            house,
            car,
            QStringLiteral("0"),
            baby,
            babyBirthday,
            provinceCode,
            cityCode};
}

std::optional<QString> PersonalAnswerCodes::saveCheck(const RegisterManager& a, bool hasPlaceCodes,
                                                      const QDateTime& now) {
    // The checks run in a fixed order, and only the first failure's message is returned.
    if (isEmpty(a.sex))
        return QStringLiteral("请选择性别");
    if (isEmpty(a.birthday))
        return QStringLiteral("请选择生日");
    if (isEmpty(a.marriage))
        return QStringLiteral("请选择婚姻状况");
    if (isEmpty(a.education))
        return QStringLiteral("请选择学历");
    if (isEmpty(a.job))
        return QStringLiteral("请选择职业");
    // A student may leave the monthly salary unset.
    if (a.job != kStudent && isEmpty(a.salary))
        return QStringLiteral("请选择月薪");
    if (isEmpty(a.family_income))
        return QStringLiteral("请选择家庭月收入");
    if (isEmpty(a.house))
        return QStringLiteral("请选择房产");
    // The place needs both the city text and the codes that were picked with it.
    if (isEmpty(a.city) || !hasPlaceCodes)
        return QStringLiteral("请选择所在地");
    if (isEmpty(a.car))
        return QStringLiteral("请选择私家车");
    if (isEmpty(a.baby))
        return QStringLiteral("请选择是否有孩子");
    if (a.baby == kHas && isEmpty(a.baby_birthday))
        return QStringLiteral("请选择最小孩子生日");
    // A birth date whose first four characters are no year counts as year 0: old enough here,
    // and the server has the last word on it.
    if (now.date().year() - a.birthday->left(4).toInt() <= 13)
        return QStringLiteral("年龄不能低于14岁");
    const int salary = position(list(QStringLiteral("salary")), a.salary);
    const int familyIncome = position(list(QStringLiteral("monthmoney")), a.family_income);
    // A salary at position 3 needs a family income at position 2 or more: 1 + 1 < 3 fails, but 2 +
    // 1 < 3 does not; an unset salary is position 0 and never fails.
    if (familyIncome + 1 < salary)
        return QStringLiteral("家庭收入必须大于月收入");
    return std::nullopt;
}

double PersonalAnswerCodes::ageInYears(const QDateTime& chosen, const QDateTime& now) {
    // The device's UTC offset, in seconds, is added; at UTC+8 that is 28800 seconds.
    const double offset = now.toLocalTime().offsetFromUtc();
    const double seconds =
        double(now.toMSecsSinceEpoch() - chosen.toMSecsSinceEpoch()) / 1000.0 + offset;
    // Divides by 365-day years, so 730 days gives exactly 2.0.
    return seconds / 86400.0 / 365.0;
}

std::optional<QDateTime> PersonalAnswerCodes::dateFromSheetResult(const QString& text) {
    static const QRegularExpression shape(
        QStringLiteral(R"(^(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}) ([+-])(\d{2})(\d{2})$)"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int sign = m.captured(2) == QLatin1String("-") ? -1 : 1;
    // "+0530" gives 5·3600 + 30·60 = 19800 seconds, and "-0100" gives -3600.
    const int offset = sign * (m.captured(3).toInt() * 3600 + m.captured(4).toInt() * 60);
    QDateTime when = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A string that fits the pattern but names no real time, such as month 13, fails here.
    if (!when.isValid())
        return std::nullopt;
    // Keeps the parsed wall-clock fields and reads them in the captured offset rather than in
    // local time.
    when.setTimeZone(QTimeZone(offset));
    return when;
}
