/*
 * Runs the profile form's save in steps the owner calls. check tells whether the stored answers
 * may be sent, send posts them as "updateBasic", and prepareQuestionnaire posts
 * "createSurveySource" for the stored project. The answers come from RegisterManager and the place
 * codes from the standard user defaults. Each outcome goes to the caller's done callback.
 */
#include "personal/ProfileSave.h"

#include "common/records/RegisterManager.h"
#include "net/RequestParams.h"
#include "net/UserDefaultsKeys.h"
#include "personal/PersonalAnswerCodes.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

namespace {

ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}

} // namespace

std::optional<QString> ProfileSave::check() {
    // The place counts as answered only when both the city code and the province code are stored;
    // either one alone gives false.
    const bool hasPlaceCodes = store().stringForKey(keys::cityCode).has_value() &&
                               store().stringForKey(keys::provinceCode).has_value();
    return PersonalAnswerCodes::saveCheck(RegisterManager::shareManager(), hasPlaceCodes,
                                          ns::Clock::now());
}

void ProfileSave::send(PMHttpTool::Owner owner, std::function<void(const Saved&)> done) {
    RequestParams params = RequestParams::member(QStringLiteral("updateBasic"));
    const QStringList names = PersonalAnswerCodes::updateBasicKeys();
    const QStringList values =
        PersonalAnswerCodes::encode(RegisterManager::shareManager(),
                                    store().stringForKey(keys::provinceCode).value_or(QString()),
                                    store().stringForKey(keys::cityCode).value_or(QString()));
    // Names and values pair up by index. When the value list is shorter than the names, each
    // missing value is sent as an empty string, since QStringList::value returns a default.
    for (qsizetype i = 0; i < names.size(); ++i)
        params.add(names.at(i), values.value(i));
    PMHttpTool::send(owner, PMHttpTool::Road::OwnClient, params,
                     {.success = [done](const ServerReply& reply) {
                         // Code 1 is acceptance and carries the server's text. Any other code is a
                         // refusal whose text falls back to the given message, and code -1 also
                         // marks the log-in as lost.
                         if (reply.code == 1)
                             done({.accepted = true, .text = reply.txt});
                         else
                             done({.text = reply.refusalText(QStringLiteral("保存个人资料失败")),
                                   .loginLost = reply.code == -1});
                     }});
}

void ProfileSave::prepareQuestionnaire(PMHttpTool::Owner owner,
                                       std::function<void(std::optional<QString> myUid)> done) {
    // The key is read before the request and captured, so done gets it even though success removes
    // it; with no key stored it is an empty string.
    const QString myUid = store().stringForKey(keys::my_uid).value_or(QString());
    const QString project = store().stringForKey(keys::project).value_or(QString());
    // A refusal and a lost log-in alike leave the questionnaire unprepared.
    const auto unprepared = [done](const ServerReply&) { done(std::nullopt); };
    PMHttpTool::send(owner, PMHttpTool::Road::OwnClient,
                     RequestParams::member(QStringLiteral("createSurveySource"))
                         .add(QStringLiteral("project"), project),
                     {.success =
                          [done, myUid](const ServerReply&) {
                              // The key is removed and written out before done runs, so it is
                              // already gone from the store when the caller gets it.
                              store().removeObjectForKey(keys::my_uid);
                              store().synchronize();
                              done(myUid);
                          },
                      .refusal = QStringLiteral("打开问卷失败"),
                      .refused = unprepared,
                      // The form leaves at once: an alert of its own would have no screen left
                      // to act for. The next request of the member meets the lost log-in.
                      .loginLost = PMHttpTool::LoginLost::Silent,
                      .onLoginLost = unprepared});
}
