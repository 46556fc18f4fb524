#pragma once

#include "app/SCTabBar.h"
#include "platform/ui/TabBarController.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

namespace ns {
struct Notification;
}

// The application's main screen: the home, prize, questionnaire and "me" tabs, each in its own
// navigation stack, under the shell's own tab bar. The questionnaire and "me" tabs open only for
// a member with a log-in token (a token stored as an empty text counts); otherwise the log-in
// screen is presented and the selected tab stays. "PresentNewView" with "3", "ShowSurvey" or
// "BackToHome" selects the prize, questionnaire or home tab (no log-in check). When the log-in
// ends (the token is removed), the tabs' stacks wait for the next member: another member, or a
// visitor once no log-in screen is in front, finds every tab back at its first screen; the same
// member logging in again keeps its place. Built complete by its constructor; observers end with
// the shell.
class PMTabBarController : public ui::TabBarController, public SCTabBarDelegate {
    Q_OBJECT

public:
    enum Tab { Home = 0, Prizes = 1, Surveys = 2, Me = 3 };

    PMTabBarController();
    ~PMTabBarController() override;

    SCTabBar* customTabBar() const { return customTabBar_; }

    // Titles the screen (and its tab), gives its tab the two images, wraps it in a red opaque
    // navigation stack, adds the stack as the next tab and its button to the custom bar.
    void addOneChildVc(const std::shared_ptr<ui::ViewController>& childVc, const QString& title,
                       const QString& imageName, const QString& selectedImageName);

    // Selects the tab and draws its button selected.
    void setSelectedIndex(int index) override;
    // The log-in gate of a touched tab button.
    void tabBarSelectedButtonfromTo(SCTabBar* tabBar, int from, int to) override;
    void PresentNewView(const ns::Notification& notification);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // After a log-in ended: keeps the stacks for the member who loaded them, empties them for
    // anyone else.
    void settleTabsAfterLogOut();
    void popEveryTabToItsFirstScreen();

    // The member ("HostId") whose pages the tabs may hold.
    std::optional<QString> tabsMember_;
    // A log-in ended and the tabs wait for who comes next.
    bool loggedOut_ = false;

    QPointer<SCTabBar> customTabBar_;
};
