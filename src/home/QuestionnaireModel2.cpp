/*
 * Builds a history record from one reply entry and turns the numeric review result into its
 * display text. Only confirm_sataus has a derived text, and it is set only when the reply carries
 * a value for that key; the text comes from a fixed table of ten entries.
 */
#include "home/QuestionnaireModel2.h"

#include <array>

QuestionnaireModel2 QuestionnaireModel2::modelWithDic(const QJsonObject& dic) {
    QuestionnaireModel2 model;
    model.initWithDic(dic);
    return model;
}

void QuestionnaireModel2::initWithDic(const QJsonObject& dic) {
    fill(dic, QStringLiteral("project_id"), project_id);
    fill(dic, QStringLiteral("project_name"), project_name);
    fill(dic, QStringLiteral("back_time"), back_time);
    fill(dic, QStringLiteral("finish_sataus"), finish_sataus);
    const QJsonValue status = dic.value(QStringLiteral("confirm_sataus"));
    // Without a usable value, setConfirm_sataus is not called and confirm_satausStr stays empty.
    if (status.isDouble() || status.isString() || status.isBool()) {
        int value = 0;
        fill(dic, QStringLiteral("confirm_sataus"), value);
        setConfirm_sataus(value);
    }
    fill(dic, QStringLiteral("point"), point);
    fill(dic, QStringLiteral("jfb"), jfb);
}

void QuestionnaireModel2::setConfirm_sataus(int status) {
    confirm_sataus = status;
    confirm_satausStr = statusText(status);
}

QString QuestionnaireModel2::statusText(int status) {
    // Built once on first call; position in the array is the status code.
    static const std::array<QString, 10> texts = {
        QStringLiteral("待审核"),   QStringLiteral("成功"),     QStringLiteral("配额已满"),
        QStringLiteral("被甄别"),   QStringLiteral("时间短"),   QStringLiteral("IP重复"),
        QStringLiteral("电脑重复"), QStringLiteral("城市不符"), QStringLiteral("非目标城市"),
        QStringLiteral("代理上网")};
    // Negative and too-large codes both fall back to index 2: status 12 or -1 gives "配额已满", while
    // 5 gives "IP重复".
    if (status < 0 || status >= int(texts.size()))
        return texts[2];
    return texts[std::size_t(status)];
}
