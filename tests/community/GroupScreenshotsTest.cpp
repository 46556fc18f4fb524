// Pictures of the group list and a group's lists with the sandbox's demo data, as a member sees
// them. POLLMINT_SCREENS_DIR (for example docs/screens) keeps them for readers.
#include "CommunityFixture.h"

#include "community/FurtherInforCell.h"
#include "community/NewDiscussionGroupVC.h"
#include "community/OverViewForOneGroup.h"
#include "net/Config.h"
#include "platform/kit/ImageCache.h"
#include "platform/kit/RefreshHeader.h"
#include "platform/ui/NavigationController.h"
#include "sandbox/DemoMembers.h"
#include "sandbox/DiscussionGroups.h"
#include "sandbox/ImageHost.h"
#include "sandbox/ObjectStore.h"
#include "support/KeptScreenshot.h"
#include "support/ListScreen.h"

#include <gtest/gtest.h>

namespace {

// Serves the sandbox's demo groups and their pictures to every test, shows one screen at a time
// under an opaque bar and takes its picture once a readiness check passes.
class GroupScreenshots : public CommunityFixture {
protected:
    void SetUp() override {
        CommunityFixture::SetUp();
        // The object store is installed first because the image host is built on it; media are
        // preloaded before any screen asks for a picture.
        const QString data = QStringLiteral(POLLMINT_SANDBOX_DIR "/data");
        auto store = sandbox::ObjectStore::installOn(sandbox());
        sandbox::ImageHost::installOn(sandbox(), store);
        sandbox::ImageHost::preload(*store, data + "/media");
        // Scripts already set are dropped before the group handlers go in, so the demo data alone
        // answers the lists.
        sandbox().clearScripts();
        sandbox::DiscussionGroups::installOn(sandbox(), data);
    }
    void TearDown() override {
        // The window lets go of the screen before the fixture's own reference is dropped, so both
        // are gone before the base fixture tears down.
        driver.setRoot(nullptr);
        screen.reset();
        CommunityFixture::TearDown();
    }

    void show(std::shared_ptr<BaseViewController> next, const QString& title) {
        // The previous screen leaves the window before the next one becomes the held screen.
        driver.setRoot(nullptr);
        screen = std::move(next);
        screen->setTitle(title);
        showUnderOpaqueBar(screen);
    }
    void shoot(const QString& name, const std::function<bool()>& ready) {
        ASSERT_TRUE(driver.waitUntil(ready)) << name.toStdString();
        driver.settle();
        const QImage shot = support::keepScreenshot(driver, name);
        ASSERT_FALSE(shot.isNull()) << name.toStdString();
        // Checks a 320 by 568 aspect ratio without division: a 640 by 1136 picture gives 640 × 568
        // = 1136 × 320.
        EXPECT_EQ(shot.width() * 568, shot.height() * 320) << name.toStdString();
    }
    // Only the group's id is set; `segment` picks which of the page's lists opens first.
    std::shared_ptr<OverViewForOneGroup> groupPage(int bid, int segment) {
        DiscussionGroup group;
        group.bid = bid;
        auto page = std::make_shared<OverViewForOneGroup>();
        page->setDiscussionGroup(group);
        page->setSegmentIndex(segment);
        return page;
    }
    // Ready once the table shows exactly `rows` rows and no pull-to-refresh is still running.
    bool settled(const OverViewForOneGroup& page, int rows) const {
        return page.tableView()->numberOfRowsInSection(0) == rows &&
               !support::refreshing(page.tableView());
    }

    std::shared_ptr<BaseViewController> screen;
};

} // namespace

TEST_F(GroupScreenshots, GroupListTheEmptyListAndAGroupsLists) {
    auto list = std::make_shared<NewDiscussionGroupVC>();
    show(list, "讨论组");
    // The demo serves two groups; the picture waits until both are loaded.
    shoot("group-list.png", [&] { return list->DataArryM().size() == 2; });

    // The new member's token gets an empty group list; the test waits until circle 3 of the
    // placeholder is shown before the picture is taken.
    Config::setToken(sandbox::DemoMembers::NewMemberToken);
    auto empty = std::make_shared<NewDiscussionGroupVC>();
    show(empty, "讨论组");
    shoot("group-list-empty.png", [&] {
        return empty->noDiscussionGroupView() &&
               !empty->noDiscussionGroupView()->circle(3)->isHidden();
    });
    // Back to the usual member's token for the group pages that follow.
    Config::setToken("tok-bbs");

    auto topics = groupPage(31, 0);
    show(topics, "夏季饮料口味讨论");
    shoot("group-topics.png", [&] { return settled(*topics, 4); });

    auto followUps = groupPage(31, 1);
    show(followUps, "夏季饮料口味讨论");
    // Besides the row, this waits until its avatar is in the memory image cache, so the picture
    // does not catch an empty avatar.
    shoot("group-follow-ups.png", [&] {
        auto* row =
            dynamic_cast<FurtherInforCell*>(followUps->tableView()->cellForRowAtIndexPath({0, 0}));
        return settled(*followUps, 1) && row &&
               !kit::ImageCache::shared()
                    .imageFromMemory(kit::imageURL(row->avatarImage()))
                    .isNull();
    });

    // Group 27 has no topics to reply to, so this picture shows the placeholder in place of rows.
    auto replied = groupPage(27, 0);
    show(replied, "智能手表使用体验");
    shoot("group-topics-empty.png",
          [&] { return settled(*replied, 0) && !replied->nothingToShowView()->isHidden(); });
}
