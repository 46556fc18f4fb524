// Long lists against the server they load from (an in-process sandbox): the topic page with its
// replies, the prize catalogue, the stored notifications, the invited friends, and the
// questionnaire list as the yardstick per row. One process per list and size: run without
// arguments it runs itself for each and prints the figures last, one "name value" line each; run
// as `pollmint-list-bench <topic|questionnaire|prizes|notifications|invitees> <rows>` it
// measures one.
#include "common/lists/ListPager.h"
#include "common/records/PMNotificationTool.h"
#include "community/VoteDetailVC2.h"
#include "home/WenJuanViewController.h"
#include "net/Config.h"
#include "net/Deployment.h"
#include "net/PMHttpTool.h"
#include "net/UserDefaultsKeys.h"
#include "personal/InvitedFriendsDetailVC.h"
#include "personal/NotificationViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/io/IoLoader.h"
#include "platform/kit/RefreshFooter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/web/WebEngineLoader.h"
#include "rewards/JiangPingViewController.h"
#include "sandbox/SandboxServer.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// This process's resident size and its peak since the last reset, in kilobytes, from one read of
// its status: the kernel gives the peak as at least the resident size of the same read, while a
// peak read apart from the size may lag a page or two behind it.
struct Memory {
    double residentKiB = 0;
    double peakKiB = 0;
};
Memory memoryNow() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    Memory memory;
    const auto kib = [](const QByteArray& line) {
        return line.mid(int(line.indexOf(':')) + 1).trimmed().split(' ').value(0).toDouble();
    };
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            memory.residentKiB = kib(line);
        else if (line.startsWith("VmHWM:"))
            memory.peakKiB = kib(line);
    }
    return memory;
}

// Starts the peak resident size afresh from the current size.
void resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 60000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 1);
    }
    return true;
}

QJsonObject ok(const QJsonValue& data) {
    return {{"code", 1}, {"txt", ""}, {"data", data}};
}

// Replies with three comments each; every third reply has three photos.
QJsonArray replies(int from, int count) {
    QJsonArray list;
    for (int i = from; i < from + count; ++i) {
        QJsonArray comments;
        for (int c = 0; c < 3; ++c)
            comments.append(
                QJsonObject{{"pid", 100000 + i * 3 + c},
                            {"parent_id", i},
                            {"creator", 20002},
                            {"creator_name", "阿青"},
                            {"to_name", "小鹿"},
                            {"content", QStringLiteral("同意，第%1条评论").arg(c + 1)}});
        QJsonObject reply{{"pid", i},
                          {"creator", 20001},
                          {"creator_name", "小鹿"},
                          {"created_time", 1711929600 + i},
                          {"content", QStringLiteral("第%1条回复：周末常去的那家奶茶店换了新配方，"
                                                     "甜度刚好，排队的人也少了。")
                                          .arg(i)},
                          {"comment", comments}};
        if (i % 3 == 0) {
            QJsonArray photos;
            for (int p = 1; p <= 3; ++p)
                photos.append(QJsonObject{{"filename", QStringLiteral("p%1.jpg").arg(p)}});
            reply.insert("img", photos);
            reply.insert("is_img", 1);
        }
        list.append(reply);
    }
    return list;
}

QJsonArray surveys(int from, int count) {
    QJsonArray list;
    for (int i = from; i < from + count; ++i)
        list.append(
            QJsonObject{{"project_id", i},
                        {"my_uid", QStringLiteral("u%1").arg(i)},
                        {"project_name", QStringLiteral("第%1份问卷：家庭饮用水调研").arg(i)},
                        {"client", 1},
                        {"point_c", 100},
                        {"start_time", 1711929600},
                        {"end_time", 1717171200},
                        {"manual_reward", "0"},
                        {"welcome_info", "欢迎参与"}});
    return list;
}

QJsonArray prizes(int count) {
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"prize_id", QString::number(i)},
                                {"title", QStringLiteral("第%1号奖品：保温杯").arg(i)},
                                {"picture", "goods-1.png"},
                                {"point", QString::number(100 + i % 7 * 50)},
                                {"total", 10},
                                {"exchange_num", i % 4},
                                {"type", 1 + i % 5},
                                {"description", "说明"}});
    return list;
}

