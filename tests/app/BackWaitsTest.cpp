// "返回" keeps the member on a screen only while the request (or the step off the road) whose
// outcome the screen must show is under way. Every screen that names such a request
// (backWaitsFor) is read from the sources, and each is left by "返回" in each state of its guard.
#include "account/AccountDetailVC.h"
#include "account/LockPhoneNumViewController.h"
#include "common/screens/BaseViewController.h"
#include "net/Config.h"
#include "net/RequestParams.h"
#include "personal/ReplaceNickNameViewController.h"
#include "personal/persondetailViewController.h"
#include "platform/ui/NavigationController.h"
#include "rewards/JiangPingModel.h"
#include "rewards/ShiWuViewController.h"
#include "sandbox/HttpServer.h"
#include "support/AnsweredActions.h"
#include "support/Printing.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <memory>

namespace {

using Maker = std::function<std::shared_ptr<BaseViewController>()>;

// One way to make each screen that names the request "返回" waits for.
const std::map<QString, Maker>& makers() {
    // Keys are class names as found in the headers; a row may make a different class under its
    // key. The exchange form gets a prize model before it is shown.
    static const std::map<QString, Maker> table = {
        {"AccountDetailVC", [] { return std::make_shared<AccountDetailVC>(); }},
        {"CodeBindingViewController",
         [] { return std::make_shared<LockPhoneNumViewController>(); }},
        {"persondetailViewController",
         [] { return std::make_shared<persondetailViewController>(); }},
        {"ReplaceNickNameViewController",
         [] { return std::make_shared<ReplaceNickNameViewController>(); }},
        {"ExchangeFormViewController",
         [] {
             auto form = std::make_shared<ShiWuViewController>();
             form->setModel(JiangPingModel::modelWithDic(
                 {{"prize_id", 7}, {"title", "蓝牙音箱"}, {"point", "100"}, {"type", 5}}));
             return form;
         }},
    };
    return table;
}

// The classes of src whose header overrides backWaitsFor().
QStringList screensThatWaitOnBack() {
    // Headers are read from the source tree beside the sandbox directory.
    const QDir src(QDir::cleanPath(QStringLiteral(POLLMINT_SANDBOX_DIR "/../src")));
    // Matches a class declaration at the start of a line with a base list and captures its name.
    static const QRegularExpression classLine(QStringLiteral(R"(^class (\w+)\s*:)"));
    QStringList found;
    QDirIterator files(src.path(), {QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile header(files.next());
        if (!header.open(QIODevice::ReadOnly))
            continue;
        // An override line is credited to the nearest class line above it in the same header.
        // Before any class line, that name is empty.
        QString current;
        for (const QString& line : QString::fromUtf8(header.readAll()).split(QLatin1Char('\n'))) {
            if (const auto match = classLine.match(line); match.hasMatch())
                current = match.captured(1);
            if (line.contains(QLatin1String("backWaitsFor() const override")))
                found << current;
        }
    }
    // Sorted so that the order of traces is stable from run to run.
    found.sort();
    return found;
}

class BackWaits : public SandboxFixture {
protected:
    void SetUp() override {
        SandboxFixture::SetUp();
        // A token is set so that member requests are built with one.
        Config::setToken(QStringLiteral("tok-back"));
    }
    void TearDown() override {
        driver.setRoot(nullptr);
        SandboxFixture::TearDown();
    }

    support::ScreenDriver driver;
};

} // namespace

TEST_F(BackWaits, OnlyWhileTheRequestOrStepItWaitsForIsUnderWay) {
    const QStringList screens = screensThatWaitOnBack();
    // Guards against a scan that finds too few screens; the found names are printed on failure.
    ASSERT_GE(screens.size(), 5) << screens.join(QLatin1Char(' ')).toStdString();
    enum class State { Free, Sending, Stepping, HeldAfterItsOutcome };
    struct Case {
        const char* what;
        State state;
        bool waits;
    };
    const Case cases[] = {
        {"nothing under way", State::Free, false},
        {"a request under way", State::Sending, true},
        {"a step off the road under way", State::Stepping, true},
        {"held after its outcome, closing", State::HeldAfterItsOutcome, false},
    };
    const QString probe = QStringLiteral("backProbe");
    for (const QString& name : screens) {
        SCOPED_TRACE(name.toStdString());
        // A new waiting screen in the sources fails here until a maker is added for it.
        ASSERT_TRUE(makers().contains(name)) << "a screen that waits on 返回 needs its row here";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // A plain root sits under the screen, so leaving pops back to one controller and
            // staying leaves two.
            auto root = std::make_shared<ui::ViewController>();
            root->setTitle(QStringLiteral("底"));
            auto nav = driver.showInNavigation(root);
            std::shared_ptr<BaseViewController> screen = makers().at(name)();
            nav->pushViewController(screen, false);
            driver.settle();
            ASSERT_TRUE(screen->backWaitsFor());
            // backWaitsFor gives the guard as const, but the cases must send through it or hold
            // it.
            auto& guard = const_cast<TapGuard&>(*screen->backWaitsFor());

            sandbox::Reply held = sandbox::Reply::json({{"code", 1}, {"txt", ""}});
            // The gated reply keeps a Sending request under way until the gate opens.
            held.gate = std::make_shared<sandbox::ReplyGate>();
            sandbox().script(probe, held);
            support::AnsweredActions answered;
            std::function<void()> step;
            switch (c.state) {
            case State::Free:
                break;
            case State::Sending:
                PMHttpTool::send({screen.get(), guard}, PMHttpTool::Road::Quiet,
                                 RequestParams::member(probe), {});
                break;
            case State::Stepping:
                // offRoad starts a step through the guard and returns the function that ends it.
                // That function is called after the checks.
                step = PMHttpTool::offRoad({screen.get(), guard}, [] {});
                break;
            case State::HeldAfterItsOutcome:
                // Holding marks the guard as kept after its outcome, which must not stop the
                // member from leaving.
                guard.hold();
                break;
            }

            screen->onClickedLeftBack();
            driver.settle();
            // A waiting screen keeps both controllers and shows the notice; otherwise the stack
            // pops to the root and no notice appears.
            EXPECT_EQ(nav->viewControllers().size(), c.waits ? 2u : 1u);
            EXPECT_EQ(driver.hasText(BaseViewController::backWaitsNotice()), c.waits);

            // The gate opens in every case so no request is left pending, and a Sending case waits
            // for its answer before the next case.
            held.gate->open();
            if (c.state == State::Sending) {
                ASSERT_TRUE(answered.waitFor(probe));
            }
            if (step)
                step();
            // Clearing the root drops the screen before the next case.
            driver.setRoot(nullptr);
            driver.settle();
        }
    }
}
