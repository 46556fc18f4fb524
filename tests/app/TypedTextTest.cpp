// What a member types reaches the server as typed. The table holds every text field and text view
// in src whose value goes out as the member's own text (every ui::TextField and ui::TextView the
// screens create, and the views derived from them). Left out by rule, their values keep the
// parameter text's space deletion: the log-in's account and password, the sign-up's phone number,
// code and passwords, the picture code, the password change, the phone and e-mail binding (values
// and codes), and the Alipay account, QQ number and ID-card number of the exchange forms.
#include "account/RegisterNickNameVC.h"
#include "common/screens/BaseViewController.h"
#include "common/widgets/HUDView.h"
#include "common/widgets/XJBarButtonItem.h"
#include "community/IWComposeViewController.h"
#include "community/IWComposeVivew.h"
#include "community/Topic.h"
#include "community/VoteChooseView.h"
#include "community/VoteDetailVC2.h"
#include "community/VoteHeaderView.h"
#include "home/ActivityViewController.h"
#include "home/TodoTaskView.h"
#include "net/Config.h"
#include "net/UserDefaultsKeys.h"
#include "personal/FeedViewController.h"
#include "personal/ReplaceNickNameViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "rewards/JiangPingModel.h"
#include "rewards/ShiWuViewController.h"
#include "rewards/ZhiFuBaoViewController.h"
#include "support/MemberScreens.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"

#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

// Named rather than anonymous: the unity build puts this file in one batch with others.
namespace typedtext {

const QString kTyped = QStringLiteral("a b");

ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}

class TypedText;

// One field: `typeAndSend` types kTyped into it through its screen (and fills what else the
// screen needs) and makes the member's gesture that sends; `read` answers the field's value as
// the server's JSON reader gets it from the request.
struct Field {
    const char* what;
    QString action;
    std::function<bool(TypedText&)> typeAndSend;
    std::function<QString(const sandbox::RecordedRequest&)> read;
};

class TypedText : public MemberScreens {
public:
    void SetUp() override {
        token = QStringLiteral("tok-typed");
        memberId = QStringLiteral("10001");
        MemberScreens::SetUp();
    }
};

QString parameter(const sandbox::RecordedRequest& request, const char* name) {
    return request.parameters.value(QLatin1String(name)).toString();
}

// ---- the exchange forms

template <typename Form> std::shared_ptr<Form> openExchangeForm(TypedText& t) {
    const std::pair<QString, QString> info[] = {
        {keys::name, "张三"},          {keys::address, "上海市演示路1号"},
        {keys::alipay, "13800138000"}, {keys::phoneNum, "13800138000"},
        {keys::valid_mobile, "Y"},     {keys::survey_point, "1280"}};
    for (const auto& [key, value] : info)
        store().setObject(value, key);
    auto form = std::make_shared<Form>();
    form->setModel(JiangPingModel::modelWithDic(
        {{"prize_id", 7}, {"title", "蓝牙音箱"}, {"point", 100}, {"total", 10}}));
    form->setHidesBottomBarWhenPushed(true);
    return t.push(form, QStringLiteral("填写兑换信息"));
}

template <typename Form> Field exchangeField(const char* what, int row, const char* name) {
    return {what, QStringLiteral("exchange"),
            [row](TypedText& t) {
                auto form = openExchangeForm<Form>(t);
                ui::TextField* field = form->rowViews().at(std::size_t(row))->detailTextfield();
                if (!t.driver.clear(field) || !t.driver.type(field, kTyped))
                    return false;
                t.driver.tap(form->confirmButton());
                return t.driver.answerAlert(QStringLiteral("确定"));
            },
            [name](const sandbox::RecordedRequest& r) { return parameter(r, name); }};
}

// ---- the composer

