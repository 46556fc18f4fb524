/*
 * Keeps the installed picker in a function-local shared pointer and makes an AlbumMediaPicker on
 * the first shared() call when none is installed. The album picker sends camera requests to
 * CameraCaptureView and the rest to AlbumPickerView. The scripted picker pops its queued answers
 * in order and records what it was asked.
 */
#include "platform/kit/MediaPicker.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/AlbumPickerView.h"
#include "platform/kit/CameraCaptureView.h"
#include "platform/services/Camera.h"

namespace kit {

namespace {

std::shared_ptr<MediaPicker>& installed() {
    static std::shared_ptr<MediaPicker> picker;
    return picker;
}

} // namespace

MediaPicker& MediaPicker::shared() {
    auto& picker = installed();
    // install(nullptr) empties the slot, so the next shared() makes a fresh interactive picker
    // again.
    if (!picker)
        picker = std::make_shared<AlbumMediaPicker>();
    return *picker;
}

void MediaPicker::install(std::shared_ptr<MediaPicker> picker) {
    installed() = std::move(picker);
}

bool AlbumMediaPicker::isSourceTypeAvailable(MediaSourceType type) const {
    return type != MediaSourceType::Camera || svc::Camera::shared().isAvailable();
}

void AlbumMediaPicker::pick(const MediaPickRequest& request, Completion done) {
    if (!isSourceTypeAvailable(request.sourceType)) {
        // An unavailable source answers with nothing, posted to the main thread so the completion
        // never runs inside this call.
        ns::Dispatch::main([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    if (request.sourceType == MediaSourceType::Camera) {
        CameraCaptureView::present(request, std::move(done));
        return;
    }
    AlbumPickerView::present(request, std::move(done));
}

void AlbumMediaPicker::pickPhotos(int maximum, PhotosCompletion done) {
    AlbumPickerView::presentForPhotos(maximum, std::move(done));
}

bool ScriptedMediaPicker::isSourceTypeAvailable(MediaSourceType type) const {
    return type != MediaSourceType::Camera || camera_;
}

void ScriptedMediaPicker::pick(const MediaPickRequest& request, Completion done) {
    requests_.push_back(request);
    std::optional<PickedMedia> answer;
    // An answer is taken only when the source is available: a camera request with the camera off
    // answers nothing and leaves the scripted answer for the next pick.
    if (!answers_.empty() && isSourceTypeAvailable(request.sourceType)) {
        answer = answers_.front();
        answers_.erase(answers_.begin());
    }
    // The answer is captured by value, and the completion runs later on the main thread, a cancel
    // included.
    ns::Dispatch::main([done = std::move(done), answer] { done(answer); });
}

void ScriptedMediaPicker::pickPhotos(int maximum, PhotosCompletion done) {
    photoMaximums_.push_back(maximum);
    std::vector<ui::Image> answer;
    if (!photoAnswers_.empty()) {
        answer = photoAnswers_.front();
        photoAnswers_.erase(photoAnswers_.begin());
    }
    ns::Dispatch::main([done = std::move(done), answer] { done(answer); });
}

void ScriptedMediaPicker::answerWithImages(std::vector<ui::Image> images) {
    photoAnswers_.push_back(std::move(images));
}

void ScriptedMediaPicker::answerWithImage(const ui::Image& image) {
    PickedMedia media;
    media.mediaType = MediaType::Image;
    media.originalImage = image;
    answers_.emplace_back(media);
}

void ScriptedMediaPicker::answerWithMovie(const QUrl& file) {
    PickedMedia media;
    media.mediaType = MediaType::Movie;
    media.mediaURL = file;
    answers_.emplace_back(media);
}

void ScriptedMediaPicker::answerWithCancel() {
    answers_.emplace_back(std::nullopt);
}

} // namespace kit
