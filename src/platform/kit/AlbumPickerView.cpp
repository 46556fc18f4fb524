/*
 * Shows the album directory's pictures and/or movies, newest first, as a four-column grid of
 * thumbnail buttons over the whole window, and reports the pick through a completion posted to the
 * main thread. With `pickDone_` one tap on a picture, or on a movie once it has been read, ends
 * the pick. With `photosDone_` taps mark pictures with numbers, up to `maximum_`, and the bar's
 * done button hands over the marked photos in the order they were marked. Movies are read in the
 * background, and a tap that comes before the read is answered when it arrives. `finished_` makes
 * the completion run once, after which the overlay leaves its window.
 */
#include "platform/kit/AlbumPickerView.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/services/MediaTools.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The top bar's height; the grid starts right below it.
constexpr double kBarHeight = 64;
// Space between cells and around the grid's edges, used with kColumns to work out the cell side.
constexpr double kGap = 2;
constexpr int kColumns = 4;
constexpr double kNoticeSeconds = 1.5;
const ui::Color kBarColor = ui::Color::rgb(40, 40, 40);
const ui::Color kMarkColor = ui::Color::rgb(243, 74, 81);

// Matched against the lowercased suffix, so "IMG.JPG" counts as a picture.
const QStringList kPictureSuffixes = {QStringLiteral("png"),  QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("bmp"),
                                      QStringLiteral("gif"),  QStringLiteral("webp")};
const QStringList kMovieSuffixes = {QStringLiteral("mp4"), QStringLiteral("mov"),
                                    QStringLiteral("m4v"), QStringLiteral("3gp")};

// A small upright picture of the file, about `side` pixels on its shorter side; null when the
// file is no picture.
ui::Image thumbnailOf(const QString& path, int side) {
    // Auto transform applies the file's stored orientation, so the thumbnail comes out upright.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    // Only shrinks: a 4000x3000 file with side 182 gets factor 182/3000, so it is read at 243x182.
    // A smaller picture, or one whose size the reader cannot tell, is read at full size.
    if (stored.isValid() && std::min(stored.width(), stored.height()) > side) {
        const double factor = double(side) / std::min(stored.width(), stored.height());
        // The max(1, …) keeps a very long, thin picture from rounding to zero on one side.
        reader.setScaledSize(QSize(std::max(1, qRound(stored.width() * factor)),
                                   std::max(1, qRound(stored.height() * factor))));
    }
    const QImage pixels = reader.read();
    return pixels.isNull() ? ui::Image() : ui::Image(pixels, 1.0);
}

ui::Label* makeLabel(const ui::Rect& frame, const QString& text, double size,
                     const ui::Color& color) {
    auto* label = new ui::Label(frame);
    label->setText(text);
    label->setFont(ui::Font::systemFontOfSize(size));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

} // namespace

AlbumPickerView::AlbumPickerView(const ui::Rect& frame, const MediaPickRequest& request,
                                 MediaPicker::Completion done)
    : ui::Overlay(frame), pickDone_(std::move(done)) {
    // A request for movies without pictures gets the movie title; any other mix gets the album
    // title.
    const bool movies = request.mediaTypes.contains(MediaType::Movie);
    const bool pictures = request.mediaTypes.contains(MediaType::Image);
    build(movies && !pictures ? QStringLiteral("选择视频") : QStringLiteral("相册"), pictures,
          movies);
}

AlbumPickerView::AlbumPickerView(const ui::Rect& frame, int maximum,
                                 MediaPicker::PhotosCompletion done)
    : ui::Overlay(frame), photosDone_(std::move(done)), maximum_(std::max(1, maximum)) {
    build(QStringLiteral("选择图片（最多%1张）").arg(maximum_), true, false);
}

AlbumPickerView::~AlbumPickerView() = default;

