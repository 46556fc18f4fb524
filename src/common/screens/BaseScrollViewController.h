#pragma once

#include "common/screens/BaseViewController.h"
#include "platform/kit/KeyboardAvoidingScrollView.h"

#include <QPointer>

// A form screen: its view holds a scroll view that fills it and keeps the field being edited
// above the keyboard. Subclasses place their form inside `scrollView()`.
class BaseScrollViewController : public BaseViewController {
    Q_OBJECT

public:
    kit::KeyboardAvoidingScrollView* scrollView() const { return scrollView_; }

protected:
    void loadView() override;

private:
    QPointer<kit::KeyboardAvoidingScrollView> scrollView_;
};