Field composerField(const char* what, int replyType, const QString& parentId) {
    return {what, QStringLiteral("bbsReply"),
            [replyType, parentId](TypedText& t) {
                auto composer = std::make_shared<IWComposeViewController>();
                composer->titleString = QStringLiteral("写评论");
                composer->parent_id = parentId;
                composer->to_pid = parentId;
                composer->bbsID = QStringLiteral("7");
                composer->tid = QStringLiteral("8");
                composer->replyType = replyType;
                IWComposeViewController::present(t.host.get(), composer, false);
                t.driver.settle();
                t.screen = composer;
                if (!t.driver.type(composer->tv(), kTyped))
                    return false;
                composer->sendItem()->trigger();
                return true;
            },
            [](const sandbox::RecordedRequest& r) { return parameter(r, "content"); }};
}

// ---- a topic's open vote with a free-text choice

QJsonObject voteTopic() {
    const QJsonArray options{
        QJsonObject{{"oid", 1}, {"txt", "A"}, {"settings", QJsonObject{{"other", 0}}}},
        QJsonObject{{"oid", 2}, {"txt", "其他"}, {"settings", QJsonObject{{"other", 1}}}}};
    const QJsonArray poll{QJsonObject{{"type", 2},
                                      {"poll_id", 31},
                                      {"title", "你更喜欢哪种口味"},
                                      {"count", 0},
                                      {"is_reply", 0},
                                      {"settings", QJsonObject{{"min_num", 0}, {"max_num", 0}}},
                                      {"option", options}}};
    return {{"code", 1},
            {"txt", ""},
            {"data", QJsonObject{{"bid", 7},
                                 {"subject", "茶"},
                                 {"introduction", ""},
                                 {"has_ps", 1},
                                 {"finish", 0},
                                 {"show_only_me", 0},
                                 {"response_format", QJsonObject{{"preg", 0}}},
                                 {"poll", poll}}}};
}

bool typeVoteText(TypedText& t) {
    t.scriptJson(QStringLiteral("getTopicDetail"), voteTopic());
    t.scriptJson(QStringLiteral("getComments"), {{"code", 2}, {"txt", ""}, {"data", QJsonArray()}});
    Topic topic;
    topic.tid = 5;
    topic.subject = QStringLiteral("口味调查");
    auto page = t.push(std::make_shared<VoteDetailVC2>(topic, QStringLiteral("7")), topic.subject);
    if (!t.driver.waitUntil(
            [&] {
                return page->voteHeaderView() &&
                       !page->voteHeaderView()->voteChooseView()->isHidden() &&
                       HUDView::currentOverlay() == nullptr;
            },
            30000))
        return false;
    VoteChooseView* choices = page->voteHeaderView()->voteChooseView();
    auto* field =
        static_cast<ui::TextField*>(choices->rowAt(1)->viewWithTag(VoteChooseView::FieldTag));
    if (!t.driver.type(field, kTyped))
        return false;
    return t.driver.tap(page->voteHeaderView()->voteBtn());
}

QString voteText(const sandbox::RecordedRequest& r) {
    const QJsonArray checked = r.parameters.value(QStringLiteral("checked")).toArray();
    return checked.isEmpty() ? QString() : checked.at(0)[QStringLiteral("other")].toString();
}

// ---- the activity centre's text task

bool typeTaskAnswer(TypedText& t) {
    t.scriptJson(QStringLiteral("myLiveActivitys"),
                 {{"code", 1},
                  {"txt", ""},
                  {"data", QJsonArray{QJsonObject{{"aid", "101"},
                                                  {"subject", "手环试用"},
                                                  {"info", "<p>说明</p>"},
                                                  {"reward", "500"},
                                                  {"start_date", "2026-01-01"},
                                                  {"end_date", "2099-12-31"},
                                                  {"status", "1"}}}}});
    t.scriptJson(QStringLiteral("getActivityTasks"),
                 {{"code", 1},
                  {"txt", ""},
                  {"data", QJsonArray{QJsonObject{{"tid", "1004"},
                                                  {"subject", "写下使用感受"},
                                                  {"info", "任务说明"},
                                                  {"type", "4"},
                                                  {"start_date", "2020-01-01"},
                                                  {"end_date", "2099-12-31"},
                                                  {"result", "0"}}}}});
    auto centre = t.push(std::make_shared<ActivityViewController>(), QStringLiteral("活动中心"));
    if (!t.driver.waitUntil([&] {
            return centre->tableView()->numberOfRowsInSection(0) == 1 &&
                   HUDView::currentOverlay() == nullptr;
        }))
        return false;
    if (!t.driver.tapRow(centre->tableView(), {0, 0}))
        return false;
    TodoTaskView* panel = centre->doTaskView();
    if (!panel || !t.driver.type(panel->textView(), kTyped))
        return false;
    return t.driver.tap(panel->submitBtn());
}

