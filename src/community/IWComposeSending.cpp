// The composer's send chain: the text check, the uploads, "bbsUpload", "bbsReply" and the vote,
// with the failures that stop it. The rest of the screen is in IWComposeViewController.cpp.
#include "community/IWComposeViewController.h"

#include "common/records/StoredCount.h"
#include "common/screens/StoreUpload.h"
#include "common/widgets/HUDNotice.h"
#include "common/widgets/HUDView.h"
#include "common/widgets/XJBarButtonItem.h"
#include "community/ComposeTextRule.h"
#include "community/IWComposeVivew.h"
#include "net/MyMD5.h"
#include "net/PMHttpTool.h"
#include "net/UserDefaultsKeys.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/services/MediaTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Photos are uploaded as JPEG at half quality.
constexpr double kPhotoJpegQuality = 0.5;
// The wait between the posted reply and the vote request.
constexpr double kVoteDelaySeconds = 0.5;
// How long the failed-upload notice stays on the video's progress HUD.
constexpr double kUploadErrorSeconds = 0.5;
constexpr double kNoticeBelowCentre = 5;
constexpr double kNoticeSeconds = 0.4;
const QString kUploadFailed = QStringLiteral("上传出错");

// An absent key reads as an empty string.
QString defaultsText(const QString& key) {
    return ns::UserDefaults::standardUserDefaults().stringForKey(key).value_or(QString());
}

} // namespace

// ---- Sending -----------------------------------------------------------------------------------

void IWComposeViewController::send() {
    // "发布" takes no tap until its chain (uploads, "bbsUpload", "bbsReply", the vote) ends: each
    // step of it goes under the guard, from the first upload or request on.
    if (sendTap_.busy())
        return;
    // replyPosted sets this flag, so a retry after a failed vote skips the text check and every
    // upload.
    if (replyIsPosted_) {
        // The reply stands; only the vote that failed after it goes again.
        showUploadNotice();
        setSending(true);
        bbsVote();
        return;
    }
    // A broken text rule alerts with its reason and ends here, before any overlay is shown.
    if (const auto broken = ComposeTextRule::check(tv_->text(), pregModel)) {
        showAlert(QString(), *broken);
        return;
    }
    const std::vector<ui::Image> pictures = photosView_->images();
    // Outside video mode, more than four pictures stop here with a notice and no upload.
    if (!isVideoReply && pictures.size() > std::size_t(IWComposePhotosView::MaxItems)) {
        tapClick();
        showNotice(QStringLiteral("最多只能上传4张图片"));
        return;
    }
    showUploadNotice();
    tapClick();
    setSending(true);
    // Names from an earlier try are dropped; storedPictures_ brings back the ones already
    // uploaded.
    imageNamesArryM_.clear();
    uploadVedioName_.clear();
    // Sent as the string "1" or "0" in bbsReply.
    only_me_ = photosView_->onlyMe() ? QStringLiteral("1") : QStringLiteral("0");
    // The chain works on the pictures as they were at the tap, whatever the strip does meanwhile.
    sending_ = pictures;
    if (isVideoReply && !sending_.empty()) {
        // A stored name counts only for the same source file; a newly picked video is exported and
        // uploaded again.
        if (!storedVideoName_.isEmpty() && storedVideoSource_ == videoBeforeConvert_) {
            // The store holds the video from an earlier try: only what follows it goes again.
            uploadVedioName_ = storedVideoName_;
            uploadImageCount_ = 0;
            uploadImage();
            return;
        }
        exportVideo();
        return;
    }
    if (sending_.empty()) {
        // With no media, the reply goes straight out with empty attachment ids.
        bbsReply(QString());
        return;
    }
    uploadImageCount_ = 0;
    uploadImage();
}

void IWComposeViewController::showUploadNotice() {
    kit::ProgressHUD* notice = kit::ProgressHUD::showHUDAddedTo(view(), true);
    // The tag lets uploadVideo find this HUD to show its percentage or its failure.
    notice->setTag(UploadNoticeTag);
    notice->setLabelText(QStringLiteral("正在努力上传中..."));
}

void IWComposeViewController::hideOverlays() {
    kit::ProgressHUD::hideAllHUDsForView(view(), true);
    HUDView::hideHUDView();
}