QJsonArray invitees(int count) {
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"nickname", QStringLiteral("好友%1").arg(i)},
                                {"point", QString::number(i * 10)},
                                {"remark", QStringLiteral("好友完成问卷提成")},
                                {"add_datetime", "2015-06-01 10:00:00"},
                                {"avatar", "demo1"}});
    return list;
}

class Bench {
public:
    Bench() : window_(std::make_unique<ui::Window>()) {
        ui::Animation::setDurationScale(0);
        window_->makeKeyAndVisible();
    }
    ~Bench() {
        window_->setRootViewController(nullptr);
        settle();
    }

    void settle() {
        QCoreApplication::processEvents();
        window_->layoutIfNeeded();
    }
    // Lays the window out and paints it, as the next frame does.
    void paint() {
        settle();
        window_->window()->repaint();
    }
    void show(std::shared_ptr<ui::ViewController> screen) {
        showWithoutSettling(std::move(screen));
        settle();
    }
    void showWithoutSettling(std::shared_ptr<ui::ViewController> screen) {
        nav_ = std::make_shared<ui::NavigationController>(std::move(screen));
        nav_->navigationBar()->setTranslucent(false);
        window_->setRootViewController(nav_);
    }

    // Milliseconds of one step from `act` to the frame painted once `done` holds.
    double time(const std::function<void()>& act, const std::function<bool()>& done) {
        const auto start = Clock::now();
        act();
        if (!waitUntil(done))
            return -1;
        paint();
        return msSince(start);
    }

    // A load-more where a member asks for it: the list is scrolled to just above its footer and
    // painted, then the timed step scrolls to the end, which shows the footer and starts the
    // load (a footer that does not start by itself is tapped), until the frame is painted with
    // `rows` rows, the new ones under the finger with their cells.
    double loadMoreAtEnd(ui::ScrollView* scroll, const std::function<int()>& count, int rows) {
        const ui::Point end = scroll->maximumContentOffset();
        scroll->setContentOffset(
            {end.x, std::max(0.0, end.y - kit::RefreshFooter::Height - kWheelStep)});
        paint();
        return time(
            [&] {
                scroll->setContentOffset(scroll->maximumContentOffset());
                auto* footer = kit::RefreshFooter::footerOf(scroll);
                if (footer && !footer->isRefreshing())
                    footer->beginRefreshing();
            },
            [&] { return count() == rows; });
    }

    struct Steps {
        double median = -1;
        double p95 = -1;
        double worst = -1;
    };
    // `steps` scroll steps of one wheel notch through `scroll` from the middle of its content,
    // each from the new offset to its painted frame.
    Steps scrollSteps(ui::ScrollView* scroll, int steps = 100) {
        const double middle = scroll->maximumContentOffset().y / 2;
        scroll->setContentOffset({0, middle});
        paint();
        std::vector<double> times;
        for (int i = 0; i < steps; ++i) {
            const auto start = Clock::now();
            scroll->setContentOffset({0, middle + kWheelStep * (i + 1)});
            paint();
            times.push_back(msSince(start));
        }
        std::sort(times.begin(), times.end());
        return {times[times.size() / 2], times[(times.size() * 95) / 100], times.back()};
    }

    static constexpr double kWheelStep = 40;

private:
    std::unique_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> nav_;
};

// Milliseconds of the round trip of `action` with the reply scripted now: the request sealed
// and sent, the in-process sandbox's answer, the reply read, the median of a few.
// Measured after the screen's figures, so the memory it frees is not reused by them.
double roundTripMs(const QString& action) {
    QObject context;
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        bool done = false;
        const auto start = Clock::now();
        PMHttpTool::send(PMHttpTool::Owner::noPresenter(&context), PMHttpTool::Road::Quiet,
                         RequestParams::member(action)
                             .add(QStringLiteral("tid"), 5)
                             .add(QStringLiteral("offset"), 0)
                             .add(QStringLiteral("rows"), 10),
                         {.settled = [&] { done = true; }});
        if (!waitUntil([&] { return done; }))
            return -1;
        times.push_back(msSince(start));
    }
    return median(times);
}

