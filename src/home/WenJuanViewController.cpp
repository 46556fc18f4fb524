/*
 * Runs the questionnaire tab as one table shared by three segments. viewDidLoad builds the header,
 * the table and a SegmentedLists whose pagers call sendList with a ticket for each load. Replies
 * go through handleListReply into takeRows, which fills the three FrameRows lists. The table's
 * data source and delegate methods pick the list by reading currenSegmentIndex_, so that index
 * must change before any reloadData. The empty-state picture, label and bind hint are made only
 * when a list turns out empty, and are hidden again whenever a segment is chosen.
 */
#include "home/WenJuanViewController.h"

#include "common/screens/ScreenRoutes.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/AppLook.h"
#include "home/ActiveSurveyCell.h"
#include "home/HistorySurveyCell.h"
#include "home/QuestionnaireOpening.h"
#include "home/SurveyPageController.h"
#include "net/Config.h"
#include "net/PMHttpTool.h"
#include "net/RequestParams.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/Analytics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <QJsonArray>
#include <array>

namespace {

const QString kAnalyticsPage = QStringLiteral("Wenjuan");
constexpr int kPageSize = 10;
constexpr double kHeaderBuildHeight = 190;
constexpr double kInitialTableTop = 124;
constexpr double kDefaultRowHeight = 100;
constexpr double kBindHintY = 135;
constexpr double kBindHintHeight = 100;
constexpr double kBindHintPcTop = 260;
constexpr double kPictureY = 160;
constexpr double kPictureSide = 100;
constexpr double kPicturePcTop = 215;
constexpr double kPictureLabelWidth = 200;
constexpr double kPictureLabelHeight = 40;

// What each segment shows and says.
struct Segment {
    // Member action name sent as the list request for this segment.
    QString action;
    // Header height in points; the table starts directly below it.
    double headerHeight;
    // Notice text handed to the pager's route as its no-more notice.
    QString noMoreNotice;
    double noticeSeconds;
};

// Indexed by segment number: 0 mobile, 1 PC, 2 history, the same order the ThreeSegmentHeader
// constants and the SegmentedLists entries use.
const std::array<Segment, 3>& segments() {
    static const std::array<Segment, 3> table = {{
        {QStringLiteral("myLiveSurveys"), 60, QStringLiteral("没有更多问卷"), 1.0},
        {QStringLiteral("myLivePCSurveys"), 190, QStringLiteral("暂时没有问卷"), 1.0},
        {QStringLiteral("myHistorySurveys"), 60, QStringLiteral("没有记录"), 0.3},
    }};
    return table;
}

// Guards every segments() lookup; a stored or delegated index outside 0 to 2 is rejected.
bool isSegment(int index) {
    return index >= 0 && index < int(segments().size());
}

ui::Rect screenBounds() {
    return ui::Screen::mainScreen().bounds();
}

} // namespace

void WenJuanViewController::viewDidLoad() {
    const double w = screenBounds().width();
    // The header is first built at the PC segment's 190-point height and then set to segment 0's
    // 60 points, which is the mobile layout shown first.
    segementHeader_ = new ThreeSegmentHeader({0, 0, w, kHeaderBuildHeight});
    segementHeader_->setDelegate(this);
    view()->addSubview(segementHeader_);
    segementHeader_->setFrame({0, 0, w, segments()[0].headerHeight});

    BaseViewController::viewDidLoad();
    disableLeftBackItem(); // the root of its tab
    if (auto* nav = navigationController())
        nav->navigationBar()->setTintColor(AppColors::red);

    // The table starts at y 124 and is as tall as the screen until hasSelectedSegIndex sets the
    // frame that fits the header.
    tableView_ = new ui::TableView({0, kInitialTableTop, w, screenBounds().height()},
                                   ui::TableViewStyle::Plain);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    tableView_->setRowHeight(kDefaultRowHeight);
    tableView_->setBackgroundColor(AppColors::band);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableView_);
    // The strips belong to the table, which belongs to this screen's view: their actions never
    // outlive the screen or its pagers. The history's empty list is an empty table.
    lists_ = std::make_unique<SegmentedLists>(
        std::vector<SegmentedLists::List>{{tableView_, QStringLiteral("没有新问卷")},
                                          {tableView_, QStringLiteral("暂时没有新问卷")},
                                          {tableView_, QString()}},
        [this](int segment, const ListPager::Ticket& ticket) { sendList(segment, ticket); },
        currenSegmentIndex_);
    // Attaches only the starting segment's pager; the refresh itself begins in viewWillAppear.
    pager(currenSegmentIndex_).attach();
}

void WenJuanViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    svc::Analytics::shared().beginPage(kAnalyticsPage);
    // A stored choice is used only when it parses as an integer from 0 to 2; for example "2"
    // selects history, while "5" or "x" falls back to mobile.
    int index = ThreeSegmentHeader::MobileSegment;
    if (const auto which = Config::showWhichSurvey()) {
        bool ok = false;
        const int chosen = which->toInt(&ok);
        if (ok && isSegment(chosen))
            index = chosen;
    }
    // Only the header and the index are set here, without lists_->show, so the index must be in
    // place before the refresh that fills its list.
    segementHeader_->setShowIndex(index);
    currenSegmentIndex_ = index;
    // A second begin while the choice's refresh is pending or running changes nothing.
    pager(currenSegmentIndex_).beginRefreshing();
}

void WenJuanViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    svc::Analytics::shared().endPage(kAnalyticsPage);
    // The stored choice applies to one appearance only; after this removal the next appearance
    // opens on mobile unless a new choice is stored.
    if (Config::showWhichSurvey())
        Config::removeShowWhichSurvey();
}

// Segments.

void WenJuanViewController::hasSelectedSegIndex(int index) {
    if (!isSegment(index))
        return;
    // Switching first, through SegmentedLists, drops the previous segment's pending loads before
    // any view or index changes.
    lists_->show(index);
    tableView_->setHidden(false);
    if (nothingToShow_)
        nothingToShow_->setHidden(true);
    if (nothingToShowLabel_)
        nothingToShowLabel_->setHidden(true);
    if (bindHintView_)
        bindHintView_->setHidden(true);

    const double headerHeight = segments()[std::size_t(index)].headerHeight;
    const ui::Rect screen = screenBounds();
    // For a 60-point header the separator lies at y 59.5 and the table starts at y 60; its height
    // is the screen height less the bars, the header and the tab bar.
    segementHeader_->setFrame({0, 0, screen.width(), headerHeight});
    segementHeader_->setSepLineY(headerHeight - 0.5);
    tableView_->setFrame(
        {0, headerHeight, screen.width(),
         screen.height() - AppLook::barsHeight - headerHeight - AppLook::tabBarHeight});

    // Set before reloadData so the data source reads the new segment's list.
    currenSegmentIndex_ = index;
    tableView_->reloadData();
    pager(index).beginRefreshing();
}

void WenJuanViewController::adddFooter() {
    pager(currenSegmentIndex_).attach();
}

// Paging.

void WenJuanViewController::headerRefresh() {
    pager(currenSegmentIndex_).headerRefresh();
}

void WenJuanViewController::footerRefresh() {
    pager(currenSegmentIndex_).footerRefresh();
}

// true reloads the first page, false asks for the next page of the shown segment.
void WenJuanViewController::loadData(bool replace) {
    if (replace)
        headerRefresh();
    else
        footerRefresh();
}

void WenJuanViewController::sendList(int segment, const ListPager::Ticket& ticket) {
    // Without a token nothing is sent; the ticket is reported as failed so the pager can end its
    // refresh.
    if (!Config::token()) {
        pager(segment).failed(ticket);
        return;
    }
    // Each request asks for 10 rows at an offset that ListPager derives from the ticket.
    const auto params = RequestParams::member(segments()[std::size_t(segment)].action)
                            .add(QStringLiteral("offset"), ListPager::offset(ticket, kPageSize))
                            .add(QStringLiteral("rows"), kPageSize);
    PMHttpTool::send(
        this, PMHttpTool::Road::Overlay, params,
        pager(segment).outcomes(ticket, {.success =
                                             [this, segment, ticket](const ServerReply& reply) {
                                                 handleListReply(segment, ticket, reply);
                                             },
                                         .transportFailed = PMHttpTool::TransportFailed::Notice}));
}

