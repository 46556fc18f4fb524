#include "home/QuestionnaireOpening.h"

#include "common/records/BaseModel.h"
#include "net/RequestParams.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"

#include <memory>

namespace {

// The "data" of an "isBasic" reply: "code" 0 means the profile is incomplete.
struct BasicCheck : BaseModel {
    int code = 0;
    explicit BasicCheck(const QJsonObject& dic) { fill(dic, QStringLiteral("code"), code); }
};

// The outcomes of one request of the opening: `answered` runs on an accepted reply; every other
// ending (a refusal, a lost log-in, a failure on the way, a reply whose log-in has ended) leaves
// the questionnaire unopened, told once the send call has dealt with it.
PMHttpTool::Outcomes openingStep(const QString& refusal, const QuestionnaireOpening::Done& done,
                                 PMHttpTool::Success answered) {
    auto accepted = std::make_shared<bool>(false);
    return {.success =
                [accepted, answered = std::move(answered)](const ServerReply& reply) {
                    *accepted = true;
                    answered(reply);
                },
            .refusal = refusal,
            .transportFailed = PMHttpTool::TransportFailed::Notice,
            .settled =
                [accepted, done] {
                    if (!*accepted)
                        done(QuestionnaireOpening::Outcome::NotOpened);
                }};
}

} // namespace

void QuestionnaireOpening::start(PMHttpTool::Owner owner, const QuestionnaireModel& questionnaire,
                                 Done done) {
    auto& store = ns::UserDefaults::standardUserDefaults();
    store.setObject(questionnaire.my_uid, keys::my_uid);
    store.setObject(QString::number(questionnaire.project_id), keys::project);
    store.setObject(questionnaire.project_name, keys::title);
    store.synchronize();
    PMHttpTool::send(owner, PMHttpTool::Road::OwnClient,
                     RequestParams::member(QStringLiteral("isBasic")),
                     openingStep(QStringLiteral("资料检查失败"), done,
                                 [owner, questionnaire, done](const ServerReply& reply) {
                                     // A success without the check's answer says nothing about the
                                     // profile.
                                     if (!reply.dataObject().contains(QStringLiteral("code")))
                                         return done(Outcome::CheckUnanswered);
                                     if (BasicCheck(reply.dataObject()).code == 0)
                                         return done(Outcome::ProfileIncomplete);
                                     prepare(owner, questionnaire, done);
                                 }));
}

void QuestionnaireOpening::prepare(PMHttpTool::Owner owner, const QuestionnaireModel& questionnaire,
                                   Done done) {
    PMHttpTool::send(owner, PMHttpTool::Road::OwnClient,
                     RequestParams::member(QStringLiteral("createSurveySource"))
                         .add(QStringLiteral("project"), questionnaire.project_id),
                     openingStep(QStringLiteral("打开问卷失败"), done,
                                 [done](const ServerReply&) { done(Outcome::Opened); }));
}
