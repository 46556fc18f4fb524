#pragma once

#include "platform/ui/Overlay.h"

#include <QUrl>
#include <vector>

namespace ui {
class ImageView;
class Label;
class ScrollView;
} // namespace ui

namespace kit {

// Full-screen pictures over the key window: one page per address, swiped sideways, a page
// counter at the bottom, and a tap anywhere closes it. Each picture shows `placeholder` (the
// thumbnail the member tapped, when given) until it has arrived through the image cache.
class PhotoBrowser : public ui::Overlay {
    Q_OBJECT

public:
    PhotoBrowser(std::vector<QUrl> urls, int currentIndex);

    // Shows a new browser on the key window; nullptr when there is no window or no picture.
    static PhotoBrowser* show(std::vector<QUrl> urls, int currentIndex,
                              const std::vector<ui::ImageView*>& sources = {});

    int currentIndex() const;
    int count() const { return int(urls_.size()); }
    const std::vector<QUrl>& urls() const { return urls_; }
    // Swipes to the page (kept within range).
    void setCurrentIndex(int index);
    ui::ImageView* photoAt(int index) const { return photos_.at(std::size_t(index)); }
    void close();

protected:
    void layoutSubviews() override;

private:
    void updateCounter();

    std::vector<QUrl> urls_;
    int startIndex_ = 0;
    ui::ScrollView* pages_ = nullptr;
    std::vector<ui::ImageView*> photos_;
    ui::Label* counter_ = nullptr;
};

} // namespace kit
