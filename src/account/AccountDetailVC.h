#pragma once

#include "account/MySNS.h"
#include "common/screens/AvatarAdoption.h"
#include "common/screens/BaseViewController.h"
#include "net/TapGuard.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class CodeBindingViewController;
namespace svc {
struct PlatformLoginResponse;
}

// The member's account page: avatar, nickname, phone number, e-mail address, the QQ, WeChat and
// Weibo accounts with their binding state, and the password change. It loads "getBasic" and
// "mySNSList" when its view loads; each row opens the screen that changes its item, and a
// platform row binds ("snsCallback", then the platform's picture becomes the avatar) or unbinds
// ("snsUnbind") that platform. Opened by the "me" page for a member with a log-in token.
class AccountDetailVC : public BaseViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate {
    Q_OBJECT

public:
    ui::TableView* tableView() const { return tableView_; }

    void postStartGetMySelfInfo();
    void postSnsList();
    // The first bound account of the platform, in list order.
    std::optional<MySNS> findBindStatusfor(const QString& code) const;

    void bindToQQ();
    void bindToWeChat();
    void bindToWeibo();
    void postStartSns(const QString& code, const QString& uid, const QString& accessToken,
                      const QString& nickName);
    void postCancelBound(const QString& code, const QString& uid);
    // Back waits while a binding or an unbinding is under way (an unbinding may end the
    // log-in).
    const TapGuard* backWaitsFor() const override { return &snsTap_; }

    // Whether the name has the form of an avatar this app uploads: 32 hex digits and ".jpg".
    static bool isOwnAvatarName(const QString& name);

    // Table.
    int numberOfSectionsInTableView(ui::TableView*) override;
    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;
    double tableViewHeightForHeaderInSection(ui::TableView*, int section) override;
    double tableViewHeightForFooterInSection(ui::TableView*, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                          const ui::IndexPath& path) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void initTableView();
    void startBinding(int platformCode);
    void platformLoginDidEnd(int platformCode, const svc::PlatformLoginResponse& response);
    void adoptPictureAt(const QString& url);
    void postUpHeadPicture(const QString& avatarName);
    void avatarDidChange(const QString& avatarName);
    void unboundDidSucceed(const QString& code);
    void reloadAvatarRow();
    void pushAvatarPage();
    void pushNicknamePage();
    void pushPhoneBinding();
    void pushEmailBinding();
    void pushBinding(const std::shared_ptr<CodeBindingViewController>& screen, int row);
    void setRowValue(int row, const QString& value);

    QPointer<ui::TableView> tableView_;
    const QStringList dataArraySection1 = {QStringLiteral("头像"), QStringLiteral("昵称"),
                                           QStringLiteral("手机号码"), QStringLiteral("邮箱")};
    const QStringList dataArraySection2 = {QStringLiteral("QQ腾讯"), QStringLiteral("微信"),
                                           QStringLiteral("新浪微博")};
    const QStringList dataArraySection3 = {QStringLiteral("修改密码")};
    // Nickname, phone number and e-mail address of the last "getBasic" reply.
    std::optional<QStringList> rightDataArraySection1;
    std::vector<MySNS> mySNSArry;
    QString iconUrl;
    QString deletePicture;
    // A platform binding or unbinding runs from its tap to its last reply; a tap meanwhile is
    // not taken.
    TapGuard snsTap_; // a binding or unbinding under way
    AvatarAdoption adoption_{this};
};
