#include "community/IWComposeViewController.h"

#include "common/PhotoSourceSelectView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

IWComposeViewController::IWComposeViewController() = default;
IWComposeViewController::~IWComposeViewController() = default;

ComposeVCDelegate* IWComposeViewController::delegate() const {
    return delegateObject ? dynamic_cast<ComposeVCDelegate*>(delegateObject.data()) : nullptr;
}

void IWComposeViewController::setDelegate(ui::ViewController* opener, ComposeVCDelegate* delegate) {
    delegateObject = opener;
    Q_ASSERT(!opener || dynamic_cast<ComposeVCDelegate*>(opener) == delegate);
    (void)delegate;
}

void IWComposeViewController::offerReplyKinds(ui::ViewController* opener,
                                              std::shared_ptr<IWComposeViewController> composer) {
    (void)opener;
    (void)composer;
}

void IWComposeViewController::present(ui::ViewController* opener,
                                      std::shared_ptr<IWComposeViewController> composer,
                                      bool video) {
    (void)opener;
    (void)composer;
    (void)video;
}
