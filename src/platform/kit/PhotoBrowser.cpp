/*
 * Lays a paging strip over the whole window with one aspect-fit image view per address, loaded
 * through the image cache, and a counter label under it. Page i sits at i times the strip width.
 * The current page is read back from the scroll offset, and setCurrentIndex writes startIndex_ and
 * the offset together.
 */
#include "platform/kit/PhotoBrowser.h"

#include "platform/kit/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr double kCounterHeight = 30;

// The paging strip; tells the browser when the member has swiped.
class Pages : public ui::ScrollView {
public:
    explicit Pages(std::function<void()> onScroll) : onScroll_(std::move(onScroll)) {}

protected:
    void contentOffsetDidChange() override { onScroll_(); }

private:
    std::function<void()> onScroll_;
};

} // namespace

PhotoBrowser::PhotoBrowser(std::vector<QUrl> urls, int currentIndex)
    : urls_(std::move(urls)), startIndex_(currentIndex) {
    setObjectName(QStringLiteral("photoBrowser"));
    setBackgroundColor(ui::Color::blackColor());
    // counter_ is made after pages_, so a scroll report that arrives before then does not touch a
    // null label.
    pages_ = new Pages([this] {
        if (counter_)
            updateCounter();
    });
    pages_->setPagingEnabled(true);
    addSubview(pages_);
    for (const QUrl& url : urls_) {
        auto* photo = new ui::ImageView;
        photo->setContentMode(ui::ContentMode::ScaleAspectFit);
        photo->setClipsToBounds(true);
        kit::setImageWithURL(photo, url);
        pages_->addSubview(photo);
        photos_.push_back(photo);
    }
    counter_ = new ui::Label;
    counter_->setTextColor(ui::Color::whiteColor());
    counter_->setTextAlignment(ui::TextAlignment::Center);
    counter_->setFont(ui::Font::systemFontOfSize(14));
    addSubview(counter_);
    addTapGestureRecognizer([this] { close(); });
}

PhotoBrowser* PhotoBrowser::show(std::vector<QUrl> urls, int currentIndex,
                                 const std::vector<ui::ImageView*>& sources) {
    ui::Window* window = ui::Window::keyWindow();
    if (!window || urls.empty())
        return nullptr;
    auto* browser = new PhotoBrowser(std::move(urls), currentIndex);
    // The thumbnails stand in until the full pictures arrive.
    for (std::size_t i = 0; i < sources.size() && i < browser->photos_.size(); ++i)
        if (sources[i] && browser->photos_[i]->image().isNull())
            browser->photos_[i]->setImage(sources[i]->image());
    browser->setFrame(window->bounds());
    window->addSubview(browser);
    // Layout runs first because the offset set next is the index times the strip width, which is
    // zero until the strip has its frame.
    browser->layoutIfNeeded();
    browser->setCurrentIndex(currentIndex);
    return browser;
}

void PhotoBrowser::layoutSubviews() {
    const ui::Rect b = bounds();
    // The page is read before the frames change, so a resize keeps it: offset 640 at width 320 is
    // page 2, which is set back as offset 960 at width 480.
    const int index = currentIndex();
    pages_->setFrame(b);
    for (std::size_t i = 0; i < photos_.size(); ++i)
        photos_[i]->setFrame({double(i) * b.width(), 0, b.width(), b.height()});
    pages_->setContentSize({b.width() * double(photos_.size()), b.height()});
    counter_->setFrame({0, b.height() - kCounterHeight - 10, b.width(), kCounterHeight});
    setCurrentIndex(index);
}

int PhotoBrowser::currentIndex() const {
    const double width = pages_->bounds().width();
    // Before any layout the width is zero, so the remembered index answers instead of a division.
    if (width <= 0)
        return startIndex_;
    // Offset 500 over width 320 is 1.56, which rounds to page 2. The clamp keeps an overscrolled
    // offset on a real page.
    return std::clamp(int(std::lround(pages_->contentOffset().x / width)), 0,
                      std::max(0, count() - 1));
}

void PhotoBrowser::setCurrentIndex(int index) {
    startIndex_ = std::clamp(index, 0, std::max(0, count() - 1));
    pages_->setContentOffset({startIndex_ * pages_->bounds().width(), 0});
    updateCounter();
}

void PhotoBrowser::updateCounter() {
    counter_->setText(count() > 1 ? QStringLiteral("%1/%2").arg(currentIndex() + 1).arg(count())
                                  : QString());
}

void PhotoBrowser::close() {
    removeFromSuperview();
}

} // namespace kit