void WenJuanViewController::handleListReply(int segment, const ListPager::Ticket& ticket,
                                            const ServerReply& reply) {
    // Copied out because the row callback and the routing below both need it after the ticket is
    // passed on.
    const bool replace = ticket.replace;
    const Segment& info = segments()[std::size_t(segment)];
    const QString& emptyText = lists_->emptyText(segment);
    ListPager::RouteOptions options;
    options.noMoreNotice = info.noMoreNotice;
    options.noticeSeconds = info.noticeSeconds;
    options.noticeView = view();
    const auto routed = pager(segment).route(
        ticket, reply,
        [&](const QJsonArray& items) {
            takeRows(segment, replace, items);
            // For PC the empty state is chosen before the reload; for the other segments it comes
            // after, and only mobile gets one.
            if (segment == ThreeSegmentHeader::PcSegment) {
                if (replace && dataArray2_.empty())
                    nothingToShowWithString(emptyText);
                tableView_->reloadData();
            } else {
                tableView_->reloadData();
                if (segment == ThreeSegmentHeader::MobileSegment && replace && dataArray1_.empty())
                    nothingToShowWithString(emptyText);
            }
        },
        options);
    // A first page that answers "no more" on mobile shows the empty state as well; any other
    // routing outcome shows the server's refusal text, with a fixed fallback text.
    if (routed == ListPager::Routed::NoMore && segment == ThreeSegmentHeader::MobileSegment &&
        replace)
        nothingToShowWithString(emptyText);
    else if (routed == ListPager::Routed::Other)
        showAlertMessage(reply.refusalText(QStringLiteral("获取问卷失败")));
}

void WenJuanViewController::takeRows(int segment, bool replace, const QJsonArray& items) {
    // A replace clears only the list of the segment being loaded; a mobile replace leaves
    // dataArray2_ as it is, so PC rows found on mobile pages are appended to it.
    if (replace) {
        if (segment == ThreeSegmentHeader::MobileSegment)
            dataArray1_.clear();
        else if (segment == ThreeSegmentHeader::PcSegment)
            dataArray2_.clear();
        else
            dataArray3_.clear();
    }
    // Each row frame is laid out for the table's current width.
    const double width = tableView_->frame().width();
    for (const QJsonValue& item : items) {
        // Array entries that are not JSON objects are skipped without notice.
        if (!item.isObject())
            continue;
        if (segment == ThreeSegmentHeader::HistorySegment) {
            HistorySurveyCellFrame row;
            row.setHistorySurveyModel(QuestionnaireModel2::modelWithDic(item.toObject()), width);
            dataArray3_.append(row);
            continue;
        }
        ActiveSurveyCellFrame row;
        row.setActiveSurveyModel(QuestionnaireModel::modelWithDic(item.toObject()), width);
        // Rows from a PC load that are not PC questionnaires land in neither list.
        const bool pc = row.activeSurveyModel().client == QuestionnaireModel::PcClient;
        // The mobile list hands the PC questionnaires it holds to the PC list.
        if (pc)
            dataArray2_.append(row);
        else if (segment == ThreeSegmentHeader::MobileSegment)
            dataArray1_.append(row);
    }
}

// Empty state.

void WenJuanViewController::nothingToShowWithString(const QString& text) {
    tableView_->setHidden(true);
    view()->setBackgroundColor(AppColors::band);
    const auto& store = ns::UserDefaults::standardUserDefaults();
    // Unverified means either stored flag equals "N"; a missing key does not count, so the picture
    // is shown instead.
    const bool unverified = store.stringForKey(keys::valid_email) == QStringLiteral("N") ||
                            store.stringForKey(keys::valid_mobile) == QStringLiteral("N");
    if (unverified)
        placeBindHint();
    else
        placePicture(text);
}

void WenJuanViewController::placeBindHint() {
    if (nothingToShow_)
        nothingToShow_->setHidden(true);
    if (nothingToShowLabel_)
        nothingToShowLabel_->setHidden(true);
    const ui::Rect screen = screenBounds();
    // Each call makes and adds a new hint; bindHintView_ points to the newest one, which is what
    // hasSelectedSegIndex and placePicture hide.
    auto* hint = new BindHintView({0, kBindHintY, screen.width(), kBindHintHeight});
    hint->setDelegate(this);
    bindHintView_ = hint;
    // Mobile centres the hint vertically above the bars, PC puts its top at y 260, and history
    // keeps it at y 135.
    if (currenSegmentIndex_ == ThreeSegmentHeader::MobileSegment)
        hint->setCenter({hint->center().x, screen.height() / 2 - AppLook::barsHeight});
    else if (currenSegmentIndex_ == ThreeSegmentHeader::PcSegment)
        hint->setFrame({0, kBindHintPcTop, screen.width(), kBindHintHeight});
    view()->addSubview(hint);
}

