#include "home/QuestionnaireOpening.h"

#include "common/records/BaseModel.h"
#include "net/RequestParams.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// The "data" of an "isBasic" reply: "code" 0 means the profile is incomplete.
struct BasicCheck : BaseModel {
    int code = 0;
    explicit BasicCheck(const QJsonObject& dic) { fill(dic, QStringLiteral("code"), code); }
};

} // namespace

void QuestionnaireOpening::start(PMHttpTool::Owner owner, const QuestionnaireModel& questionnaire,
                                 Done done) {
    auto& store = ns::UserDefaults::standardUserDefaults();
    store.setObject(questionnaire.my_uid, keys::my_uid);
    store.setObject(QString::number(questionnaire.project_id), keys::project);
    store.setObject(questionnaire.project_name, keys::title);
    store.synchronize();
    PMHttpTool::send(
        owner, PMHttpTool::Road::OwnClient, RequestParams::member(QStringLiteral("isBasic")),
        {.success =
             [owner, questionnaire, done](const ServerReply& reply) {
                 // A success without the check's answer says nothing about the profile.
                 if (!reply.dataObject().contains(QStringLiteral("code")))
                     return done(Outcome::CheckUnanswered);
                 if (BasicCheck(reply.dataObject()).code == 0)
                     return done(Outcome::ProfileIncomplete);
                 prepare(owner, questionnaire, done);
             },
         .refusal = QStringLiteral("资料检查失败"),
         .refused = [done](const ServerReply&) { done(Outcome::NotOpened); },
         .onLoginLost = [done](const ServerReply&) { done(Outcome::NotOpened); },
         .transportFailed = PMHttpTool::TransportFailed::Notice,
         .onTransportFailed = [done](const ns::HttpError&) { done(Outcome::NotOpened); }});
}

void QuestionnaireOpening::prepare(PMHttpTool::Owner owner, const QuestionnaireModel& questionnaire,
                                   Done done) {
    PMHttpTool::send(
        owner, PMHttpTool::Road::OwnClient,
        RequestParams::member(QStringLiteral("createSurveySource"))
            .add(QStringLiteral("project"), questionnaire.project_id),
        {.success = [done](const ServerReply&) { done(Outcome::Opened); },
         .refusal = QStringLiteral("打开问卷失败"),
         .refused = [done](const ServerReply&) { done(Outcome::NotOpened); },
         .onLoginLost = [done](const ServerReply&) { done(Outcome::NotOpened); },
         .transportFailed = PMHttpTool::TransportFailed::Notice,
         .onTransportFailed = [done](const ns::HttpError&) { done(Outcome::NotOpened); }});
}
