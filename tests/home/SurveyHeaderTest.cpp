// The questionnaire tab's header with its PC tips, and the bind hint of an empty list.
#include "common/widgets/AppColors.h"
#include "home/BindHintView.h"
#include "home/ScanButton.h"
#include "home/ThreeSegmentHeader.h"
#include "net/Deployment.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ViewController.h"
#include "support/Printing.h"
#include "support/ScreenDriver.h"

#include <gtest/gtest.h>

namespace {

struct DelegateRecorder : ThreeSegmentHeaderDelegate, BindHintViewDelegate {
    // Records each delegate call: segment reports in order, scan taps as a count, and bind titles
    // in order.
    std::vector<int> segments;
    int scans = 0;
    QStringList binds;
    void hasSelectedSegIndex(int index) override { segments.push_back(index); }
    void onCLickedScanToLogin() override { ++scans; }
    void needToBind(const QString& title) override { binds << title; }
};

// A plain screen holding one view, shown on the driver's window.
class Holder : public ui::ViewController {
public:
    // content_ is only added as a subview when the screen loads its view, which happens once
    // driver.show displays it.
    explicit Holder(ui::View* content) : content_(content) {}

protected:
    void viewDidLoad() override { view()->addSubview(content_); }

private:
    ui::View* content_;
};

} // namespace

TEST(ThreeSegmentHeader, ShowIndexSelectsTheSegmentTogglesTheTipsAndReports) {
    DelegateRecorder recorder;
    // Each setShowIndex selects segment 1 "网页问卷", 0 "手机问卷" or 2 "历史问卷". The scan tips show only on
    // 1, and every call is reported once.
    ThreeSegmentHeader header({0, 0, 320, 190});
    header.setDelegate(&recorder);
    struct Case {
        int index;
        QString title;
        bool tips;
    };
    const std::vector<Case> cases = {
        {1, "网页问卷", true}, {0, "手机问卷", false}, {2, "历史问卷", false}};
    for (const Case& c : cases) {
        header.setShowIndex(c.index);

        const auto* control = header.segementControl();
        EXPECT_EQ(control->titleForSegmentAtIndex(control->selectedSegmentIndex()), c.title);
        EXPECT_EQ(header.scanTipsView()->isHidden(), !c.tips) << c.index;
        EXPECT_EQ(recorder.segments.back(), c.index);
    }
    EXPECT_EQ(recorder.segments.size(), cases.size());
}

TEST(ThreeSegmentHeader, TappingTheSelectedSegmentReportsNothing) {
    DelegateRecorder recorder;
    ThreeSegmentHeader header({0, 0, 320, 190});
    header.setDelegate(&recorder);

    // The header starts on segment 0. Tapping it again reports nothing, tapping 1 reports 1, and a
    // second tap on 1 reports nothing.
    header.segementControl()->tapSegment(0);
    header.segementControl()->tapSegment(1);
    header.segementControl()->tapSegment(1);

    EXPECT_EQ(recorder.segments, std::vector<int>{1});
}

TEST(ThreeSegmentHeader, PcTipsNameTheDesktopHostAndTheScanButtonReachesTheOwner) {
    DelegateRecorder recorder;
    support::ScreenDriver driver;
    auto* header = new ThreeSegmentHeader({0, 0, 320, 190});
    driver.show(std::make_shared<Holder>(header));
    header->setDelegate(&recorder); // after building, as the tab does
    // The tips name Deployment's desktop login host in their first step.
    header->setShowIndex(1);

    EXPECT_TRUE(driver.hasText(QStringLiteral("以下问卷需要登录网站作答")));
    EXPECT_TRUE(
        driver.hasText(QStringLiteral("第一步：使用电脑访问:") + Deployment::desktopLoginHost()));
    EXPECT_TRUE(driver.hasText(QStringLiteral("第二步：点击“扫一扫”，扫描二维码登录网站作答")));
    // The tips end with the header, which shows them whole.
    EXPECT_EQ(header->scanTipsView()->frame(), ui::Rect(0, 57, 320, 133));
    EXPECT_EQ(header->scanButton()->frame(), ui::Rect(130, 70, 60, 50));
    EXPECT_EQ(header->sepLineLabel()->frame(), ui::Rect(0, 59.5, 320, 0.5));

    // The scan button reaches the delegate set after the header was built.
    ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("扫一扫"))));
    EXPECT_EQ(recorder.scans, 1);
}

TEST(BindHintView, AsksForThePhoneFirstThenTheEmail) {
    struct Case {
        const char* mobile;
        const char* email;
        QString title;
    };
    const std::vector<Case> cases = {
        {"N", "N", "手机号"}, {"Y", "N", "邮箱"}, {nullptr, "Y", "手机号"}};
    for (const Case& c : cases) {
        auto& store = ns::UserDefaults::standardUserDefaults();
        // The key is removed, not set, so that its absence is what the case tests.
        if (c.mobile)
            store.setObject(QString::fromLatin1(c.mobile), keys::valid_mobile);
        else
            store.removeObjectForKey(keys::valid_mobile);
        store.setObject(QString::fromLatin1(c.email), keys::valid_email);
        DelegateRecorder recorder;
        support::ScreenDriver driver;
        auto* hint = new BindHintView({0, 135, 320, 100});
        hint->setDelegate(&recorder);
        driver.show(std::make_shared<Holder>(hint));

        const QString detail = QStringLiteral("马上认证%1绑定，获得更多问卷").arg(c.title);
        EXPECT_TRUE(driver.hasText(QStringLiteral("目前没有您可答问卷")));
        ASSERT_TRUE(driver.hasText(detail)) << c.title.toStdString();
        // In the detail line only the asked-for title is drawn in AppColors::red; its first
        // character is not.
        const int at = int(detail.indexOf(c.title));
        EXPECT_EQ(hint->detailLabel()->attributedText().foregroundColorAt(at), AppColors::red);
        EXPECT_NE(hint->detailLabel()->attributedText().foregroundColorAt(0), AppColors::red);

        // "马上绑定" reports the title the hint asks for.
        ASSERT_TRUE(driver.tap(driver.findButton(QStringLiteral("马上绑定"))));
        EXPECT_EQ(recorder.binds, QStringList{c.title});
    }
}
