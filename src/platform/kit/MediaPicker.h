#pragma once

#include "platform/ui/Image.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

enum class MediaSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
enum class MediaType { Image, Movie };
enum class VideoQuality { High, Medium, Low };

// What a screen asks the picker for.
struct MediaPickRequest {
    MediaSourceType sourceType = MediaSourceType::PhotoLibrary;
    QList<MediaType> mediaTypes{MediaType::Image};
    VideoQuality videoQuality = VideoQuality::Medium;
    double videoMaximumDuration = 600; // seconds
    bool allowsEditing = false;
};

// What the member picked: a picture (its image) or a video (a local file).
struct PickedMedia {
    MediaType mediaType = MediaType::Image;
    ui::Image originalImage;
    QUrl mediaURL;
};

// Picks a picture or a video for the app: from the camera or from the album (the folder
// svc::PhotoAlbum saves to). The installed implementation answers: interactively in the app, or
// from a script in tests. Callers ask isSourceTypeAvailable(Camera) before offering the camera: it
// is true only where the machine has one (svc::Camera; asking loads the camera libraries).
class MediaPicker {
public:
    using Completion = std::function<void(std::optional<PickedMedia>)>;
    using PhotosCompletion = std::function<void(std::vector<ui::Image>)>;

    virtual ~MediaPicker() = default;
    virtual bool isSourceTypeAvailable(MediaSourceType type) const = 0;
    // Starts a choice; `done` runs later on the main thread with the media, or with nothing
    // when the member cancelled (or the source is unavailable).
    virtual void pick(const MediaPickRequest& request, Completion done) = 0;
    // Several pictures from the member's files at once, meant to be at most `maximum`; `done`
    // runs later on the main thread with every picture chosen, in the order chosen (more than
    // `maximum` when the member took more: the caller tells the member of the limit), or with
    // none when the member cancelled.
    virtual void pickPhotos(int maximum, PhotosCompletion done) = 0;

    // The installed picker (the interactive one until another is installed).
    static MediaPicker& shared();
    static void install(std::shared_ptr<MediaPicker> picker);
};

// The app's picker: the camera capture view over the app window (svc::Camera) for the camera,
// the album picker over the app window (AlbumPickerView) for the album.
class AlbumMediaPicker : public MediaPicker {
public:
    bool isSourceTypeAvailable(MediaSourceType type) const override;
    void pick(const MediaPickRequest& request, Completion done) override;
    void pickPhotos(int maximum, PhotosCompletion done) override;
};

// The tests' picker: answers each pick with the next scripted answer (nothing scripted:
// cancelled) and records every request.
class ScriptedMediaPicker : public MediaPicker {
public:
    bool isSourceTypeAvailable(MediaSourceType type) const override;
    void pick(const MediaPickRequest& request, Completion done) override;
    // Answers with the next scripted pictures (nothing scripted: cancelled) and records the
    // maximum asked for.
    void pickPhotos(int maximum, PhotosCompletion done) override;

    void setCameraAvailable(bool available) { camera_ = available; }
    void answerWithImage(const ui::Image& image);
    void answerWithMovie(const QUrl& file);
    void answerWithCancel();
    void answerWithImages(std::vector<ui::Image> images);
    const std::vector<MediaPickRequest>& requests() const { return requests_; }
    const std::vector<int>& photoMaximums() const { return photoMaximums_; }

private:
    std::vector<std::optional<PickedMedia>> answers_;
    std::vector<std::vector<ui::Image>> photoAnswers_;
    std::vector<MediaPickRequest> requests_;
    std::vector<int> photoMaximums_;
    bool camera_ = false;
};

} // namespace kit