struct Figures {
    double roundTripMs = -1;
    double openMs = -1;      // the tap (or the screen's showing) to the painted frame
    double peakMiB = -1;     // the peak resident size over the baseline
    double residentMiB = -1; // the resident size after the open over the baseline
    // The topic page shown with its header and no replies: its peak and resident size over the
    // baseline, and the peak of the open over the resident size just before it (the replies' part).
    double headerPeakMiB = -1;
    double headerResidentMiB = -1;
    double repliesPeakMiB = -1;
    double loadMoreFirstMs = -1; // the first load-more after the open
    double loadMoreMs = -1;      // the median of the load-mores after it
    Bench::Steps scroll;
    double rowModelsMs =
        -1; // the rows' records and layouts alone, without any view (the best of a few)
};

// The memory before anything of the screen exists or any request has gone: the peak starts
// afresh from here. The input/output module is loaded first (no request is sent), so the
// figures hold the screen's memory rather than the libraries' code.
double memoryBaseline() {
    io::io();
    QCoreApplication::processEvents();
    resetPeak();
    return memoryNow().residentKiB;
}

void readMemory(Figures& figures, double baselineKiB) {
    const Memory memory = memoryNow();
    figures.peakMiB = (memory.peakKiB - baselineKiB) / 1024;
    figures.residentMiB = (memory.residentKiB - baselineKiB) / 1024;
}

constexpr int kPage = 10;
constexpr int kLaterLoads = 5;

// Milliseconds to build the frames of `count` replies, records and layouts, as the page does
// for a page of them; texts the open never measured, so no measurement is reused. The best of a
// few tries: the least the work takes, which no open of as many rows can come out below.
double replyRowsMs(int count, const Topic& topic) {
    const auto shared = std::make_shared<const Topic>(topic);
    double best = -1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QJsonArray data = replies(1000000 * (attempt + 1), count);
        const auto start = Clock::now();
        std::vector<ReplyCellFrame> frames;
        frames.reserve(std::size_t(data.size()));
        for (const QJsonValue& item : data) {
            ReplyCellFrame frame;
            frame.setReplyModel(
                ReplyModel::modelWithDic(item.toObject(), QStringLiteral("7"), shared));
            frames.push_back(std::move(frame));
        }
        const double ms = msSince(start);
        best = best < 0 ? ms : std::min(best, ms);
    }
    return best;
}

Figures measureTopic(sandbox::SandboxServer& server, int rows) {
    Bench bench;
    bench.paint();
    Figures figures;
    const double baseline = memoryBaseline();
    server.script(
        "getTopicDetail",
        sandbox::Reply::json(ok(QJsonObject{{"bid", 7},
                                            {"subject", "奶茶口味"},
                                            {"introduction", "<p>说说看</p>"},
                                            {"has_ps", 0},
                                            {"finish", 0},
                                            {"show_only_me", 0},
                                            {"response_format", QJsonObject{{"preg", 0}}}})));
    server.script("getComments",
                  sandbox::Reply::json({{"code", 2}, {"txt", ""}, {"data", QJsonArray()}}));
    Topic topic;
    topic.tid = 5;
    topic.subject = QStringLiteral("奶茶口味");
    auto page = std::make_shared<VoteDetailVC2>(topic, QStringLiteral("7"));
    bench.show(page);
    // Shown, its header measured, no replies.
    waitUntil([&] { return page->headerViewHeight() > 0 && page->tableView(); });
    bench.paint();
    const Memory header = memoryNow();
    figures.headerPeakMiB = (header.peakKiB - baseline) / 1024;
    figures.headerResidentMiB = (header.residentKiB - baseline) / 1024;
    resetPeak();
    const double beforeOpen = memoryNow().residentKiB;

    server.script("getComments", sandbox::Reply::json(ok(replies(1, rows))));
    figures.openMs = bench.time([&] { page->pager()->beginRefreshing(); },
                                [&] { return int(page->dataSource().size()) == rows; });
    readMemory(figures, baseline);
    figures.repliesPeakMiB = figures.peakMiB - (beforeOpen - baseline) / 1024;
    // The page's peak over the whole run: the header's, or the open's when higher.
    figures.peakMiB = std::max(figures.peakMiB, figures.headerPeakMiB);

    const auto count = [&] { return int(page->dataSource().size()); };
    std::vector<double> later;
    for (int load = 0; load <= kLaterLoads; ++load) {
        const int before = rows + load * kPage;
        server.script("getComments", sandbox::Reply::json(ok(replies(before + 1, kPage))));
        const double ms = bench.loadMoreAtEnd(page->scrollView(), count, before + kPage);
        if (load == 0)
            figures.loadMoreFirstMs = ms;
        else
            later.push_back(ms);
    }
    figures.loadMoreMs = median(later);
    figures.scroll = bench.scrollSteps(page->scrollView());
    figures.rowModelsMs = replyRowsMs(rows, topic);
    server.script("getComments", sandbox::Reply::json(ok(replies(1, rows))));
    figures.roundTripMs = roundTripMs(QStringLiteral("getComments"));
    return figures;
}

