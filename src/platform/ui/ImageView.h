#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <QList>
#include <functional>
#include <vector>

class QTimer;

namespace ui {

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Shows an image, or cycles through animation images. Takes no touches unless user interaction
// is enabled.
class ImageView : public View {
    Q_OBJECT

public:
    explicit ImageView(const Rect& frame = {});
    explicit ImageView(const Image& image);

    Image image() const { return image_; }
    void setImage(const Image& image);
    Image highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(const Image& image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    ContentMode contentMode() const { return mode_; }
    void setContentMode(ContentMode mode);

    // Frame animation: the images in order over `animationDuration` seconds, repeated
    // `animationRepeatCount` times (0: endlessly).
    const QList<Image>& animationImages() const;
    void setAnimationImages(const QList<Image>& images);
    // The same with `count` frames that `frameAt` makes, each when it is first shown (or when
    // animationImages() is asked for): an animation that stops early makes only the frames it
    // showed.
    void setAnimationImages(int count, std::function<Image(int)> frameAt);
    double animationDuration() const { return duration_; }
    void setAnimationDuration(double seconds) { duration_ = seconds; }
    int animationRepeatCount() const { return repeatCount_; }
    void setAnimationRepeatCount(int count) { repeatCount_ = count; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    int currentAnimationFrame() const { return frame_; }

    // Darkens the image, as a pressed button shows it.
    void setDimmed(bool dimmed);

    Size sizeThatFits(const Size& size) const override;
    // Where the image lands inside `bounds` under the content mode.
    static Rect imageRectFor(const Size& imageSize, const Rect& bounds, ContentMode mode);

protected:
    void drawRect(QPainter& painter, const Rect& rect) override;

private:
    Image shownImage() const;
    const Image& animationFrame(int index) const;
    void advanceFrame();

    Image image_;
    Image highlightedImage_;
    // Frames from a source are made on first use: a frame not yet made is a null image here.
    mutable QList<Image> frames_;
    mutable std::vector<bool> framesMade_;
    std::function<Image(int)> frameSource_;
    QTimer* timer_ = nullptr;
    ContentMode mode_ = ContentMode::ScaleToFill;
    double duration_ = 0;
    int repeatCount_ = 0;
    int frame_ = 0;
    int ticks_ = 0;
    bool highlighted_ = false;
    bool dimmed_ = false;
};

} // namespace ui