void AlbumPickerView::present(const MediaPickRequest& request, MediaPicker::Completion done) {
    ui::Window* window = ui::Window::keyWindow();
    // With no key window the completion is still posted with no media, never called inside this
    // call.
    if (!window) {
        ns::Dispatch::main([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    window->addSubview(new AlbumPickerView(window->bounds(), request, std::move(done)));
}

void AlbumPickerView::presentForPhotos(int maximum, MediaPicker::PhotosCompletion done) {
    ui::Window* window = ui::Window::keyWindow();
    if (!window) {
        ns::Dispatch::main([done = std::move(done)] { done({}); });
        return;
    }
    window->addSubview(new AlbumPickerView(window->bounds(), maximum, std::move(done)));
}

void AlbumPickerView::build(const QString& title, bool pictures, bool movies) {
    const QDir album(svc::PhotoAlbum::albumDirectory());
    // The directory is read unsorted and then sorted newest-modified first, with ties broken by
    // file name in descending order, so the grid order stays the same from one opening to the
    // next.
    QFileInfoList found = album.entryInfoList(QDir::Files | QDir::Readable, QDir::NoSort);
    std::sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
        if (a.lastModified() != b.lastModified())
            return a.lastModified() > b.lastModified();
        return a.fileName() > b.fileName();
    });
    for (const QFileInfo& file : found) {
        const QString suffix = file.suffix().toLower();
        const bool movie = kMovieSuffixes.contains(suffix);
        // Movie files are listed only when movies were asked for, pictures only when pictures
        // were. The photos mode never lists movies.
        if ((pictures && kPictureSuffixes.contains(suffix)) || (movies && movie)) {
            Item item;
            item.path = file.absoluteFilePath();
            item.movie = movie;
            items_.push_back(std::move(item));
        }
    }

    const double w = bounds().width();
    const double h = bounds().height();
    setBackgroundColor(ui::Color::whiteColor());
    auto* bar = new ui::View({0, 0, w, kBarHeight});
    bar->setBackgroundColor(kBarColor);
    addSubview(bar);
    bar->addSubview(makeLabel({70, 20, w - 140, 44}, title, 17, ui::Color::whiteColor()));
    cancel_ = new ui::Button({8, 20, 56, 44});
    cancel_->setTitle(QStringLiteral("取消"));
    cancel_->setTitleColor(ui::Color::whiteColor());
    cancel_->setObjectName(QStringLiteral("albumCancel"));
    // Cancel ends the pick with an empty photo list in the photos mode, and with no media
    // otherwise.
    cancel_->addTarget(
        [this] {
            if (photosDone_)
                finishPhotos({});
            else
                finish(std::nullopt);
        },
        ui::ControlEvent::TouchUpInside);
    bar->addSubview(cancel_);
    // Only the photos mode has a done button. `done_` stays null otherwise, which updateMarks
    // checks.
    if (photosDone_) {
        done_ = new ui::Button({w - 72, 20, 64, 44});
        done_->setTitleColor(ui::Color::whiteColor());
        done_->setObjectName(QStringLiteral("albumDone"));
        done_->addTarget(
            [this] {
                // The photos were decoded when they were marked (toggle), so this only gathers
                // them in marking order.
                std::vector<ui::Image> photos;
                for (int index : marked_)
                    photos.push_back(items_[size_t(index)].photo);
                finishPhotos(std::move(photos));
            },
            ui::ControlEvent::TouchUpInside);
        bar->addSubview(done_);
    }

    grid_ = new ui::ScrollView({0, kBarHeight, w, h - kBarHeight});
    grid_->setAlwaysBounceVertical(true);
    addSubview(grid_);
    // An empty album gets only a notice label and no cells.
    if (items_.empty()) {
        grid_->addSubview(makeLabel({0, 40, w, 24},
                                    pictures ? QStringLiteral("相册里还没有图片")
                                             : QStringLiteral("相册里还没有视频"),
                                    15, ui::Color::grayColor()));
        return;
    }
    // For a width of 375, side = (375 - 2*5) / 4 = 91.25, and thumbnails are decoded at 182
    // pixels.
    const double side = (w - kGap * (kColumns + 1)) / kColumns;
    const int pixels = int(side * 2);
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        // Cells run left to right, then down. Item 5 is in column 1, row 1, at x = y = 2 + 93.25.
        const double x = kGap + double(i % kColumns) * (side + kGap);
        const double y = kGap + double(i / kColumns) * (side + kGap);
        auto* thumbnail = new ui::Button({x, y, side, side});
        thumbnail->setObjectName(QFileInfo(item.path).fileName());
        thumbnail->setBackgroundColor(item.movie ? ui::Color::darkGrayColor()
                                                 : ui::Color::lightGrayColor());
        thumbnail->setClipsToBounds(true);
        item.picture = new ui::ImageView({0, 0, side, side});
        item.picture->setContentMode(ui::ContentMode::ScaleAspectFill);
        item.picture->setClipsToBounds(true);
        thumbnail->addSubview(item.picture);
        // Pictures are decoded here, on this thread, during build. A file that will not decode
        // shows its name instead.
        if (!item.movie) {
            const ui::Image small = thumbnailOf(item.path, pixels);
            if (!small.isNull())
                item.picture->setImage(small);
            else
                thumbnail->addSubview(makeLabel({2, side / 2 - 10, side - 4, 20},
                                                QFileInfo(item.path).fileName(), 11,
                                                ui::Color::darkGrayColor()));
        } else {
            thumbnail->addSubview(makeLabel({0, side - 22, side, 20}, QStringLiteral("▶ 视频"), 12,
                                            ui::Color::whiteColor()));
        }
        // The tap captures the index into items_, which keeps its size after build, so the index
        // stays valid.
        const int index = int(i);
        thumbnail->addTarget([this, index] { onTap(index); }, ui::ControlEvent::TouchUpInside);
        grid_->addSubview(thumbnail);
        item.thumbnail = thumbnail;
        // Only the photos mode has a badge. It stays hidden until the cell is marked.
        if (photosDone_) {
            item.mark = makeLabel({side - 24, 4, 20, 20}, QString(), 12, ui::Color::whiteColor());
            item.mark->setBackgroundColor(kMarkColor);
            item.mark->setCornerRadius(10);
            item.mark->setClipsToBounds(true);
            item.mark->setHidden(true);
            thumbnail->addSubview(item.mark);
        }
        if (item.movie)
            readMovie(index);
    }
    // Rows round up: 9 items make 3 rows, so the content is 2 + 3 * (side + 2) high.
    const double rows = std::ceil(double(items_.size()) / kColumns);
    grid_->setContentSize({w, kGap + rows * (side + kGap)});
    updateMarks();
}

