#pragma once

#include "common/screens/BaseViewController.h"
#include "common/screens/NonRotateImagePickerController.h"
#include "community/CommentFrame.h"
#include "community/CommentModel.h"
#include "community/IWComposePhotosView.h"
#include "community/PregModel.h"
#include "community/ReplyModel.h"
#include "community/VoteChoice.h"
#include "community/VoteHeaderCellFrame.h"
#include "net/TapGuard.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class IWComposeVivew;
class XJBarButtonItem;
namespace kit {
class KeyboardAvoidingScrollView;
}

// What the opener of a composer hears after a post.
class ComposeVCDelegate {
public:
    virtual ~ComposeVCDelegate() = default;
    // The post as a local comment, to be shown at once (openers that do not ask for a refresh).
    virtual void insertAcomment(const CommentModel& comment) { (void)comment; }
    // A post was added to the topic (openers that ask for a refresh).
    virtual void shouldScrollToFirstCell() {}
};

// The modal screen on which a member writes a comment on a topic (also with a vote), a reply to
// a reply, a reply to a comment or the answer to a host's follow-up question: text plus up to
// four photos, or text plus one video. Sending checks the text against the topic's rule,
// uploads the media to the object store, registers them ("bbsUpload"), posts the reply
// ("bbsReply") and, when a vote waits, sends it ("bbsVote").
//
// The opener sets the properties below before the view loads, keeps the composer while it
// offers the reply kinds (offerReplyKinds) and presents it in its own navigation stack.
//
// A send that fails leaves the composer open and usable, with the member's text and media: the
// upload notice goes, "发布" and "取消" work again and the member is told why (only a lost log-in
// closes it). Sending again uploads and registers nothing the store and the server already took.
// Once the reply is posted, a vote that failed is the only thing "发布" sends again: a reply is
// never posted twice.
class IWComposeViewController : public BaseViewController,
                                public ComposePhotosDelegate,
                                public ImagePickerControllerDelegate,
                                private ui::TextViewDelegate,
                                private ui::WebViewDelegate,
                                private ui::ScrollViewDelegate {
    Q_OBJECT

public:
    enum ReplyType { TopicComment = 0, ReplyToReply = 1, ReplyToComment = 2, FollowUpAnswer = 3 };

    IWComposeViewController();
    ~IWComposeViewController() override;

    // Set by the opener.
    int replyType = TopicComment;
    QString titleString;
    QString placeHolder;
    QString tid;
    QString bbsID;
    QString parent_id;
    QString to_pid;
    QString toName;
    std::optional<ReplyModel> replyModel;               // ReplyToReply
    std::optional<CommentFrame> commentFrame;           // ReplyToComment, FollowUpAnswer
    std::optional<VoteHeaderCellFrame> voteHeaderFrame; // TopicComment
    int show_only_me = 0;
    std::optional<PregModel> pregModel;
    bool hasToVote = false;
    QString pollID;
    std::vector<VoteChoice> voteArryM;
    bool needRefresh = false;
    bool isVideoReply = false;
    QPointer<QObject> delegateObject; // the opener; must also be a ComposeVCDelegate
    ComposeVCDelegate* delegate() const;
    void setDelegate(ui::ViewController* opener, ComposeVCDelegate* delegate);

    // The reply-kind sheet of the topic and follow-up pages ("图文回复" / "视频回复") over the
    // opener's navigation stack: a choice sets isVideoReply and presents the composer, animated,
    // as the root of a new navigation stack with the red bar; the dimmed area and "取消" close the
    // sheet. Shown again while it is up, the sheet is only stretched over the screen again.
    static void offerReplyKinds(ui::ViewController* opener,
                                std::shared_ptr<IWComposeViewController> composer);
    // Presents the composer as offerReplyKinds does after a choice.
    static void present(ui::ViewController* opener,
                        std::shared_ptr<IWComposeViewController> composer, bool video);

    static constexpr int UploadNoticeTag = 100;
    static constexpr int LoginExpiredAlertTag = StartPageAlertTag;
    static constexpr int LongestVideoSeconds = 30;

    // The bar items' actions and the strip's add button's.
    void send();
    void cancel();
    void addMedia();

    kit::KeyboardAvoidingScrollView* scrollView() const { return scrollView_; }
    ui::View* topView() const { return topView_; }
    ui::View* sepView() const { return sepView_; }
    ui::WebView* headerDetailWeb() const { return headerDetailWeb_; }
    IWComposeVivew* tv() const { return tv_; }
    IWComposePhotosView* photosView() const { return photosView_; }
    XJBarButtonItem* sendItem() const { return sendItem_.get(); }
    XJBarButtonItem* cancelItem() const { return cancelItem_.get(); }
    // The object names uploaded by the send under way (or the last one), in upload order.
    const QStringList& imageNamesArryM() const { return imageNamesArryM_; }
    QString uploadVedioName() const { return uploadVedioName_; }
    QUrl videoBeforeConvert() const { return videoBeforeConvert_; }

    void alertViewClickedButtonAtIndex(ui::AlertView* alertView, int buttonIndex) override;
    void selectedPhotosDidChange(const std::vector<ui::ImageView*>& items) override;
    void toPlayVideo() override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(NonRotateImagePickerController* picker,
                                                            const kit::PickedMedia& info) override;

protected:
    void viewDidLoad() override;

private:
    // Building.
    void setupNavigationItems();
    void setupTopView();
    void placeBelowTopView(double gapUnderBand);
    void textViewDidChange(ui::TextView* textView) override;
    void webViewDidFinishLoad(ui::WebView* webView) override;
    void scrollViewWillBeginDragging(ui::ScrollView* scrollView) override;
    void updateSendItem();

    // Media.
    void presentPicker(kit::MediaSourceType source);
    void pickPhotosFromLibrary();
    void takeVideo(const QUrl& url);

    // Sending.
    void showUploadNotice();
    void hideOverlays();
    void setSending(bool sending);
    // The send stopped without closing the composer: it can be used again.
    void sendStopped(const QString& reason = {});
    // After each request of the chain: the chain stops as sendStopped does, with `reason`,
    // unless the outcome handed the guard on or holds it (a closing composer).
    void sendSettled(const QString& reason = {});
    // The send ended by closing the composer.
    void closeAfterSending();
    void uploadImage();
    void exportVideo();
    void uploadVideo(const QString& path);
    void bbsUpload(const QString& fileName, const QString& fileType, const QString& snapshot);
    void bbsReply(const QString& attachmentIds);
    void bbsVote();
    void replyPosted(const ServerReply& reply, const QString& attachmentIds);
    CommentModel localComment(const ServerReply& reply, const QString& attachmentIds) const;
    // The lost log-in's alert, its button leading to the start page.
    void showLoginExpired(const ServerReply& reply);
    void showNotice(const QString& text);
    QString objectName(const QString& fileName) const;

    kit::KeyboardAvoidingScrollView* scrollView_ = nullptr;
    ui::View* topView_ = nullptr;
    ui::View* sepView_ = nullptr;
    ui::View* sepTopLine_ = nullptr;
    ui::WebView* headerDetailWeb_ = nullptr;
    IWComposeVivew* tv_ = nullptr;
    IWComposePhotosView* photosView_ = nullptr;
    std::shared_ptr<XJBarButtonItem> sendItem_;
    std::shared_ptr<XJBarButtonItem> cancelItem_;
    QPointer<ui::AlertView> quitEditAlert_;

    QStringList imageNamesArryM_;
    std::vector<ui::Image> sending_; // the strip's pictures when the send began
    int uploadImageCount_ = 0;
    int currentImagesCount_ = 0;
    qsizetype textViewTextLength_ = 0;
    QUrl videoBeforeConvert_;
    QString uploadVedioName_;
    ui::Image videoSnapshot_;
    QString only_me_;
    bool replyIsPosted_ = false;
    TapGuard sendTap_; // "发布", through the uploads, the reply and the vote
    // What earlier tries left in the store and on the server: pictures with their object names,
    // the video by its source, and the media ("file_name", "file_type", "snapshot") of the last
    // "bbsUpload" taken with its attachment ids.
    std::vector<std::pair<ui::Image, QString>> storedPictures_;
    QUrl storedVideoSource_;
    QString storedVideoName_;
    QStringList registeredMedia_;
    QString registeredAids_;
};
