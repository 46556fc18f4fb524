/*
 * Builds and runs the modal compose screen. viewDidLoad fills a keyboard-avoiding scroll view with
 * an optional top view (the reply, comment or topic header being answered), a grey band, the text
 * view and the media strip, and placeBelowTopView stacks them and sets the content size. The text
 * view and the strip each keep a counter, and together they decide whether the send item is
 * enabled; cancel reads that same state to choose between closing at once and asking first. Media
 * come through a source sheet, then the system picker or the library picker, and a video is
 * accepted only after its length is checked, shown in the strip by a cropped frame. The static
 * openers show the reply-kind sheet and present the composer in a new navigation stack.
 */
#include "community/IWComposeViewController.h"

#include "common/screens/StoreUpload.h"
#include "common/widgets/AppColors.h"
#include "common/widgets/HUDNotice.h"
#include "common/widgets/PhotoSourceSelectView.h"
#include "common/widgets/UIImageExtension.h"
#include "common/widgets/XJBarButtonItem.h"
#include "community/CommentView.h"
#include "community/IWComposeVivew.h"
#include "community/ReplyCell.h"
#include "community/VoteHeaderView.h"
#include "community/VoteResultView.h"
#include "net/PMHttpTool.h"
#include "platform/kit/KeyboardAvoidingScrollView.h"
#include "platform/kit/MediaPicker.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/services/MoviePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kTextHeight = 100;
constexpr double kBandHeight = 20;
constexpr double kHeaderStartHeight = 50;
constexpr int kSheetLayerTag = 288;
constexpr int kSheetTag = 9999;
const QString kReplyKindSheet = QStringLiteral("replyKindSheet");

ui::Size screenSize() {
    return ui::Screen::mainScreen().bounds().size;
}

// The keyboard a topic's answer rule asks for; the e-mail keyboard otherwise.
ui::KeyboardType keyboardFor(const std::optional<PregModel>& rule) {
    // A missing rule switches on 0, so it falls to the default along with every value other than
    // 1, 2, 4 and 7.
    switch (rule ? rule->preg : 0) {
    case 1:
    case 2:
        return ui::KeyboardType::NumbersAndPunctuation;
    case 4:
        return ui::KeyboardType::PhonePad;
    case 7:
        return ui::KeyboardType::URL;
    default:
        return ui::KeyboardType::EmailAddress;
    }
}

// Returned so a caller can hide it later, as the band's upper line is.
ui::View* hairLine(ui::View* parent, double y, double width) {
    auto* line = new ui::View({0, y, width, 0.5});
    line->setBackgroundColor(AppColors::hairLine);
    parent->addSubview(line);
    return line;
}

} // namespace

IWComposeViewController::IWComposeViewController() = default;
IWComposeViewController::~IWComposeViewController() = default;

ComposeVCDelegate* IWComposeViewController::delegate() const {
    // Null when the opener has been deleted, since the QPointer then clears, or when the opener
    // does not also derive from ComposeVCDelegate; the cast is checked on every call.
    return delegateObject ? dynamic_cast<ComposeVCDelegate*>(delegateObject.data()) : nullptr;
}

void IWComposeViewController::setDelegate(ui::ViewController* opener, ComposeVCDelegate* delegate) {
    // Only the opener is kept, and only weakly; delegate() recovers the delegate interface from it
    // by a cast.
    delegateObject = opener;
    (void)delegate;
}

// ---- The reply-kind sheet of the openers -------------------------------------------------------

