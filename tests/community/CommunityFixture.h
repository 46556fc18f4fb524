#pragma once

#include "community/VoteDetailVC2.h"
#include "support/SandboxFixture.h"
#include "support/ScreenDriver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <memory>

namespace ui {
class NavigationController;
}

// A member (token, HostId "10001") and a screen driver, against the sandbox; opens a topic's
// page the way a group's list pushes it.
class CommunityFixture : public SandboxFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr int MemberId = 10001;
    // The engine starts its helper processes on first use; a cold start on a busy machine is
    // slow.
    static constexpr int PageTimeoutMs = 30000;

    // {"code":1,"txt":"","data":data}
    static QJsonObject ok(const QJsonValue& data);
    // A topic detail: its question, description, and a vote when `poll` is given.
    static QJsonObject topicDetail(const QString& subject, const QString& introduction,
                                   const QJsonArray& poll = {}, int finish = 0);
    // One vote of `type` with min / max bounds and the options.
    static QJsonArray poll(int type, int min, int max, const QJsonArray& options, int isReply = 0,
                           int count = 0);
    static QJsonObject option(int oid, const QString& txt, int other = 0, int exclusive = 0);

    // Pushes the topic's page on a navigation stack and waits for its header.
    std::shared_ptr<VoteDetailVC2> openTopic(int tid = 5, const QString& bbsID = "7");
    bool waitForHeaderMeasured();
    // Puts the screen first in a navigation stack with the application's opaque bar (the
    // screen's view starts under the bar) as the window's root.
    void showUnderOpaqueBar(std::shared_ptr<ui::ViewController> screen);

    support::ScreenDriver driver;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<VoteDetailVC2> page;
};