void AlbumPickerView::readMovie(int index) {
    svc::MediaTools::probeInBackground(
        items_[size_t(index)].path, this, [this, index](svc::MediaTools::MovieProbe probe) {
            Item& item = items_[size_t(index)];
            // `read` is set even when the probe finds nothing. `seconds` then decides whether the
            // movie can be picked.
            item.read = true;
            item.seconds = probe.seconds;
            const ui::Image frame = ui::Image::imageWithData(probe.firstFramePng, 1.0);
            if (!frame.isNull() && item.picture)
                item.picture->setImage(frame);
            // Only one tap can be waiting. A later tap on another unread movie replaces the
            // earlier one, so only the last is answered.
            if (waitingMovie_ == index) {
                waitingMovie_.reset();
                answerMovie(index);
            }
        });
}

void AlbumPickerView::onTap(int index) {
    // Taps after the pick has ended do nothing, even though the overlay may still receive them.
    if (finished_)
        return;
    Item& item = items_[size_t(index)];
    if (item.movie) {
        if (!item.read) {
            waitingMovie_ = index; // answered once the movie has been read
            return;
        }
        answerMovie(index);
        return;
    }
    if (photosDone_) {
        toggle(index);
        return;
    }
    // Single pick: the picture is decoded at LargePhotoWidth when it is tapped. If decoding fails,
    // a notice shows and the picker stays open.
    const ui::Image photo = ui::Image::photoWithContentsOfFile(item.path, LargePhotoWidth);
    if (photo.isNull()) {
        notify(NotAPictureNotice);
        return;
    }
    PickedMedia media;
    media.mediaType = MediaType::Image;
    media.originalImage = photo;
    finish(media);
}