Figures measureQuestionnaires(sandbox::SandboxServer& server, int rows) {
    Bench bench;
    bench.paint();
    Figures figures;
    const double baseline = memoryBaseline();
    ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("Y"), keys::valid_mobile);
    ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("Y"), keys::valid_email);
    server.script("myLiveSurveys", sandbox::Reply::json(ok(surveys(1, 10))));
    auto screen = std::make_shared<WenJuanViewController>();
    bench.show(screen);
    waitUntil(
        [&] { return screen->tableView() && screen->tableView()->numberOfRowsInSection(0) == 10; });
    bench.paint();
    ui::TableView* table = screen->tableView();

    server.script("myLiveSurveys", sandbox::Reply::json(ok(surveys(1, rows))));
    figures.openMs = bench.time(
        [&] {
            table->setContentOffset(table->minimumContentOffset());
            table->beginDragging();
            table->dragBy(0, 120);
            table->endDragging();
        },
        [&] { return table->numberOfRowsInSection(0) == rows; });
    readMemory(figures, baseline);

    const auto count = [&] { return table->numberOfRowsInSection(0); };
    std::vector<double> later;
    for (int load = 0; load <= kLaterLoads; ++load) {
        const int before = rows + load * kPage;
        server.script("myLiveSurveys", sandbox::Reply::json(ok(surveys(before + 1, kPage))));
        const double ms = bench.loadMoreAtEnd(table, count, before + kPage);
        if (load == 0)
            figures.loadMoreFirstMs = ms;
        else
            later.push_back(ms);
    }
    figures.loadMoreMs = median(later);
    figures.scroll = bench.scrollSteps(table);
    server.script("myLiveSurveys", sandbox::Reply::json(ok(surveys(1, rows))));
    figures.roundTripMs = roundTripMs(QStringLiteral("myLiveSurveys"));
    return figures;
}

// A screen whose first page is its whole list: from showing it to the painted frame that holds
// the page (its request and the reply inside), and the memory over the baseline read before the
// screen was made. `action` (none for a list read from the device's store) is the request whose
// round trip is given beside.
Figures measureOpening(std::function<std::shared_ptr<ui::ViewController>()> make,
                       const std::function<bool()>& shown, const QString& action = {}) {
    Bench bench;
    bench.paint();
    Figures figures;
    const double baseline = memoryBaseline();
    std::shared_ptr<ui::ViewController> screen;
    figures.openMs = bench.time([&] { bench.showWithoutSettling(screen = make()); }, shown);
    readMemory(figures, baseline);
    if (!action.isEmpty())
        figures.roundTripMs = roundTripMs(action);
    return figures;
}

// Makes the screen when called and lets `screen` watch it (the window holds it).
template <class Screen>
std::function<std::shared_ptr<ui::ViewController>()> made(std::weak_ptr<Screen>& screen) {
    return [&screen] {
        auto made = std::make_shared<Screen>();
        screen = made;
        return made;
    };
}

Figures measurePrizes(sandbox::SandboxServer& server, int rows) {
    ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("1000"), keys::survey_point);
    server.script("getInfoForExchange", sandbox::Reply::json(ok(QJsonObject())));
    server.script("getPrizeList", sandbox::Reply::json(ok(prizes(rows))));
    std::weak_ptr<JiangPingViewController> screen;
    return measureOpening(
        made(screen),
        [&] {
            const auto shown = screen.lock();
            return shown && !shown->dataArray().empty();
        },
        QStringLiteral("getPrizeList"));
}

