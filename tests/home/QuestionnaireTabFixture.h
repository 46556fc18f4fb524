#pragma once

#include "home/WenJuanViewController.h"
#include "sandbox/WebSite.h"
#include "support/ListScreen.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

// The questionnaire tab as the tab shell shows it (first screen of an opaque navigation stack
// inside a tab bar controller), a member with a token and verified phone and e-mail, the web
// site played by the sandbox and the web views' agent registered as the home page does.
class QuestionnaireTabFixture : public SandboxFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the tab; its first list request goes out as it appears.
    void open();

    ui::TableView* table() const { return screen->tableView(); }
    int rows() const { return table()->numberOfRowsInSection(0); }
    bool waitForRows(int count, int timeoutMs = 5000) {
        return support::waitForRows(driver, table(), count, timeoutMs);
    }
    // Runs the event loop until `action` has been requested `count` times in all.
    bool waitForCount(const QString& action, int count, int timeoutMs = 5000);
    void pullDown() { support::pullDown(table()); }
    bool pullUp() { return support::pullUp(driver, table()); }
    void chooseSegment(int index);
    bool refreshing() const { return support::refreshing(table()); }

    static QJsonObject survey(int id, const QString& uid, const QString& name, int client = 1,
                              int points = 100);
    static QJsonObject history(int id, const QString& name, int status, int points);
    static QJsonObject reply(int code, const QJsonArray& items = {});

    support::ScreenDriver driver;
    std::shared_ptr<WenJuanViewController> screen;
    support::TabStackHost host;
    std::shared_ptr<ui::NavigationController>& nav = host.nav;
    std::shared_ptr<ui::TabBarController>& tabs = host.tabs;
    std::shared_ptr<sandbox::WebSite> site;
};
