#pragma once

#include "platform/kit/MediaPicker.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"

#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

namespace ui {
class ScrollView;
} // namespace ui

namespace kit {

// The app's album picker, over the whole key window: the pictures (and, when movies are asked
// for, the movies) of the album folder (svc::PhotoAlbum::albumDirectory(), where the app also
// saves), newest first, as a grid of thumbnails under a bar with "取消".
//
// One pick: a tap on a thumbnail answers with that picture (upright, decoded scaled down when too
// large to decode whole) or movie. Several pictures: taps mark them in order (at most the
// maximum; a further tap tells the limit) and "完成" answers them. A file that turns out to be
// no picture, or a movie the tools cannot read, is refused at the tap with a notice and the
// picker stays. A movie is read (its length, its first frame as the thumbnail) off the main
// thread. The picker answers once, then goes away.
class AlbumPickerView : public ui::Overlay {
    Q_OBJECT

public:
    // The width a picture too large to decode whole is decoded at: the widest any screen uploads.
    static constexpr int LargePhotoWidth = 1024;
    static inline const QString NotAPictureNotice =
        QStringLiteral("该文件不是图片或视频，不能选择");
    static inline const QString UnreadableMovieNotice = QStringLiteral("无法读取该视频，不能选择");

    // One pick of a picture or a movie.
    AlbumPickerView(const ui::Rect& frame, const MediaPickRequest& request,
                    MediaPicker::Completion done);
    // Several pictures, at most `maximum`.
    AlbumPickerView(const ui::Rect& frame, int maximum, MediaPicker::PhotosCompletion done);
    ~AlbumPickerView() override;

    // Shows a new picker over the key window; without a window the pick is cancelled.
    static void present(const MediaPickRequest& request, MediaPicker::Completion done);
    static void presentForPhotos(int maximum, MediaPicker::PhotosCompletion done);

    // The files shown, in order, and their thumbnails (each named by its file's name).
    QStringList files() const;
    std::vector<ui::Button*> thumbnails() const;
    ui::Button* cancelButton() const { return cancel_; }
    // "完成" of a pick of several pictures (nullptr for one pick).
    ui::Button* doneButton() const { return done_; }
    ui::ScrollView* grid() const { return grid_; }

private:
    struct Item {
        QString path;
        bool movie = false;
        QPointer<ui::Button> thumbnail;
        QPointer<ui::ImageView> picture;
        QPointer<ui::Label> mark;
        // A movie's reading: not yet, readable (with seconds) or not.
        bool read = false;
        std::optional<double> seconds;
        ui::Image photo; // a marked picture, decoded at its tap
    };

    void build(const QString& title, bool pictures, bool movies);
    void readMovie(int index);
    void onTap(int index);
    void answerMovie(int index);
    void toggle(int index);
    void updateMarks();
    void notify(const QString& text);
    void finish(std::optional<PickedMedia> media);
    void finishPhotos(std::vector<ui::Image> photos);
    void leave();

    MediaPicker::Completion pickDone_;
    MediaPicker::PhotosCompletion photosDone_;
    int maximum_ = 1;
    std::vector<Item> items_;
    std::vector<int> marked_; // indexes of marked pictures, in marking order
    std::optional<int> waitingMovie_;
    QPointer<ui::Button> cancel_;
    QPointer<ui::Button> done_;
    ui::ScrollView* grid_ = nullptr;
    bool finished_ = false;
};

} // namespace kit
