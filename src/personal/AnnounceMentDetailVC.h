#pragma once

#include "common/screens/BaseViewController.h"
#include "platform/ui/WebView.h"

namespace ui {
class ScrollView;
}

// One announcement's HTML text in a rounded card that grows to the text's height; the page
// scrolls. The HTML is only shown: no scripts run and its links lead nowhere.
// Also the activity's description page.
class AnnounceMentDetailVC : public BaseViewController, public ui::WebViewDelegate {
    Q_OBJECT

public:
    // Set before the view loads.
    void setInfo(const QString& info) { info_ = info; }
    const QString& info() const { return info_; }

    ui::ScrollView* scrollView() const { return scrollView_; }
    ui::WebView* webView() const { return webView_; }

    void webViewDidFinishLoad(ui::WebView* webView) override;

protected:
    void viewDidLoad() override;

private:
    void fitHeight(double height);

    QString info_;
    ui::ScrollView* scrollView_ = nullptr;
    ui::WebView* webView_ = nullptr;
};