void IWComposeViewController::setSending(bool sending) {
    // Neither send nor cancel takes taps while the chain runs. On the way back, updateSendItem
    // decides whether send is enabled again.
    sendItem_->setEnabled(!sending);
    cancelItem_->setEnabled(!sending);
    if (!sending)
        updateSendItem();
}

void IWComposeViewController::closeAfterSending() {
    sendTap_.hold(); // nothing more is sent from a closing composer
    hideOverlays();
    dismissViewControllerAnimated(true);
}

void IWComposeViewController::sendSettled(const QString& reason) {
    // A chained step holds the guard again, and so does a closing composer: both keep going.
    if (!sendTap_.busy())
        sendStopped(reason);
}

void IWComposeViewController::sendStopped(const QString& reason) {
    hideOverlays();
    setSending(false);
    // An empty reason, the default, hides the overlays without a notice.
    if (!reason.isEmpty())
        showNotice(reason);
}

QString IWComposeViewController::objectName(const QString& fileName) const {
    // With bbsID 7, tid 42 and name a.jpg, the key is bbs/7/42/a.jpg.
    return QStringLiteral("bbs/%1/%2/%3").arg(bbsID, tid, fileName);
}

// One photo after the other; the video's still in video mode. A picture the store took on an
// earlier try keeps its name and is not uploaded again.
void IWComposeViewController::uploadImage() {
    // Pictures already stored, matched by equal image, reuse their names in order, up to the first
    // picture that is not stored.
    while (uploadImageCount_ < int(sending_.size())) {
        const ui::Image& picture = sending_.at(std::size_t(uploadImageCount_));
        const auto stored =
            std::find_if(storedPictures_.begin(), storedPictures_.end(),
                         [&picture](const auto& known) { return known.first == picture; });
        if (stored == storedPictures_.end())
            break;
        imageNamesArryM_.append(stored->second);
        ++uploadImageCount_;
    }
    if (uploadImageCount_ >= int(sending_.size())) {
        // Video mode registers the video as type 2, with the first name, the still's, as snapshot.
        // Photos go as type 1 with their names joined, like a.jpg,b.jpg.
        if (isVideoReply)
            bbsUpload(uploadVedioName_, QStringLiteral("2"), imageNamesArryM_.value(0));
        else
            bbsUpload(imageNamesArryM_.join(QLatin1Char(',')), QStringLiteral("1"), QString());
        return;
    }
    const QString name = MyMD5::getImageNameWithHostIDandTimeStampWith(QStringLiteral("jpg"));
    // The name is listed before its upload, so the list keeps the pictures' order. A failure
    // leaves the name in the list, and the next send clears it.
    imageNamesArryM_.append(name);
    const ui::Image picture = sending_.at(std::size_t(uploadImageCount_));
    StoreUpload::uploadPhoto({this, sendTap_}, picture.jpegData(kPhotoJpegQuality),
                             objectName(name),
                             [this, picture, name](bool ok, const ns::HttpError&) {
                                 if (!ok) {
                                     sendStopped(kUploadFailed);
                                     return;
                                 }
                                 // Remembered so a later try skips this picture; the loop then
                                 // moves on to the next one.
                                 storedPictures_.emplace_back(picture, name);
                                 ++uploadImageCount_;
                                 uploadImage();
                             });
}

void IWComposeViewController::exportVideo() {
    const QString input = videoBeforeConvert_.toLocalFile();
    // The video was read when it was taken; the export itself fails on a file changed since.
    if (!videoBeforeConvert_.isLocalFile() || !QFileInfo(input).isFile()) {
        sendStopped();
        showAlert(QStringLiteral("Error"), QStringLiteral("AVAsset doesn't support mp4 quality"));
        return;
    }
    StoreUpload::exportVideo(
        {this, sendTap_}, input, [this](const QString& name, const QString& output, bool ok) {
            // The name is set whether or not the export worked; the next send clears it before
            // exporting again.
            uploadVedioName_ = name;
            if (ok) {
                uploadVideo(output);
                return;
            }
            // The member's text and video stay: "发布" tries again.
            sendStopped();
            (new ui::AlertView(QString(), QStringLiteral("文件压缩失败，请重试"), nullptr,
                               QStringLiteral("确认")))
                ->show();
        });
}