void IWComposeViewController::offerReplyKinds(ui::ViewController* opener,
                                              std::shared_ptr<IWComposeViewController> composer) {
    auto* stack = opener->navigationController();
    // Hosting on the navigation controller's view lets the sheet cover the bar too; an opener
    // without a stack gets the sheet on its own view.
    ui::View* host = stack ? stack->view() : opener->view();
    // The sheet is found by object name, so a second call while it is up only stretches its dimmed
    // cover to the host's current bounds and adds nothing.
    if (auto* shown = host->findChild<PhotoSourceSelectView*>(kReplyKindSheet)) {
        if (shown->cover())
            shown->cover()->setFrame(host->bounds());
        return;
    }
    PhotoSourceSelectView* sheet = PhotoSourceSelectView::showClosableOnView(host, 1);
    sheet->setObjectName(kReplyKindSheet);
    sheet->setTag(kSheetTag);
    sheet->cover()->setTag(kSheetLayerTag);
    auto close = sheet->closer();
    // The opener is held weakly, so the sheet's buttons do not keep it alive; if it is gone when a
    // choice is made, the sheet closes and nothing is presented. The composer is held strongly by
    // the lambda until then.
    const std::weak_ptr<ui::ViewController> weakOpener = opener->weak_from_this();
    auto choose = [close, weakOpener, composer](bool video) {
        close();
        if (auto shownOn = weakOpener.lock())
            present(shownOn.get(), composer, video);
    };
    // The camera button chooses the picture-and-text reply (false), the album button the video
    // reply (true).
    sheet->cameraButton()->addTarget([choose] { choose(false); }, ui::ControlEvent::TouchUpInside);
    sheet->albumButton()->addTarget([choose] { choose(true); }, ui::ControlEvent::TouchUpInside);
}

void IWComposeViewController::present(ui::ViewController* opener,
                                      std::shared_ptr<IWComposeViewController> composer,
                                      bool video) {
    // Set before the navigation stack is built, because viewDidLoad hands isVideoReply to the
    // strip and addMedia and presentPicker read it.
    composer->isVideoReply = video;
    auto nav = std::make_shared<ui::NavigationController>(composer);
    nav->navigationBar()->setBarTintColor(AppColors::red);
    opener->presentViewController(nav, true);
}

// ---- Building ----------------------------------------------------------------------------------

void IWComposeViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const ui::Size screen = screenSize();
    view()->setBackgroundColor(ui::Color::whiteColor());
    scrollView_ = new kit::KeyboardAvoidingScrollView({0, 0, screen.width, screen.height});
    scrollView_->setDelegate(this);
    addFillingView(scrollView_);
    view()->addTapGestureRecognizer([this] { tapClick(); });
    only_me_.clear();
    setupNavigationItems();

    tv_ = new IWComposeVivew({5, 0, screen.width - 10, kTextHeight});
    tv_->setPlaceholder(placeHolder);
    tv_->setFont(ui::Font::systemFontOfSize(15));
    // The keyboard follows the topic's answer rule, so pregModel must be set before the view
    // loads.
    tv_->setKeyboardType(keyboardFor(pregModel));
    tv_->setBackgroundColor(ui::Color::whiteColor());
    tv_->setDelegate(this);
    scrollView_->addSubview(tv_);

    photosView_ =
        new IWComposePhotosView({0, kTextHeight, tv_->frame().width(), screen.height * 0.5});
    photosView_->setIsVideoReply(isVideoReply);
    photosView_->setBackgroundColor(ui::Color::whiteColor());
    photosView_->setDelegate(this);
    photosView_->setShow_only_me(show_only_me);
    photosView_->addImageBtn()->addTarget([this] { addMedia(); }, ui::ControlEvent::TouchUpInside);
    scrollView_->addSubview(photosView_);

    // The top view is built before the band so the band can start one point above the top view's
    // bottom; with no top view it starts at -1.
    setupTopView();
    const double top = topView_ ? topView_->frame().maxY() : 0;
    sepView_ = new ui::View({0, top - 1, screen.width, kBandHeight});
    sepView_->setBackgroundColor(AppColors::band);
    sepTopLine_ = hairLine(sepView_, 0, screen.width);
    // The range test covers enum values 1 to 3, so the line is hidden for ReplyToReply,
    // ReplyToComment and FollowUpAnswer and shown for a topic comment.
    sepTopLine_->setHidden(replyType >= ReplyToReply && replyType <= FollowUpAnswer);
    hairLine(sepView_, kBandHeight - 0.5, screen.width);
    scrollView_->addSubview(sepView_);
    // No gap for now; once the topic's web description loads, the layout is redone with a 5-point
    // gap.
    placeBelowTopView(0);
}

