#pragma once

#include "common/records/BaseModel.h"
#include "community/ReplyPhoto.h"
#include "community/ReplyVideo.h"
#include "community/Topic.h"

#include <QJsonObject>
#include <QString>
#include <memory>
#include <vector>

// What a reply and a comment both carry: the author, the text, the posting time as
// "yyyy-MM-dd HH:mm:ss" in local time, the flags and the attachments. "img" and "video" that
// are not arrays (or hold something other than objects) add nothing.
class PostModel : public BaseModel {
public:
    // Whether the post shows a video (the first one) in place of its photos.
    bool showsVideo() const { return is_img != 0 && !videosArryM.empty(); }
    // Whether the post shows its photos.
    bool showsPhotos() const { return is_img != 0 && videosArryM.empty() && !imgsArryM.empty(); }

    // The topic the post belongs to (an empty topic until one is set). Posts only read it, so the
    // posts of a reply, or of a whole page, share one copy.
    const Topic& topic() const;
    void setTopic(const Topic& topic) { setTopic(std::make_shared<const Topic>(topic)); }
    void setTopic(std::shared_ptr<const Topic> topic) { topic_ = std::move(topic); }
    const std::shared_ptr<const Topic>& sharedTopic() const { return topic_; }

    int pid = 0;
    int parent_id = 0;
    int creator = 0;
    QString creator_name;
    QString avatar;
    QString content;
    QString created_time;
    QString filename;
    int only_me = 0;
    int is_img = 0;
    int is_host = 0;
    int is_essence = 0;
    int is_ask = 0;
    std::vector<ReplyPhoto> imgsArryM;
    std::vector<ReplyVideo> videosArryM;

protected:
    void fillPost(const QJsonObject& dic);

private:
    std::shared_ptr<const Topic> topic_;
};
