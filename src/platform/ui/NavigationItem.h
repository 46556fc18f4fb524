#pragma once

#include "platform/ui/BarButtonItem.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace ui {

class View;

// What a navigation bar shows while its screen is on top: a title or a title view, the items at
// either side, and whether the back button shows.
class NavigationItem : public QObject {
    Q_OBJECT

public:
    NavigationItem() = default;
    ~NavigationItem() override;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    // Owned by the item; the bar shows it centred in place of the title.
    View* titleView() const { return titleView_; }
    void setTitleView(View* view);

    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);
    // Left items run from the left edge inwards, right items from the right edge inwards.
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const {
        return right_;
    }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items);

    bool hidesBackButton() const { return hidesBack_; }
    void setHidesBackButton(bool hides);
    // The item the next screen's back button shows (its title), when set.
    std::shared_ptr<BarButtonItem> backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);

signals:
    void changed();

private:
    void watch(const std::vector<std::shared_ptr<BarButtonItem>>& items);

    QString title_;
    QPointer<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> left_;
    std::vector<std::shared_ptr<BarButtonItem>> right_;
    std::shared_ptr<BarButtonItem> back_;
    bool hidesBack_ = false;
};

// What a tab shows for its screen.
class TabBarItem : public QObject {
    Q_OBJECT

public:
    QString title() const { return title_; }
    void setTitle(const QString& title);
    Image image() const { return image_; }
    void setImage(const Image& image);
    Image selectedImage() const { return selectedImage_; }
    void setSelectedImage(const Image& image);
    QString badgeValue() const { return badge_; }
    void setBadgeValue(const QString& badge);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

signals:
    void changed();

private:
    QString title_;
    Image image_;
    Image selectedImage_;
    QString badge_;
    int tag_ = 0;
};

} // namespace ui
