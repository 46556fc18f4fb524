#pragma once

#include "common/records/BaseModel.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The process-wide record that carries values between screens that do not hold each other: the
// sign-up's phone number, SMS code, nickname and picked avatar, the personal-information form's
// twelve answers (their display texts) and the avatar page's picked picture. It has no behaviour:
// every value starts absent, stays until overwritten and is never persisted; screens copy what
// must last into the settings store themselves. Main thread only.
class RegisterManager : public BaseModel {
public:
    // Made on first use, once, and kept for the life of the process.
    static RegisterManager& shareManager();
    // Every value absent again: a log-in's end leaves nothing of the member here.
    void forget() { *this = RegisterManager(); }

    std::optional<QString> phoneNum;
    std::optional<QString> DuanXin;
    std::optional<QString> nickName;
    std::optional<QByteArray> headerImageData;

    // The personal-information answers as the form shows them.
    std::optional<QString> sex;
    std::optional<QString> birthday;
    std::optional<QString> marriage;
    std::optional<QString> education;
    std::optional<QString> job;
    std::optional<QString> salary;
    std::optional<QString> family_income;
    std::optional<QString> house;
    std::optional<QString> car;
    std::optional<QString> city;
    std::optional<QString> baby;
    std::optional<QString> baby_birthday;

    void setPhoneNum(const std::optional<QString>& value) { phoneNum = value; }
    void setDuanXin(const std::optional<QString>& value) { DuanXin = value; }
    void setNickName(const std::optional<QString>& value) { nickName = value; }
    void setHeaderImageData(const std::optional<QByteArray>& value) { headerImageData = value; }
    void setSex(const std::optional<QString>& value) { sex = value; }
    void setBirthday(const std::optional<QString>& value) { birthday = value; }
    void setMarriage(const std::optional<QString>& value) { marriage = value; }
    void setEducation(const std::optional<QString>& value) { education = value; }
    void setJob(const std::optional<QString>& value) { job = value; }
    void setSalary(const std::optional<QString>& value) { salary = value; }
    void setFamily_income(const std::optional<QString>& value) { family_income = value; }
    void setHouse(const std::optional<QString>& value) { house = value; }
    void setCar(const std::optional<QString>& value) { car = value; }
    void setCity(const std::optional<QString>& value) { city = value; }
    void setBaby(const std::optional<QString>& value) { baby = value; }
    void setBaby_birthday(const std::optional<QString>& value) { baby_birthday = value; }
};