void IWComposeViewController::setupNavigationItems() {
    cancelItem_ = std::make_shared<XJBarButtonItem>(
        QStringLiteral("取消"), ui::BarButtonItem::Style::Plain, [this] { cancel(); });
    sendItem_ = std::make_shared<XJBarButtonItem>(
        QStringLiteral("发布"), ui::BarButtonItem::Style::Plain, [this] { send(); });
    // Disabled at first; updateSendItem enables it once there is text or at least one strip item.
    sendItem_->setEnabled(false);
    navigationItem()->setLeftBarButtonItem(cancelItem_);
    navigationItem()->setRightBarButtonItem(sendItem_);
    // Only applies when the composer is already inside a navigation controller, as it is after
    // present().
    if (auto* nav = navigationController())
        nav->navigationBar()->setTranslucent(false);
    setTitle(titleString);
}

void IWComposeViewController::setupTopView() {
    const double w = screenSize().width;
    // Each branch needs both the matching replyType and the data the opener supplied; otherwise no
    // top view is made and the band sits at the top of the content.
    if (replyType == ReplyToReply && replyModel) {
        auto* cell = new ReplyCell;
        ReplyCellFrame frame;
        frame.setReplyModel(replyModel->copy());
        cell->setReplyCellFrame(frame);
        cell->views().replyBtn->setHidden(true);
        cell->setFrame({0, 0, w, frame.cellHeight()});
        topView_ = cell;
    } else if ((replyType == ReplyToComment || replyType == FollowUpAnswer) && commentFrame) {
        auto* comment = new CommentView({0, 0, w, commentFrame->viewHeight()});
        comment->setCommentFrame(*commentFrame);
        comment->views().replyBtn->setHidden(true);
        topView_ = comment;
    } else if (replyType == TopicComment && voteHeaderFrame) {
        auto* header = new VoteHeaderView({0, 0, w, kHeaderStartHeight});
        header->setVoteHeaderFrame(*voteHeaderFrame);
        // Only the question and the description stand above a comment on the topic.
        header->voteChooseView()->setHidden(true);
        header->voteResultView()->setHidden(true);
        // Zero frames leave these parts with no size, not only hidden.
        for (ui::View* part : {static_cast<ui::View*>(header->voteChooseView()),
                               static_cast<ui::View*>(header->voteResultView()),
                               static_cast<ui::View*>(header->voteBtn()),
                               static_cast<ui::View*>(header->voteTitle()), header->sepLine1()})
            part->setFrame({});
        // Kept so webViewDidFinishLoad can grow the header once the description's real height is
        // known.
        headerDetailWeb_ = header->headerDetailWeb();
        headerDetailWeb_->setDelegate(this);
        topView_ = header;
    }
    if (topView_)
        scrollView_->addSubview(topView_);
}

// The band under the top view, the text `gapUnderBand` below it and the strip under the text;
// the content ends with the strip.
void IWComposeViewController::placeBelowTopView(double gapUnderBand) {
    const double w = screenSize().width;
    ui::Rect band = sepView_->frame();
    band.origin.y = (topView_ ? topView_->frame().maxY() : 0) - 1;
    sepView_->setFrame(band);
    ui::Rect text = tv_->frame();
    text.origin.y = band.maxY() + gapUnderBand;
    tv_->setFrame(text);
    ui::Rect strip = photosView_->frame();
    strip.origin.y = text.maxY();
    photosView_->setFrame(strip);
    // Example with no top view and a gap of 0: the band spans -1 to 19, the text 19 to 119, and
    // the strip starts at 119, so the content ends at 119 plus half the screen height.
    scrollView_->setContentSize({w, strip.maxY()});
}