std::vector<Field> fields() {
    return {
        composerField("a reply to a topic", IWComposeViewController::TopicComment, "0"),
        composerField("a comment on a reply", IWComposeViewController::ReplyToReply, "601"),
        {"the free text of a vote", QStringLiteral("bbsVote"), typeVoteText, voteText},
        {"the feedback's subject", QStringLiteral("feedback"),
         [](TypedText& t) {
             auto page = t.push(std::make_shared<FeedViewController>(), QStringLiteral("意见反馈"));
             return t.driver.type(page->themetextField(), kTyped) &&
                    t.driver.type(page->feedTextView(), QStringLiteral("多一些问卷")) &&
                    t.driver.tap(page->finishButton());
         },
         [](const sandbox::RecordedRequest& r) { return parameter(r, "title"); }},
        {"the feedback's text", QStringLiteral("feedback"),
         [](TypedText& t) {
             auto page = t.push(std::make_shared<FeedViewController>(), QStringLiteral("意见反馈"));
             return t.driver.type(page->themetextField(), QStringLiteral("建议")) &&
                    t.driver.type(page->feedTextView(), kTyped) &&
                    t.driver.tap(page->finishButton());
         },
         [](const sandbox::RecordedRequest& r) { return parameter(r, "content"); }},
        exchangeField<ShiWuViewController>("the goods form's name", 0, "name"),
        exchangeField<ShiWuViewController>("the goods form's address", 1, "address"),
        exchangeField<ZhiFuBaoViewController>("the Alipay form's name", 0, "name"),
        {"the sign-up's nickname", QStringLiteral("updateNickname"),
         [](TypedText& t) {
             auto step = t.push(std::make_shared<RegisterNickNameVC>(), QStringLiteral("注册"));
             return t.driver.type(step->nickNameTextfield(), kTyped) &&
                    t.driver.tap(step->nextStepBtn());
         },
         [](const sandbox::RecordedRequest& r) { return parameter(r, "nickname"); }},
        {"the nickname page", QStringLiteral("updateNickname"),
         [](TypedText& t) {
             // Typed after the stored name: the button takes taps once the name differs.
             store().setObject(QStringLiteral("小红"), keys::nickName);
             auto page = t.push(std::make_shared<ReplaceNickNameViewController>(),
                                QStringLiteral("修改昵称"));
             return t.driver.type(page->nickNameTextField(), kTyped) &&
                    t.driver.tap(t.driver.findButton(QStringLiteral("保存")));
         },
         [](const sandbox::RecordedRequest& r) {
             return QString(parameter(r, "nickname")).remove(QStringLiteral("小红"));
         }},
        {"the text task's answer", QStringLiteral("doTask"), typeTaskAnswer,
         [](const sandbox::RecordedRequest& r) { return parameter(r, "data"); }},
    };
}

TEST_F(TypedText, EveryTypedFieldReachesTheServerWithItsSpaces) {
    for (const Field& field : fields()) {
        SCOPED_TRACE(field.what);
        // Any answer will do: what matters is what went out.
        scriptJson(field.action, {{"code", 0}, {"txt", "暂不受理"}});
        ASSERT_TRUE(field.typeAndSend(*this)) << "the field could not be typed into and sent";
        const auto request = waitForRequest(field.action);
        ASSERT_TRUE(request);
        EXPECT_EQ(field.read(*request), kTyped);
        // The refusal is told before the next field's screen comes.
        EXPECT_TRUE(driver.waitForAlert());
        while (const auto alert = driver.topAlert())
            ASSERT_TRUE(driver.answerAlert(alert->buttons.value(0)));
        startAgain();
    }
}

} // namespace typedtext
