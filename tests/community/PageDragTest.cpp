// A page moves wherever the finger starts: on the topic page, the follow-up page and a form, a
// drag that starts on any kind of view the page holds (a web page, a text view, a label, a
// picture, a button, a row) moves the page.
#include "CommunityFixture.h"

#include "community/DiscussionDetailVC.h"
#include "personal/FeedViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/Printing.h"

#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>

namespace {

constexpr double kDragPoints = 40;

// A description longer than the screen.
QString longDescription() {
    QString html;
    for (int i = 1; i <= 40; ++i)
        html += QStringLiteral("<p>第%1段：请说说您平时喝什么口味的饮料，以及为什么喜欢它。</p>")
                    .arg(i);
    return html;
}

QJsonArray pageReplies(int count) {
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"pid", 100 + i},
                                {"creator", 20001},
                                {"creator_name", "小鹿"},
                                {"content", QStringLiteral("回复%1").arg(i)}});
    return list;
}

// The member's reply with a host's question and a word from another member, as "getAskDetail"
// answers it.
QJsonObject followUpThread() {
    const auto comment = [](int pid, int creator, const char* name, int host) {
        return QJsonObject{{"pid", pid},
                           {"parent_id", 502},
                           {"creator", creator},
                           {"creator_name", name},
                           {"to_mid", 10001},
                           {"to_name", "演示用户"},
                           {"is_host", host},
                           {"content", "说得再具体些?"},
                           {"created_time", 1702000000}};
    };
    QJsonArray comments{comment(603, 30001, "主持人", 1)};
    for (int pid = 604; pid < 620; ++pid)
        comments.append(comment(pid, 20001, "小鹿", 0));
    return {{"pid", 502},
            {"creator", 10001},
            {"creator_name", "演示用户"},
            {"content", "海盐芝士的奶盖很厚实，就是稍微有点咸。"},
            {"created_time", 1701910000},
            {"comment", comments}};
}

// The nearest scroll view around `view` that scrolls.
const ui::ScrollView* scrollingAround(const ui::View* view) {
    for (const ui::View* v = view->superview(); v; v = v->superview())
        if (auto* scroll = qobject_cast<const ui::ScrollView*>(v);
            scroll && scroll->isScrollEnabled())
            return scroll;
    return nullptr;
}

// Where a finger on `view` lands: the middle of the part of it the page shows, when a finger
// there touches the view (or a widget inside it) and nothing over it.
std::optional<ui::Point> fingerOn(const ui::View* view, const ui::ScrollView* page) {
    if (!view->isVisibleInWindow())
        return std::nullopt;
    const QRectF shown =
        view->convertRectToView(view->bounds(), nullptr)
            .toQRectF()
            .intersected(page->convertRectToView(page->bounds(), nullptr).toQRectF());
    if (shown.height() < 4 || shown.width() < 4)
        return std::nullopt;
    const ui::Point at{shown.center().x(), shown.center().y()};
    ui::Window* window = view->uiWindow();
    QWidget* hit = window->childAt(QPoint(int(at.x), int(at.y)));
    for (const QWidget* w = hit; w; w = w->parentWidget())
        if (w == view)
            return at;
    // A view that takes no touches lets the finger through to the view holding it.
    if (view->testAttribute(Qt::WA_TransparentForMouseEvents))
        for (const QWidget* w = view->parentWidget(); w; w = w->parentWidget())
            if (w == hit)
                return at;
    return std::nullopt;
}

// One view of each kind the page holds, keyed by its class, with where a finger lands on it.
std::map<QString, std::pair<ui::View*, ui::Point>> kindsOn(ui::ScrollView* page) {
    std::map<QString, std::pair<ui::View*, ui::Point>> kinds;
    for (ui::View* view : page->findChildren<ui::View*>()) {
        const QString kind = QString::fromLatin1(view->metaObject()->className());
        if (kinds.contains(kind) || scrollingAround(view) != page)
            continue;
        if (const auto at = fingerOn(view, page))
            kinds.emplace(kind, std::make_pair(view, *at));
    }
    return kinds;
}

class PageDrag : public CommunityFixture {
protected:
    // Drags each kind of view on the page up, the page back where it was before each: the kinds
    // whose drag did not move the page.
    QStringList kindsThatDoNotMoveThePage(ui::ScrollView* page, std::set<QString>& seen) {
        QStringList stuck;
        for (const auto& [kind, found] : kindsOn(page)) {
            for (const QMetaObject* m = found.first->metaObject(); m; m = m->superClass())
                seen.insert(QString::fromLatin1(m->className()));
            const ui::Point start = page->contentOffset();
            bool moved = false;
            const auto watch = QObject::connect(page, &ui::ScrollView::didScroll, [&] {
                moved = moved || page->contentOffset().y != start.y;
            });
            const ui::Point at = found.second;
            driver.drag(at, {at.x, at.y - kDragPoints}, 6);
            QObject::disconnect(watch);
            if (!moved)
                stuck << kind;
            page->setContentOffset(start);
            driver.settle();
        }
        return stuck;
    }
};

} // namespace

TEST_F(PageDrag, ADragFromAnyKindOfViewMovesThePage) {
    std::set<QString> seen;
    {
        SCOPED_TRACE("the topic page");
        scriptJson("getTopicDetail", ok(topicDetail("夏天喝什么", longDescription())));
        scriptJson("getComments", ok(pageReplies(10)));
        openTopic();
        ASSERT_TRUE(waitForHeaderMeasured());
        ASSERT_TRUE(driver.waitUntil([&] { return page->dataSource().size() == 10; }));
        driver.settle();
        EXPECT_EQ(kindsThatDoNotMoveThePage(page->scrollView(), seen), QStringList());
        driver.setRoot(nullptr);
    }
    {
        SCOPED_TRACE("the follow-up page");
        AskingFurtherInforModel asking;
        asking.tid = 5;
        asking.subject = QStringLiteral("新口味奶茶试饮感受");
        asking.pid = 603;
        asking.parent_id = 502;
        asking.content = QStringLiteral("如果减少盐的用量，你会更喜欢吗？");
        scriptJson("getAskDetail", ok(followUpThread()));
        auto followUp = std::make_shared<DiscussionDetailVC>(QStringLiteral("502"), asking,
                                                             QStringLiteral("7"), 603);
        showUnderOpaqueBar(followUp);
        ASSERT_TRUE(driver.waitUntil([&] { return !followUp->dataSource().empty(); }));
        driver.settle();
        EXPECT_EQ(kindsThatDoNotMoveThePage(followUp->tableView(), seen), QStringList());
        driver.setRoot(nullptr);
    }
    {
        SCOPED_TRACE("the feedback form");
        auto form = std::make_shared<FeedViewController>();
        showUnderOpaqueBar(form);
        form->view()->endEditing(true);
        auto* scroll = scrollingAround(form->feedTextView());
        ASSERT_TRUE(scroll);
        EXPECT_EQ(kindsThatDoNotMoveThePage(const_cast<ui::ScrollView*>(scroll), seen),
                  QStringList());
        driver.setRoot(nullptr);
    }
    // The kinds of view a page holds, each among those tried (itself or a kind made from it).
    for (const char* kind :
         {"ui::WebView", "ui::TextView", "ui::Label", "ui::ImageView", "ui::Button"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(kind)))
            << kind << " is not among "
            << QStringList(seen.begin(), seen.end()).join(u' ').toStdString();
}
