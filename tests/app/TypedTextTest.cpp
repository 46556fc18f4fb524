// What a member types reaches the server as typed. Every parameter src sends is read from the
// sources: one sent as the member's own text (`addFreeText`, `addFreeJson`) has its field driven
// here from the screen, spaces and all; every other one keeps the parameter text's space deletion
// and is listed with the reason (the log-in's account and password, codes, accounts and numbers,
// ids, the device's values). A parameter added without a row fails the table's test.
#include "account/RegisterNickNameVC.h"
#include "common/screens/BaseViewController.h"
#include "common/widgets/HUDView.h"
#include "common/widgets/PhotoSourceSelectView.h"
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

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

// Named rather than anonymous: the unity build puts this file in one batch with others.
namespace typedtext {

const QString kTyped = QStringLiteral("a b");

// The exchange forms' stored details and the nickname page's stored name are written through this
// shared standard store before their screens open.
ns::UserDefaults& store() {
    return ns::UserDefaults::standardUserDefaults();
}

// Declared ahead because Field's typeAndSend takes a TypedText& before the class is defined.
class TypedText;

// One field: `typeAndSend` types kTyped into it through its screen (and fills what else the
// screen needs) and makes the member's gesture that sends; `source` (under src) adds it to the
// request as `parameter`; `read` answers the field's value as the server's JSON reader gets it
// from the request (the parameter itself when not given).
struct Field {
    // Shown through SCOPED_TRACE and in the table test's failure messages.
    const char* what;
    // The request name that is scripted and waited for. Several rows share one, for example both
    // feedback rows use "feedback".
    QString action;
    const char* source;
    QString parameter;
    // Answers false when a driver step fails (typing, tapping, waiting or answering an alert).
    // ASSERT_TRUE then ends the whole test, not only this field.
    std::function<bool(TypedText&)> typeAndSend;
    // When left empty, the test reads parameters[parameter] as a string. A vote's checked is an
    // array, so voteText digs the typed text out of it.
    std::function<QString(const sandbox::RecordedRequest&)> read = {};
};

class TypedText : public MemberScreens {
public:
    // The member's token and id are assigned before MemberScreens::SetUp is called, so whatever
    // that setup does with them uses these values.
    void SetUp() override {
        token = QStringLiteral("tok-typed");
        memberId = QStringLiteral("10001");
        MemberScreens::SetUp();
    }
};

// A parameter missing from the request reads as an empty string, which then fails the comparison
// with kTyped.
QString parameter(const sandbox::RecordedRequest& request, const char* name) {
    return request.parameters.value(QLatin1String(name)).toString();
}

// ---- the exchange forms

template <typename Form> std::shared_ptr<Form> openExchangeForm(TypedText& t) {
    // Every stored detail is written before the form is created, so anything the form takes from
    // the store is already present when it opens.
    const std::pair<QString, QString> info[] = {
        {keys::name, "张三"},          {keys::address, "上海市演示路1号"},
        {keys::alipay, "13800138000"}, {keys::phoneNum, "13800138000"},
        {keys::valid_mobile, "Y"},     {keys::survey_point, "1280"}};
    for (const auto& [key, value] : info)
        store().setObject(value, key);
    // Each call builds a new form, so one field's run does not start from another run's edits.
    auto form = std::make_shared<Form>();
    form->setModel(JiangPingModel::modelWithDic(
        {{"prize_id", 7}, {"title", "蓝牙音箱"}, {"point", 100}, {"total", 10}}));
    form->setHidesBottomBarWhenPushed(true);
    return t.push(form, QStringLiteral("填写兑换信息"));
}

// The row index picks the form's text field. On the goods form 0 is the name and 1 the address; on
// the other form 0 is the name. All exchange forms share one source file and action, so their
// sites differ only by parameter.
template <typename Form> Field exchangeField(const char* what, int row, const char* name) {
    return {what, QStringLiteral("exchange"), "rewards/ExchangeFormViewController.cpp",
            QLatin1String(name), [row](TypedText& t) {
                auto form = openExchangeForm<Form>(t);
                ui::TextField* field = form->rowViews().at(std::size_t(row))->detailTextfield();
                // The field is cleared first, so it holds only kTyped even if the form filled it
                // from the seeded store.
                if (!t.driver.clear(field) || !t.driver.type(field, kTyped))
                    return false;
                // The confirm tap's result is ignored. Success rests on a confirming alert
                // appearing and being answered, and the request goes out after that.
                t.driver.tap(form->confirmButton());
                return t.driver.answerAlert(QStringLiteral("确定"));
            }};
}

// ---- the composer

Field composerField(const char* what, int replyType, const QString& parentId) {
    // Both composer rows share the action bbsReply, this source and the parameter content. They
    // differ only in replyType and the parent ids: a topic comment under "0", and a reply to a
    // reply under "601".
    return {what, QStringLiteral("bbsReply"), "community/IWComposeSending.cpp",
            QStringLiteral("content"), [replyType, parentId](TypedText& t) {
                auto composer = std::make_shared<IWComposeViewController>();
                composer->titleString = QStringLiteral("写评论");
                composer->parent_id = parentId;
                composer->to_pid = parentId;
                composer->bbsID = QStringLiteral("7");
                composer->tid = QStringLiteral("8");
                composer->replyType = replyType;
                // The composer is presented rather than pushed, and settle lets that finish before
                // typing. Assigning t.screen keeps a shared owner of the composer after this
                // lambda returns.
                IWComposeViewController::present(t.host.get(), composer, false);
                t.driver.settle();
                t.screen = composer;
                if (!t.driver.type(composer->tv(), kTyped))
                    return false;
                // The send item is triggered directly. Its outcome is not awaited here, because
                // the test waits for the bbsReply request itself.
                composer->sendItem()->trigger();
                return true;
            }};
}

// ---- a topic's open vote with a free-text choice

// `withComment`: the vote asks for a comment, which the composer sends before the vote.
QJsonObject voteTopic(bool withComment) {
    // Option 2 carries settings.other = 1. It is the free-text choice whose row, rowAt(1),
    // typeVoteText types into.
    const QJsonArray options{
        QJsonObject{{"oid", 1}, {"txt", "A"}, {"settings", QJsonObject{{"other", 0}}}},
        QJsonObject{{"oid", 2}, {"txt", "其他"}, {"settings", QJsonObject{{"other", 1}}}}};
    const QJsonArray poll{QJsonObject{{"type", 2},
                                      {"poll_id", 31},
                                      {"title", "你更喜欢哪种口味"},
                                      {"count", 0},
                                      {"is_reply", withComment ? 1 : 0},
                                      {"settings", QJsonObject{{"min_num", 0}, {"max_num", 0}}},
                                      {"option", options}}};
    // A code of 1 marks a loaded topic here, while the loop scripts code 0 with a message for the
    // action under test and expects an alert for it.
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

bool typeVoteText(TypedText& t, bool withComment) {
    t.scriptJson(QStringLiteral("getTopicDetail"), voteTopic(withComment));
    // getComments answers with an empty data array, so the page has no comments to load beside the
    // vote.
    t.scriptJson(QStringLiteral("getComments"), {{"code", 2}, {"txt", ""}, {"data", QJsonArray()}});
    Topic topic;
    topic.tid = 5;
    topic.subject = QStringLiteral("口味调查");
    auto page = t.push(std::make_shared<VoteDetailVC2>(topic, QStringLiteral("7")), topic.subject);
    // Waits up to 30000 ms until the header exists, its choice view is visible and no HUD overlay
    // is shown, so the field is present and uncovered before typing.
    if (!t.driver.waitUntil(
            [&] {
                return page->voteHeaderView() &&
                       !page->voteHeaderView()->voteChooseView()->isHidden() &&
                       HUDView::currentOverlay() == nullptr;
            },
            30000))
        return false;
    VoteChooseView* choices = page->voteHeaderView()->voteChooseView();
    // Row 1 is the second option, the one with settings.other = 1. Its text field is found by
    // FieldTag and cast, since viewWithTag answers a plain view.
    auto* field =
        static_cast<ui::TextField*>(choices->rowAt(1)->viewWithTag(VoteChooseView::FieldTag));
    if (!t.driver.type(field, kTyped) || !t.driver.tap(page->voteHeaderView()->voteBtn()))
        return false;
    // Without a comment, the vote button's tap alone sends. Otherwise bbsReply is scripted to
    // succeed with a pid, since the loop scripted a refusal only for bbsVote.
    if (!withComment)
        return true;
    // The reply kinds' sheet, then the composer of the comment; the vote follows its reply.
    t.scriptJson(QStringLiteral("bbsReply"),
                 {{"code", 1}, {"txt", ""}, {"data", QJsonObject{{"pid", 700}}}});
    // Taken as the last of the sheets found once at least one exists, then its camera button is
    // tapped.
    PhotoSourceSelectView* sheet = nullptr;
    if (!t.driver.waitUntil([&] {
            const auto sheets = t.driver.findAll<PhotoSourceSelectView>();
            sheet = sheets.empty() ? nullptr : sheets.back();
            return sheet != nullptr;
        }) ||
        !t.driver.tap(sheet->cameraButton())) // a reply without a video
        return false;
    std::shared_ptr<IWComposeViewController> composer;
    // The comment's composer is presented inside a navigation controller on the page, so it is
    // looked for as that controller's top view controller until it appears.
    if (!t.driver.waitUntil([&] {
            auto nav = std::dynamic_pointer_cast<ui::NavigationController>(
                page->presentedViewController());
            composer =
                nav ? std::dynamic_pointer_cast<IWComposeViewController>(nav->topViewController())
                    : nullptr;
            return composer != nullptr;
        }))
        return false;
    // The comment is a fixed text, not kTyped: only the vote's free text is compared.
    if (!t.driver.type(composer->tv(), QStringLiteral("同意")))
        return false;
    composer->sendItem()->trigger();
    return true;
}

// Only the first entry of checked is read, and its other member is taken as a string. An empty
// checked array gives an empty string and a failing comparison.
QString voteText(const sandbox::RecordedRequest& r) {
    const QJsonArray checked = r.parameters.value(QStringLiteral("checked")).toArray();
    return checked.isEmpty() ? QString() : checked.at(0)[QStringLiteral("other")].toString();
}

// ---- the activity centre's text task

bool typeTaskAnswer(TypedText& t) {
    // One activity and one task are scripted, so the centre's table ends up with exactly the
    // single row that is tapped below.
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
    // A null doTaskView means the row tap opened no panel, which counts as a failure to type and
    // send.
    TodoTaskView* panel = centre->doTaskView();
    if (!panel || !t.driver.type(panel->textView(), kTyped))
        return false;
    return t.driver.tap(panel->submitBtn());
}

// Each row's source and parameter must name a free site found by readParameters, and every free
// site needs a row here. The table test checks both.
std::vector<Field> fields() {
    return {
        composerField("a reply to a topic", IWComposeViewController::TopicComment, "0"),
        composerField("a comment on a reply", IWComposeViewController::ReplyToReply, "601"),
        {"the free text of a vote", QStringLiteral("bbsVote"), "community/VoteDetailVC2.cpp",
         QStringLiteral("checked"), [](TypedText& t) { return typeVoteText(t, false); }, voteText},
        {"the free text of a vote sent with its comment", QStringLiteral("bbsVote"),
         "community/IWComposeSending.cpp", QStringLiteral("checked"),
         [](TypedText& t) { return typeVoteText(t, true); }, voteText},
        {"the feedback's subject", QStringLiteral("feedback"), "personal/FeedViewController.cpp",
         QStringLiteral("title"),
         [](TypedText& t) {
             // Each feedback row types kTyped into one field and a fixed text into the other, so
             // both fields are filled and only the field under test carries the space.
             auto page = t.push(std::make_shared<FeedViewController>(), QStringLiteral("意见反馈"));
             return t.driver.type(page->themetextField(), kTyped) &&
                    t.driver.type(page->feedTextView(), QStringLiteral("多一些问卷")) &&
                    t.driver.tap(page->finishButton());
         }},
        {"the feedback's text", QStringLiteral("feedback"), "personal/FeedViewController.cpp",
         QStringLiteral("content"),
         [](TypedText& t) {
             // Mirror of the row above: the subject gets a fixed text and the feedback text gets
             // kTyped.
             auto page = t.push(std::make_shared<FeedViewController>(), QStringLiteral("意见反馈"));
             return t.driver.type(page->themetextField(), QStringLiteral("建议")) &&
                    t.driver.type(page->feedTextView(), kTyped) &&
                    t.driver.tap(page->finishButton());
         }},
        exchangeField<ShiWuViewController>("the goods form's name", 0, "name"),
        exchangeField<ShiWuViewController>("the goods form's address", 1, "address"),
        exchangeField<ZhiFuBaoViewController>("the Alipay form's name", 0, "name"),
        {"the sign-up's nickname", QStringLiteral("updateNickname"),
         "account/RegisterNickNameVC.cpp", QStringLiteral("nickname"),
         [](TypedText& t) {
             auto step = t.push(std::make_shared<RegisterNickNameVC>(), QStringLiteral("注册"));
             return t.driver.type(step->nickNameTextfield(), kTyped) &&
                    t.driver.tap(step->nextStepBtn());
         }},
        {"the nickname page", QStringLiteral("updateNickname"),
         "personal/ReplaceNickNameViewController.cpp", QStringLiteral("nickname"),
         [](TypedText& t) {
             // Typed after the stored name: the button takes taps once the name differs.
             store().setObject(QStringLiteral("小红"), keys::nickName);
             auto page = t.push(std::make_shared<ReplaceNickNameViewController>(),
                                QStringLiteral("修改昵称"));
             return t.driver.type(page->nickNameTextField(), kTyped) &&
                    t.driver.tap(t.driver.findButton(QStringLiteral("保存")));
         },
         [](const sandbox::RecordedRequest& r) {
             // If the page keeps the stored name in the field, typing appends kTyped to it.
             // Removing the stored name leaves the typed part to compare, so the read works with
             // or without a prefill.
             return QString(parameter(r, "nickname")).remove(QStringLiteral("小红"));
         }},
        {"the text task's answer", QStringLiteral("doTask"), "home/ActivityViewController.cpp",
         QStringLiteral("data"), typeTaskAnswer},
    };
}

TEST_F(TypedText, EveryTypedFieldReachesTheServerWithItsSpaces) {
    for (const Field& field : fields()) {
        SCOPED_TRACE(field.what);
        // Any answer will do: what matters is what went out.
        scriptJson(field.action, {{"code", 0}, {"txt", "暂不受理"}});
        ASSERT_TRUE(field.typeAndSend(*this)) << "the field could not be typed into and sent";
        // Gives an empty result if no request with the action is recorded, and the ASSERT then
        // stops the test.
        const auto request = waitForRequest(field.action);
        ASSERT_TRUE(request);
        EXPECT_EQ(field.read ? field.read(*request)
                             : request->parameters.value(field.parameter).toString(),
                  kTyped);
        // The refusal is told before the next field's screen comes.
        EXPECT_TRUE(driver.waitForAlert());
        // Each alert still shown is answered with its first button until none remains, so none is
        // left over for the next field's screen.
        while (const auto alert = driver.topAlert())
            ASSERT_TRUE(driver.answerAlert(alert->buttons.value(0)));
        startAgain();
    }
}

// A parameter src sends without its spaces, and why it may: `parameter` as the source adds it (its
// name, or the expression that gives the names), in `source` only when given.
struct Kept {
    // Either a bare name or the exact text of a non-literal first argument, such as names.at(i),
    // matching how readParameters records the site.
    const char* parameter;
    const char* why;
    // Null matches the name in any file. When set, the row matches only in that file, which the
    // table requires for any name that is also sent as free text.
    const char* source = nullptr;
};

// Shared reasons for the rows below; rows with a one-off reason spell it out in place.
const char* const kIds = "an id, a count or a choice the app holds";
const char* const kDevice = "the device's own value";
const char* const kSecret = "a token, a password or a code";
const char* const kAccount = "an account or a number, which holds no spaces";

// Every row must match at least one plain site. Rows for nickname give a source, once per file,
// because nickname is also a free name elsewhere.
std::vector<Kept> kept() {
    return {
        {"action", kIds},
        {"rows", kIds},
        {"offset", kIds},
        {"tid", kIds},
        {"bid", kIds},
        {"poll_id", kIds},
        {"parent_id", kIds},
        {"to_pid", kIds},
        {"parent_post_id", kIds},
        {"only_me", kIds},
        {"attachment_ids", kIds},
        {"file_name", "the name the upload gave the file"},
        {"file_type", kIds},
        {"snapshot", "the name the upload gave the picture"},
        {"avatar", "the name the upload gave the picture"},
        {"project", kIds},
        {"prize", kIds},
        {"taskId", kIds},
        {"activityId", kIds},
        {"method", kIds},
        {"sns", kIds},
        {"gender", kIds},
        {"uid", "the platform account's id"},
        {"unionID", "the platform account's id"},
        {"nickname", "the platform account's name, as the platform gives it",
         "account/SocialLoginFlow.cpp"},
        {"nickname", "the platform account's name, as the platform gives it",
         "account/AccountDetailVC.cpp"},
        {"names.at(i)", "the profile's answer codes", "personal/ProfileSave.cpp"},
        {"duid", kDevice},
        {"imei", kDevice},
        {"mac", kDevice},
        {"brand", kDevice},
        {"model", kDevice},
        {"platform", kDevice},
        {"version", kDevice},
        {"deviceToken", kDevice},
        {"token", kSecret},
        {"accessToken", kSecret},
        {"password", kSecret},
        {"old_password", kSecret},
        {"code", kSecret},
        {"account", kAccount},
        {"mobile", kAccount},
        {"email", kAccount},
        {"kind_.valueParameter", kAccount, "account/CodeBindingViewController.cpp"},
        {"alipay", kAccount},
        {"qq", kAccount},
        {"id_card", kAccount},
    };
}

// Every parameter src adds to a request (the send call's own code aside), as "<file> <parameter>";
// `free` gets those added as the member's own text.
void readParameters(QSet<QString>& plain, QSet<QString>& free) {
    // The src tree is located relative to the POLLMINT_SANDBOX_DIR string macro. It is asserted to
    // exist, so a wrong path fails instead of yielding no sites.
    const QDir src(QDir::cleanPath(QStringLiteral(POLLMINT_SANDBOX_DIR "/../src")));
    ASSERT_TRUE(src.exists());
    // Matches a call to add, addJson, addFreeText or addFreeJson and captures its first argument:
    // the shortest text before the first comma, trimmed. For example,
    // .addFreeText(QStringLiteral("content"), text) captures addFreeText and
    // QStringLiteral("content").
    static const QRegularExpression added(
        QStringLiteral(R"(\.(add|addJson|addFreeText|addFreeJson)\(\s*([^,]+?)\s*,)"));
    // Reduces a string literal of word characters, bare or wrapped in QStringLiteral, to the name.
    // Any other argument stays as written.
    static const QRegularExpression literal(
        QStringLiteral(R"re(^(?:QStringLiteral\()?"(\w+)"\)?$)re"));
    QDirIterator files(src.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        // Site paths are relative to src, the same form as Field::source and Kept::source.
        const QString file = src.relativeFilePath(files.next());
        if (file.startsWith(QLatin1String("net/")) || file.startsWith(QLatin1String("platform/")))
            continue;
        QFile source(src.filePath(file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(source.readAll());
        for (auto found = added.globalMatch(text); found.hasNext();) {
            const auto match = found.next();
            const auto name = literal.match(match.captured(2));
            const QString site =
                file + QLatin1Char(' ') + (name.hasMatch() ? name.captured(1) : match.captured(2));
            (match.captured(1).startsWith(QLatin1String("addFree")) ? free : plain).insert(site);
        }
    }
    // An empty plain set means the scan found nothing, and the checks that follow would then pass
    // without checking anything.
    ASSERT_FALSE(plain.isEmpty());
}

// The table of typed fields and the kept parameters cover every parameter of the sources: a new
// parameter needs its row, and a field sent as the member's text is driven above.
TEST(TypedTextTable, HoldsEveryParameterOfTheSources) {
    QSet<QString> plain, free;
    // Needed because an ASSERT inside the void helper returns only from the helper; this stops the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(readParameters(plain, free));
    // Only the names of the free sites, used at the end to require a source on kept rows with
    // those names.
    QSet<QString> freeNames;
    for (const QString& site : free)
        freeNames.insert(site.section(QLatin1Char(' '), 1));

    QSet<QString> driven;
    for (const Field& field : fields()) {
        const QString site = QLatin1String(field.source) + QLatin1Char(' ') + field.parameter;
        driven.insert(site);
        // Both directions are checked: each driven row must be a free site, and, in the next loop,
        // each free site must have a driven row.
        EXPECT_TRUE(free.contains(site))
            << field.what << ": " << site.toStdString() << " is not sent as the member's text";
    }
    for (const QString& site : free)
        EXPECT_TRUE(driven.contains(site))
            << site.toStdString() << " is sent as the member's text: its field needs a row";

    QSet<QString> used;
    for (const QString& site : plain) {
        const QString file = site.section(QLatin1Char(' '), 0, 0);
        const QString name = site.section(QLatin1Char(' '), 1);
        bool found = false;
        for (const Kept& row : kept())
            if (name == QLatin1String(row.parameter) &&
                (!row.source || file == QLatin1String(row.source))) {
                found = true;
                used.insert(QLatin1String(row.parameter) + QLatin1Char(' ') +
                            QLatin1String(row.source ? row.source : ""));
            }
        EXPECT_TRUE(found) << site.toStdString()
                           << " has no row: the member's text goes with addFreeText or "
                              "addFreeJson and a typed field's row, anything else a kept row";
    }
    for (const Kept& row : kept()) {
        SCOPED_TRACE(row.parameter);
        // A kept row that matched no plain site fails here, so rows for parameters no longer sent
        // must be removed.
        EXPECT_TRUE(used.contains(QLatin1String(row.parameter) + QLatin1Char(' ') +
                                  QLatin1String(row.source ? row.source : "")))
            << "no such parameter in src";
        // A name sent as the member's text somewhere is kept file by file.
        EXPECT_TRUE(row.source || !freeNames.contains(QLatin1String(row.parameter)));
    }
}

} // namespace typedtext