void IWComposeViewController::uploadVideo(const QString& path) {
    StoreUpload::uploadVideo(
        {this, sendTap_}, path, objectName(uploadVedioName_),
        [this](int percent) {
            // Progress shows as a percentage on the tagged upload HUD, if it is still up.
            if (auto* notice =
                    dynamic_cast<kit::ProgressHUD*>(view()->viewWithTag(UploadNoticeTag)))
                notice->setLabelText(QStringLiteral("已上传%1%").arg(percent));
        },
        [this](bool ok, const ns::HttpError&) {
            HUDView::hideHUDView();
            if (ok) {
                // Source and name are remembered together, so send skips both export and upload
                // while the same video stays picked.
                storedVideoSource_ = videoBeforeConvert_;
                storedVideoName_ = uploadVedioName_;
                uploadImageCount_ = 0;
                uploadImage();
                return;
            }
            // On failure, the tagged HUD becomes the failure notice and removes itself after 0.5
            // seconds.
            if (auto* notice =
                    dynamic_cast<kit::ProgressHUD*>(view()->viewWithTag(UploadNoticeTag))) {
                notice->setLabelText(kUploadFailed);
                notice->setRemoveFromSuperViewOnHide(true);
                notice->hideAfterDelay(true, kUploadErrorSeconds);
            }
            setSending(false);
        },
        false);
}

void IWComposeViewController::bbsUpload(const QString& fileName, const QString& fileType,
                                        const QString& snapshot) {
    // Media the server registered on an earlier try are not registered again.
    const QStringList media{fileName, fileType, snapshot};
    // Registration is skipped only when name, type and snapshot all match exactly and the ids are
    // known.
    if (media == registeredMedia_ && !registeredAids_.isEmpty()) {
        bbsReply(registeredAids_);
        return;
    }
    // What stops the chain, told once the overlays went.
    auto reason = std::make_shared<QString>();
    PMHttpTool::send(
        {this, sendTap_}, PMHttpTool::Road::Quiet,
        RequestParams::member(QStringLiteral("bbsUpload"))
            .add(QStringLiteral("tid"), tid)
            .add(QStringLiteral("file_name"), fileName)
            .add(QStringLiteral("file_type"), fileType)
            .add(QStringLiteral("snapshot"), snapshot),
        {.success =
             [this, media, reason](const ServerReply& reply) {
                 // A success without the attachments' ids would post the reply without its media.
                 const QString aids =
                     ns::Json::text(reply.dataObject().value(QStringLiteral("aids")));
                 // Code 1 with ids is the only success; both are remembered for a retry before the
                 // reply goes out. Anything else leaves a reason: the generic failure text for
                 // code 1 without ids or for an empty server text, otherwise the server's own
                 // text.
                 if (reply.code == 1 && !aids.isEmpty()) {
                     registeredMedia_ = media;
                     registeredAids_ = aids;
                     bbsReply(registeredAids_);
                     return;
                 }
                 *reason = reply.code == 1 || reply.txt.isEmpty() ? kUploadFailed : reply.txt;
             },
         .transportFailed = PMHttpTool::TransportFailed::Silent,
         .onTransportFailed =
             [reason](const ns::HttpError& error) { *reason = error.localizedDescription; },
         .settled = [this, reason] { sendSettled(*reason); }});
}

void IWComposeViewController::bbsReply(const QString& attachmentIds) {
    // The text goes as free text. The attachment ids come from bbsUpload, or are empty when there
    // is no media.
    PMHttpTool::send({this, sendTap_}, PMHttpTool::Road::OwnClient,
                     RequestParams::member(QStringLiteral("bbsReply"))
                         .add(QStringLiteral("tid"), tid)
                         .addFreeText(QStringLiteral("content"), tv_->text())
                         .add(QStringLiteral("parent_id"), parent_id)
                         .add(QStringLiteral("to_pid"), to_pid)
                         .add(QStringLiteral("only_me"), only_me_)
                         .add(QStringLiteral("attachment_ids"), attachmentIds),
                     {.success =
                          [this, attachmentIds](const ServerReply& reply) {
                              // Code 1 posts the reply. -1 means the login ran out, and the
                              // composer closes. Any other code alerts, and the chain ends at
                              // settled.
                              if (reply.code == 1) {
                                  replyPosted(reply, attachmentIds);
                                  return;
                              }
                              if (reply.code == -1) {
                                  showLoginExpired(reply);
                                  closeAfterSending();
                                  return;
                              }
                              // The member's text and media stay: a second "发布" sends them again.
                              showAlert(QStringLiteral("警告"),
                                        reply.refusalText(QStringLiteral("发布失败")));
                          },
                      .settled = [this] { sendSettled(); }});
}