void WenJuanViewController::placePicture(const QString& text) {
    if (bindHintView_)
        bindHintView_->setHidden(true);
    const double centreX = screenBounds().width() / 2;
    // The picture is made once, 100 by 100 at y 160, centred across the screen.
    if (!nothingToShow_) {
        nothingToShow_ = new ui::ImageView({0, kPictureY, kPictureSide, kPictureSide});
        nothingToShow_->setImage(ui::Image::imageNamed(QStringLiteral("nothingToShow")));
        nothingToShow_->setCenter({centreX, nothingToShow_->center().y});
        view()->addSubview(nothingToShow_);
    }
    // Under the taller PC header the picture moves down, and stays there.
    if (currenSegmentIndex_ == ThreeSegmentHeader::PcSegment) {
        ui::Rect f = nothingToShow_->frame();
        f.origin.y = kPicturePcTop;
        nothingToShow_->setFrame(f);
    }
    if (!nothingToShowLabel_) {
        nothingToShowLabel_ = new ui::Label(
            {0, nothingToShow_->frame().maxY() + 5, kPictureLabelWidth, kPictureLabelHeight});
        nothingToShowLabel_->setTextAlignment(ui::TextAlignment::Center);
        nothingToShowLabel_->setFont(ui::Font::boldSystemFontOfSize(13));
        nothingToShowLabel_->setCenter({centreX, nothingToShowLabel_->center().y});
        view()->addSubview(nothingToShowLabel_);
    }
    // The text is updated on every call, because each segment passes its own empty text.
    nothingToShowLabel_->setText(text);
    nothingToShow_->setHidden(false);
    nothingToShowLabel_->setHidden(false);
}

// Rows.

int WenJuanViewController::tableViewNumberOfRowsInSection(ui::TableView*, int) {
    // Any index other than 0 or 1 reads the history list.
    switch (currenSegmentIndex_) {
    case ThreeSegmentHeader::MobileSegment:
        return dataArray1_.count();
    case ThreeSegmentHeader::PcSegment:
        return dataArray2_.count();
    default:
        return dataArray3_.count();
    }
}

ui::TableViewCell*
WenJuanViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& path) {
    if (currenSegmentIndex_ == ThreeSegmentHeader::HistorySegment) {
        HistorySurveyCell* cell = HistorySurveyCell::cellWithTableView(tableView);
        cell->setHistorySurveyCellFrame(dataArray3_.at(path));
        return cell;
    }
    const bool mobile = currenSegmentIndex_ == ThreeSegmentHeader::MobileSegment;
    ActiveSurveyCell* cell = ActiveSurveyCell::cellWithTableView(tableView);
    cell->setActiveSurveyCellFrame(mobile ? dataArray1_.at(path) : dataArray2_.at(path));
    // Only mobile rows show the disclosure indicator, matching tableViewDidSelectRowAtIndexPath,
    // which opens only mobile rows.
    cell->setShowDisclosureIndicatorOrNot(mobile);
    return cell;
}

double WenJuanViewController::tableViewHeightForRowAtIndexPath(ui::TableView*,
                                                               const ui::IndexPath& path) {
    switch (currenSegmentIndex_) {
    case ThreeSegmentHeader::MobileSegment:
        return dataArray1_.height(path);
    case ThreeSegmentHeader::PcSegment:
        return dataArray2_.height(path);
    default:
        return dataArray3_.height(path);
    }
}

// Opening a questionnaire.

void WenJuanViewController::tableViewDidSelectRowAtIndexPath(ui::TableView*,
                                                             const ui::IndexPath& path) {
    // Taps are ignored outside mobile, on a row that no longer exists, without a token, or while
    // TapGuard holds an earlier tap.
    if (currenSegmentIndex_ != ThreeSegmentHeader::MobileSegment || !dataArray1_.has(path.row) ||
        !Config::token() || !rowTap_.begin())
        return;
    const QuestionnaireModel questionnaire = dataArray1_.at(path).activeSurveyModel();
    // The guard is passed into QuestionnaireOpening, and the questionnaire is copied into the
    // callback so the outcome still has it after the list changes.
    QuestionnaireOpening::start({this, rowTap_}, questionnaire,
                                [this, questionnaire](QuestionnaireOpening::Outcome outcome) {
                                    showOpening(questionnaire, outcome);
                                });
}