void IWComposeViewController::webViewDidFinishLoad(ui::WebView* webView) {
    // The height arrives later. The QPointer drops the result if the composer was deleted in the
    // meantime, and a negative height is ignored.
    const QPointer<IWComposeViewController> self(this);
    webView->measureContentHeight([self, webView](double height) {
        if (!self || height < 0)
            return;
        ui::Rect web = webView->frame();
        web.size.height = height;
        webView->setFrame(web);
        // The header grows to end at the web view's bottom, then everything under it is stacked
        // again with a 5-point gap below the band.
        ui::Rect top = self->topView_->frame();
        top.size.height = web.maxY();
        self->topView_->setFrame(top);
        self->placeBelowTopView(5);
    });
}

void IWComposeViewController::scrollViewWillBeginDragging(ui::ScrollView*) {
    tapClick();
}

void IWComposeViewController::textViewDidChange(ui::TextView* textView) {
    // Only zero versus non-zero matters to updateSendItem.
    textViewTextLength_ = textView->text().size();
    updateSendItem();
}

void IWComposeViewController::selectedPhotosDidChange(const std::vector<ui::ImageView*>& items) {
    currentImagesCount_ = int(items.size());
    // When a video reply's strip empties, the kept video URL and its frame are dropped, so
    // toPlayVideo plays nothing and a new video can be taken.
    if (isVideoReply && items.empty()) {
        videoBeforeConvert_.clear();
        videoSnapshot_ = {};
    }
    updateSendItem();
}

void IWComposeViewController::updateSendItem() {
    // For example, no text and one picture enables the item; with both empty it is disabled, and
    // cancel then closes without asking.
    sendItem_->setEnabled(textViewTextLength_ > 0 || currentImagesCount_ != 0);
}

// ---- Media -------------------------------------------------------------------------------------

void IWComposeViewController::addMedia() {
    tapClick();
    auto* stack = navigationController();
    ui::View* host = stack ? stack->view() : view();
    PhotoSourceSelectView* sheet =
        PhotoSourceSelectView::showClosableOnView(host, isVideoReply ? 2 : 0);
    auto close = sheet->closer();
    sheet->cameraButton()->addTarget(
        [this, close] {
            close();
            presentPicker(kit::MediaSourceType::Camera);
        },
        ui::ControlEvent::TouchUpInside);
    sheet->albumButton()->addTarget(
        [this, close] {
            close();
            // A video reply picks from the saved album through the system picker; a picture reply
            // goes to the multi-picture library picker.
            if (isVideoReply)
                presentPicker(kit::MediaSourceType::SavedPhotosAlbum);
            else
                pickPhotosFromLibrary();
        },
        ui::ControlEvent::TouchUpInside);
}

void IWComposeViewController::presentPicker(kit::MediaSourceType source) {
    // A camera that is not there opens nothing: the member is told so.
    if (source == kit::MediaSourceType::Camera &&
        !NonRotateImagePickerController::isSourceTypeAvailable(source)) {
        showNotice(QStringLiteral("没有可用的相机"));
        return;
    }
    auto picker = std::make_shared<NonRotateImagePickerController>();
    picker->setSourceType(source);
    if (isVideoReply) {
        picker->setMediaTypes({kit::MediaType::Movie});
        picker->setVideoQuality(kit::VideoQuality::Medium);
        // Recording is capped at LongestVideoSeconds here; takeVideo checks the length again,
        // which also covers chosen files.
        picker->setVideoMaximumDuration(LongestVideoSeconds);
    } else {
        picker->setAllowsEditing(true);
        // Changes the shared bar appearance, not only this picker's bar.
        ui::NavigationBar::appearance().tintColor = ui::Color::whiteColor();
    }
    picker->setDelegate(this);
    presentViewController(picker, true);
}