void IWComposeViewController::replyPosted(const ServerReply& reply, const QString& attachmentIds) {
    // From here on, a further send only votes.
    replyIsPosted_ = true;
    if (hasToVote) {
        // The overlay (and the guard) stay until the vote has its answer.
        sendTap_.hold();
        // The held guard keeps send locked through the 0.5-second wait, which no request covers.
        ns::Dispatch::after(kVoteDelaySeconds, this, [this] { bbsVote(); });
        return;
    }
    ComposeVCDelegate* opener = delegate();
    // An opener that refreshes scrolls to its first row; otherwise it gets a comment built here.
    if (needRefresh) {
        if (opener)
            opener->shouldScrollToFirstCell();
    } else if (opener) {
        opener->insertAcomment(localComment(reply, attachmentIds));
    }
    closeAfterSending();
}

CommentModel IWComposeViewController::localComment(const ServerReply& reply,
                                                   const QString& attachmentIds) const {
    // Built from the composer's state and the stored host values; the reply supplies only the
    // nickname.
    CommentModel comment;
    comment.content = tv_->text();
    comment.avatar = defaultsText(keys::hostAvatar);
    comment.creator_name = ns::Json::text(reply.dataObject().value(QStringLiteral("bbs_nickname")));
    comment.creator = StoredCount::intValue(defaultsText(keys::HostId));
    comment.filename = attachmentIds;
    comment.is_host = 0;
    comment.to_name = toName;
    comment.bbsId = bbsID;
    Topic topic;
    topic.tid = StoredCount::intValue(tid);
    comment.setTopic(topic);
    // Stamped with the device's local clock in yyyy-MM-dd HH:mm:ss form.
    comment.created_time =
        ns::Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Any attachment ids mark the comment as carrying media, and each uploaded name becomes a
    // photo entry.
    comment.is_img = attachmentIds.isEmpty() ? 0 : 1;
    if (!attachmentIds.isEmpty()) {
        for (const QString& name : imageNamesArryM_) {
            ReplyPhoto photo;
            photo.filename = name;
            comment.imgsArryM.push_back(photo);
        }
    }
    // A video adds one entry whose snapshot is the first uploaded name, the still's.
    if (!uploadVedioName_.isEmpty()) {
        comment.is_img = 1;
        ReplyVideo video;
        video.filename = uploadVedioName_;
        video.snapshot = imageNamesArryM_.value(0);
        comment.videosArryM.push_back(video);
    }
    return comment;
}

void IWComposeViewController::bbsVote() {
    PMHttpTool::send({this, sendTap_}, PMHttpTool::Road::OwnClient,
                     RequestParams::member(QStringLiteral("bbsVote"))
                         .add(QStringLiteral("poll_id"), pollID)
                         .addFreeJson(QStringLiteral("checked"), VoteChoice::toJson(voteArryM)),
                     {.success =
                          [this](const ServerReply& reply) {
                              // -1 shows the expired-login alert and leaves the composer open;
                              // settled then ends the chain.
                              if (reply.code == -1) {
                                  showLoginExpired(reply);
                                  return;
                              }
                              // Any other failing code alerts but still closes, because the reply
                              // itself is already posted.
                              if (reply.code != 1)
                                  showAlert(QStringLiteral("警告"),
                                            reply.refusalText(QStringLiteral("投票失败")));
                              tapClick();
                              closeAfterSending();
                          },
                      .settled = [this] { sendSettled(); }});
}

void IWComposeViewController::showLoginExpired(const ServerReply& reply) {
    // The start page follows even when the composer has closed meanwhile.
    presentLoginLost(reply, PMHttpTool::LoginLost::AlertThenStartPage);
}

void IWComposeViewController::showNotice(const QString& text) {
    // A short text HUD 5 points below the centre, gone after 0.4 seconds.
    HUDNotice::showText(text, view(), HUDNotice::TextMargin, kNoticeBelowCentre, kNoticeSeconds);
}
