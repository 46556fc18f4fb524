/*
 * Sets up the questionnaire tab tests on top of the sandbox. It installs the web site, sets the
 * token tok-survey, marks mobile and email as valid, and registers the default user agent with the
 * bundle's short version as suffix. open builds the questionnaire screen and shows it through
 * host; TearDown closes it before the sandbox stops. The remaining helpers build list items and
 * reply envelopes for scripting the server.
 */
#include "QuestionnaireTabFixture.h"

#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/UserAgent.h"
#include "support/TestEnvironment.h"

void QuestionnaireTabFixture::SetUp() {
    SandboxFixture::SetUp();
    site = sandbox::WebSite::installOn(sandbox());
    Config::setToken(QStringLiteral("tok-survey"));
    auto& store = ns::UserDefaults::standardUserDefaults();
    store.setObject(QStringLiteral("Y"), keys::valid_mobile);
    store.setObject(QStringLiteral("Y"), keys::valid_email);
    ui::UserAgent::registerDefaultWithSuffix(ns::Bundle::shortVersion());
}

void QuestionnaireTabFixture::TearDown() {
    // The screens go before the sandbox, so no reply reaches a test that has ended.
    host.close(driver);
    // Dropping the fixture's reference after closing lets the settle that follows process the
    // screen's last events before the sandbox goes.
    screen.reset();
    driver.settle();
    SandboxFixture::TearDown();
}

void QuestionnaireTabFixture::open() {
    screen = std::make_shared<WenJuanViewController>();
    screen->setTitle(QStringLiteral("问卷"));
    host.show(driver, screen);
}

bool QuestionnaireTabFixture::waitForCount(const QString& action, int count, int timeoutMs) {
    // Passes once at least count requests for the action have been recorded, so extra requests
    // also pass.
    return driver.waitUntil([&] { return sandbox().requestCount(action) >= count; }, timeoutMs);
}

void QuestionnaireTabFixture::chooseSegment(int index) {
    screen->segementHeader()->segementControl()->tapSegment(index);
}

QJsonObject QuestionnaireTabFixture::survey(int id, const QString& uid, const QString& name,
                                            int client, int points) {
    // start_time and end_time are the same for every item; only the id, uid, name, client and
    // points vary.
    return {{"project_id", id},       {"my_uid", uid},        {"project_name", name},
            {"client", client},       {"point_c", points},    {"start_time", 1711929600},
            {"end_time", 1717171200}, {"manual_reward", "0"}, {"welcome_info", "欢迎参与"}};
}

QJsonObject QuestionnaireTabFixture::history(int id, const QString& name, int status, int points) {
    // point and jfb both take points; finish_sataus is always 1.
    return {{"project_id", id},   {"project_name", name}, {"confirm_sataus", status},
            {"finish_sataus", 1}, {"point", points},      {"jfb", points}};
}

QJsonObject QuestionnaireTabFixture::reply(int code, const QJsonArray& items) {
    // The envelope the list endpoints answer with: code, an empty txt and the items as data.
    return {{"code", code}, {"txt", ""}, {"data", items}};
}