void IWComposeViewController::pickPhotosFromLibrary() {
    // The remaining room in the strip: a strip already holding one picture allows MaxItems minus
    // one more.
    const int allowed = IWComposePhotosView::MaxItems - int(photosView_->photosArryM().size());
    // The pick belongs to the log-in it starts under: after that log-in ended, it is no pick.
    kit::MediaPicker::shared().pickPhotos(
        allowed, PMHttpTool::offRoad(this, [this, allowed](std::vector<ui::Image> images) {
            // Picking more than allowed adds none of the pictures, not just the first ones that
            // fit.
            if (int(images.size()) > allowed) {
                (new ui::AlertView(QString(), QStringLiteral("最多只能选择%1张图片").arg(allowed),
                                   nullptr, QStringLiteral("OK")))
                    ->show();
                return;
            }
            for (const ui::Image& image : images)
                photosView_->addImage(image);
        }));
}

void IWComposeViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    NonRotateImagePickerController* picker, const kit::PickedMedia& info) {
    // A movie goes to takeVideo, which adds its frame later and asynchronously; either way the
    // picker is dismissed right away.
    if (info.mediaType == kit::MediaType::Movie) {
        takeVideo(info.mediaURL);
    } else if (!info.originalImage.isNull()) {
        const std::vector<ui::Image> shown = photosView_->images();
        // A picture equal to one already in the strip is not added twice; an alert with only a
        // confirm button is shown instead.
        if (std::find(shown.begin(), shown.end(), info.originalImage) != shown.end())
            (new ui::AlertView(QString(), QString(), nullptr, QStringLiteral("确定")))->show();
        else
            photosView_->addImage(info.originalImage);
    }
    picker->dismissViewControllerAnimated(true);
}

void IWComposeViewController::takeVideo(const QUrl& url) {
    StoreUpload::readVideo(this, url,
                           [this, url](std::optional<double> seconds, const ui::Image& frame) {
                               // No duration means the video could not be read.
                               if (!seconds) {
                                   showNotice(QStringLiteral("无法读取该视频"));
                                   return;
                               }
                               // Exactly 30 seconds passes; 30.5 is refused.
                               if (*seconds > LongestVideoSeconds) {
                                   showNotice(QStringLiteral("视频长度不能大于30秒"));
                                   return;
                               }
                               const ui::Image still = UIImageExtension::croppedImage(frame);
                               if (still.isNull())
                                   return;
                               // The URL and the still are stored only after every check passes,
                               // so a refused or unreadable video leaves the earlier state as it
                               // was.
                               videoBeforeConvert_ = url;
                               videoSnapshot_ = still;
                               photosView_->addImage(still);
                           });
}

void IWComposeViewController::toPlayVideo() {
    // Does nothing until a video has been accepted, or after the strip has emptied.
    if (videoBeforeConvert_.isValid())
        svc::MoviePlayerViewController::presentFromTopmost(videoBeforeConvert_);
}

// ---- Leaving -----------------------------------------------------------------------------------

void IWComposeViewController::cancel() {
    // A disabled send item means nothing was written or picked, so the composer closes without
    // asking.
    if (!sendItem_->isEnabled()) {
        dismissViewControllerAnimated(true);
        return;
    }
    auto* alert = new ui::AlertView(QStringLiteral("提示"), QStringLiteral("确定退出此次编辑吗？"),
                                    this, QStringLiteral("取消"), {QStringLiteral("确定")});
    // Kept through a QPointer so the button handler can tell this alert from the others routed
    // here.
    quitEditAlert_ = alert;
    alert->show();
}

void IWComposeViewController::alertViewClickedButtonAtIndex(ui::AlertView* alertView,
                                                            int buttonIndex) {
    // The base handler runs first for every alert; this override only adds the quit case.
    BaseViewController::alertViewClickedButtonAtIndex(alertView, buttonIndex);
    // Index 1 is the "确定" button; index 0, "取消", keeps the member editing.
    if (alertView == quitEditAlert_ && buttonIndex == 1) {
        tapClick();
        dismissViewControllerAnimated(true);
    }
}