void AlbumPickerView::answerMovie(int index) {
    const Item& item = items_[size_t(index)];
    // A movie with no length read counts as unreadable, and the picker stays open.
    if (!item.seconds) {
        notify(UnreadableMovieNotice);
        return;
    }
    PickedMedia media;
    media.mediaType = MediaType::Movie;
    media.mediaURL = QUrl::fromLocalFile(item.path);
    finish(media);
}

void AlbumPickerView::toggle(int index) {
    // Tapping a marked cell unmarks it and drops its decoded photo. The numbers on the cells that
    // remain close up.
    const auto found = std::find(marked_.begin(), marked_.end(), index);
    if (found != marked_.end()) {
        marked_.erase(found);
        items_[size_t(index)].photo = {};
        updateMarks();
        return;
    }
    // The cap is checked before decoding, so a refused tap costs nothing.
    if (int(marked_.size()) >= maximum_) {
        notify(QStringLiteral("最多只能选择%1张图片").arg(maximum_));
        return;
    }
    Item& item = items_[size_t(index)];
    item.photo = ui::Image::photoWithContentsOfFile(item.path, LargePhotoWidth);
    // A picture that fails to decode is not marked.
    if (item.photo.isNull()) {
        notify(NotAPictureNotice);
        return;
    }
    marked_.push_back(index);
    updateMarks();
}

void AlbumPickerView::updateMarks() {
    // Hides every badge, then numbers the marked cells in marking order. With marked_ = {7, 2},
    // item 7 shows 1 and item 2 shows 2.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].mark)
            items_[i].mark->setHidden(true);
    for (size_t n = 0; n < marked_.size(); ++n) {
        if (ui::Label* mark = items_[size_t(marked_[n])].mark) {
            mark->setText(QString::number(n + 1));
            mark->setHidden(false);
        }
    }
    if (done_) {
        done_->setTitle(marked_.empty() ? QStringLiteral("完成")
                                        : QStringLiteral("完成(%1)").arg(marked_.size()));
        // Done cannot be tapped while nothing is marked.
        done_->setEnabled(!marked_.empty());
    }
}

void AlbumPickerView::notify(const QString& text) {
    // Earlier notices are removed first, so notices never pile up.
    ProgressHUD::hideAllHUDsForView(this, false);
    ProgressHUD* hud = ProgressHUD::showHUDAddedTo(this, true);
    hud->setMode(ProgressHUDMode::Text);
    // A notice, not a wait: the member may tap on while it shows.
    hud->setUserInteractionEnabled(false);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hideAfterDelay(true, kNoticeSeconds);
}

// The listed files' paths, in grid order.
QStringList AlbumPickerView::files() const {
    QStringList paths;
    for (const Item& item : items_)
        paths << item.path;
    return paths;
}

// One button per listed file, in grid order.
std::vector<ui::Button*> AlbumPickerView::thumbnails() const {
    std::vector<ui::Button*> buttons;
    for (const Item& item : items_)
        buttons.push_back(item.thumbnail);
    return buttons;
}

void AlbumPickerView::finish(std::optional<PickedMedia> media) {
    // The guard makes only the first ending count. The completion is moved into the posted call,
    // so it runs after the overlay has left the window.
    if (finished_)
        return;
    finished_ = true;
    ns::Dispatch::main([done = std::move(pickDone_), media] { done(media); });
    leave();
}

// The photos-mode counterpart of finish, with the same once-only guard.
void AlbumPickerView::finishPhotos(std::vector<ui::Image> photos) {
    if (finished_)
        return;
    finished_ = true;
    ns::Dispatch::main(
        [done = std::move(photosDone_), photos = std::move(photos)] { done(photos); });
    leave();
}

// Takes the overlay off its window once the pick has ended.
void AlbumPickerView::leave() {
    removeFromSuperview();
}

} // namespace kit
