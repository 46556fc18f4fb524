/*
 * Holds what a bar shows for a screen and what a tab shows, and each setter ends by emitting
 * changed(). NavigationItem also relays changed() from each bar button item it is given, so a
 * listener on the item alone hears about edits to its buttons. The single-item accessors read the
 * front of the left or right list, and the single-item setters replace the whole list.
 */
#include "platform/ui/NavigationItem.h"

#include "platform/ui/View.h"

namespace ui {

// The item owns its title view. data() is null when that view was already destroyed, and deleting
// null does nothing.
NavigationItem::~NavigationItem() {
    delete titleView_.data();
}

void NavigationItem::setTitle(const QString& title) {
    title_ = title;
    emit changed();
}

void NavigationItem::setTitleView(View* view) {
    // Setting the view already held must return here, or the kept view would be deleted.
    if (titleView_ == view)
        return;
    delete titleView_.data();
    titleView_ = view;
    emit changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const {
    return left_.empty() ? nullptr : left_.front();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    // A null item clears the list rather than storing a null entry.
    setLeftBarButtonItems(item ? std::vector{std::move(item)}
                               : std::vector<std::shared_ptr<BarButtonItem>>{});
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const {
    return right_.empty() ? nullptr : right_.front();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    setRightBarButtonItems(item ? std::vector{std::move(item)}
                                : std::vector<std::shared_ptr<BarButtonItem>>{});
}

void NavigationItem::watch(const std::vector<std::shared_ptr<BarButtonItem>>& items) {
    for (const auto& item : items)
        connect(item.get(), &BarButtonItem::changed, this, &NavigationItem::changed,
                Qt::UniqueConnection);
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    left_ = std::move(items);
    watch(left_);
    emit changed();
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    right_ = std::move(items);
    watch(right_);
    emit changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    hidesBack_ = hides;
    emit changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item) {
    back_ = std::move(item);
    emit changed();
}

void TabBarItem::setTitle(const QString& title) {
    title_ = title;
    emit changed();
}

void TabBarItem::setImage(const Image& image) {
    image_ = image;
    emit changed();
}

void TabBarItem::setSelectedImage(const Image& image) {
    selectedImage_ = image;
    emit changed();
}

void TabBarItem::setBadgeValue(const QString& badge) {
    badge_ = badge;
    emit changed();
}

} // namespace ui
