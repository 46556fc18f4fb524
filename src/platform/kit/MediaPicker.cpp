#include "platform/kit/MediaPicker.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/CameraCaptureView.h"
#include "platform/services/Camera.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>

namespace kit {

namespace {

std::shared_ptr<MediaPicker>& installed() {
    static std::shared_ptr<MediaPicker> picker;
    return picker;
}

QString filterFor(const QList<MediaType>& types) {
    QStringList patterns;
    if (types.contains(MediaType::Image))
        patterns << QStringLiteral("*.png *.jpg *.jpeg *.bmp *.gif");
    if (types.contains(MediaType::Movie))
        patterns << QStringLiteral("*.mp4 *.mov *.m4v *.3gp");
    return QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
}

bool isMovieFile(const QString& path) {
    static const QStringList suffixes = {QStringLiteral("mp4"), QStringLiteral("mov"),
                                         QStringLiteral("m4v"), QStringLiteral("3gp")};
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

} // namespace

MediaPicker& MediaPicker::shared() {
    auto& picker = installed();
    if (!picker)
        picker = std::make_shared<FileDialogMediaPicker>();
    return *picker;
}

void MediaPicker::install(std::shared_ptr<MediaPicker> picker) {
    installed() = std::move(picker);
}

bool FileDialogMediaPicker::isSourceTypeAvailable(MediaSourceType type) const {
    return type != MediaSourceType::Camera || svc::Camera::shared().isAvailable();
}

void FileDialogMediaPicker::pick(const MediaPickRequest& request, Completion done) {
    if (!isSourceTypeAvailable(request.sourceType)) {
        ns::Dispatch::main([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    if (request.sourceType == MediaSourceType::Camera) {
        CameraCaptureView::present(request, std::move(done));
        return;
    }
    // Window-modal and opened without a nested event loop: the app keeps running while the
    // member chooses.
    auto* dialog =
        new QFileDialog(QApplication::activeWindow(), QStringLiteral("选择"),
                        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                        filterFor(request.mediaTypes));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [done, answered, types = request.mediaTypes](const QString& path) {
                         *answered = true;
                         PickedMedia media;
                         if (isMovieFile(path) && types.contains(MediaType::Movie)) {
                             media.mediaType = MediaType::Movie;
                             media.mediaURL = QUrl::fromLocalFile(path);
                         } else {
                             media.originalImage = ui::Image::imageWithContentsOfFile(path);
                             if (media.originalImage.isNull()) {
                                 done(std::nullopt);
                                 return;
                             }
                         }
                         done(media);
                     });
    QObject::connect(dialog, &QDialog::finished, dialog, [done, answered](int) {
        if (!*answered)
            done(std::nullopt);
    });
    dialog->open();
}

void FileDialogMediaPicker::pickPhotos(int maximum, PhotosCompletion done) {
    auto* dialog = new QFileDialog(
        QApplication::activeWindow(), QStringLiteral("选择图片（最多%1张）").arg(maximum),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        filterFor({MediaType::Image}));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                     [done, answered](const QStringList& paths) {
                         *answered = true;
                         std::vector<ui::Image> images;
                         for (const QString& path : paths) {
                             ui::Image image = ui::Image::imageWithContentsOfFile(path);
                             if (!image.isNull())
                                 images.push_back(image);
                         }
                         done(images);
                     });
    QObject::connect(dialog, &QDialog::finished, dialog, [done, answered](int) {
        if (!*answered)
            done({});
    });
    dialog->open();
}

bool ScriptedMediaPicker::isSourceTypeAvailable(MediaSourceType type) const {
    return type != MediaSourceType::Camera || camera_;
}

void ScriptedMediaPicker::pick(const MediaPickRequest& request, Completion done) {
    requests_.push_back(request);
    std::optional<PickedMedia> answer;
    if (!answers_.empty() && isSourceTypeAvailable(request.sourceType)) {
        answer = answers_.front();
        answers_.erase(answers_.begin());
    }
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
