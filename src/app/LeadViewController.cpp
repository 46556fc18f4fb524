/*
 * Runs the first-launch guide: four page views laid side by side in a paging scroll view, with a
 * row of page dots over them. Each scroll picks the nearest page, updates the dots and starts that
 * page's animation. The last page reports the user's choice through its delegate. Log-in and
 * sign-up first store a marker with `Config::setAfterNewFeatureShow`. All three choices then
 * replace the window's root with a new tab shell.
 */
#include "app/LeadViewController.h"

#include "app/NFFirstPageView.h"
#include "app/NFSecondPageView.h"
#include "app/NFThirdPageView.h"
#include "app/PMTabBarController.h"
#include "net/Config.h"
#include "platform/ui/Application.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Window.h"

namespace {
constexpr int kPages = 4;
constexpr double kPageControlFromBottom = 30;
} // namespace

void LeadViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    createScrollView();
    // The dots are added after the scroll view, so they sit above it in the view's subview order.
    setupPageControl();
}

void LeadViewController::createScrollView() {
    const ui::Rect frame = view()->frame();
    const double w = frame.width();
    const double h = frame.height();
    auto* scroll = new ui::ScrollView(frame);
    // The content is four page widths wide, so paging stops exactly on each page.
    scroll->setContentSize({kPages * w, h});
    scroll->setPagingEnabled(true);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setBounces(false);
    scroll->setDelegate(this);
    view()->addSubview(scroll);
    scrollView_ = scroll;

    // The first page takes the view's bounds (origin 0,0). Each later page is offset by one more
    // page width.
    firstPageView_ = new NFFirstPageView(view()->bounds());
    secondPageView_ = new NFSecondPageView({w, 0, w, h});
    thidPageView_ = new NFThirdPageView({2 * w, 0, w, h});
    fourthPageView_ = new NFFourthPageView({3 * w, 0, w, h});
    fourthPageView_->setDelegate(this);
    for (ui::View* page : std::initializer_list<ui::View*>{firstPageView_, secondPageView_,
                                                           thidPageView_, fourthPageView_})
        scroll->addSubview(page);
}

void LeadViewController::setupPageControl() {
    auto* dots = new ui::PageControl;
    dots->setNumberOfPages(kPages);
    const ui::Size size = dots->sizeForNumberOfPages(kPages);
    const ui::Rect bounds = view()->bounds();
    dots->setFrame({bounds.width() / 2 - size.width / 2, bounds.height() - kPageControlFromBottom,
                    size.width, size.height});
    dots->setPageIndicatorTintColor(ui::Color::lightGrayColor());
    dots->setCurrentPageIndicatorTintColor(ui::Color::whiteColor());
    view()->addSubview(dots);
    pageControl_ = dots;
}

void LeadViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (firstPageView_)
        firstPageView_->startAnimation();
}

void LeadViewController::scrollViewDidScroll(ui::ScrollView* scrollView) {
    if (!pageControl_)
        return;
    pageControl_->setHidden(false);
    // Rounds the offset to the nearest page. For example, with a width of 320 and an offset of
    // 500, 1.5625 + 0.5 gives page 2. Page 0 starts no animation here; its animation starts in
    // `viewDidAppear`.
    const int page = int(scrollView->contentOffset().x / view()->frame().width() + 0.5);
    pageControl_->setCurrentPage(page);
    switch (page) {
    // On the last page the dots are hidden. Moving back to any other page shows them again through
    // the `setHidden(false)` above.
    case 3:
        fourthPageView_->startAnimation();
        pageControl_->setHidden(true);
        break;
    case 1:
        secondPageView_->startAnimation();
        break;
    case 2:
        thidPageView_->startAnimation();
        break;
    default:
        break;
    }
}

void LeadViewController::onClickedNFLogin() {
    // Leaves "AfterNFShowLogin" or "AfterNFShowRegister" in `Config` before the root is replaced.
    // "Look around" stores nothing.
    Config::setAfterNewFeatureShow(QStringLiteral("AfterNFShowLogin"));
    ChangeKeyWindowRootVC();
}

void LeadViewController::onClickedNFRegister() {
    Config::setAfterNewFeatureShow(QStringLiteral("AfterNFShowRegister"));
    ChangeKeyWindowRootVC();
}

void LeadViewController::onClickedNFDoNothing() {
    ChangeKeyWindowRootVC();
}

void LeadViewController::ChangeKeyWindowRootVC() {
    ui::Application::sharedApplication().setStatusBarHidden(false);
    ui::Window* window = ui::Window::keyWindow();
    // Falls back to the window holding this view when there is no key window. If neither exists,
    // the root stays as it is, but the status bar has already been shown.
    if (!window && isViewLoaded())
        window = view()->uiWindow();
    if (window)
        window->setRootViewController(std::make_shared<PMTabBarController>());
}
