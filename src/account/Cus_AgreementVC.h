#pragma once

#include "common/screens/BaseViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <QPointer>

// The member agreement: its text (the resource "Cus_Agreement.txt") in a framed box that
// scrolls. The opener sets the title; back pops it.
class Cus_AgreementVC : public BaseViewController {
    Q_OBJECT

public:
    ui::ScrollView* scrollView() const { return scrollView_; }
    ui::View* backView() const { return backView_; }
    ui::Label* lblContent() const { return lblContent_; }

    // The agreement's text; empty when the resource is missing.
    static QString agreementText();

protected:
    void viewDidLoad() override;

private:
    QPointer<ui::ScrollView> scrollView_;
    QPointer<ui::View> backView_;
    QPointer<ui::Label> lblContent_;
};