Figures measureNotifications(sandbox::SandboxServer&, int rows) {
    for (int n = 1; n <= rows; ++n)
        PMNotificationTool::saveNotificationWithDict(
            {{"title", QStringLiteral("标题%1").arg(n)},
             {"alert", QStringLiteral("第%1条通知：您参与的问卷已审核通过，金币已到账").arg(n)},
             {"time", QStringLiteral("2016-03-03 09:05")},
             {"activity", "3"}});
    std::weak_ptr<NotificationViewController> screen;
    return measureOpening(made(screen), [&] {
        const auto shown = screen.lock();
        return shown && shown->tableView() && shown->tableView()->numberOfRowsInSection(0) > 0;
    });
}

Figures measureInvitees(sandbox::SandboxServer& server, int rows) {
    server.script("myInviteeList", sandbox::Reply::json(ok(invitees(rows))));
    std::weak_ptr<InvitedFriendsDetailVC> screen;
    return measureOpening(
        made(screen),
        [&] {
            const auto shown = screen.lock();
            return shown && int(shown->dataArray().size()) == rows;
        },
        QStringLiteral("myInviteeList"));
}

// What makes a list's figures impossible, or nothing: an open faster than building the rows it
// holds, or memory that the open could not have used (the peak below the resident size after it).
QString belowItsWork(const Figures& f) {
    if (f.rowModelsMs >= 0 && f.openMs < f.rowModelsMs)
        return QStringLiteral("the open (%1 ms) took less than building its rows (%2 ms)")
            .arg(f.openMs)
            .arg(f.rowModelsMs);
    if (f.peakMiB < f.residentMiB)
        return QStringLiteral(
                   "the peak (%1 MiB) is below the resident size after the open (%2 MiB)")
            .arg(f.peakMiB)
            .arg(f.residentMiB);
    return {};
}

int measureOne(const QString& list, int rows) {
    // In memory where the system has it: the notifications' store writes each row to its file.
    QTemporaryDir home(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                           ? QStringLiteral("/dev/shm/pollmint-list-bench-XXXXXX")
                           : QDir::tempPath() + QStringLiteral("/pollmint-list-bench-XXXXXX"));
    qputenv("POLLMINT_HOME", (home.path() + QStringLiteral("/home")).toUtf8());
    qputenv("POLLMINT_KEYCHAIN", (home.path() + QStringLiteral("/keychain.json")).toUtf8());
    sandbox::SandboxServer server(sandbox::SandboxServer::Options{
        QStringLiteral(POLLMINT_SANDBOX_DIR "/sandbox_private_key.pem"), {}, 0});
    if (!server.start())
        return 1;
    for (const auto& [name, suffix] : {std::pair{"POLLMINT_SERVER_ROOT", ""},
                                       {"POLLMINT_STATIC_HOST", "static/"},
                                       {"POLLMINT_IMAGE_HOST", "image/"},
                                       {"POLLMINT_WEB_HOST", "web/"}})
        qputenv(name, (server.rootUrl() + QLatin1String(suffix)).toUtf8());
    Config::setToken(QStringLiteral("bench-token"));
    ns::UserDefaults::standardUserDefaults().setObject(QStringLiteral("10001"), keys::HostId);

    const std::map<QString, std::function<Figures(sandbox::SandboxServer&, int)>> lists{
        {QStringLiteral("topic"), measureTopic},
        {QStringLiteral("questionnaire"), measureQuestionnaires},
        {QStringLiteral("prizes"), measurePrizes},
        {QStringLiteral("notifications"), measureNotifications},
        {QStringLiteral("invitees"), measureInvitees}};
    const auto measure = lists.find(list);
    if (measure == lists.end())
        return 2;
    const Figures f = measure->second(server, rows);
    server.stop();
    const bool pages = list == QLatin1String("topic") || list == QLatin1String("questionnaire");
    const bool asks = list != QLatin1String("notifications");
    const bool unfinished =
        f.openMs < 0 || (asks && f.roundTripMs < 0) ||
        (pages && (f.loadMoreFirstMs < 0 || f.loadMoreMs < 0 || f.scroll.worst < 0));
    if (unfinished) {
        std::fprintf(stderr, "%s with %d rows: a step did not finish\n", qPrintable(list), rows);
        return 1;
    }
    if (const QString wrong = belowItsWork(f); !wrong.isEmpty()) {
        std::fprintf(stderr, "%s with %d rows: %s\n", qPrintable(list), rows, qPrintable(wrong));
        return 3;
    }
    std::printf("open_ms %.2f\nround_trip_ms %.2f\npeak_mib %.2f\nresident_mib %.2f\n"
                "load_more_first_ms %.2f\nload_more_ms %.2f\nscroll_step_ms %.3f\n"
                "scroll_step_p95_ms %.3f\nscroll_step_worst_ms %.3f\nrow_models_ms %.3f\n"
                "header_peak_mib %.2f\nheader_resident_mib %.2f\nreplies_peak_mib %.2f\n",
                f.openMs, f.roundTripMs, f.peakMiB, f.residentMiB, f.loadMoreFirstMs, f.loadMoreMs,
                f.scroll.median, f.scroll.p95, f.scroll.worst, f.rowModelsMs, f.headerPeakMiB,
                f.headerResidentMiB, f.repliesPeakMiB);
    std::fflush(stdout);
    return 0;
}

