#pragma once

#include "common/BaseViewController.h"
#include "platform/ui/WebView.h"

#include <QPointer>

// One announcement's or activity's description: its HTML text (set with the title by the
// opener before the push) shown in a web view with scripts off. It sends nothing.
class AnnounceMentDetailVC : public BaseViewController {
    Q_OBJECT

public:
    QString info() const { return info_; }
    void setInfo(const QString& html) { info_ = html; }
    ui::WebView* webView() const { return webView_; }

protected:
    void viewDidLoad() override;

private:
    QString info_;
    QPointer<ui::WebView> webView_;
};