void WenJuanViewController::showOpening(const QuestionnaireModel& questionnaire,
                                        QuestionnaireOpening::Outcome outcome) {
    switch (outcome) {
    case QuestionnaireOpening::Outcome::Opened:
        ToWebViewController(questionnaire.my_uid, questionnaire.project_name);
        break;
    case QuestionnaireOpening::Outcome::CheckUnanswered:
        (new ui::AlertView(QStringLiteral("警告"), QStringLiteral("资料检查失败"), nullptr,
                           QStringLiteral("确认")))
            ->show();
        break;
    case QuestionnaireOpening::Outcome::ProfileIncomplete: {
        auto* alert =
            new ui::AlertView(QStringLiteral("提示"), QStringLiteral("请完善资料获取更多赚钱机会"),
                              this, QStringLiteral("确认"), {QStringLiteral("取消")});
        // The tag lets alertViewClickedButtonAtIndex tell this alert from any other alert whose
        // delegate is this screen.
        alert->setTag(ProfileAlertTag);
        alert->show();
        break;
    }
    case QuestionnaireOpening::Outcome::NotOpened:
        break;
    }
}

void WenJuanViewController::ToWebViewController(const QString& my_uid, const QString& title) {
    auto* nav = navigationController();
    // Without a navigation controller nothing is pushed and the outcome is dropped.
    if (!nav)
        return;
    auto page = std::make_shared<SurveyPageController>(SurveyPageController::addressFor(my_uid));
    page->setHidesBottomBarWhenPushed(true);
    page->setTitle(title);
    nav->pushViewController(page, true);
}

void WenJuanViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView,
                                                          int buttonIndex) {
    BaseViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // Only button index 0 of the profile alert opens the form; the base class handles its own
    // alerts before this check.
    if (alertView->tag() != ProfileAlertTag || buttonIndex != 0)
        return;
    auto* nav = navigationController();
    if (!nav)
        return;
    auto form = ScreenRoutes::profileForm(
        ns::UserDefaults::standardUserDefaults().stringForKey(keys::title), QStringLiteral("1"));
    form->setTitle(QStringLiteral("个人资料"));
    nav->pushViewController(form, true);
}

// Binding from the hint.

void WenJuanViewController::needToBind(const QString& hintTitle) {
    auto* nav = navigationController();
    if (!nav)
        return;
    ScreenRoutes::Screen screen;
    // The hint's title must match one of the two texts exactly; any other title pushes nothing.
    if (hintTitle == QStringLiteral("手机号")) {
        screen = ScreenRoutes::binding(ScreenRoutes::Binding::Phone, {}, {});
        screen->setTitle(QStringLiteral("绑定手机号"));
    } else if (hintTitle == QStringLiteral("邮箱")) {
        screen = ScreenRoutes::binding(ScreenRoutes::Binding::Email, {}, {});
        screen->setTitle(QStringLiteral("绑定邮箱"));
    } else {
        return;
    }
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
}

// Desktop log-in by scanning.

void WenJuanViewController::onCLickedScanToLogin() {
    auto* nav = navigationController();
    if (!nav)
        return;
    auto scanner = std::make_shared<QRCodeScanVC>();
    scanner->setDelegate(this);
    scanner->setTitle(QStringLiteral("扫码登录"));
    scanner->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(scanner, true);
}

void WenJuanViewController::scanerDidfinishGetCode(const QString& code) {
    sendLoginScanCode(code);
    // The code request is sent before the scanner is popped; its reply reaches this screen later.
    if (auto* nav = navigationController())
        nav->popViewControllerAnimated(true);
}

void WenJuanViewController::sendLoginScanCode(const QString& code) {
    // Without a token the scan is dropped without any notice.
    if (!Config::token())
        return;
    PMHttpTool::send(
        this, PMHttpTool::Road::Overlay,
        RequestParams::member(QStringLiteral("qrLoginScan")).add(QStringLiteral("code"), code),
        {.success =
             [this, code](const ServerReply& reply) {
                 // Only reply code 1 counts as accepted; then the log-in confirmation screen for
                 // that code is presented.
                 if (reply.code != 1) {
                     showAlertMessage(reply.refusalText(QStringLiteral("扫码登录失败")));
                     return;
                 }
                 presentViewController(ScreenRoutes::scanToLogin(code), true);
             },
         .transportFailed = PMHttpTool::TransportFailed::Notice});
}
