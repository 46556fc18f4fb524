#pragma once

#include "LoginFixture.h"

#include "account/FirstPageViewController.h"
#include "app/AppScreens.h"
#include "app/PMTabBarController.h"
#include "common/records/RegisterManager.h"
#include "common/widgets/PhotoSourceSelectView.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/MediaPicker.h"
#include "platform/kit/PictureCodeView.h"
#include "platform/ui/Window.h"
#include "sandbox/CodeService.h"
#include "sandbox/ObjectStore.h"

#include <QMutex>

namespace signuptest {

// The phone number the sign-up tests register.
inline const QString kNumber = QStringLiteral("13912345678");

// The sign-up chain against the sandbox's code service and object store, with the scripted
// social client and picture picker, the clock fixed and the picture code predictable.
class SignUpFixture : public logintest::LoginFixture {
protected:
    // The picture code the view draws first with the injected source: "aB3x".
    static inline const QString kPictureCode = QStringLiteral("aB3x");

    void SetUp() override {
        LoginFixture::SetUp();
        AppScreens::registerAll();
        codes = sandbox::CodeService::installOn(sandbox());
        objects = sandbox::ObjectStore::installOn(sandbox());
        picker = std::make_shared<kit::ScriptedMediaPicker>();
        kit::MediaPicker::install(picker);
        ns::Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
        // Each code the view draws steps through this list: "aB3x", then "Zz90", and so on.
        kit::PictureCodeView::setRandomSource([this](int bound) {
            const QString order = kPictureCode + QStringLiteral("Zz90Qq12");
            if (bound != int(kit::PictureCodeView::Characters.size()))
                return 0;
            const QChar c = order.at(drawn++ % order.size());
            return int(kit::PictureCodeView::Characters.indexOf(c));
        });
        // The tab shell's home page asks for its summary once it is the root.
        scriptJson(QStringLiteral("home"),
                   {{"code", 1},
                    {"data", QJsonObject{{"users_num", 100}, {"exchange_list", QJsonArray{}}}}});
        scriptJson(QStringLiteral("myHome"),
                   {{"code", 1}, {"data", QJsonObject{{"avatar", "a.jpg"}, {"survey_num", 3}}}});
        scriptJson(QStringLiteral("myReward"), {{"code", 1}, {"data", QJsonArray{}}});
        scriptJson(QStringLiteral("updateAvatar"), {{"code", 1}, {"txt", "头像修改成功"}});
        scriptJson(QStringLiteral("updateNickname"), {{"code", 1}, {"txt", "昵称修改成功"}});
    }

    void TearDown() override {
        // A log-in's summary outlives the screens that closed before it: it has its answer
        // before the test ends.
        flushRequests();
        kit::PictureCodeView::setRandomSource({});
        kit::MediaPicker::install(nullptr);
        LoginFixture::TearDown();
    }

    // The start page as the screens put it: the first screen of the window's root stack.
    std::shared_ptr<FirstPageViewController> showStartPage() {
        auto page = std::make_shared<FirstPageViewController>();
        driver.showInNavigation(page);
        driver.settle();
        return page;
    }

    template <typename T> std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(driver.topController());
    }

    template <typename T> std::shared_ptr<T> waitForTop() {
        EXPECT_TRUE(driver.waitUntil([&] { return top<T>() != nullptr; })) << typeid(T).name();
        driver.settle();
        return top<T>();
    }

    bool tabShellIsRoot() const {
        auto* window = ui::Window::keyWindow();
        return window && dynamic_cast<PMTabBarController*>(window->rootViewController().get());
    }

    // Types the number and asks for the code on the SMS-code step; answers its "恭喜".
    void requestCode(const QString& number) {
        ASSERT_TRUE(driver.type(driver.findTextField(QStringLiteral("请输入手机号码")), number));
        const int before = sandbox().requestCount(QStringLiteral("sendCode"));
        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("发送验证码"))));
        ASSERT_TRUE(driver.waitUntil(
            [&] { return sandbox().requestCount(QStringLiteral("sendCode")) > before; }));
        ASSERT_TRUE(driver.waitForAlert());
        ASSERT_EQ(driver.topAlert()->title, QStringLiteral("恭喜"));
        ASSERT_TRUE(driver.answerAlert(QStringLiteral("确认")));
    }

    // Types the code the sandbox sent and goes on to the password step.
    void typeCodeAndGoOn(const QString& number) {
        ASSERT_TRUE(driver.type(driver.findTextField(QStringLiteral("请输入短信验证码")),
                                codes->lastCode(number)));
        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("下一步"))));
    }

    // Types the password twice and sends it.
    void typePasswordAndSend(const QString& password) {
        ASSERT_TRUE(
            driver.type(driver.findTextField(QStringLiteral("请输入6-12位密码")), password));
        ASSERT_TRUE(driver.type(driver.findTextField(QStringLiteral("请确认密码")), password));
        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("下一步"))));
    }

    // Picks a picture of the side from the album on the nickname step.
    void pickAvatar(int side) {
        picker->answerWithImage(ui::Image::imageWithData(support::pngPicture(side)));
        ASSERT_TRUE(driver.tap(driver.findByObjectName(QStringLiteral("avatarButton"))));
        driver.settle();
        const auto sheets = driver.findAll<PhotoSourceSelectView>();
        ASSERT_EQ(sheets.size(), 1u);
        ASSERT_TRUE(driver.tap(sheets.front()->albumButton()));
    }

    std::shared_ptr<sandbox::CodeService> codes;
    std::shared_ptr<sandbox::ObjectStore> objects;
    std::shared_ptr<kit::ScriptedMediaPicker> picker;
    int drawn = 0;
};

} // namespace signuptest