// Runs this program for one list and size; its figures by name, empty when it failed (its own
// words, then how it ended, on standard error).
std::map<QString, double> runOne(const QString& list, int rows) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {list, QString::number(rows)});
    const bool finished = process.waitForFinished(600000);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s with %d rows did not finish: %s\n", qPrintable(list), rows,
                     !finished ? "still running after 10 minutes"
                     : process.exitStatus() != QProcess::NormalExit
                         ? "it crashed"
                         : qPrintable(QStringLiteral("exit code %1").arg(process.exitCode())));
        return {};
    }
    std::map<QString, double> figures;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            figures[QString::fromLatin1(parts[0])] = parts[1].toDouble();
    }
    return figures;
}

int measureAll() {
    constexpr int kSmall = 100;
    constexpr int kLarge = 1000;
    constexpr int kHuge = 10 * kLarge;
    // Each list at 1x and 10x its size (the ratios compare those two), some at 100x too; the
    // notifications are stored ten times as many.
    struct Sizes {
        QString list;
        int small;
        int large;
        int huge = 0;
    };
    const std::vector<Sizes> lists{{QStringLiteral("topic"), kSmall, kLarge, kHuge},
                                   {QStringLiteral("questionnaire"), kSmall, kLarge, kHuge},
                                   {QStringLiteral("prizes"), kSmall, kLarge},
                                   {QStringLiteral("invitees"), kSmall, kLarge},
                                   {QStringLiteral("notifications"), kLarge, kHuge}};
    std::map<QString, std::map<QString, double>> figures;
    auto at = [&](const QString& list, int rows, const char* name) {
        return figures[list + QString::number(rows)][QLatin1String(name)];
    };
    auto run = [&](const QString& list, int rows) {
        if (rows == 0 || figures.count(list + QString::number(rows)))
            return true;
        auto one = runOne(list, rows);
        if (one.empty())
            return false;
        figures[list + QString::number(rows)] = std::move(one);
        return true;
    };
    for (const Sizes& sizes : lists)
        if (!run(sizes.list, sizes.small) || !run(sizes.list, sizes.large) ||
            !run(sizes.list, sizes.huge))
            return 1;

    for (const Sizes& sizes : lists) {
        const QByteArray n = sizes.list.toLatin1();
        const bool pages =
            sizes.list == QLatin1String("topic") || sizes.list == QLatin1String("questionnaire");
        for (int rows : {sizes.small, sizes.large, sizes.huge}) {
            if (rows == 0)
                continue;
            auto line = [&](const char* name) {
                std::printf("%s_%s_%d %.1f\n", n.data(), name, rows, at(sizes.list, rows, name));
            };
            line("open_ms");
            if (sizes.list != QLatin1String("notifications"))
                line("round_trip_ms");
            line("peak_mib");
            if (sizes.list == QLatin1String("topic"))
                line("replies_peak_mib");
            line("resident_mib");
            if (pages) {
                line("load_more_first_ms");
                line("load_more_ms");
            }
            if (sizes.list == QLatin1String("topic"))
                line("row_models_ms");
        }
        if (pages) {
            std::printf("%s_scroll_step_ms_%d %.2f\n", n.data(), sizes.large,
                        at(sizes.list, sizes.large, "scroll_step_ms"));
            std::printf("%s_scroll_step_p95_ms_%d %.2f\n", n.data(), sizes.large,
                        at(sizes.list, sizes.large, "scroll_step_p95_ms"));
            std::printf("%s_scroll_step_worst_ms_%d %.2f\n", n.data(), sizes.large,
                        at(sizes.list, sizes.large, "scroll_step_worst_ms"));
        }
        // 10x the rows: linear or better is at most 10.
        std::printf("%s_open_ratio %.2f\n", n.data(),
                    at(sizes.list, sizes.large, "open_ms") /
                        at(sizes.list, sizes.small, "open_ms"));
        std::printf("%s_peak_ratio %.2f\n", n.data(),
                    at(sizes.list, sizes.large, "peak_mib") /
                        std::max(at(sizes.list, sizes.small, "peak_mib"), 0.01));
        // Against the yardstick with as many rows: at most 2.
        if (sizes.list != QLatin1String("questionnaire"))
            std::printf(
                "%s_peak_vs_questionnaire_%d %.2f\n", n.data(), sizes.large,
                at(sizes.list, sizes.large, "peak_mib") /
                    std::max(at(QStringLiteral("questionnaire"), sizes.large, "peak_mib"), 0.01));
    }

    // The topic page with its header and no replies, the median over its processes.
    const QString topic = QStringLiteral("topic");
    for (const char* name : {"header_peak_mib", "header_resident_mib"})
        std::printf(
            "topic_%s %.1f\n", name,
            median({at(topic, kSmall, name), at(topic, kLarge, name), at(topic, kHuge, name)}));

    // The cost of a row: the growth of the whole open from 1,000 to 10,000 rows, per row added
    // (both opens hold their round trips, so the difference holds the rows' part of them), and
    // the growth of building the topic's rows alone over the same rows.
    auto perRowUs = [&](const QString& list, const char* name) {
        return (at(list, kHuge, name) - at(list, kLarge, name)) * 1000 / (kHuge - kLarge);
    };
    auto perRowKiB = [&](const QString& list) {
        return (at(list, kLarge, "peak_mib") - at(list, kSmall, "peak_mib")) * 1024 /
               (kLarge - kSmall);
    };
    const double topicUs = perRowUs(topic, "open_ms");
    const double topicModelsUs = perRowUs(topic, "row_models_ms");
    const double surveyUs = perRowUs(QStringLiteral("questionnaire"), "open_ms");
    std::printf("topic_row_us %.1f\n", topicUs);
    std::printf("topic_row_models_us %.1f\n", topicModelsUs);
    std::printf("questionnaire_row_us %.1f\n", surveyUs);
    std::printf("topic_row_cost_ratio %.2f\n", topicUs / std::max(surveyUs, 1.0));
    std::printf("topic_row_kib %.2f\n", perRowKiB(topic));
    std::printf("questionnaire_row_kib %.2f\n", perRowKiB(QStringLiteral("questionnaire")));
    std::fflush(stdout);
    // A row added to the open costs at least its building.
    if (topicUs < topicModelsUs) {
        std::fprintf(stderr,
                     "topic_row_us (%.1f) is below topic_row_models_us (%.1f): a row of the open "
                     "costs less than building it alone\n",
                     topicUs, topicModelsUs);
        return 3;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox --disable-dev-shm-usage");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("POLLMINT_RESOURCES"))
        qputenv("POLLMINT_RESOURCES", POLLMINT_RESOURCES_DIR);
    web::prepareApplicationForWebEngine();
    QApplication app(argc, argv);
    if (argc == 3)
        return measureOne(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]).toInt());
    return measureAll();
}
