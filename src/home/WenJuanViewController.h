#pragma once

#include "common/lists/FrameRows.h"
#include "common/lists/SegmentedLists.h"
#include "common/screens/BaseViewController.h"
#include "home/ActiveSurveyCellFrame.h"
#include "home/BindHintView.h"
#include "home/HistorySurveyCellFrame.h"
#include "home/QRCodeScanVC.h"
#include "home/QuestionnaireOpening.h"
#include "home/ThreeSegmentHeader.h"
#include "net/PMHttpTool.h"
#include "net/TapGuard.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QPointer>
#include <memory>
#include <vector>

// The questionnaire tab: one table showing, behind the three-segment header, the mobile
// questionnaires ("myLiveSurveys"), the PC questionnaires ("myLivePCSurveys") or the member's
// history ("myHistorySurveys"), ten rows a page. A tap on a mobile questionnaire checks the
// profile ("isBasic"), has the server prepare the questionnaire ("createSurveySource"), both by
// QuestionnaireOpening, and opens its web page; an incomplete profile is offered the
// personal-information form first. The PC segment explains answering on a computer and scans the
// desktop log-in code ("qrLoginScan"). An empty list shows a picture and a text, or the bind hint
// for an unverified phone or e-mail.
//
// Every request needs the stored log-in token and is not sent without it. Replies reach the
// screen only while it exists. The segments are SegmentedLists: choosing a segment drops the
// loads of the one shown before, so a late reply for a segment no longer shown changes no list
// and no empty state.
// Every list load ends its refresh on every outcome, so the member can pull again; a failed
// load-more asks for the same page next. A row tap takes no second tap until its requests have
// an outcome.
class WenJuanViewController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ThreeSegmentHeaderDelegate,
                              public QRCodeScanVCDelegate,
                              public BindHintViewDelegate {
    Q_OBJECT

public:
    static constexpr int ProfileAlertTag = 888;

    WenJuanViewController() = default;

    // What is shown.
    ui::TableView* tableView() const { return tableView_; }
    ThreeSegmentHeader* segementHeader() const { return segementHeader_; }
    int currenSegmentIndex() const { return currenSegmentIndex_; }
    ui::ImageView* nothingToShow() const { return nothingToShow_; }
    ui::Label* nothingToShowLabel() const { return nothingToShowLabel_; }
    BindHintView* bindHintView() const { return bindHintView_; }

    // Sends the shown segment's list request: the first page replacing the list, or the next
    // page appended to it.
    void loadData(bool replace);
    void headerRefresh();
    void footerRefresh();
    void adddFooter();
    // The page counter of a segment (0 mobile, 1 PC, 2 history).
    int page(int segment) const { return lists_->pager(segment).page(); }
    // Whether a row tap's requests are under way (further row taps are ignored meanwhile).
    bool rowTapBusy() const { return rowTap_.busy(); }
    void nothingToShowWithString(const QString& text);
    void ToWebViewController(const QString& my_uid, const QString& title);
    void sendLoginScanCode(const QString& code);

    // Header, scanner, bind hint and alert.
    void hasSelectedSegIndex(int index) override;
    void onCLickedScanToLogin() override;
    void scanerDidfinishGetCode(const QString& code) override;
    void needToBind(const QString& hintTitle) override;
    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;

    // The table.
    int tableViewNumberOfRowsInSection(ui::TableView*, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView*,
                                                      const ui::IndexPath& path) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView*, const ui::IndexPath& path) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void sendList(int segment, const ListPager::Ticket& ticket);
    void handleListReply(int segment, const ListPager::Ticket& ticket, const ServerReply& reply);
    ListPager& pager(int segment) { return lists_->pager(segment); }
    void takeRows(int segment, bool replace, const QJsonArray& items);
    void placeBindHint();
    void placePicture(const QString& text);
    void showOpening(const QuestionnaireModel& questionnaire,
                     QuestionnaireOpening::Outcome outcome);

    ui::TableView* tableView_ = nullptr;
    ThreeSegmentHeader* segementHeader_ = nullptr;
    // One pager per segment: page, pageForPC and pageForHistory are their counters.
    std::unique_ptr<SegmentedLists> lists_;
    TapGuard rowTap_;
    int currenSegmentIndex_ = ThreeSegmentHeader::MobileSegment;
    FrameRows<ActiveSurveyCellFrame> dataArray1_;
    FrameRows<ActiveSurveyCellFrame> dataArray2_;
    FrameRows<HistorySurveyCellFrame> dataArray3_;
    QPointer<BindHintView> bindHintView_;
    QPointer<ui::ImageView> nothingToShow_;
    QPointer<ui::Label> nothingToShowLabel_;
};
